// The trigger kinds that lay out others: dominoes in two-by-two squares,
// schedule blocks cell by cell, the four bouncy edges of an elastomer, and the
// items they spawn. Spawned items are unrecoverable: a level save keeps only
// the spawner, which makes them again.
#include "world/Trigger.h"

#include <array>

#include "physics/RigidbodyComp.h"
#include "world/BlockTag.h"
#include "world/GameTerrain.h"
#include "world/TerrainTagComp.h"
#include "world/TriggerGeometry.h"
#include "world/UnitLayer.h"

namespace pw {

namespace {

using namespace trigger;

// A spawner's corners are pulled this far inside so that a rectangle lying
// exactly on the grid lines does not reach into the next cells.
constexpr float kSpawnInset = 10.0f;
// The two upper corners of a domino are cut this little, so that a falling
// neighbour slides off instead of catching on a corner.
constexpr float kDominoCorner = 0.48585f;
// The schedule block's top edge sits this fraction of a block above its box.
constexpr float kScheduleEdgeLift = 0.025f;

struct EdgeLayout {
    const char* direction;
    const char* anchor;
    const char* modelAnchor;
    int modelScaleStrategy;
};

// Each edge is pinned to its side of the elastomer and its picture grows
// outwards from there.
constexpr std::array<EdgeLayout, 4> kEdgeLayouts = {{
    {"up", "{0.5,1.0}", "{0.5,0.0}", 1},
    {"down", "{0.5,0.0}", "{0.5,1.0}", 1},
    {"left", "{0.0,0.5}", "{1.0,0.5}", 2},
    {"right", "{1.0,0.5}", "{0.0,0.5}", 2},
}};

} // namespace

void Trigger::spawnGridItems(const GameDataPtr& data, const std::string& itemName, int step)
{
    GameTerrain* terrain = getTerrain();
    UnitLayer* layer = getUnitLayer();
    if (!terrain || !layer || step < 1) return;
    const Vec2 centre{data->getFloat("x", 0.0f), data->getFloat("y", 0.0f)};
    const Vec2 half{data->getFloat("width", 0.0f) * 0.5f, data->getFloat("height", 0.0f) * 0.5f};
    const Vec2 inset{kSpawnInset, kSpawnInset};
    const Vec2 first = terrain->convertPosToCoord(centre - half + inset);
    const Vec2 last = terrain->convertPosToCoord(centre + half - inset);
    const Size block = terrain->getBlockSize();
    const VariantMap properties = data->getDynamicDataCopy();
    const int lastX = static_cast<int>(last.x);
    const int lastY = static_cast<int>(last.y);
    for (int y = static_cast<int>(first.y); y <= lastY; y += step) {
        for (int x = static_cast<int>(first.x); x <= lastX; x += step) {
            // Centred on the square of `step` cells from this one: for a
            // domino the upper-right corner of its first cell, for a schedule
            // block the middle of its cell.
            const Vec2 corner = terrain->getBlockCornerPos(Vec2{static_cast<float>(x), static_cast<float>(y)},
                                                           Direction::LeftDown);
            const Vec2 middle = corner + Vec2{block.width * 0.5f * static_cast<float>(step),
                                              block.height * 0.5f * static_cast<float>(step)};
            VariantMap item = properties;
            item["x"] = VariantValue(middle.x);
            item["y"] = VariantValue(middle.y);
            item["width"] = VariantValue(block.width * static_cast<float>(step));
            item["height"] = VariantValue(block.height * static_cast<float>(step));
            item["name"] = VariantValue(itemName);
            layer->createTrigger(item);
        }
    }
}

bool Trigger::loadDominoWithData(const GameDataPtr& data)
{
    spawnGridItems(data, "domino_item", 2);
    // Keeps its blocks' states for a level save (they are made again from it).
    addSeamComponent("DominoSpawnerComp", data);
    return true;
}

bool Trigger::loadScheduleBlockWithData(const GameDataPtr& data)
{
    spawnGridItems(data, "schedule_block_item", 1);
    return true;
}

bool Trigger::loadDominoItemWithData(const GameDataPtr& data)
{
    loadSpriteRenderFromData();
    RigidbodyComp* body = loadRigidbody(kBodyStatic);
    setUnrecoverable();
    if (body) {
        const Size block = getTerrain() ? getTerrain()->getBlockSize() : Size{64, 64};
        const float w = block.width * 2.0f;
        const float h = block.height * 2.0f;
        const Vec2 centre = rectCentreFromPivot(data, Size{w, h});
        const std::array<Vec2, 6> outline = {{
            {-kDominoCorner * w, 0.5f * h},
            {kDominoCorner * w, 0.5f * h},
            {0.5f * w, kDominoCorner * h},
            {0.5f * w, -0.5f * h},
            {-0.5f * w, -0.5f * h},
            {-0.5f * w, kDominoCorner * h},
        }};
        std::array<b2Vec2, 6> points{};
        for (std::size_t i = 0; i < outline.size(); ++i) {
            points[i] = RigidbodyComp::convertToB2Vec2(outline[i] + centre);
        }
        b2PolygonShape shape;
        shape.Set(points.data(), static_cast<int>(points.size()));
        body->createFixture(shape, 1.0f);
    }
    configRenderAndRigidbody(data);
    loadAutoDisplay(1);
    loadDetectorWithDefaultFilter(false);
    addSeamComponent("DominoComp", data);
    return true;
}

bool Trigger::loadScheduleBlockItemWithData(const GameDataPtr& data)
{
    loadSpriteRenderFromData();
    setUnrecoverable();
    if (RigidbodyComp* body = loadRigidbody(kBodyKinematic)) {
        const Size block = getTerrain() ? getTerrain()->getBlockSize() : Size{64, 64};
        const Size factor = data->getSize("sizeFactor", Size{1.0f, 0.975f});
        const Size size{block.width * factor.width, block.height * factor.height};
        const Vec2 centre = rectCentreFromPivot(data, Size{block.width, block.height});
        body->createBox(size, centre, 0.0f, 1.0f);
        // A thin edge just over the box: the hero stands on it, so she is
        // not caught on the box's corners when the block comes back under her.
        const float lift = (factor.height + kScheduleEdgeLift) * block.height * 0.5f;
        body->createEdge(centre + Vec2{-block.width * 0.5f, lift}, centre + Vec2{block.width * 0.5f, lift});
    }
    configRenderAndRigidbody(data);
    loadAutoDisplay(1);
    loadDetectorWithDefaultFilter(false);
    // The recipe names auto-hide again after the schedule: it is the same
    // component, so the one above stands for both.
    addSeamComponent("ScheduleShowComp", data);
    return true;
}

bool Trigger::loadElastomerWithData(const GameDataPtr& data)
{
    loadSpriteRenderFromData();
    configRenderAndRigidbody(data);
    loadAutoDisplay(1);
    if (TerrainTagComp* tags = TerrainTagComp::create()) {
        tags->getModelTag()->setIsSolid(true);
        addComp(tags);
    }
    spawnElasticEdges(data);
    return true;
}

void Trigger::spawnElasticEdges(const GameDataPtr& data)
{
    UnitLayer* layer = getUnitLayer();
    if (!layer) return;
    Size size{data->getFloat("width", 0.0f), data->getFloat("height", 0.0f)};
    // The picture's size as shown; an empty picture (no texture in the record)
    // leaves the map's rectangle, so the edges still get bodies of some length.
    if (Node* model = getModel()) {
        const Size shown = model->getBoundingBox().size;
        if (shown.width > 0.0f && shown.height > 0.0f) size = shown;
    }
    VariantMap edge = data->getDynamicDataCopy();
    edge["name"] = VariantValue("elastic_edge");
    edge["width"] = VariantValue(size.width);
    edge["height"] = VariantValue(size.height);
    for (const EdgeLayout& layout : kEdgeLayouts) {
        edge["direction"] = VariantValue(layout.direction);
        edge["anchor"] = VariantValue(layout.anchor);
        edge["modelAnchor"] = VariantValue(layout.modelAnchor);
        edge["modelScaleStrategy"] = VariantValue(layout.modelScaleStrategy);
        layer->createTrigger(edge);
    }
}

} // namespace pw
