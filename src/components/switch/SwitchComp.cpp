// Arrivals and departures turned into the switch state. The switch keeps its
// own list of who is inside, built from the detector's reports, so that it
// reacts only when the region goes from empty to occupied and back.
#include "components/switch/SwitchComp.h"

#include <algorithm>

#include "components/effects/SoundEffectComp.h"
#include "components/switch/SwitchSystem.h"
#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "world/DetectorChangedData.h"
#include "world/Trigger.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

constexpr int kPhaseBeforeSave = 0;
// The record keys through which a unit names the switch that drives it.
constexpr const char* kObserverKeys[] = {"switchID", "showKey", "hideKey"};

} // namespace

SwitchComp* SwitchComp::create(const GameDataPtr& data)
{
    auto* comp = new SwitchComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool SwitchComp::init(const GameDataPtr& data)
{
    _switchData = data;
    if (data) {
        _switchID = data->getInt("switchID", -1);
        _switchType = data->getInt("switchType", kTypeToggle);
    }
    return true;
}

SwitchComp::~SwitchComp()
{
    Universe::getInstance()->unsubscribeMessage(&_switchState, MessageId::SaveLoadPhase);
}

void SwitchComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    if (SwitchSystem* system = Universe::getInstance()->getSwitchSystem()) {
        system->registerSwitch(unit, _switchID, true);
    }
    _subscribedUnit = unit;
    unit->subscribeMessage(this, MessageId::DetectorChanged, [this](GameMessage* message) {
        if (const auto* data = message->getData<DetectorChangedData>()) onDetectorChanged(*data);
    });
    if (const GameDataPtr& data = unit->getData()) {
        if (data->hasKey(kRecoverState)) {
            _switchState = data->getInt(kRecoverState, 1) == 0 ? State::On : State::Off;
            _restored = _switchState == State::On;
        }
    }
    if (auto* trigger = dynamic_cast<Trigger*>(unit)) {
        trigger->setMechanismReporter([this] { return MechanismReport{static_cast<int>(_switchState), {}}; });
    }
    // Its own target: a kind of switch may listen to the save phase itself.
    Universe::getInstance()->subscribeMessage(&_switchState, MessageId::SaveLoadPhase, [this](GameMessage* message) {
        const auto* stage = message ? message->getData<LoadStageData>() : nullptr;
        Unit* owner = getOwner();
        if (stage && stage->stage == kPhaseBeforeSave && owner && owner->getData()) {
            owner->getData()->putInt(kRecoverState, static_cast<int>(_switchState));
        }
    });
}

void SwitchComp::onCompUpdate(float /*dt*/)
{
    if (!_firstUpdateDone) onFirstUpdate();
}

void SwitchComp::onFirstUpdate()
{
    _firstUpdateDone = true;
    Unit* unit = getOwner();
    if (!unit) return;
    if (_restored) {
        dropVanishedOccupants();
        // A plate is down only while something is on it; whatever held it
        // when the level was saved has had its first step to touch it again.
        if (_switchType == kTypeHold && _occupants.empty()) changeState(State::Off);
        else onSwitchStateRestored(_switchState);
    }
    if (_switchID < 0 || hasObserver()) return;
    const Vec2 p = unit->getPosition();
    logWarning("switch \"" + (_switchData ? _switchData->getString("name", "") : std::string()) + "\" at (" +
               std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) +
               "): nothing in the level answers to its switch id " + std::to_string(_switchID) +
               "; it stays still");
    setSwitchEnable(false);
}

bool SwitchComp::hasObserver() const
{
    Universe* universe = Universe::getInstance();
    if (SwitchSystem* system = universe->getSwitchSystem()) {
        if (!system->getObserversWithSwitchID(_switchID).empty()) return true;
    }
    for (WorldType type : {WorldType::Black, WorldType::White}) {
        World* world = universe->getWorld(type);
        UnitLayer* layer = world ? world->getUnitLayer() : nullptr;
        if (!layer) continue;
        for (Unit* unit : layer->getAllUnits()) {
            const GameDataPtr& data = unit->getData();
            if (!data || unit->getComp<SwitchComp>()) continue;
            for (const char* key : kObserverKeys) {
                if (data->hasKey(key) && data->getInt(key, -1) == _switchID) return true;
            }
        }
    }
    return false;
}

void SwitchComp::onCompExit()
{
    if (!_subscribedUnit) return;
    if (auto* trigger = dynamic_cast<Trigger*>(_subscribedUnit)) trigger->setMechanismReporter(nullptr);
    if (SwitchSystem* system = Universe::getInstance()->getSwitchSystem()) {
        system->unregisterSwitch(_subscribedUnit, _switchID);
    }
    _subscribedUnit->unsubscribeAllMessages(this);
    _subscribedUnit = nullptr;
    _occupants.clear();
    Universe::getInstance()->unsubscribeMessage(&_switchState, MessageId::SaveLoadPhase);
}

void SwitchComp::onSwitchStateChanged(State /*oldState*/, State /*newState*/) {}

void SwitchComp::changeState(State state)
{
    if (state == _switchState) return;
    const State oldState = _switchState;
    _switchState = state;
    // Listeners (rafts, walls) hear of it before the switch changes its own
    // picture.
    emitStateChangedMessage();
    SoundEffectComp::playOn(getOwner());
    onSwitchStateChanged(oldState, state);
}

void SwitchComp::toggleState()
{
    changeState(_switchState == State::On ? State::Off : State::On);
}

void SwitchComp::emitStateChangedMessage()
{
    Universe::getInstance()->postMessage(MessageId::SwitchStateChanged, this);
}

void SwitchComp::dropVanishedOccupants()
{
    std::erase_if(_occupants, [](int id) { return GameEntity::getEntityByID(id) == nullptr; });
}

void SwitchComp::onDetectorChanged(const DetectorChangedData& data)
{
    if (!data.entity) return;
    dropVanishedOccupants();
    const int id = data.entity->getEntityID();
    const auto found = std::find(_occupants.begin(), _occupants.end(), id);
    if (data.event != DetectorChangedData::kEntered) {
        // A departure of someone never counted changes nothing.
        if (found == _occupants.end()) return;
        _occupants.erase(found);
        // Departures are heard even while disabled: a plate always lets go.
        if (_switchType == kTypeHold && _occupants.empty()) changeState(State::Off);
        return;
    }
    if (found != _occupants.end()) return;
    _occupants.push_back(id);
    if (_occupants.size() != 1) return;
    // Asked before the flag is read: the turntable decides here whether it may turn.
    onSwitchStateChangedBegan();
    if (!_switchEnable) return;
    if (_switchType == kTypeToggle) {
        toggleState();
    } else if (_switchState == State::Off) {
        changeState(State::On);
    }
}

} // namespace pw
