/*
 * Builds a layer node from parsed map data and answers questions about its cells. Initialisation
 * copies name, size, position, visibility and opacity onto the node, and both info objects are
 * held so that later lookups read the gids directly. A cell lookup runs from raw gid to tileset to
 * image and rectangle, and getTileAt carries it on to a sprite.
 */
#include "engine/tmx/TMXLayer.h"

#include "engine/assets/TextureCache.h"

#include "engine/render/Sprite.h"

#include <algorithm>

namespace pw {

TMXLayer* TMXLayer::create(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo)
{
    auto* layer = new TMXLayer();
    if (layer->initWithLayerInfo(layerInfo, mapInfo)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool TMXLayer::initWithLayerInfo(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo)
{
    if (!layerInfo || !mapInfo || !Node::init()) return false;
    _layerInfo = layerInfo;
    _mapInfo = mapInfo;
    setName(layerInfo->getName());
    const Size& tileSize = mapInfo->getTileSize();
    setContentSize(Size(layerInfo->getLayerSize().width * tileSize.width,
                        layerInfo->getLayerSize().height * tileSize.height));
    setPosition(layerInfo->getOffset());
    setVisible(layerInfo->isVisible());
    // Clamping keeps the cast within a byte and the added 0.5 rounds to nearest: an opacity of 0.5
    // gives 127.5 + 0.5 = 128.
    setOpacity(static_cast<std::uint8_t>(std::clamp(layerInfo->getOpacity(), 0.0f, 1.0f) * 255.0f + 0.5f));

    const auto& gids = layerInfo->getGIDs();
    // The flip bits are masked off before the test, so a cell holding nothing but flags counts as
    // empty.
    auto first = std::find_if(gids.begin(), gids.end(), [](std::uint32_t raw) { return tmxGidOf(raw) != 0; });
    if (first != gids.end()) _tileset = mapInfo->getTilesetForGID(*first);
    return true;
}

std::uint32_t TMXLayer::getTileGIDAt(int column, int row) const
{
    return tmxGidOf(_layerInfo->getRawGIDAt(column, row));
}

std::uint32_t TMXLayer::getTileGIDAt(int column, int row, std::uint32_t& flags) const
{
    const std::uint32_t raw = _layerInfo->getRawGIDAt(column, row);
    flags = tmxFlagsOf(raw);
    return tmxGidOf(raw);
}

bool TMXLayer::getTileTextureAndRect(int column, int row, std::string& imageFile, Rect& rect) const
{
    const std::uint32_t gid = getTileGIDAt(column, row);
    const TMXTilesetInfo* tileset = gid ? _mapInfo->getTilesetForGID(gid) : nullptr;
    if (!tileset) return false;
    const std::string& image = tileset->getImageSourceForGID(gid);
    const Rect tileRect = tileset->getRectForGID(gid);
    // Written as "not greater than zero" so that a NaN size is refused too. The outputs are
    // assigned only after this test and stay untouched on failure.
    if (image.empty() || !(tileRect.size.width > 0.0f) || !(tileRect.size.height > 0.0f)) return false;
    imageFile = image;
    rect = tileRect;
    return true;
}

Sprite* TMXLayer::getTileAt(int column, int row) const
{
    std::string imageFile;
    Rect rect;
    if (!getTileTextureAndRect(column, row, imageFile, rect)) return nullptr;
    Texture2D* texture = TextureCache::getInstance().addImage(imageFile);
    if (!texture) return nullptr;
    Sprite* sprite = Sprite::createWithTexture(texture, rect);
    if (!sprite) return nullptr;
    uint32_t flags = 0;
    getTileGIDAt(column, row, flags);
    const Size tile = _mapInfo ? _mapInfo->getTileSize() : rect.size;
    int rows = _layerInfo ? _layerInfo->getRows() : 0;
    // Sprites are anchored at their middle, so the position is the cell's centre. Rows count down
    // from the top while y goes up, hence the reversal: with 10 rows of 32x32 tiles, column 2 of
    // row 0 lands at x = 2.5 * 32 = 80 and y = 9.5 * 32 = 304.
    sprite->setPosition(Vec2{(static_cast<float>(column) + 0.5f) * tile.width,
                             (static_cast<float>(rows - 1 - row) + 0.5f) * tile.height});
    bool h = (flags & kTMXFlipHorizontal) != 0;
    bool v = (flags & kTMXFlipVertical) != 0;
    // The remaining two flags select the turn and mirror. A raw value of 0xA0000005 has the
    // horizontal and diagonal bits set, so tile 5 is turned by 90 degrees without a mirror.
    if (flags & kTMXFlipDiagonal) {
        // A diagonal flip is a quarter turn plus a mirror, as the editor defines it.
        if (h && !v) {
            sprite->setRotation(90.0f);
        } else if (!h && v) {
            sprite->setRotation(270.0f);
        } else if (h && v) {
            sprite->setRotation(90.0f);
            sprite->setFlippedX(true);
        } else {
            sprite->setRotation(270.0f);
            sprite->setFlippedX(true);
        }
    } else {
        sprite->setFlippedX(h);
        sprite->setFlippedY(v);
    }
    return sprite;
}

} // namespace pw
