// A stone circle ("stonehenge"): a row of pillars, one per column of its
// rectangle, raised and dropped together in a rhythm read from the
// catalogue's "stonehenge" patterns; pillars are drawn only inside the
// circle's rectangle.
#pragma once

#include <vector>

#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class ClippingNode;
class StonePillarComp;

class StonehengeComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)
public:
    static constexpr float kDefaultCycleDuration = 1.0f;

    static StonehengeComp* create();
    bool init() { return true; }

    // Clips its rectangle, makes one pillar per column and reads its
    // patterns; a code the catalogue lacks is logged and the circle stays still.
    void onCompEnter() override;
    // Applies the next pattern each cycle.
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    void addStone(StonePillarComp* stone);
    // Every occurrence; the pillar hears it has left.
    void removeStone(StonePillarComp* stone);
    // Without telling the pillars.
    void clearAllStones();
    // The next pattern: set bits drop their pillars, the others rise.
    void onCycleTrigger();

    int getTimes() const { return _times; }
    float getCycleDuration() const { return _cycleDuration; }
    float getCycleTimer() const { return _cycleTimer; }
    ClippingNode* getClippingNode() const { return _clippingNode; }
    // The pillars still in the level, left to right.
    std::vector<StonePillarComp*> getStones() const;
    const std::vector<std::vector<bool>>& getPatterns() const { return _patterns; }

protected:
    StonehengeComp() = default;

private:
    struct Stone {
        StonePillarComp* pillar = nullptr;
        // The pillar's unit, by id: a pillar may leave the level first.
        int unitID = -1;
    };
    void readPatterns();

    int _times = 0;
    float _cycleDuration = kDefaultCycleDuration;
    float _cycleTimer = 0.0f;
    ClippingNode* _clippingNode = nullptr;
    std::vector<Stone> _stones;
    std::vector<std::vector<bool>> _patterns;
};

} // namespace pw
