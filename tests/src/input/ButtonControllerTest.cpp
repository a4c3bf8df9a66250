// The touch button driven through the director's dispatcher: press, release and
// cancel inside and outside, the size factor, the click interval and radius.
#include "input/ButtonController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace pw {
namespace {

// A running root with one 100 x 50 target centred at (200, 100); every callback
// writes its name into `log`, and `clock` is the button's time.
class ButtonControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = Node::create();
        dispatcher = root->getEventDispatcher();
        // The dispatcher comes from the node and is not made by the fixture, so it is emptied
        // before and after each test to keep listeners and held touches from passing between
        // tests.
        dispatcher->removeAllEventListeners();
        dispatcher->cancelAllTouches();
        target = Node::create();
        target->setContentSize(Size(100, 50));
        target->setAnchorPoint(Vec2(0.5f, 0.5f));
        // With the anchor in its middle, the target covers x from 150 to 250 and y from 75 to 125,
        // the edges the tests probe.
        target->setPosition(200, 100);
        root->addChild(target);
        root->onEnter();
    }
    void TearDown() override
    {
        if (root->isRunning()) root->onExit();
        dispatcher->removeAllEventListeners();
        dispatcher->cancelAllTouches();
        // The tree goes only after the dispatcher has dropped its listeners and touches. Clearing
        // the pool comes last and lets go of the references it still holds.
        root.reset();
        ReleasePool::getInstance().clear();
    }

    // The caller doesn't own the result: the button lives with the target in the tree. Pass false
    // to let the button pick from several touches that begin together.
    ButtonController* makeButton(bool single)
    {
        ButtonController* button = ButtonController::create(target, single);
        // The clock is read through this at each call, so a test passes time by changing the
        // member and never has to wait.
        button->setClock([this] { return clock; });
        // Builds one callback per name, and each also checks that it is handed the target. Only
        // the pointer to the name is kept, so string literals are passed.
        auto note = [this](const char* name) { return [this, name](Node* node) {
            EXPECT_EQ(node, target);
            log.push_back(name);
        }; };
        button->setPressedCallback(note("pressed"));
        button->setReleasedCallback(note("released"));
        button->setCancelledCallback(note("cancelled"));
        button->setEnterCallback(note("enter"));
        button->setExitCallback(note("exit"));
        return button;
    }

    // The id ties the later move and up to this touch.
    void down(int id, Vec2 p) { dispatcher->handleTouchesBegin({{id, p}}); }
    void move(int id, Vec2 p) { dispatcher->handleTouchesMove({{id, p}}); }
    void up(int id, Vec2 p) { dispatcher->handleTouchesEnd({{id, p}}); }

    RefPtr<Node> root;
    // Not owned; the tree keeps the node alive, and a test that destroys it must reset this
    // pointer.
    Node* target = nullptr;
    EventDispatcher* dispatcher = nullptr;
    // If the press time were left at 0, a tap would seem 10 s old and could never count as a
    // click.
    float clock = 10.0f;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(ButtonControllerTest, DefaultsAndLookup)
{
    ButtonController* button = ButtonController::create(target, true);
    EXPECT_EQ(button->getTarget(), target);
    EXPECT_EQ(button->getName(), "ButtonController");
    EXPECT_FLOAT_EQ(button->getClickedInterval(), 1.0f);
    EXPECT_FLOAT_EQ(button->getClickedRadius(), 20.0f);
    EXPECT_TRUE(button->getEnable());
    EXPECT_TRUE(button->getTransform());
    EXPECT_TRUE(button->getViewAffected());
    EXPECT_EQ(button->getSizeFactor(), Size(1, 1));
    EXPECT_EQ(ButtonController::getButtonControllerAtNode(target), button);
    // The lookup covers the node itself and not its children, so the root gives null although its
    // child has a button.
    EXPECT_EQ(ButtonController::getButtonControllerAtNode(root.get()), nullptr);
    EXPECT_EQ(ButtonController::create(nullptr, true), nullptr);

    // The root has no button of its own; the call has to walk down to the target's. A disabled
    // button then fails the hit test even at its centre.
    ButtonController::setButtonControllerEnableRecursively(root.get(), false);
    EXPECT_FALSE(button->getEnable());
    EXPECT_FALSE(button->testTouch(Vec2(200, 100)));
}

TEST_F(ButtonControllerTest, HitTestFollowsSizeFactorAnchorAndView)
{
    ButtonController* button = makeButton(true);
    struct Row {
        Size factor;
        Vec2 point;
        bool hit;
    };
    // The factor scales the box about its centre, and edges count as inside. At 1.3 the half width
    // is 65, so the box runs from 135 to 265: 136 and 264 hit, 134 misses. At 2 the half height is
    // 50 and y 150 is just on the edge. At 0.5 the box ends at x 225, so 230 misses.
    const Row rows[] = {
        {{1, 1}, {150, 75}, true},   {{1, 1}, {250, 125}, true},   {{1, 1}, {149, 100}, false},
        {{1, 1}, {200, 126}, false}, {{1.3f, 1.3f}, {136, 100}, true}, {{1.3f, 1.3f}, {264, 100}, true},
        {{1.3f, 1.3f}, {134, 100}, false}, {{2, 2}, {200, 150}, true}, {{0.5f, 0.5f}, {230, 100}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.point.x) + "," + std::to_string(row.point.y));
        button->setSizeFactor(row.factor);
        EXPECT_EQ(button->testTouch(row.point), row.hit);
    }
    button->setSizeFactor(Size(1, 1));
    // An opacity of 99 is already too faint to be touched while the view counts; with that check
    // turned off, the same target is hit again.
    target->setOpacity(99);
    EXPECT_FALSE(button->testTouch(Vec2(200, 100)));
    button->setViewAffected(false);
    EXPECT_TRUE(button->testTouch(Vec2(200, 100)));
    button->setViewAffected(true);
    target->setOpacity(100);
    target->setVisible(false);
    EXPECT_FALSE(button->testTouch(Vec2(200, 100)));
}

TEST_F(ButtonControllerTest, QuickTapIsAClickWithFeedbackUndone)
{
    makeButton(true);
    down(1, Vec2(200, 100));
    EXPECT_EQ(log, (Log{"pressed", "enter"}));
    EXPECT_EQ(target->getColor(), Color3B::GRAY);
    EXPECT_FLOAT_EQ(target->getScaleX(), 0.9f);
    // Both limits are just met: 0.99 s is under the interval of 1 and 19 points are under the
    // radius of 20. Missing either one would turn "released" into "cancelled".
    clock += 0.99f;
    move(1, Vec2(219, 100)); // inside, 19 points from the start
    up(1, Vec2(219, 100));
    // A lift inside the button still sends "exit", and it comes before the callback that gives the
    // result.
    EXPECT_EQ(log, (Log{"pressed", "enter", "exit", "released"}));
    EXPECT_EQ(target->getColor(), Color3B::WHITE);
    EXPECT_FLOAT_EQ(target->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(target->getScaleY(), 1.0f);
}

TEST_F(ButtonControllerTest, LongPressDragAndLeavingEndCancelled)
{
    ButtonController* button = makeButton(true);
    // Held past the interval.
    down(1, Vec2(200, 100));
    // Exactly the interval is already too long, since the held time must be less than 1.
    clock += 1.0f;
    up(1, Vec2(200, 100));
    // Dragged 20 points (not strictly within the radius) but still on the button.
    down(2, Vec2(200, 100));
    move(2, Vec2(220, 100));
    up(2, Vec2(220, 100));
    EXPECT_EQ(log, (Log{"pressed", "enter", "exit", "cancelled", "pressed", "enter", "exit", "cancelled"}));
    log.clear();

    // Out of the button and back in: enter and exit once each way; the system
    // cancelling the touch ends it like a lift.
    down(3, Vec2(200, 100));
    move(3, Vec2(300, 100));
    move(3, Vec2(310, 100));
    // 300 lies beyond the edge at 250 and sends "exit", 310 is still outside and sends nothing,
    // and 205 sends "enter" again.
    move(3, Vec2(205, 100));
    dispatcher->handleTouchesCancel({{3, Vec2(205, 100)}});
    // Only the end point is measured against the radius: 205 is 5 points from the start, so the
    // trip out to 310 doesn't spoil the click.
    EXPECT_EQ(log, (Log{"pressed", "enter", "exit", "enter", "exit", "released"}));
    EXPECT_FALSE(button->isTracking());
    log.clear();

    // A touch that begins outside is never claimed; one begun while another is
    // tracked is ignored.
    down(4, Vec2(10, 10));
    up(4, Vec2(200, 100));
    down(5, Vec2(200, 100));
    down(6, Vec2(201, 100));
    up(6, Vec2(201, 100));
    // Lifting touch 6 doesn't end touch 5, which is still held when the test finishes; TearDown
    // cancels it.
    EXPECT_EQ(log, (Log{"pressed", "enter"}));
}

TEST_F(ButtonControllerTest, AllTouchesTakesTheFirstTouchThatHitsAndScaledArea)
{
    ButtonController* button = makeButton(false);
    button->setSizeFactor(Size(1.3f, 1.3f));
    button->setTransform(false);
    // Touch 1 misses. Touch 2 at x 140 hits only because the factor 1.3 moves the left edge from
    // 150 to 135. Touch 3 would hit too but comes later in the list, so touch 2 is the one
    // tracked.
    dispatcher->handleTouchesBegin({{1, Vec2(10, 10)}, {2, Vec2(140, 100)}, {3, Vec2(200, 100)}});
    EXPECT_EQ(log, (Log{"pressed", "enter"}));
    EXPECT_EQ(target->getColor(), Color3B::WHITE); // no feedback without transform
    up(3, Vec2(200, 100));                            // not the tracked touch
    EXPECT_EQ(log.size(), 2u);
    up(2, Vec2(141, 100));
    EXPECT_EQ(log, (Log{"pressed", "enter", "exit", "released"}));
}

TEST_F(ButtonControllerTest, TargetDestroyedByItsPressedCallbackEndsQuietly)
{
    ButtonController* button = makeButton(true);
    // Without this the pool would keep the target alive past removeFromParent, and the test would
    // not reach the case it is for.
    ReleasePool::getInstance().clear(); // the tree alone holds the target and its button now
    button->setPressedCallback([this](Node*) {
        log.push_back("pressed");
        // The target and its button go away in the middle of handling the press, so neither
        // "enter" nor any later callback may follow.
        target->removeFromParent();
        target = nullptr;
    });
    down(1, Vec2(200, 100));
    up(1, Vec2(200, 100));
    EXPECT_EQ(log, (Log{"pressed"}));
}

} // namespace
} // namespace pw
