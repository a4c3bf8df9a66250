// Runs the actions of every node, one step per frame. The director owns one and
// steps it before every other per-frame update. Targets step in the order they
// got their first action, a target's actions in the order they were added; a
// finished action is stopped and released in the step it finished in. Targets
// are not retained between steps (a node's destructor removes its actions), only
// while they are being stepped. docs/engine-action-timing.md has the full rules.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"

namespace pw {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    // Lets go of every action without stopping it: the targets may be gone by then.
    ~ActionManager();

    // Retains the action and starts it on the target; its first step comes with the
    // next update (an action added during an update waits for the one after). A
    // paused target stays paused whatever `paused` says. An action that is already
    // running is refused with a warning: run a clone instead.
    void addAction(Action* action, Node* target, bool paused);

    // Removal stops the action and releases it at once, also from inside a callback
    // during an update.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);      // the first match
    void removeAllActionsByTag(int tag, Node* target);
    // Also forgets whether the target was paused.
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // A paused target's actions neither step nor advance. The pause is kept even
    // while the target has no actions, so that one run on it later waits too.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Pauses every target that has actions and is not paused yet, and returns those
    // targets (held, so that they are still there to be resumed).
    std::vector<RefPtr<Node>> pauseAllRunningActions();
    void resumeTargets(const std::vector<RefPtr<Node>>& targets);
    void resumeTargets(const std::vector<Node*>& targets);

    void update(float dt);

private:
    struct TargetActions {
        Node* target = nullptr;        // null once forgotten during an update
        std::vector<Action*> actions;  // retained; null marks one removed during an update
        std::size_t steppable = 0;     // actions present when the current update began
        bool paused = false;
        bool listed = false;           // in _order: it has (or had, this update) actions
        std::size_t slot = 0;          // its place in _order while listed
    };

    TargetActions* find(const Node* target) const;
    TargetActions& obtain(Node* target);
    // Takes the action out of its slot (or clears the slot during an update), then
    // stops and releases it; `entry` may be gone afterwards.
    void detachAt(TargetActions& entry, std::size_t index);
    void unlistIfEmpty(TargetActions& entry);
    void forgetTarget(const Node* target);
    void compact();
    void list(TargetActions& entry);
    // Leaves an empty slot: taking entries out of the middle one by one would
    // make dropping many targets quadratic. Holes are closed up in bulk.
    void unlist(TargetActions& entry);
    void closeHoles();

    std::unordered_map<const Node*, std::unique_ptr<TargetActions>> _targets;
    std::vector<TargetActions*> _order;                   // targets with actions, first action first; null: a hole
    std::size_t _holes = 0;
    std::vector<std::unique_ptr<TargetActions>> _forgotten; // dropped during an update; freed after it
    bool _updating = false;
    bool _needsCompact = false;
};

} // namespace pw
