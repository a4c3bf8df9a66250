/*
 * Toggles a two-by-two-cell opening between the black and white worlds: one trigger unit goes into
 * the hero's world and a twin into the reverse world at the mirrored point. A use of the skill
 * first drops pairs that have lost a unit, then either looks for a free square near the hero and
 * creates a pair, or takes the existing one away if neither the hero nor a box is in the hole.
 * Pairs are held as entity IDs and looked up at each use, so a unit that has gone shows up as null
 * instead of a dangling pointer. Beside them a small record of state, world and centre is kept,
 * which is posted on changes, written to saves, and used to rebuild the pair when a load reaches
 * its recovered stage.
 */
#include "skills/BlurTerrainController.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "characters/Hero.h"
#include "characters/MonitorComp.h"
#include "characters/StatusComp.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "persistence/SaveLoadSystem.h"
#include "persistence/UserDataManager.h"
#include "skills/SkillSystem.h"
#include "world/BlockTag.h"
#include "world/GameTerrain.h"
#include "world/ITerrainArea.h"
#include "world/ITerrainBlend.h"
#include "world/TerrainTagComp.h"
#include "world/Trigger.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

constexpr const char* kBlurSound = "blur";
// How far behind her centre the square starts, in collision widths.
constexpr float kBehindFactor = 0.7f;
// A tag of this affect type holds its cell open (the carving twin's own).
constexpr int kAffectOpen = 1;
// A tag of this type is a box standing in the cell.
constexpr int kAffectBoxStanding = 2;
// The load stage at which onSaveLoadPhase rebuilds a saved blur; other stages are ignored.
constexpr int kSaveLoadRecovered = 3;

// Null for a null unit as well as for one that is not a Trigger, so results of unitByID can be
// passed in unchecked.
ITerrainBlend* blendOf(Unit* unit)
{
    auto* trigger = dynamic_cast<Trigger*>(unit);
    return trigger ? trigger->getTerrainBlend() : nullptr;
}

// The cast also gives null when the ID now belongs to nothing or to an entity that is not a Unit.
Unit* unitByID(int id)
{
    return dynamic_cast<Unit*>(GameEntity::getEntityByID(id));
}

// Corners in ascending order, as the area queries want them.
std::pair<Vec2, Vec2> ordered(const Vec2& a, const Vec2& b)
{
    // Each axis is sorted on its own: (5,3) and (6,2) become (5,2) and (6,3), which neither input
    // was.
    return {Vec2{std::min(a.x, b.x), std::min(a.y, b.y)}, Vec2{std::max(a.x, b.x), std::max(a.y, b.y)}};
}

bool boolOf(const VariantMap& map, const char* key, bool fallback)
{
    auto found = map.find(key);
    return found == map.end() ? fallback : found->second.asBool();
}

float floatOf(const VariantMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() ? 0.0f : found->second.asFloat();
}

} // namespace

BlurTerrainController::~BlurTerrainController() = default;

void BlurTerrainController::onCompEnter()
{
    Universe::getInstance()->subscribeMessage(this, MessageId::SaveLoadPhase,
                                              [this](GameMessage* message) { onSaveLoadPhase(message); });
}

// The subscribed callback captures this object, so it must not outlive the component's time on its
// owner.
void BlurTerrainController::onCompExit()
{
    Universe::getInstance()->unsubscribeAllMessages(this);
}

bool BlurTerrainController::skill()
{
    Universe* universe = Universe::getInstance();
    if (!Hero::s_skillBlurTerrain || !universe->isEnable() || !universe->checkFlipRef()) return false;
    // Must come before the choice below: a pair with a missing unit then counts as no blur, and
    // this use makes a new one.
    forgetVanishedPairs();
    return _pairs.empty() ? addBlurTerrain() : removeBlurTerrain();
}

bool BlurTerrainController::addBlurTerrain()
{
    SkillSystem* system = getOwner();
    auto* hero = dynamic_cast<Hero*>(system ? system->getCurrentHero() : nullptr);
    if (!hero || !hero->getCanControl()) return false;
    const MonitorComp* monitor = hero->getMonitor();
    const StatusComp* status = hero->getUnitStatus();
    GameTerrain* terrain = hero->getTerrain();
    if (!monitor || monitor->getState() != MonitorState::Ground || !status || !terrain) return false;

    // From the cell just behind her, two cells forward and two away from her
    // gravity; when that is taken, the same square one cell further back.
    const Vec2 forward = getOffsetByDirection(status->getFacingDirectionAbsolutely());
    // With a collision width of 40 and the hero at x 200 facing right, the probe point is x 172,
    // 28 behind her centre.
    const Vec2 behind = hero->getPosition() - forward * (kBehindFactor * hero->getCollideSize().width);
    const Vec2 g = terrain->convertPosToCoord(behind);
    // Facing right from g (5,3), the opposite corner is (6,4) when upright and (6,2) when upside
    // down; the latter is sorted into (5,2) to (6,3).
    const Vec2 r = g + Vec2{forward.x, status->isUpsidedown() ? -1.0f : 1.0f};
    auto [a, b] = ordered(g, r);
    if (!canBlurWithCoord(a, b)) {
        // Both corners move by the same step, so they stay ordered: (5,3) to (6,4) becomes (4,3)
        // to (5,4) when facing right. There is no third try.
        a -= forward;
        b -= forward;
        if (!canBlurWithCoord(a, b)) return false;
    }

    Universe* universe = Universe::getInstance();
    universe->dragCameraStop();
    const Vec2 centre = (terrain->convertCoordToPos(a) + terrain->convertCoordToPos(b)) * 0.5f;
    const bool black = hero->isBlack();
    createBlurTerrainBoth(black, centre);
    // createBlurTerrainBoth returns nothing, so a filled list is the sign of success. The sound,
    // the usage count and the record wait for it.
    if (_pairs.empty()) return false;
    AudioManager::getInstance().playSE(kBlurSound, false);
    UserDataManager::getInstance().addCurrentBlurTerrainTimes(1);
    _blur = BlurTerrainChangedData{true, black, centre};
    postChanged();
    return true;
}

bool BlurTerrainController::removeBlurTerrain()
{
    // Swept here too, so that the front pair read below has both its units whichever way this is
    // called.
    forgetVanishedPairs();
    if (_pairs.empty()) return false;
    SkillSystem* system = getOwner();
    Unit* hero = system ? system->getCurrentHero() : nullptr;
    // With no current hero there is nobody to trap, and the check is skipped.
    if (hero && !canBlurWithHero(hero)) return false;
    // The IDs are copied out, so they stay valid after the pair is erased below.
    const auto [firstID, twinID] = _pairs.front();
    Unit* first = unitByID(firstID);
    Unit* twin = unitByID(twinID);
    // A box pushed into the hole stands where the terrain would come back.
    auto* area = dynamic_cast<ITerrainArea*>(blendOf(twin));
    GameTerrain* terrain = twin ? twin->getTerrain() : nullptr;
    if (area && terrain) {
        const Vec2 origin = area->getOriginInCoord();
        const Size size = area->getBoxSizeInCoord();
        // The end cell is inclusive, hence the minus one: origin (5,3) with size 2 by 2 ends at
        // (6,4).
        const Vec2 end = origin + Vec2{size.width - 1.0f, size.height - 1.0f};
        for (const BlockTag* tag : terrain->getBlockTagsInArea(origin, end)) {
            if (tag && tag->getIsBlockPushing() && tag->getAffectType() == kAffectBoxStanding) return false;
        }
    }
    _pairs.erase(_pairs.begin());
    removeBlurTerrain(first);
    removeBlurTerrain(twin);
    // Only the flag is cleared; the world and position of the last blur stay in the record that is
    // posted and saved.
    _blur.hasBlur = false;
    postChanged();
    return true;
}

// The hero's side must be inside the map with no blocks and no solid tags. On the reverse side
// only a standing box refuses the square, since terrain there is what gets opened.
bool BlurTerrainController::canBlurWithCoord(const Vec2& a, const Vec2& b) const
{
    SkillSystem* system = getOwner();
    Unit* hero = system ? system->getCurrentHero() : nullptr;
    GameTerrain* terrain = hero ? hero->getTerrain() : nullptr;
    if (!terrain || !terrain->isInMap(a) || !terrain->isInMap(b)) return false;
    const auto [low, high] = ordered(a, b);
    if (!terrain->getBlocksInArea(low, high).empty()) return false;
    for (const BlockTag* tag : terrain->getBlockTagsInArea(low, high)) {
        if (tag && tag->getIsSolid()) return false;
    }
    World* other = Universe::getInstance()->getReverseWorld(hero->getWorld());
    GameTerrain* reverse = other ? other->getGameTerrain() : nullptr;
    if (!reverse) return false;
    // Sorted again because conversion to the other world's coordinates may turn the low corner
    // into the high one.
    const auto [reverseLow, reverseHigh] = ordered(terrain->convertToReverseCoord(low), terrain->convertToReverseCoord(high));
    for (const BlockTag* tag : reverse->getBlockTagsInArea(reverseLow, reverseHigh)) {
        if (tag && tag->getAffectType() == kAffectBoxStanding) return false;
    }
    return true;
}

// False while any cell the hero occupies is held open by one of our twins, because closing it
// would put terrain where she stands. Open tags of other owners do not count, and a unit without
// status or terrain is no obstacle.
bool BlurTerrainController::canBlurWithHero(Unit* hero) const
{
    auto* character = dynamic_cast<Character*>(hero);
    const StatusComp* status = character ? character->getUnitStatus() : nullptr;
    GameTerrain* terrain = hero ? hero->getTerrain() : nullptr;
    if (!status || !terrain) return true;
    for (const Vec2& coord : status->getOccupyCoords()) {
        for (const BlockTag* tag : terrain->getBlockTagSpan(coord)) {
            if (!tag || tag->getAffectType() != kAffectOpen || !tag->getOwner()) continue;
            const int owner = tag->getOwner()->getEntityID();
            // Only the second ID is compared: createBlurTerrainBoth stores the carving twin there.
            const bool carved = std::any_of(_pairs.begin(), _pairs.end(),
                                            [owner](const std::pair<int, int>& pair) { return pair.second == owner; });
            if (carved) return false;
        }
    }
    return true;
}

void BlurTerrainController::createBlurTerrainBoth(bool black, const Vec2& position)
{
    Universe* universe = Universe::getInstance();
    World* first = universe->getWorld(black ? WorldType::Black : WorldType::White);
    World* second = universe->getReverseWorld(first);
    UnitLayer* firstLayer = first ? first->getUnitLayer() : nullptr;
    UnitLayer* secondLayer = second ? second->getUnitLayer() : nullptr;
    GameTerrain* terrain = first ? first->getGameTerrain() : nullptr;
    if (!firstLayer || !secondLayer || !terrain) return;
    const Size& block = terrain->getBlockSize();
    VariantMap properties;
    properties["name"] = VariantValue(kTriggerName);
    properties["x"] = VariantValue(position.x);
    properties["y"] = VariantValue(position.y);
    // Two blocks each way, so blocks of 32 by 32 give a trigger of 64 by 64.
    properties["width"] = VariantValue(2.0f * block.width);
    properties["height"] = VariantValue(2.0f * block.height);
    VariantMap twinProperties = properties;
    const Size size = first->getContentSize();
    // Mirrored on both axes through the middle of the world: in a world of 960 by 640, (200,100)
    // has its twin at (760,540).
    twinProperties["x"] = VariantValue(size.width - position.x);
    twinProperties["y"] = VariantValue(size.height - position.y);
    twinProperties["blend"] = VariantValue(true);

    Unit* one = createBlurTerrain(firstLayer, properties);
    Unit* twin = one ? createBlurTerrain(secondLayer, twinProperties) : nullptr;
    if (!one || !twin) {
        // All or nothing: if the twin fails, the first is taken out again and no pair is recorded.
        // A null first is ignored by the call.
        removeBlurTerrain(one);
        return;
    }
    _pairs.emplace_back(one->getEntityID(), twin->getEntityID());
}

Unit* BlurTerrainController::createBlurTerrain(UnitLayer* layer, const VariantMap& properties)
{
    Unit* unit = layer ? layer->createTrigger(properties) : nullptr;
    // A unit that offers no blending is still returned, and the caller counts it as created.
    if (ITerrainBlend* blend = blendOf(unit)) blend->blendTerrain();
    return unit;
}

void BlurTerrainController::removeBlurTerrain(Unit* object)
{
    if (!object) return;
    // The terrain is given back now, not when the object is freed.
    if (ITerrainBlend* blend = blendOf(object)) blend->unblendTerrain();
    if (TerrainTagComp* tags = object->getComp<TerrainTagComp>()) tags->clearBlockTags();
    // Its layer may hold the last reference to a blur made frames ago: it is
    // kept until the frame's release pool drains, perhaps after its world has
    // gone, so from here on it belongs to none.
    object->retain();
    object->removeFromParent();
    object->initWithContext(nullptr);
    object->autorelease();
}

VariantMap BlurTerrainController::getBlurData() const
{
    VariantMap record;
    record["hasBlur"] = VariantValue(_blur.hasBlur);
    record["isCurrentBlack"] = VariantValue(_blur.isCurrentBlack);
    record["pos_x"] = VariantValue(_blur.blurPos.x);
    record["pos_y"] = VariantValue(_blur.blurPos.y);
    return record;
}

void BlurTerrainController::recoverBlurWithData(const VariantMap& record)
{
    // An existing pair wins over the record, so a repeated recovery cannot stack a second blur on
    // the first.
    if (!boolOf(record, "hasBlur", false) || !_pairs.empty()) return;
    const bool black = boolOf(record, "isCurrentBlack", true);
    const Vec2 position{floatOf(record, "pos_x"), floatOf(record, "pos_y")};
    // A position that is NaN or infinite would spread to the twin's mirrored coordinates, so such
    // a record is dropped.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    createBlurTerrainBoth(black, position);
    // Set without posting a change, playing the sound or adding to the usage count: a restored
    // blur is not a new use.
    if (!_pairs.empty()) _blur = BlurTerrainChangedData{true, black, position};
}

void BlurTerrainController::onSaveLoadPhase(GameMessage* message)
{
    const auto* phase = message ? message->getData<LoadStageData>() : nullptr;
    if (!phase || phase->stage != kSaveLoadRecovered) return;
    SaveLoadSystem* saves = Universe::getInstance()->getSaveLoadSystem();
    if (!saves) return;
    const VariantMap universe = saves->getUniverseData();
    auto found = universe.find(kSaveKey);
    if (found != universe.end()) recoverBlurWithData(found->second.asValueMap());
}

void BlurTerrainController::postChanged()
{
    // Receivers get a pointer to this copy, so they cannot alter the controller's own record
    // through it.
    BlurTerrainChangedData record = _blur;
    Universe::getInstance()->postMessage(MessageId::BlurTerrainChanged, &record);
}

void BlurTerrainController::forgetVanishedPairs()
{
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        Unit* first = unitByID(it->first);
        Unit* twin = unitByID(it->second);
        if (first && twin) {
            ++it;
            continue;
        }
        // Half a blur is worse than none: the survivor goes too.
        removeBlurTerrain(first ? first : twin);
        // Erasing gives the next valid position, which is why the loop header does not advance.
        // The flag falls only once the last pair has gone.
        it = _pairs.erase(it);
        if (_pairs.empty()) _blur.hasBlur = false;
    }
}

} // namespace pw
