// The node of one tile layer of a map, a child of its TMXTiledMap. It answers
// which tile sits in a cell and where that tile's picture is; blocks and
// decorations make their own sprites from that, so the layer draws nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/tmx/TMXMapInfo.h"

namespace pw {

class Sprite;

class TMXLayer : public Node {
public:
    // Autoreleased; null without a layer or map.
    static TMXLayer* create(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    TMXLayerInfo* getLayerInfo() const { return _layerInfo.get(); }
    // In tiles.
    Size getLayerSize() const { return _layerInfo->getLayerSize(); }
    const VariantMap& getProperties() const { return _layerInfo->getProperties(); }

    // Row 0 is the top row, as in the file. The gid without its flip bits;
    // 0 for an empty cell or one outside the layer.
    std::uint32_t getTileGIDAt(int column, int row) const;
    // The same, with the cell's flip bits (kTMXFlip...) in flags.
    std::uint32_t getTileGIDAt(int column, int row, std::uint32_t& flags) const;
    // The tileset of the first non-empty cell, reading rows from the top; null
    // for an empty layer or when that tile is in no tileset.
    TMXTilesetInfo* getTileset() const { return _tileset; }

    // The image the cell's tile is drawn from and the tile's rectangle in it
    // (pixels, origin at the image's top-left). False for an empty cell, a
    // cell outside the layer, or a tile without a known image.
    bool getTileTextureAndRect(int column, int row, std::string& imageFile, Rect& rect) const;

    // A new sprite showing the cell's tile, placed at the cell's centre in the
    // layer's space (y up) with the cell's flip flags applied; null for an empty
    // cell or a tile whose picture cannot be loaded. Not added to the layer.
    Sprite* getTileAt(int column, int row) const;

protected:
    TMXLayer() = default;
    bool initWithLayerInfo(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

private:
    RefPtr<TMXLayerInfo> _layerInfo;
    RefPtr<TMXMapInfo> _mapInfo;
    TMXTilesetInfo* _tileset = nullptr; // owned by _mapInfo
};

} // namespace pw
