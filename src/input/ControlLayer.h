// Turns control events into play during a level: directions for the hero
// controller as DirectionInput on the universe's bus, and jump, flip, the two
// skills and pause through the actions the level hands it. It listens only
// while it is in the running scene.
#pragma once

#include <functional>

#include "data/Direction.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"

namespace pw {

class ControllerManager;
class MessageCenter;

// The payload of DirectionInput: state 0 pressed, 1 released; never None.
struct DirectionInputData {
    int state = 0;
    Direction direction = Direction::None;
};

class ControlLayer : public Layer {
public:
    // After the hero controller's filter, which may swallow events in forced tips.
    static constexpr int kPriority = -1;

    // What the keys do in play; an empty action does nothing. The level fills
    // them (the current world's hero jumps, the universe flips and pauses, the
    // skill system's controllers run their skills).
    struct PlayActions {
        std::function<void()> jump;
        std::function<void()> flip;
        std::function<void()> blur;
        std::function<void()> clone;
        std::function<void()> pause;
    };

    // Null `manager`: the application controller's. `universe` is the bus for
    // DirectionInput (none: directions go nowhere).
    static ControlLayer* create(ControllerManager* manager = nullptr, MessageCenter* universe = nullptr);
    ~ControlLayer() override;

    void setPlayActions(PlayActions actions) { _actions = std::move(actions); }
    void setUniverseCenter(MessageCenter* universe) { _universe = universe; }

    void emitDirectionMessage(Direction direction, bool pressed);
    void onControlEvent(int type, int key);

    void onEnter() override;
    void onExit() override;

protected:
    ControlLayer(ControllerManager* manager, MessageCenter* universe);

private:
    RefPtr<ControllerManager> _manager;
    MessageCenter* _universe = nullptr;
    PlayActions _actions;
};

} // namespace pw
