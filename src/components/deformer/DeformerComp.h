// A deformer ("deformer"): a block shape that steps through a list of shapes,
// one on each state change of its switch (on or off): the shape in place is
// pulled into the deformer's cell and the next one pushed out. It never moves
// blocks from under a standing hero (in either world: every block is
// mirrored), nor while a shape is still arriving: a
// change that comes then is made as soon as it can be, so the shape always
// catches up with its switch (a plate walked over without stopping does not
// leave its gate open). Its place in the list survives a level save
// ("recover_state").
#pragma once

#include <vector>

#include "components/deformer/DeformerState.h"
#include "data/GameData.h"
#include "engine/base/RefPtr.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

struct GameMessage;

class DeformerComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)
public:
    // The shapes of a record without "states".
    static constexpr const char* kDefaultStates = "1,2,3";
    static constexpr float kDismissDuration = 0.2f;
    static constexpr float kShowDelay = 0.201f;
    static constexpr float kShowDuration = 0.2f;
    static constexpr float kSoundLength = 0.5f;

    static DeformerComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);

    // Watches its switch id in the switch system, reads its shapes and puts
    // the saved one in place at once. A deformer outside the map, or with a
    // shape that cannot be read, is logged and stays still.
    void onCompEnter() override;
    void onCompExit() override;
    // Makes a change that had to wait, once it can.
    void onCompUpdate(float dt) override;

    virtual const GameDataPtr& getData() const { return _data; }
    // Null while the deformer has no shapes.
    DeformerState* getCurrentDeformerState() const;
    // False while a hero of its world stands on one of its blocks, or one of
    // the other world stands on or in the reverse of one of its cells.
    bool canTransform() const;
    // A state change now would change the shape: it has shapes, none is still
    // arriving, and canTransform.
    bool isReadyToShift() const;
    void shiftDeformerState();

    int getSwitchID() const { return _switchID; }
    int getCurrentState() const { return _currentState; }
    // Changes of its switch still to be made (fewer than its shapes).
    int getWaitingShifts() const { return _waitingShifts; }
    const std::vector<RefPtr<DeformerState>>& getStates() const { return _states; }

    // The shape names of a "states" text ("a,b"), or the defaults when it is
    // empty; false (with `bad` the first refused name) when a name is not
    // letters, digits and '_' only.
    static bool parseStateNames(const std::string& text, std::vector<std::string>& names, std::string& bad);

protected:
    DeformerComp() = default;

private:
    bool isHeroOnMirroredCells() const;
    void onSwitchStateChanged(GameMessage* message);
    void loadStates();

    GameDataPtr _data;
    int _switchID = -1;
    int _currentState = 0;
    int _waitingShifts = 0;
    std::vector<RefPtr<DeformerState>> _states;
    bool _registered = false;
};

} // namespace pw
