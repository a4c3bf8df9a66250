// The map itself: reading it, the blocks, the decorations, and the tile
// pictures and flip flags units ask for. Objects and saves are in
// MapParserObjects.cpp.
#include "world/MapParser.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "data/StringUtilsEX.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/tmx/TMXGid.h"
#include "engine/tmx/TMXLayer.h"
#include "engine/tmx/TMXTilesetInfo.h"
#include "framework/MessageId.h"
#include "world/Decoration.h"
#include "world/DecorationLayer.h"
#include "world/GameTerrain.h"
#include "world/MapLimits.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// A picture larger than this many tiles is a typo in a tileset without a
// known image size; it would only stall the load.
constexpr int kMaxPictureCells = 64;

int cellIndexOf(float value)
{
    return static_cast<int>(std::floor(value));
}

// The "size" of a decoration tile in whole tiles, at least 1 x 1 and never
// larger than the tileset image it is cut from.
Size pictureSizeOf(const VariantMap& properties, int columns, int rows)
{
    auto found = properties.find("size");
    Size size{1.0f, 1.0f};
    if (found == properties.end() || !StringUtilsEX::trySizeFromString(found->second.asString(), size)) {
        return Size{1.0f, 1.0f};
    }
    const int maxWidth = columns > 0 ? columns : kMaxPictureCells;
    const int maxHeight = rows > 0 ? rows : kMaxPictureCells;
    const int width = std::clamp(cellIndexOf(size.width), 1, maxWidth);
    const int height = std::clamp(cellIndexOf(size.height), 1, maxHeight);
    return Size{static_cast<float>(width), static_cast<float>(height)};
}

// For every tile of a multi-tile picture, the gid of its lower-left tile, which
// alone makes the decoration. Ascending gids, so a later anchor overwrites an
// earlier one where two pictures share a tile.
std::unordered_map<std::uint32_t, std::uint32_t> buildPictureAnchors(const TMXTilesetInfo& tileset, int columns,
                                                                     int rows)
{
    std::unordered_map<std::uint32_t, std::uint32_t> anchors;
    const std::int64_t first = tileset.getFirstGid();
    const std::int64_t last = first + static_cast<std::int64_t>(columns) * rows - 1;
    std::vector<std::uint32_t> sized;
    for (const auto& [gid, properties] : tileset.getTileProperties()) {
        if (gid >= first && gid <= last && properties.count("size")) sized.push_back(gid);
    }
    std::sort(sized.begin(), sized.end());
    for (std::uint32_t anchor : sized) {
        const Size size = pictureSizeOf(tileset.getPropertiesForGID(anchor), columns, rows);
        for (int f = 0; f < static_cast<int>(size.height); ++f) {
            for (int i = 0; i < static_cast<int>(size.width); ++i) {
                // Row f above the anchor is f image rows, C gids, back.
                const std::int64_t gid = static_cast<std::int64_t>(anchor) - static_cast<std::int64_t>(columns) * f + i;
                if (gid > 0) anchors[static_cast<std::uint32_t>(gid)] = anchor;
            }
        }
    }
    return anchors;
}

// Designers pick the layer per tile; the middle layer (between the units and
// the front of the terrain) is the default.
DecorationLayer* decorationLayerFor(const World* world, const VariantMap& properties)
{
    auto found = properties.find("layer");
    const std::string which = found == properties.end() ? std::string() : found->second.asString();
    DecorationLayer* layer = nullptr;
    if (which == "back") layer = world->getBackDecorationLayer();
    else if (which == "front") layer = world->getFrontDecorationLayer();
    return layer ? layer : world->getMiddleDecorationLayer();
}

} // namespace

MapParser* MapParser::create(const std::string& file)
{
    auto* parser = new MapParser();
    parser->init(file);
    parser->autorelease();
    return parser;
}

MapParser::~MapParser() = default;

bool MapParser::init(const std::string& file)
{
    // The map node only answers questions; blocks and decorations draw.
    setVisible(false);
    TMXMapInfo* mapInfo = TMXMapInfo::create(file);
    if (!mapInfo) {
        logWarning("map parser: '" + file + "' cannot be read; its world gets no content");
        setMapInfo(nullptr);
        return false;
    }
    const std::string excess = MapLimits::describeExcess(*mapInfo);
    if (!excess.empty()) {
        logWarning("map parser: '" + mapInfo->getSourceName() + "' refused: " + excess + "; its world gets no content");
        setMapInfo(nullptr);
        return false;
    }
    setMapInfo(mapInfo);
    return true;
}

void MapParser::setMapInfo(TMXMapInfo* mapInfo)
{
    // The layer nodes are rebuilt; the old terrain layer goes with them.
    _terrainLayer = nullptr;
    initWithMapInfo(mapInfo);
}

void MapParser::onCompAttach(World* owner)
{
    Comp<World>::onCompAttach(owner);
    if (owner) owner->bindParser(this);
}

void MapParser::onCompExit()
{
    if (World* world = getOwner()) {
        if (world->getParser() == this) world->bindParser(nullptr);
    }
}

World* MapParser::getReverseWorld() const
{
    return Universe::getInstance()->getReverseWorld(getOwner());
}

void MapParser::postStage(int stage)
{
    World* world = getOwner();
    if (!world) return;
    LoadStageData data{stage};
    world->postMessage(MessageId::WorldLoadStatusChanged, &data);
}

// ---- blocks ----------------------------------------------------------------------

void MapParser::loadBlocks()
{
    World* world = getOwner();
    GameTerrain* terrain = world ? world->getGameTerrain() : nullptr;
    if (terrain && getMapInfo()) terrain->onInitTerrain(getMapSize(), getTileSize());
    parseBlock();
    // Announced even without blocks, so the level goes on loading.
    postStage(0);
}

void MapParser::parseBlock()
{
    _terrainLayer = getLayer("terrain");
    TMXMapInfo* mapInfo = getMapInfo();
    if (!mapInfo) return;
    if (!_terrainLayer) {
        logWarning("map '" + mapInfo->getSourceName() + "' has no \"terrain\" layer: the world has no blocks");
        return;
    }
    World* world = getOwner();
    GameTerrain* terrain = world ? world->getGameTerrain() : nullptr;
    if (!terrain) return;
    const Size size = getMapSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    // Bottom row first, left to right: the terrain's block order.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Vec2 coord{static_cast<float>(x), static_cast<float>(y)};
            if (hasBlock(coord)) terrain->createBlock(coord, false);
        }
    }
    terrain->parseBlockGroups(this);
}

bool MapParser::hasBlock(const Vec2& coord) const
{
    const TMXLayer* layer = _terrainLayer ? _terrainLayer : getLayer("terrain");
    if (!layer) return false;
    // The file counts rows from the top, the grid from the bottom.
    const int height = static_cast<int>(getMapSize().height);
    return layer->getTileGIDAt(cellIndexOf(coord.x), height - 1 - cellIndexOf(coord.y)) != 0;
}

// ---- decorations -------------------------------------------------------------------

void MapParser::loadDecorations()
{
    parseDecoration();
    postStage(1);
}

void MapParser::parseDecoration()
{
    TMXLayer* layer = getLayer("decoration");
    World* world = getOwner();
    TMXTilesetInfo* tileset = layer ? layer->getTileset() : nullptr;
    if (!layer || !world || !tileset) return;

    const Size tile = tileset->getTileSize();
    const Size image = tileset->getImageSize();
    const int columns = tile.width >= 1.0f ? static_cast<int>(image.width) / static_cast<int>(tile.width) : 0;
    const int rows = tile.height >= 1.0f ? static_cast<int>(image.height) / static_cast<int>(tile.height) : 0;
    const auto anchors = buildPictureAnchors(*tileset, columns, rows);

    const int layerColumns = static_cast<int>(layer->getLayerSize().width);
    const int layerRows = static_cast<int>(layer->getLayerSize().height);
    for (int y = 0; y < layerRows; ++y) {
        const int row = layerRows - 1 - y;
        for (int x = 0; x < layerColumns; ++x) {
            const std::uint32_t gid = layer->getTileGIDAt(x, row);
            if (gid == 0) continue;
            // Only the lower-left tile of a painted picture makes it.
            auto anchor = anchors.find(gid);
            if (anchor != anchors.end() && anchor->second != gid) continue;

            const VariantMap& properties = getPropertiesForGID(gid);
            const Size size = pictureSizeOf(properties, columns, rows);
            Decoration* decoration = nullptr;
            if (properties.count("animationPath")) {
                decoration = Decoration::create(GameData::create(properties));
            } else {
                std::string imageFile;
                Rect rect;
                if (layer->getTileTextureAndRect(x, row, imageFile, rect)) {
                    // Widened right and upwards in the image: the tile is the
                    // picture's lower-left corner.
                    const float width = size.width * tile.width;
                    const float height = size.height * tile.height;
                    rect.origin.y -= height - rect.size.height;
                    rect.size = Size{width, height};
                    decoration = Decoration::create(TextureCache::getInstance().addImage(imageFile), rect);
                }
            }
            if (!decoration) continue;
            decoration->initWithContext(world);
            decoration->initDecoration(Vec2{static_cast<float>(x), static_cast<float>(y)}, size);
            if (DecorationLayer* target = decorationLayerFor(world, properties)) target->addDecoration(decoration);
        }
    }
}

// ---- tile pictures -------------------------------------------------------------------

std::uint32_t MapParser::getGIDFromData(const GameDataPtr& data, std::uint32_t* flags)
{
    std::uint32_t value = 0;
    if (data) {
        // Unsigned and wrapping: a flipped gid is written above INT_MAX.
        for (char c : data->getString("gid")) {
            if (c < '0' || c > '9') break;
            value = value * 10u + static_cast<std::uint32_t>(c - '0');
        }
    }
    if (flags) *flags = tmxFlagsOf(value);
    return tmxGidOf(value);
}

TMXTilesetInfo* MapParser::getFirstTilesetFromGID(std::uint32_t gid) const
{
    TMXMapInfo* mapInfo = getMapInfo();
    if (!mapInfo || gid == 0) return nullptr;
    // "At least", not "at most": each tile object's picture is a tileset of its
    // own whose first gid is the object's gid, and the maps are made that way.
    for (const auto& tileset : mapInfo->getTilesets()) {
        if (tileset->getFirstGid() >= gid) return tileset.get();
    }
    return nullptr;
}

std::string MapParser::getTextureFileFromGID(std::uint32_t gid) const
{
    const TMXTilesetInfo* tileset = getFirstTilesetFromGID(gid);
    if (!tileset) return std::string();
    if (!tileset->getImageSource().empty()) return tileset->getImageSource();
    // An image collection: the tile's own picture, else its first tile's.
    const std::string& own = tileset->getImageSourceForGID(gid);
    return own.empty() ? tileset->getImageSourceForGID(tileset->getFirstGid()) : own;
}

std::string MapParser::getTextureFileFromDataGID(const GameDataPtr& data) const
{
    return getTextureFileFromGID(getGIDFromData(data));
}

void MapParser::configSpriteWithFlags(Sprite* sprite, std::uint32_t flags)
{
    if (!sprite) return;
    const bool horizontal = (flags & kTMXFlipHorizontal) != 0;
    const bool vertical = (flags & kTMXFlipVertical) != 0;
    if (flags & kTMXFlipDiagonal) {
        if (horizontal && !vertical) {
            sprite->setRotation(90.0f);
        } else if (!horizontal && vertical) {
            sprite->setRotation(270.0f);
        } else if (horizontal && vertical) {
            sprite->setRotation(90.0f);
            sprite->setFlippedX(true);
        } else {
            sprite->setRotation(270.0f);
            sprite->setFlippedX(true);
        }
        return;
    }
    if (horizontal) sprite->setFlippedX(true);
    if (vertical) sprite->setFlippedY(true);
}

void MapParser::configSpriteWithDataFlags(Sprite* sprite, const GameDataPtr& data)
{
    if (!sprite || !data) return;
    std::uint32_t flags = 0;
    getGIDFromData(data, &flags);
    configSpriteWithFlags(sprite, flags);
    // The object's own turn replaces the quarter turn of a diagonal flip.
    sprite->setRotation(data->getFloat("rotation", 0.0f));
}

} // namespace pw
