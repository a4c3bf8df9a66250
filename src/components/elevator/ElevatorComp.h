// An elevator shaft: every "triggerInterval" seconds it launches a raft that
// rides the shaft's height once and vanishes at the other end. A shaft with a
// "switchID" launches only while that switch is on (its rides in progress go on
// to their end). The rides in progress and the launch timer are kept by the
// level save, so a recovered level shows its lifts where they were.
#pragma once

#include <vector>

#include "data/GameData.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class RaftComp;
struct GameMessage;

class ElevatorComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static constexpr const char* kRecoverTimer = "recover_timer";
    static constexpr const char* kRecoverRides = "recover_rides";
    static constexpr const char* kRecoverRunning = "recover_running";

    static ElevatorComp* create();
    bool init() { return true; }
    ~ElevatorComp() override;

    // Reads "triggerInterval" (1.0), "speed" (400), "spawnOrigin" ((0.5, 0))
    // and "switchID" (-1) from the unit's record, and brings back saved rides.
    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    float getTriggerInterval() const { return _triggerInterval; }
    float getTriggerTimer() const { return _triggerTimer; }
    float getSpeed() const { return _speed; }
    const Vec2& getSpawnOrigin() const { return _spawnOrigin; }
    int getSwitchID() const { return _switchID; }
    bool getIsRunning() const { return _running; }
    bool getIsInert() const { return _inert; }

    // Launches one raft from the spawn point.
    void onTrigger();
    // A ride reached the shaft's other end: its raft leaves at the next frame.
    void onRaftChangedDirection(RaftComp* raft);
    // The rides in progress, oldest first.
    std::vector<RaftComp*> getRides() const;

protected:
    ElevatorComp() = default;

private:
    // A raft at `length` along the shaft, moving away from the spawn point.
    RaftComp* launch(float length);
    // False (logged) for a shaft that cannot work: no size, no speed, no
    // interval, outside the map, or a switch the level does not have.
    bool checkShaft() const;
    void onSwitchStateChanged(GameMessage* message);
    void writeRecoverData();

    float _triggerInterval = 1.0f;
    float _triggerTimer = 0.0f;
    float _speed = 400.0f;
    Vec2 _spawnOrigin{0.5f, 0.0f};
    int _switchID = -1;
    bool _running = true;
    bool _inert = false;
    bool _checked = false;
    bool _triggerPending = false;
    std::vector<float> _savedRides;
    // By entity id: a ride's raft leaves the level on its own.
    std::vector<int> _rideIDs;
};

} // namespace pw
