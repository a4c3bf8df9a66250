// One tileset of a tile map: either one image cut into a grid of tiles, or an
// image collection where every tile brings its own picture (tile objects use
// those). Gids here are global: the tileset's first gid plus the tile's id.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/VariantValue.h"

namespace pw {

class TMXTilesetInfo : public Ref {
public:
    // The picture of one tile of an image collection.
    struct TileImage {
        std::string source; // resolved like the tileset image
        Size size;          // pixels; zero when unknown
    };

    const std::string& getName() const { return _name; }
    std::uint32_t getFirstGid() const { return _firstGid; }
    const Size& getTileSize() const { return _tileSize; }
    int getSpacing() const { return _spacing; }
    int getMargin() const { return _margin; }
    // Drawing offset of every tile, in points, y up.
    const Vec2& getTileOffset() const { return _tileOffset; }
    // The grid image, resolved against the folder of the file that named it
    // (the map or the .tsx); empty for an image collection.
    const std::string& getImageSource() const { return _imageSource; }
    // Pixels, from the image element or else from the image header; zero when unknown.
    const Size& getImageSize() const { return _imageSize; }
    int getColumns() const { return _columns; }
    // 0 when neither written nor derivable from the image size.
    int getTileCount() const { return _tileCount; }
    // The path the tileset was read from when it is external, else empty.
    const std::string& getExternalSource() const { return _externalSource; }

    bool isImageCollection() const { return !_tileImages.empty(); }
    // Whether the gid (without flags) is one of this tileset's tiles.
    bool containsGID(std::uint32_t gid) const;

    // Where the tile sits in the grid image, in pixels with the origin at the
    // image's top-left (the way texture rectangles are given). For a tile of an
    // image collection, its whole own image. Zero for a gid not in this tileset.
    Rect getRectForGID(std::uint32_t gid) const;
    // The image file a tile is drawn from: its own picture in a collection, else
    // the grid image; empty for a gid not in this tileset.
    const std::string& getImageSourceForGID(std::uint32_t gid) const;
    // The size a tile object of this gid takes when the map does not say.
    Size getTileSizeForGID(std::uint32_t gid) const;
    // Null for a tile without its own picture.
    const TileImage* getTileImage(std::uint32_t gid) const;

    // Properties of the tiles that have any, by gid.
    const std::unordered_map<std::uint32_t, VariantMap>& getTileProperties() const { return _tileProperties; }
    // The tile's properties; a shared empty map when it has none.
    const VariantMap& getPropertiesForGID(std::uint32_t gid) const;

private:
    friend class TMXMapReader;
    TMXTilesetInfo() = default;

    std::string _name;
    std::uint32_t _firstGid = 1;
    Size _tileSize;
    int _spacing = 0;
    int _margin = 0;
    Vec2 _tileOffset;
    std::string _imageSource;
    Size _imageSize;
    int _columns = 0;
    int _tileCount = 0;
    std::string _externalSource;
    std::unordered_map<std::uint32_t, VariantMap> _tileProperties;
    std::unordered_map<std::uint32_t, TileImage> _tileImages;
};

} // namespace pw
