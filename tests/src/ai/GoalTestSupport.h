// A tiny owner and goals that write what happens to them into one shared
// journal, so tests can read the order of enters, updates and exits of a tree.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/Goal.h"
#include "engine/base/ReleasePool.h"
#include "world/GameEntity.h"

namespace pw::test {

struct TestOwner : GameEntity {};

using Journal = std::vector<std::string>;

class RecordingGoal : public ai::Goal<TestOwner> {
public:
    // Autoreleased like every goal; interval 0 unless given.
    static RecordingGoal* create(Journal& journal, std::string name, float interval = 0.0f, bool* destroyed = nullptr)
    {
        auto* goal = new RecordingGoal(journal, std::move(name), destroyed);
        goal->setInterval(interval);
        goal->autorelease();
        return goal;
    }

    ~RecordingGoal() override
    {
        if (_destroyed != nullptr) *_destroyed = true;
    }

    void onGoalEnter() override { _journal.push_back(_name + " enter"); }
    void onGoalExit() override { _journal.push_back(_name + " exit"); }
    void onGoalUpdate(float dt) override
    {
        char text[32];
        std::snprintf(text, sizeof text, " update %.2f", static_cast<double>(dt));
        _journal.push_back(_name + text);
    }
    void onChildStateChanged(ai::GoalBase* /*child*/, ai::GoalState oldState, ai::GoalState newState) override
    {
        _journal.push_back(_name + " child " + std::to_string(static_cast<int>(oldState)) + "->"
                           + std::to_string(static_cast<int>(newState)));
    }

private:
    RecordingGoal(Journal& journal, std::string name, bool* destroyed)
        : _journal(journal), _name(std::move(name)), _destroyed(destroyed)
    {
    }

    Journal& _journal;
    std::string _name;
    bool* _destroyed;
};

// Drains the release pool after each test, as the end of a frame would.
class GoalTest : public ::testing::Test {
protected:
    void TearDown() override { ReleasePool::getInstance().clear(); }

    // A root that is never pushed anywhere: the test holds its only reference.
    RecordingGoal* makeRoot(const std::string& name = "root")
    {
        RecordingGoal* root = RecordingGoal::create(journal, name);
        root->retain();
        root->onGoalAttach(&owner);
        _roots.push_back(root);
        return root;
    }

    ~GoalTest() override
    {
        for (RecordingGoal* root : _roots) root->release();
        ReleasePool::getInstance().clear();
    }

    TestOwner owner;
    Journal journal;

private:
    std::vector<RecordingGoal*> _roots;
};

} // namespace pw::test
