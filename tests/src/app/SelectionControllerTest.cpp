// Pad navigation over a node's entries: moving by direction, clamping at the
// ends, the icon over the current target, picking with A and removals.
#include <gtest/gtest.h>

#include <string>

#include "app/SelectionController.h"
#include "engine/base/ReleasePool.h"
#include "framework/MessageCenter.h"
#include "framework/MessageId.h"
#include "input/ControllerEventData.h"

using namespace pw;

namespace {

// Drives a SelectionController over a node with three entries and checks where the selection
// lands. Panel gives each entry callbacks that append "+", "-" or "!" and the entry's index to one
// log, so entering, leaving and picking can be compared as a single string, order included. Most
// tests send keys straight to onControl, usually through press; the last one posts them through a
// MessageCenter instead. The panel holds its own reference to the served node and gives it back in
// its destructor.
struct Panel {
    Panel()
    {
        served = Node::create();
        served->retain();
        controller = SelectionController::create(served);
        icon = Node::create();
        controller->setSelectedIcon(icon);
        for (int i = 0; i < 3; ++i) {
            Node* target = Node::create();
            target->setPosition(Vec2{100.0f * static_cast<float>(i), 50.0f});
            served->addChild(target);
            targets.push_back(target);
            controller->addSelection(
                target, [this, i](Node*) { log += "+" + std::to_string(i); },
                [this, i](Node*) { log += "-" + std::to_string(i); },
                [this, i](Node*) { log += "!" + std::to_string(i); });
        }
        controller->changeCurrentTo(0);
        // Drops whatever the setup logged, so an expected string starts with the first key press.
        log.clear();
    }
    ~Panel()
    {
        served->release();
        ReleasePool::getInstance().clear();
    }
    bool press(int key) { return controller->onControl(ControllerEventData(ControllerEventType::Pressed, key)); }
    Node* served = nullptr;
    SelectionController* controller = nullptr;
    Node* icon = nullptr;
    std::vector<Node*> targets;
    std::string log;
};

} // namespace

TEST(SelectionController, MovesWithItsDirectionAndClampsAtTheEnds)
{
    struct Case {
        int direction;
        int next;
        int previous;
        int ignored;
    };
    for (Case c : {Case{SelectionController::Horizontal, ControllerKey::Right, ControllerKey::Left, ControllerKey::Down},
                   Case{SelectionController::Vertical, ControllerKey::Down, ControllerKey::Up, ControllerKey::Right}}) {
        Panel p;
        p.controller->setSelectingDirection(c.direction);
        // A key off the axis is refused and must log nothing, or the string compared below would
        // not start with "-0".
        EXPECT_FALSE(p.press(c.ignored));
        EXPECT_TRUE(p.press(c.next));
        EXPECT_TRUE(p.press(c.next));
        EXPECT_TRUE(p.press(c.next)); // clamped at the last entry: left and re-entered
        EXPECT_EQ(p.controller->getCurrentIndex(), 2);
        EXPECT_EQ(p.log, "-0+1-1+2-2+2");
        EXPECT_EQ(p.icon->getPosition(), p.targets[2]->getPosition());
        p.log.clear();
        // Three steps back from entry 2 go 1, 0, 0: the last one is clamped at the first entry.
        p.press(c.previous);
        p.press(c.previous);
        p.press(c.previous);
        EXPECT_EQ(p.controller->getCurrentIndex(), 0);
        EXPECT_TRUE(p.press(ControllerKey::A));
        // The moves back are still in the log, so only its last two characters show the pick.
        EXPECT_EQ(p.log.substr(p.log.size() - 2), "!0");
    }
    Panel both;
    both.controller->setSelectingDirection(SelectionController::Both);
    // Both axes advance the same index: Down goes from 0 to 1, Right from 1 to 2.
    both.press(ControllerKey::Down);
    both.press(ControllerKey::Right);
    EXPECT_EQ(both.controller->getCurrentIndex(), 2);
}

TEST(SelectionController, IgnoresKeysWhileTheServedNodeIsHiddenOrFaint)
{
    Panel p;
    // An opacity equal to the minimum still counts as too faint.
    p.served->setOpacity(SelectionController::kMinReactiveOpacity);
    EXPECT_FALSE(p.press(ControllerKey::Right));
    // Each obstacle is lifted before the next is set, so every refusal has a single cause.
    p.served->setOpacity(255);
    p.served->setVisible(false);
    EXPECT_FALSE(p.press(ControllerKey::A));
    p.served->setVisible(true);
    p.controller->setViewAffected(false);
    EXPECT_FALSE(p.press(ControllerKey::Right));
    EXPECT_TRUE(p.log.empty());
    EXPECT_FALSE(p.controller->onControl(ControllerEventData(1, ControllerKey::Right))) << "releases do nothing";
}

TEST(SelectionController, ErasingKeepsTheCurrentEntryMeaningful)
{
    Panel p;
    p.controller->changeCurrentTo(2);
    // Erasing an entry before the current one shifts the index from 2 to 1, while the target stays
    // the same.
    p.controller->eraseSelection(0);
    EXPECT_EQ(p.controller->getCurrentIndex(), 1) << "still on the same target";
    EXPECT_EQ(p.controller->getSelection(1)->getTarget(), p.targets[2]);
    p.controller->eraseSelection(p.targets[2]);
    EXPECT_EQ(p.controller->getCurrentIndex(), 0);
    EXPECT_EQ(p.controller->getSelection(0)->getTarget(), p.targets[1]);

    // The same info is listed twice here; erasing it with true removes both places and empties the
    // list.
    SelectionInfo* twice = p.controller->getSelection(0);
    p.controller->addSelection(twice);
    p.controller->eraseSelection(twice, true);
    EXPECT_EQ(p.controller->getSelectionCount(), 0);
    // With no entries left the index becomes -1, the icon is hidden and A is not handled.
    p.controller->changeCurrentTo(0);
    EXPECT_EQ(p.controller->getCurrentIndex(), -1);
    EXPECT_FALSE(p.icon->isVisible());
    EXPECT_FALSE(p.press(ControllerKey::A));
}

TEST(SelectionController, HearsControlEventsOnlyWhileRunning)
{
    Panel p;
    MessageCenter center;
    p.controller->setMessageCenter(&center);
    ControllerEventData right(ControllerEventType::Pressed, ControllerKey::Right);
    center.postMessage(MessageId::ControlEvent, &right);
    EXPECT_EQ(p.controller->getCurrentIndex(), 0);
    // Entering and leaving are called by hand, since the panel hangs in no running scene.
    p.controller->onEnter();
    center.postMessage(MessageId::ControlEvent, &right);
    EXPECT_EQ(p.controller->getCurrentIndex(), 1);
    p.controller->onExit();
    center.postMessage(MessageId::ControlEvent, &right);
    EXPECT_EQ(p.controller->getCurrentIndex(), 1);
}
