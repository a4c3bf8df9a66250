// The "domino" trigger's part in a level save. Its blocks are unrecoverable
// (the spawner makes them again from the map's rectangle), so before a save
// the spawner writes the state of each of its blocks into its own record
// ("recover_dominoes"); the blocks it makes from that record on recovery take
// their states back from it, and a half-fallen row is as it was left.
#pragma once

#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class DominoComp;

class DominoSpawnerComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static DominoSpawnerComp* create();
    bool init() { return true; }
    ~DominoSpawnerComp() override;

    void onCompEnter() override;
    void onCompExit() override;

    // The domino blocks of the unit layer whose cells lie in the spawner's rectangle.
    std::vector<DominoComp*> getDominoes() const;

protected:
    DominoSpawnerComp() = default;

private:
    void writeRecoverData();
};

} // namespace pw
