// A grower ("grower"): a rectangle of the terrain that fills with blocks, row
// by row from the bottom, the first time its switch turns on, and stays
// filled (across level saves too, through the record's "isGrowed"). The
// blocks are mirrored, so the other world opens where they grow.
#pragma once

#include <vector>

#include "components/grower/GrowerUnit.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class GameTerrain;
struct GameMessage;

class GrowerComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)
public:
    static constexpr float kGrowDuration = 0.2f;
    static constexpr float kDismissDuration = 0.25f;
    // Rows rise one after another this far apart.
    static constexpr float kRowDelay = 0.2f;
    // The flip stays locked this long after the last row starts.
    static constexpr float kHoldAfterGrowth = 0.5f;
    // The grower's waits on its unit's node, stopped when it leaves.
    static constexpr int kActionTag = 4721;

    static GrowerComp* create();
    bool init() { return true; }

    // One cell per cell of the rectangle; a grower that was grown is grown
    // again at once and ignores its switch. A rectangle that leaves the map is
    // logged and the grower stays still.
    void onCompEnter() override;
    void onCompExit() override;

    // Rows rise 0.2 s apart; the flip is locked and the sound plays until
    // 0.5 s after the last one starts.
    void grow();
    // Every cell grown at once.
    void recover();

    int getSwitchID() const { return _switchID; }
    float getGrowDuration() const { return _growDuration; }
    float getDismissDuration() const { return _dismissDuration; }
    const Vec2& getOrigin() const { return _origin; }
    const Size& getSize() const { return _size; }
    const std::vector<RefPtr<GrowerUnit>>& getGrowerUnits() const { return _growerUnits; }
    GameTerrain* getGrowerTerrain() const;

protected:
    GrowerComp() = default;

private:
    void onSwitchStateChanged(GameMessage* message);

    int _switchID = -1;
    float _growDuration = kGrowDuration;
    float _dismissDuration = kDismissDuration;
    Vec2 _origin;
    Size _size;
    std::vector<RefPtr<GrowerUnit>> _growerUnits;
    bool _subscribed = false;
    // Flip holds taken by grow() and not yet given back.
    int _holds = 0;
};

} // namespace pw
