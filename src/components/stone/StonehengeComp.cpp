// The circle's pillars and rhythm. The first cycle runs at the first update
// and applies pattern 1, so pattern 0 comes last in each pass through the table.
#include "components/stone/StonehengeComp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "components/ObjectDescription.h"
#include "components/stone/StonePillarComp.h"
#include "data/DataManager.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "engine/render/ClippingNode.h"
#include "world/GameTerrain.h"
#include "world/UnitLayer.h"

namespace pw {

namespace {

// A circle wider than this is a broken map, not a level.
constexpr float kMaxPillars = 256.0f;

} // namespace

StonehengeComp* StonehengeComp::create()
{
    auto* comp = new StonehengeComp();
    if (!comp->init()) {
        delete comp;
        return nullptr;
    }
    return comp;
}

// The order matters: the clipping node must exist before the pillars, which move their pictures
// into it as they are added, and the pillars before the patterns, whose lengths are checked
// against their number.
void StonehengeComp::onCompEnter()
{
    Unit* unit = getOwner();
    GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    UnitLayer* layer = unit ? unit->getUnitLayer() : nullptr;
    if (!unit || !unit->getData() || !terrain) return;
    const GameDataPtr& data = unit->getData();
    const Vec2 p = unit->getPosition();
    const Size cells = unit->getBoxSizeInCoord();
    const Size& block = terrain->getBlockSize();
    // Only whole rows count: 3.7 cells of 32 give a height of 96.
    const float pillarHeight = std::floor(cells.height) * block.height;
    _cycleDuration = data->getFloat("cycleDuration", kDefaultCycleDuration);
    if (!std::isfinite(_cycleDuration) || _cycleDuration < 0.0f) _cycleDuration = kDefaultCycleDuration;
    // The timer starts full, so the first update with a positive dt already exceeds the duration.
    _cycleTimer = _cycleDuration;

    // Written as a negated acceptance so that a NaN size is refused as well.
    if (!(cells.width >= 1.0f && cells.width <= kMaxPillars && cells.height >= 1.0f)) {
        logWarning("stone circle " + describeObject(unit) + " has no room for a pillar; it is left empty");
        return;
    }
    auto* stencil = LayerColor::create(Color4B{0, 0, 0, 255}, cells.width * block.width, pillarHeight);
    _clippingNode = ClippingNode::create(stencil);
    if (_clippingNode) {
        _clippingNode->setInverted(false);
        // The unit's child list holds the node; this component keeps only a plain pointer.
        unit->addChild(_clippingNode);
    }
    // A part column gets no pillar: a width of 3.7 makes three.
    const int columns = static_cast<int>(cells.width);
    for (int k = 0; k < columns && layer; ++k) {
        // With blocks 32 wide, column 2 has its middle at 2.5 * 32 = 80.
        const float middle = (static_cast<float>(k) + 0.5f) * block.width;
        VariantMap pillar;
        pillar["x"] = VariantValue(p.x + middle);
        pillar["y"] = VariantValue(p.y + pillarHeight / 2.0f);
        pillar["name"] = VariantValue(std::string("stonepillar"));
        pillar["width"] = VariantValue(block.width);
        pillar["height"] = VariantValue(pillarHeight);
        pillar["modelScaleStrategy"] = VariantValue(3);
        // The same middle without the circle's own x, because the picture becomes a child of the
        // clipping node while the unit stands in the level.
        pillar["spriteX"] = VariantValue(middle);
        Unit* made = layer->createTrigger(pillar);
        // A unit that comes back without the pillar component is not listed, and the pillars after
        // it then move up one bit in the patterns.
        if (auto* stone = made ? made->getComp<StonePillarComp>() : nullptr) addStone(stone);
    }
    readPatterns();
}

void StonehengeComp::readPatterns()
{
    _patterns.clear();
    Unit* unit = getOwner();
    const std::string code = unit->getData()->getString("code", "");
    const std::vector<std::string> list = DataManager::getInstance()->getStonehengePatterns(code);
    if (list.empty()) {
        logWarning("stone circle " + describeObject(unit) + ": the catalogue's \"stonehenge\" has no patterns \"" +
                   code + "\"; the pillars stay down");
        // With no patterns the update returns at once, so the pillars keep the state they were
        // created in.
        return;
    }
    bool short_ = false;
    for (const std::string& text : list) {
        std::vector<bool> bits;
        bits.reserve(text.size());
        // Any character but '1' counts as a clear bit: "101" drops pillars 0 and 2 and raises
        // pillar 1. Bits beyond the last pillar are never read.
        for (char c : text) bits.push_back(c == '1');
        if (bits.size() < _stones.size()) short_ = true;
        _patterns.push_back(std::move(bits));
    }
    // A pillar past the end of a pattern rises in it.
    if (short_) {
        logWarning("stone circle " + describeObject(unit) + ": a pattern of \"" + code + "\" is shorter than its " +
                   std::to_string(_stones.size()) + " pillars; the pillars past its end rise");
    }
}

void StonehengeComp::onCompUpdate(float dt)
{
    if (_patterns.empty()) return;
    _cycleTimer += dt;
    if (_cycleTimer > _cycleDuration) {
        // The excess is dropped, not carried over: with a duration of 1 and steps of 0.3 the cycle
        // comes at 1.2 and counting restarts from 0. One update applies at most one pattern.
        _cycleTimer = 0.0f;
        onCycleTrigger();
    }
}

void StonehengeComp::onCompExit()
{
    clearAllStones();
}

std::vector<StonePillarComp*> StonehengeComp::getStones() const
{
    std::vector<StonePillarComp*> alive;
    for (const Stone& stone : _stones) {
        auto* unit = dynamic_cast<Unit*>(GameEntity::getEntityByID(stone.unitID));
        // The stored pointer is only compared, never followed, until the unit found by id proves
        // to hold that very component.
        if (unit && unit->getComp<StonePillarComp>() == stone.pillar) alive.push_back(stone.pillar);
    }
    return alive;
}

void StonehengeComp::addStone(StonePillarComp* stone)
{
    if (!stone || !stone->getOwner()) return;
    // The pillar takes its picture into the circle here, so its onCompEnter must have run already.
    stone->onHengeEnter(this);
    _stones.push_back(Stone{stone, stone->getOwner()->getEntityID()});
}

void StonehengeComp::removeStone(StonePillarComp* stone)
{
    if (!stone) return;
    const auto before = _stones.size();
    // Erasing shifts the later pillars down by one bit, unlike a pillar that merely left the
    // level, whose entry stays and keeps the others in place.
    _stones.erase(std::remove_if(_stones.begin(), _stones.end(), [stone](const Stone& s) { return s.pillar == stone; }),
                  _stones.end());
    if (_stones.size() != before) stone->onHengeExit();
}

void StonehengeComp::clearAllStones()
{
    _stones.clear();
}

void StonehengeComp::onCycleTrigger()
{
    if (_patterns.empty()) return;
    // With three patterns the order is 1, 2, 0, 1; with a single one the index stays 0.
    _times = (_times + 1) % static_cast<int>(_patterns.size());
    const std::vector<bool>& pattern = _patterns[static_cast<std::size_t>(_times)];
    // Indices follow the pillars' columns, also after one of them has gone.
    for (std::size_t i = 0; i < _stones.size(); ++i) {
        auto* unit = dynamic_cast<Unit*>(GameEntity::getEntityByID(_stones[i].unitID));
        StonePillarComp* pillar = _stones[i].pillar;
        // An entry whose unit or component has gone is skipped but still uses up its index.
        if (!unit || unit->getComp<StonePillarComp>() != pillar) continue;
        if (i < pattern.size() && pattern[i]) pillar->show();
        else pillar->dismiss();
    }
}

} // namespace pw
