// The two-valued state of a lever, plate or key: arrivals and departures
// reported by the unit's detector (DetectorChanged) turn it On or Off, and
// every change is announced on the universe (SwitchStateChanged).
#pragma once

#include <vector>

#include "data/GameData.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

struct DetectorChangedData;

class SwitchComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    enum class State { On = 0, Off = 1 };
    // "switchType" values; any other number acts as Hold on arrival and never
    // returns on departure.
    static constexpr int kTypeToggle = 1;
    static constexpr int kTypeHold = 2;

    // Reads "switchID" (-1) and "switchType" (1) and keeps the record.
    static SwitchComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);
    ~SwitchComp() override;

    // Registers with the universe's switch system and listens to its unit's detector.
    void onCompEnter() override;
    void onCompExit() override;

    virtual bool getSwitchEnable() const { return _switchEnable; }
    virtual void setSwitchEnable(bool enable) { _switchEnable = enable; }
    virtual int getSwitchID() const { return _switchID; }
    virtual int getSwitchType() const { return _switchType; }
    virtual State getSwitchState() const { return _switchState; }
    virtual const GameDataPtr& getSwitchData() const { return _switchData; }
    // Asked on a first arrival, before the enable flag is read: a subclass may
    // disable the switch here.
    virtual void onSwitchStateChangedBegan() {}
    // After the universe has been told.
    virtual void onSwitchStateChanged(State oldState, State newState);

    void changeState(State state);
    void toggleState();
    void emitStateChangedMessage();

    // The handler of DetectorChanged on the unit; public so a detector-less
    // caller (tests, a scripted press) can drive it.
    void onDetectorChanged(const DetectorChangedData& data);
    // Entities inside the detector region as this switch has heard of them.
    int getOccupantCount() const { return static_cast<int>(_occupants.size()); }

protected:
    SwitchComp() = default;

private:
    // Forgets occupants whose entity is gone without a departure.
    void dropVanishedOccupants();

    bool _switchEnable = true;
    int _switchID = -1;
    int _switchType = kTypeToggle;
    State _switchState = State::Off;
    GameDataPtr _switchData;
    // Entity ids, not pointers: an occupant may be deleted while inside.
    std::vector<int> _occupants;
    Unit* _subscribedUnit = nullptr;
};

} // namespace pw
