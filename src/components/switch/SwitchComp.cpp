// Arrivals and departures turned into the switch state. The switch keeps its
// own list of who is inside, built from the detector's reports, so that it
// reacts only when the region goes from empty to occupied and back.
#include "components/switch/SwitchComp.h"

#include <algorithm>

#include "components/effects/SoundEffectComp.h"
#include "components/switch/SwitchSystem.h"
#include "framework/MessageId.h"
#include "world/DetectorChangedData.h"
#include "world/Universe.h"

namespace pw {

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

SwitchComp::~SwitchComp() = default;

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
}

void SwitchComp::onCompExit()
{
    if (!_subscribedUnit) return;
    if (SwitchSystem* system = Universe::getInstance()->getSwitchSystem()) {
        system->unregisterSwitch(_subscribedUnit, _switchID);
    }
    _subscribedUnit->unsubscribeAllMessages(this);
    _subscribedUnit = nullptr;
    _occupants.clear();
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
