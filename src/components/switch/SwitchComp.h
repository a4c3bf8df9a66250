// The two-valued state of a lever, plate or key: arrivals and departures
// reported by the unit's detector (DetectorChanged) turn it On or Off, and
// every change is announced on the universe (SwitchStateChanged). The units a
// switch drives name its id in their records ("switchID", or a tip's
// "showKey" / "hideKey"); a switch whose id nothing names is logged and stays
// still. Its state is kept by the level save, so that a recovered level's
// levers stand as they were left.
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
    // The key of the unit's data a level save keeps the state under (0 On, 1 Off).
    static constexpr const char* kRecoverState = "recover_switch_state";

    // Reads "switchID" (-1) and "switchType" (1) and keeps the record.
    static SwitchComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);
    ~SwitchComp() override;

    // Registers with the universe's switch system, listens to its unit's
    // detector and to the level save, and takes a saved state back (quietly:
    // the units it drives keep their own).
    void onCompEnter() override;
    // The first update, when the level's units all exist: the saved state is
    // shown, a plate nobody holds down any more lets go, and a switch that
    // drives nothing is logged and disabled.
    void onCompUpdate(float dt) override;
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
    // A state taken back from a level save: show it at once, with no sound and
    // no announcement.
    virtual void onSwitchStateRestored(State /*state*/) {}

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

    // Whether some unit of the level that is not a switch names this switch's id.
    bool hasObserver() const;

private:
    // Forgets occupants whose entity is gone without a departure.
    void dropVanishedOccupants();
    void onFirstUpdate();

    bool _switchEnable = true;
    int _switchID = -1;
    int _switchType = kTypeToggle;
    State _switchState = State::Off;
    GameDataPtr _switchData;
    // Entity ids, not pointers: an occupant may be deleted while inside.
    std::vector<int> _occupants;
    Unit* _subscribedUnit = nullptr;
    bool _restored = false;
    bool _firstUpdateDone = false;
};

} // namespace pw
