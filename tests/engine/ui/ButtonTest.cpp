// Buttons under a finger: a press counts only when the finger lifts inside,
// and a button that is disabled, not touchable or hidden lets the touch fall
// through to whatever lies under it instead of swallowing it.
#include "engine/ui/Button.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/EventListenerTouch.h"
#include "engine/ui/UiTestScene.h"

namespace pw {
namespace {

const char* nameOf(TouchEventType type)
{
    switch (type) {
    case TouchEventType::BEGAN: return "began";
    case TouchEventType::MOVED: return "moved";
    case TouchEventType::ENDED: return "ended";
    case TouchEventType::CANCELED: return "canceled";
    }
    return "?";
}

// A 100 x 50 button centred at (200, 200) over a catcher that claims every touch
// that reaches it, as the dimmed background of a dialog would.
class ButtonTest : public test::UiTestScene {
protected:
    void SetUp() override
    {
        UiTestScene::SetUp();
        button = Button::create();
        button->setContentSize(Size{100.0f, 50.0f});
        button->setPosition(200.0f, 200.0f);
        button->addTouchEventListener([this](Ref*, TouchEventType type) { events.push_back(nameOf(type)); });
        scene->addChild(button, 1);

        auto* catcher = EventListenerTouchOneByOne::create();
        catcher->onTouchBegan = [this](Touch*, Event*) {
            ++caughtBelow;
            return true;
        };
        dispatcher().addEventListenerWithSceneGraphPriority(catcher, scene);
    }

    Button* button = nullptr;
    std::vector<std::string> events;
    int caughtBelow = 0;
};

TEST_F(ButtonTest, EndedFiresOnlyWhenTheTouchLiftsInside)
{
    struct Case {
        const char* story;
        Vec2 down, up;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap inside", {200, 200}, {210, 205}, {"began", "moved", "ended"}},
        {"slide off and lift outside", {200, 200}, {400, 200}, {"began", "moved", "canceled"}},
        {"edge of the button counts", {150, 175}, {250, 225}, {"began", "moved", "ended"}},
        {"down outside", {140, 200}, {200, 200}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        events.clear();
        caughtBelow = 0;
        touchBegin(c.down);
        touchMove(c.up);
        touchEnd(c.up);
        EXPECT_EQ(events, c.expected);
        // A claimed touch is swallowed; one that missed goes to the catcher.
        EXPECT_EQ(caughtBelow, c.expected.empty() ? 1 : 0);
    }
}

TEST_F(ButtonTest, PressedLookWhileHeldInside)
{
    touchBegin({200, 200});
    EXPECT_EQ(button->getLook(), Button::Look::PRESSED);
    touchMove({400, 200});
    EXPECT_EQ(button->getLook(), Button::Look::NORMAL);
    touchMove({201, 201});
    EXPECT_EQ(button->getLook(), Button::Look::PRESSED);
    touchEnd({201, 201});
    EXPECT_EQ(button->getLook(), Button::Look::NORMAL);
}

TEST_F(ButtonTest, UnusableButtonsIgnoreTouchesAndDoNotSwallow)
{
    struct Case {
        const char* story;
        void (*makeUnusable)(Button*);
    } cases[] = {
        {"disabled", [](Button* b) { b->setEnabled(false); }},
        {"touch disabled", [](Button* b) { b->setTouchEnabled(false); }},
        {"hidden", [](Button* b) { b->setVisible(false); }},
        {"parent hidden", [](Button* b) { b->getParent()->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        Node* holder = Node::create();
        scene->addChild(holder, 2);
        Button* other = Button::create();
        other->setContentSize(Size{100.0f, 50.0f});
        other->setPosition(200.0f, 200.0f);
        bool heard = false;
        other->addTouchEventListener([&heard](Ref*, TouchEventType) { heard = true; });
        holder->addChild(other);
        c.makeUnusable(other);
        // The button under it (z 1) is covered by `other`'s area; make it quiet too.
        button->setTouchEnabled(false);
        caughtBelow = 0;
        tap({200, 200});
        EXPECT_FALSE(heard);
        EXPECT_EQ(caughtBelow, 1);
        holder->removeFromParent();
        button->setTouchEnabled(true);
    }
}

TEST_F(ButtonTest, NotBrightLooksDisabledButStillTakesTouches)
{
    button->setBright(false);
    EXPECT_EQ(button->getLook(), Button::Look::DISABLED);
    tap({200, 200});
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(caughtBelow, 0);
}

TEST_F(ButtonTest, ListensAgainAfterBeingRemovedAndPutBack)
{
    button->retain();
    button->removeFromParent(); // cleans up, dropping its listener
    tap({200, 200});
    EXPECT_TRUE(events.empty());
    scene->addChild(button, 1);
    button->release();
    tap({200, 200});
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ButtonTest, CallbackMayRemoveTheButton)
{
    int clicks = 0;
    button->addClickEventListener([&clicks](Ref* sender) {
        ++clicks;
        static_cast<Node*>(sender)->removeFromParent();
    });
    tap({200, 200});
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

} // namespace
} // namespace pw
