// A check point: when a character walks into its unit's detector the level
// takes its recovery save. It listens after the unit's other detector handlers,
// so a key switch that carries one has already toggled when the save is taken.
#pragma once

#include <functional>

#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

struct DetectorChangedData;

class CheckPointComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    // Larger than every other DetectorChanged handler of the unit (they use 0).
    static constexpr int kDetectorPriority = 1000;

    // What a check point does to save. The universe's saveGame() unless
    // redirected (a tool, a test); an empty action puts that back.
    using SaveAction = std::function<void()>;
    static void setSaveAction(SaveAction action);

    static CheckPointComp* create();
    bool init();
    ~CheckPointComp() override;

    void onCompEnter() override;
    void onCompExit() override;

    // The DetectorChanged handler; public so a caller without a detector can
    // drive it. Every entry of a character saves again.
    void onDetectorChanged(const DetectorChangedData& data);

protected:
    CheckPointComp() = default;

private:
    Unit* _subscribedUnit = nullptr;
};

} // namespace pw
