// Keyboard and pad navigation over a node's entries: moving by direction,
// clamping at the ends, the icon or the focus frame over the current target,
// picking with A or Enter, removals, and listening or being fed by a dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/FocusFrame.h"
#include "ui/SelectionController.h"
#include "engine/base/ReleasePool.h"
#include "framework/MessageCenter.h"
#include "framework/MessageId.h"
#include "input/ControllerEventData.h"

using namespace pw;

namespace {

// Three entries under one served node, each writing into log: +i when entry i becomes current, -i
// when it stops being so, !i when it is picked. Tests compare that string, so it shows the order
// of the calls as well as their number. The callbacks capture this, so a Panel must stay where it
// was built and not be copied or moved.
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
        // Entry 0 becomes current before the log is emptied, so a test starts from index 0 and
        // sees none of the calls made while setting up.
        controller->changeCurrentTo(0);
        log.clear();
    }
    ~Panel()
    {
        // The panel's own reference goes first and the pool is cleared after it, so objects still
        // waiting in the pool do not last into the next test.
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
        EXPECT_FALSE(p.press(c.ignored));
        EXPECT_TRUE(p.press(c.next));
        EXPECT_TRUE(p.press(c.next));
        EXPECT_TRUE(p.press(c.next)); // clamped at the last entry: left and re-entered
        EXPECT_EQ(p.controller->getCurrentIndex(), 2);
        // From entry 0 the first press gives -0+1, the second -1+2, and the third, already at the
        // end, -2+2.
        EXPECT_EQ(p.log, "-0+1-1+2-2+2");
        EXPECT_EQ(p.icon->getPosition(), p.targets[2]->getPosition());
        p.log.clear();
        p.press(c.previous);
        p.press(c.previous);
        p.press(c.previous);
        EXPECT_EQ(p.controller->getCurrentIndex(), 0);
        EXPECT_TRUE(p.press(ControllerKey::A));
        // Three steps back from 2 go to 1, 0 and 0 again. The log holds those moves too, so just
        // its last two characters are compared.
        EXPECT_EQ(p.log.substr(p.log.size() - 2), "!0");
    }
    Panel both;
    both.controller->setSelectingDirection(SelectionController::Both);
    both.press(ControllerKey::Down);
    both.press(ControllerKey::Right);
    EXPECT_EQ(both.controller->getCurrentIndex(), 2);
}

TEST(SelectionController, IgnoresKeysWhileTheServedNodeIsHiddenOrFaint)
{
    Panel p;
    // The limit itself still counts as too faint, so a key at exactly this opacity is refused.
    p.served->setOpacity(SelectionController::kMinReactiveOpacity);
    EXPECT_FALSE(p.press(ControllerKey::Right));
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
    // Removing an entry before the current one moves the current index down with it, 2 to 1, so
    // that it keeps naming targets[2].
    p.controller->eraseSelection(0);
    EXPECT_EQ(p.controller->getCurrentIndex(), 1) << "still on the same target";
    EXPECT_EQ(p.controller->getSelection(1)->getTarget(), p.targets[2]);
    // This removes the current entry, which is also the last of the two left; the index falls back
    // to 0, where targets[1] now stands.
    p.controller->eraseSelection(p.targets[2]);
    EXPECT_EQ(p.controller->getCurrentIndex(), 0);
    EXPECT_EQ(p.controller->getSelection(0)->getTarget(), p.targets[1]);

    // The same SelectionInfo is put in the list twice, and the erase with true takes out both
    // places at once, leaving the list empty.
    SelectionInfo* twice = p.controller->getSelection(0);
    p.controller->addSelection(twice);
    p.controller->eraseSelection(twice, true);
    EXPECT_EQ(p.controller->getSelectionCount(), 0);
    // With no entries index 0 cannot be reached: the current index becomes -1, the icon is hidden
    // and a pick is refused.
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
    // onEnter and onExit are called by hand, as the served node is in no running scene. A post is
    // handled at once, so the index can be checked without a step.
    p.controller->onEnter();
    center.postMessage(MessageId::ControlEvent, &right);
    EXPECT_EQ(p.controller->getCurrentIndex(), 1);
    p.controller->onExit();
    center.postMessage(MessageId::ControlEvent, &right);
    EXPECT_EQ(p.controller->getCurrentIndex(), 1);

    // A dialog's controller subscribes to nothing: the dialog feeds it.
    p.controller->setListening(false);
    p.controller->onEnter();
    center.postMessage(MessageId::ControlEvent, &right);
    EXPECT_EQ(p.controller->getCurrentIndex(), 1);
    EXPECT_TRUE(p.press(ControllerKey::Enter)) << "Enter picks as A does";
    EXPECT_EQ(p.log.substr(p.log.size() - 2), "!1");
    p.controller->onExit();
}

TEST(SelectionController, WithoutAnIconAFrameStandsRoundTheCurrentEntry)
{
    // Panel gives its controller an icon, which would take the frame's place, so this test builds
    // a controller without one.
    Node* served = Node::create();
    served->retain();
    SelectionController* controller = SelectionController::create(served);
    std::vector<Node*> targets;
    for (int i = 0; i < 2; ++i) {
        Node* target = Node::create();
        // The targets are 40 by 30 at x 0 and 60 by 30 at x 200, so the frame has to change both
        // place and width for the second.
        target->setContentSize(Size{40.0f + 20.0f * static_cast<float>(i), 30});
        target->setPosition(Vec2{200.0f * static_cast<float>(i), 10});
        served->addChild(target);
        controller->addSelection(target);
        targets.push_back(target);
    }
    EXPECT_EQ(controller->getFocusFrame(), nullptr) << "made with the first entry shown";
    for (int i = 0; i < 2; ++i) {
        controller->changeCurrentTo(i);
        FocusFrame* frame = controller->getFocusFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        // Every bar of the frame lies outside the target, all round it.
        const Rect target{targets[i]->getPosition(), targets[i]->getContentSize()};
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (Node* bar : frame->getChildren()) {
            const Vec2 low = bar->getPosition();
            const Vec2 high = low + Vec2{bar->getContentSize().width, bar->getContentSize().height};
            // The bar is shrunk by 0.01 on each side before the test, so a shared edge or a
            // rounding error is not taken for an overlap.
            EXPECT_FALSE(target.intersectsRect(Rect{low.x + 0.01f, low.y + 0.01f, bar->getContentSize().width - 0.02f,
                                                    bar->getContentSize().height - 0.02f}));
            left = std::min(left, low.x), right = std::max(right, high.x);
            bottom = std::min(bottom, low.y), top = std::max(top, high.y);
        }
        // For the first target the left edge is 0 less padding, thickness and rim; the top is 10 +
        // 30 = 40 plus the same three.
        EXPECT_NEAR(left, target.getMinX() - FocusFrame::kPadding - FocusFrame::kThickness - FocusFrame::kRim, 0.01f);
        EXPECT_NEAR(top, target.getMaxY() + FocusFrame::kPadding + FocusFrame::kThickness + FocusFrame::kRim, 0.01f);
    }
    // An icon of the owner's replaces the frame.
    controller->setSelectedIcon(Node::create());
    EXPECT_EQ(controller->getFocusFrame(), nullptr);
    served->release();
    ReleasePool::getInstance().clear();
}
