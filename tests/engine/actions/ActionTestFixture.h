// Shared by the action tests: the director's action manager stepped by hand at
// the game's fixed 1/60 s, nodes held by the test, and a clean slate after each.
#pragma once

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

namespace pw::test {

// A node that reports its destruction.
class WatchedNode : public Node {
public:
    static WatchedNode* create(bool* destroyed)
    {
        auto* node = new WatchedNode(destroyed);
        node->autorelease();
        return node;
    }
    ~WatchedNode() override { *_destroyed = true; }

private:
    explicit WatchedNode(bool* destroyed) : _destroyed(destroyed) {}
    bool* _destroyed;
};

// A reference-counted object that reports its destruction.
class Watched : public Ref {
public:
    explicit Watched(bool* destroyed) : _destroyed(destroyed) {}
    ~Watched() override { *_destroyed = true; }

private:
    bool* _destroyed;
};

class ActionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void TearDown() override
    {
        manager()->removeAllActions();
        ReleasePool::getInstance().clear();
    }

    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }
    static RefPtr<Node> makeNode() { return RefPtr<Node>(Node::create()); }
    // Runs as on a node in a running scene: not paused, not stepped yet.
    static void run(Action* action, Node* target) { manager()->addAction(action, target, false); }
    static void step(int frames = 1, float dt = kFrame)
    {
        for (int i = 0; i < frames; ++i) manager()->update(dt);
    }
    // Steps until the target has no actions left; the number of steps taken, or
    // -1 if it still had some after `limit` steps.
    static int stepsUntilIdle(const Node* target, int limit = 100000, float dt = kFrame)
    {
        for (int i = 1; i <= limit; ++i) {
            manager()->update(dt);
            if (manager()->getNumberOfRunningActionsInTarget(target) == 0) return i;
        }
        return -1;
    }
};

} // namespace pw::test
