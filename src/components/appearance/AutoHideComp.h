// Ties pictures to their world: the nodes it governs are shown only while the
// owner's world is the current one, and fade over while a flip turns. The
// auto-show variant keeps the same subscription but leaves its nodes' look alone.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "framework/Comp.h"
#include "world/GameEntity.h"

namespace pw {

struct GameMessage;

class AutoHideComp : public Comp<GameEntity> {
    PW_COMP_RTTI(Comp<GameEntity>)

public:
    static AutoHideComp* create();
    // Governs `node` (null: nothing yet).
    static AutoHideComp* create(Node* node);
    ~AutoHideComp() override;

    // Listens to the flip and hides the nodes at once when the owner's world
    // is not the current one.
    void onCompEnter() override;
    void onCompExit() override;

    void addNode(Node* node);
    void addNodes(const std::vector<Node*>& nodes);
    const std::vector<RefPtr<Node>>& getNodes() const { return _nodes; }

    void checkThenHide();
    // Show: made visible, then faded in over `duration`; otherwise faded out,
    // then hidden. Runs on every governed node and all its descendants.
    void runFlipAction(bool show, float duration);

protected:
    AutoHideComp() = default;

private:
    // Phase 0 of a flip (the turn starts): the owner's world is about to
    // become current exactly when it is not current now.
    void onFlipWorld(GameMessage* message);

    // Held, so that a node the scene dropped is never touched freed.
    std::vector<RefPtr<Node>> _nodes;
    bool _subscribed = false;
};

// Attached instead of an auto-hide component to pictures that stay in view
// from the other world (the goal, keys that are check points, tokens): it
// holds the same flip subscription and changes nothing on a flip. A separate
// class, so that asking a unit for its auto-hide component never finds it.
class AutoShowComp : public Comp<GameEntity> {
    PW_COMP_RTTI(Comp<GameEntity>)

public:
    static AutoShowComp* create(Node* node = nullptr);
    ~AutoShowComp() override;

    void onCompEnter() override;
    void onCompExit() override;
    Node* getNode() const { return _node.get(); }

protected:
    AutoShowComp() = default;

private:
    RefPtr<Node> _node;
    bool _subscribed = false;
};

} // namespace pw
