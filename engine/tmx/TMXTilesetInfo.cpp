#include "engine/tmx/TMXTilesetInfo.h"

namespace pw {
namespace {
const VariantMap kNoProperties;
const std::string kNoImage;
} // namespace

bool TMXTilesetInfo::containsGID(std::uint32_t gid) const
{
    if (gid < _firstGid) return false;
    // Collection ids may be sparse once tiles were deleted in the editor, so
    // only tiles that brought a picture belong to it.
    if (isImageCollection()) return _tileImages.count(gid) > 0;
    // A grid whose size is unknown (its image is missing) claims every gid up
    // to the next tileset, as the editor assigns them.
    return _tileCount <= 0 || gid - _firstGid < static_cast<std::uint32_t>(_tileCount);
}

Rect TMXTilesetInfo::getRectForGID(std::uint32_t gid) const
{
    if (!containsGID(gid)) return Rect::ZERO;
    if (const TileImage* image = getTileImage(gid)) return Rect(Vec2::ZERO, image->size);
    if (_columns <= 0) return Rect::ZERO;
    const std::uint32_t local = gid - _firstGid;
    const auto column = static_cast<float>(local % static_cast<std::uint32_t>(_columns));
    const auto row = static_cast<float>(local / static_cast<std::uint32_t>(_columns));
    const auto spacing = static_cast<float>(_spacing);
    const auto margin = static_cast<float>(_margin);
    return Rect(margin + column * (_tileSize.width + spacing), margin + row * (_tileSize.height + spacing),
                _tileSize.width, _tileSize.height);
}

const std::string& TMXTilesetInfo::getImageSourceForGID(std::uint32_t gid) const
{
    if (!containsGID(gid)) return kNoImage;
    if (const TileImage* image = getTileImage(gid)) return image->source;
    return _imageSource;
}

Size TMXTilesetInfo::getTileSizeForGID(std::uint32_t gid) const
{
    const TileImage* image = getTileImage(gid);
    if (image && image->size.width > 0.0f && image->size.height > 0.0f) return image->size;
    return _tileSize;
}

const TMXTilesetInfo::TileImage* TMXTilesetInfo::getTileImage(std::uint32_t gid) const
{
    auto it = _tileImages.find(gid);
    return it == _tileImages.end() ? nullptr : &it->second;
}

const VariantMap& TMXTilesetInfo::getPropertiesForGID(std::uint32_t gid) const
{
    auto it = _tileProperties.find(gid);
    return it == _tileProperties.end() ? kNoProperties : it->second;
}

} // namespace pw
