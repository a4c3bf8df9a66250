// The level's goal: a pulsing, turning portal that pulls the hero in once she
// reaches it, which wins the level. In the very first section it stays hidden
// until the opening story step 3 has finished.
#pragma once

#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

struct DetectorChangedData;
struct SequenceEventData;
class Universe;

class DestinationComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static constexpr float kPulseScale = 1.15f;
    static constexpr float kPulseSeconds = 1.0f;
    static constexpr float kTurnDegreesPerSecond = -180.0f;
    // The opening story step whose end reveals the first destination.
    static constexpr int kRevealSequenceId = 3;

    static DestinationComp* create();
    bool init();
    ~DestinationComp() override;

    void onCompEnter() override;
    void onCompExit() override;

    float getOriginScaleX() const { return _originScaleX; }
    float getOriginScaleY() const { return _originScaleY; }
    // True once the hero has been pulled in: later arrivals do nothing.
    bool getIsUsed() const { return _used; }
    // True while it waits, hidden, for the opening story step.
    bool getIsWaitingForReveal() const { return _waitingForReveal; }

    // The handlers; public so callers without a detector or relay can drive them.
    void onDetectorChanged(const DetectorChangedData& data);
    void onSequenceEvent(const SequenceEventData& data);

protected:
    DestinationComp() = default;

private:
    void startModelActions();
    void standClearOfTheGround(Node* model);
    void dropSubscriptions();

    float _originScaleX = 1.0f;
    float _originScaleY = 1.0f;
    bool _used = false;
    bool _waitingForReveal = false;
    Unit* _subscribedUnit = nullptr;
    Universe* _subscribedUniverse = nullptr;
};

} // namespace pw
