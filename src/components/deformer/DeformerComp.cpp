// The deformer's shapes, its switch and its save key. Shape names come from
// map files and saves and become file names, so only plain names are taken.
#include "components/deformer/DeformerComp.h"

#include <algorithm>
#include <cctype>

#include "characters/Character.h"
#include "characters/StatusComp.h"
#include "components/ObjectDescription.h"
#include "components/deformer/DeformerState.h"
#include "components/effects/SoundEffectComp.h"
#include "components/switch/SwitchComp.h"
#include "components/switch/SwitchStateChangedData.h"
#include "components/switch/SwitchSystem.h"
#include "data/StringUtilsEX.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "world/BlockTag.h"
#include "world/GameTerrain.h"
#include "world/UnitLayer.h"
#include "world/World.h"
#include "world/Universe.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// The save listener set up in onCompEnter writes the index only at this stage and ignores the
// others.
constexpr int kPhaseBeforeSave = 0;
// Marks the pending sound stop on the unit, so that a new shift or onCompExit can cancel that
// action alone.
constexpr int kSoundActionTag = 4731;

// Refusing '.', '/' and '\' keeps a name from leading the path built in loadStates to another
// folder. An empty name is refused too.
bool isPlainStateName(const std::string& name)
{
    if (name.empty()) return false;
    for (char c : name) {
        // The cast is needed because std::isalnum is undefined for a negative char, which a byte
        // of non-ASCII text can be.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

} // namespace

// The result is not autoreleased, unlike a DeformerState, so the caller has to hand it on or
// delete it.
DeformerComp* DeformerComp::create(const GameDataPtr& data)
{
    auto* comp = new DeformerComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

// A null record is accepted here, since onCompEnter then falls back to the unit's own data.
bool DeformerComp::init(const GameDataPtr& data)
{
    _data = data;
    return true;
}

// All or nothing: for "1,b-2" it returns false with bad set to "b-2" and names emptied, so a
// caller can't go on with the good half of a list.
bool DeformerComp::parseStateNames(const std::string& text, std::vector<std::string>& names, std::string& bad)
{
    names.clear();
    StringUtilsEX::split(text.empty() ? std::string(kDefaultStates) : text, ",", names);
    // Text that splits into no names at all gets the defaults, just like empty text.
    if (names.empty()) StringUtilsEX::split(kDefaultStates, ",", names);
    for (const std::string& name : names) {
        if (!isPlainStateName(name)) {
            bad = name;
            names.clear();
            return false;
        }
    }
    return true;
}

void DeformerComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    if (!_data) _data = unit->getData();
    if (!_data) return;
    _switchID = _data->getInt("switchID", -1);
    GameTerrain* terrain = unit->getTerrain();
    // Leaving here keeps _states empty and nothing registered or subscribed. The other methods
    // test for that, so the component stays inert.
    if (!terrain || !terrain->isInMap(terrain->convertPosToCoord(unit->getPosition()))) {
        logWarning("deformer " + describeObject(unit) + " does not stand inside the map; it never changes shape");
        return;
    }
    loadStates();
    if (_states.empty()) return;

    if (SwitchSystem* system = Universe::getInstance()->getSwitchSystem()) {
        // An observer: the turntable with this id finds the deformer here.
        system->registerSwitch(unit, _switchID, false);
        _registered = true;
    }
    // Adding count before the second modulo also brings a negative saved index into range: with
    // three shapes, 5 becomes 2 and -1 becomes 2 as well.
    const int count = static_cast<int>(_states.size());
    // A saved index from an edited level may lie beyond the shapes it has now.
    _currentState = ((_data->getInt("recover_state", 0) % count) + count) % count;
    // With no delay and no duration the blocks are made and the transforming flag is cleared
    // inside this call, so the first switch change can already shift.
    _states[static_cast<std::size_t>(_currentState)]->show(0.0f, 0.0f);

    Universe* universe = Universe::getInstance();
    universe->subscribeMessage(this, MessageId::SwitchStateChanged,
                               [this](GameMessage* message) { onSwitchStateChanged(message); });
    // The index goes into the unit's record just before the level is saved, and the next
    // onCompEnter reads it back from there.
    universe->subscribeMessage(this, MessageId::SaveLoadPhase, [this](GameMessage* message) {
        const auto* stage = message ? message->getData<LoadStageData>() : nullptr;
        if (stage && stage->stage == kPhaseBeforeSave && _data) _data->putInt("recover_state", _currentState);
    });
}

// Shapes are gathered in a local list and moved into _states only once every one has loaded.
// Dropping just a bad one would shift the places of the others, and with them the meaning of a
// saved index.
void DeformerComp::loadStates()
{
    Unit* unit = getOwner();
    std::string text = _data->getString("states", "");
    // Array entries are joined into one comma-separated text so that they pass through the same
    // name check as the plain form.
    if (text.empty()) {
        // The catalogue may list the names as an array.
        for (const std::string& name : _data->getStringArray("states")) text += (text.empty() ? "" : ",") + name;
    }
    std::vector<std::string> names;
    std::string bad;
    if (!parseStateNames(text, names, bad)) {
        logWarning("deformer " + describeObject(unit) + ": shape name '" + bad +
                   "' is not letters, digits and '_'; it never changes shape");
        return;
    }
    std::vector<RefPtr<DeformerState>> states;
    for (const std::string& name : names) {
        DeformerState* state = DeformerState::create(unit, "data/deformer_state_" + name + ".tmx");
        // One unreadable shape leaves the deformer still (logged by the state).
        if (!state) return;
        states.emplace_back(state);
    }
    _states = std::move(states);
}

void DeformerComp::onCompExit()
{
    Universe* universe = Universe::getInstance();
    universe->unsubscribeMessage(this, MessageId::SwitchStateChanged);
    universe->unsubscribeMessage(this, MessageId::SaveLoadPhase);
    Unit* unit = getOwner();
    // Only a registration that was really made is undone; an early return in onCompEnter leaves
    // the flag false.
    if (_registered && unit) {
        if (SwitchSystem* system = universe->getSwitchSystem()) system->unregisterSwitch(unit, _switchID);
    }
    _registered = false;
    if (unit) {
        // The pending stop action holds a bare pointer to this component, so it must not outlive
        // the component's stay on the unit. The sound it would have ended is stopped here
        // directly.
        unit->stopAllActionsByTag(kSoundActionTag);
        SoundEffectComp::stopOn(unit);
    }
}

DeformerState* DeformerComp::getCurrentDeformerState() const
{
    if (_states.empty()) return nullptr;
    return _states[static_cast<std::size_t>(_currentState)].get();
}

// The shape in place is known by its tags: DeformerState::place tags each cell it fills through
// the unit's own BlockTagManager, so a tag owned by this unit under a hero's feet means she stands
// on the deformer. Without a layer or terrain there is no hero to check, and the change is
// allowed.
bool DeformerComp::canTransform() const
{
    Unit* unit = getOwner();
    UnitLayer* layer = unit ? unit->getUnitLayer() : nullptr;
    GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    if (!layer || !terrain) return true;
    for (Unit* hero : layer->getHeroes()) {
        auto* character = dynamic_cast<Character*>(hero);
        if (!character) continue;
        for (BlockTag* tag : terrain->getBlockTagsInArea(character->getStandCoordLB(), character->getStandCoordRB())) {
            if (tag && tag->getOwner() == unit) return false;
        }
    }
    return !isHeroOnMirroredCells();
}

bool DeformerComp::isHeroOnMirroredCells() const
{
    // Every block a shape makes or takes is mirrored: the other world loses or
    // gains the reverse cell. A hero there standing on such a cell, or inside
    // one, would have her floor taken or a block put into her.
    Unit* unit = getOwner();
    World* world = unit ? unit->getWorld() : nullptr;
    World* other = world ? world->getReverseWorld() : nullptr;
    UnitLayer* layer = other ? other->getUnitLayer() : nullptr;
    GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    if (!layer || !terrain || _states.empty()) return false;
    std::vector<Vec2> cells;
    // The cells of all the shapes are tested, not just those of the one leaving and the one
    // arriving, so a hero on the reverse of any of them holds the change back.
    for (const RefPtr<DeformerState>& state : _states) {
        for (const Vec2& offset : state->getCells()) {
            cells.push_back(terrain->convertToReverseCoord(state->getAbsoluteCoord(offset)));
        }
    }
    auto isShapeCell = [&cells](const Vec2& coord) {
        for (const Vec2& cell : cells) {
            if (cell == coord) return true;
        }
        return false;
    };
    for (Unit* hero : layer->getHeroes()) {
        auto* character = dynamic_cast<Character*>(hero);
        const StatusComp* status = character ? character->getUnitStatus() : nullptr;
        if (!status) continue;
        const Vec2 left = character->getStandCoordLB();
        const Vec2 right = character->getStandCoordRB();
        // Either stand corner may have the smaller x. Corners at x 5 and 4 test cells 4 and 5 of
        // the left corner's row.
        for (float x = std::min(left.x, right.x); x <= std::max(left.x, right.x); x += 1.0f) {
            if (isShapeCell(Vec2{x, left.y})) return true;
        }
        for (const Vec2& coord : status->getOccupyCoords()) {
            if (isShapeCell(coord)) return true;
        }
    }
    return false;
}

// The transforming flag is set as soon as show is called, so this is false through the delay, the
// travel and the settling time.
bool DeformerComp::isReadyToShift() const
{
    const DeformerState* current = getCurrentDeformerState();
    return current && !current->getIsTransforming() && canTransform();
}

void DeformerComp::onSwitchStateChanged(GameMessage* message)
{
    SwitchComp* changed = getChangedSwitch(message);
    if (!changed || changed->getSwitchID() != _switchID || _states.empty()) return;
    // A change shifts directly only when none is waiting; otherwise it joins the count. With three
    // shapes and two changes waiting, a third brings the count to 0 and no block moves.
    if (_waitingShifts == 0 && isReadyToShift()) {
        shiftDeformerState();
        return;
    }
    // As many changes as it has shapes bring it back where it is.
    _waitingShifts = (_waitingShifts + 1) % static_cast<int>(_states.size());
}

void DeformerComp::onCompUpdate(float /*dt*/)
{
    // At most one step is made per update, and it makes the deformer unready again, so waiting
    // changes play one after another, about half a second apart (0.201 + 0.2 + 0.1 s).
    if (_waitingShifts > 0 && isReadyToShift()) {
        --_waitingShifts;
        shiftDeformerState();
    }
}

// Callers check isReadyToShift first; this method moves the blocks without asking. The list wraps
// round: with three shapes, index 2 is followed by 0.
void DeformerComp::shiftDeformerState()
{
    if (_states.empty()) return;
    const int previous = _currentState;
    _currentState = (previous + 1) % static_cast<int>(_states.size());
    // The old shape must go first. It leaves after 0.2 s and the new one is placed after 0.201 s,
    // because place skips cells that still hold a block and would leave gaps where the two shapes
    // overlap.
    _states[static_cast<std::size_t>(previous)]->dismiss(kDismissDuration);
    _states[static_cast<std::size_t>(_currentState)]->show(kShowDelay, kShowDuration);
    Unit* unit = getOwner();
    if (!unit) return;
    SoundEffectComp::playOn(unit);
    // A stop still pending from an earlier shift would cut short the sound just started.
    unit->stopAllActionsByTag(kSoundActionTag);
    Action* stop = Sequence::create(DelayTime::create(kSoundLength), CallFunc::create([this] {
                                        SoundEffectComp::stopOn(getOwner());
                                    }));
    stop->setTag(kSoundActionTag);
    unit->runAction(stop);
}

} // namespace pw
