// The leaderboard's list: rows copied from row 0, laid out top down with a
// margin, emptied, scrolled by code and by drags (also drags that start on a
// button in a row), and the scroll-to-bottom event that asks for the next page.
#include "engine/ui/ListView.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

namespace pw {
namespace {

// A 300 x 200 list at (100, 100) whose row 0 is a 300 x 50 panel with a text
// "name" and a button "go"; rows are 10 apart.
class ListViewTest : public test::UiTestScene {
protected:
    void SetUp() override
    {
        UiTestScene::SetUp();
        list = ListView::create();
        list->setContentSize(Size{300.0f, 200.0f});
        list->setPosition(100.0f, 100.0f);
        list->setItemsMargin(10.0f);
        list->setInertiaScrollEnabled(false);
        list->addEventListener([this](Ref*, ScrollEventType type) {
            if (type != ScrollEventType::SCROLLING) events.push_back(type);
        });
        scene->addChild(list);

        Layout* row = Layout::create();
        row->setName("row");
        row->setContentSize(Size{300.0f, 50.0f});
        Text* name = Text::create("first", "fonts/DejaVuSans.ttf", 20.0f);
        name->setName("name");
        name->setPosition(60.0f, 25.0f);
        row->addChild(name);
        Button* go = Button::create();
        go->setName("go");
        go->setContentSize(Size{60.0f, 40.0f});
        go->setPosition(250.0f, 25.0f);
        row->addChild(go);
        list->pushBackCustomItem(row);
        list->setItemModel(list->getItem(0));
    }

    // The bottom edge of item i in the list's space.
    float bottomOf(std::size_t i) const { return list->getItem(i)->getBoundingBox().getMinY(); }
    int count(ScrollEventType type) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

    ListView* list = nullptr;
    std::vector<ScrollEventType> events;
};

TEST_F(ListViewTest, DefaultItemsAreDeepCopiesOfRowZeroStackedWithTheMargin)
{
    for (int i = 0; i < 3; ++i) list->pushBackDefaultItem();
    ASSERT_EQ(list->getItems().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(bottomOf(i), 150.0f - 60.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(list->getItem(i)->getBoundingBox().getMinX(), 0.0f);
        EXPECT_EQ(list->getItem(i)->getName(), "row");
    }
    // Each copy has its own children: renaming one row does not touch row 0.
    auto* copyText = list->getItem(2)->getChildByName<Text>("name");
    auto* modelText = list->getItem(0)->getChildByName<Text>("name");
    ASSERT_NE(copyText, nullptr);
    ASSERT_NE(copyText, modelText);
    EXPECT_EQ(copyText->getString(), "first");
    EXPECT_EQ(copyText->getFontSize(), 20.0f);
    EXPECT_EQ(copyText->getContentSize(), modelText->getContentSize());
    copyText->setString("third");
    EXPECT_EQ(modelText->getString(), "first");
    auto* copyButton = list->getItem(2)->getChildByName<Button>("go");
    ASSERT_NE(copyButton, nullptr);
    EXPECT_TRUE(copyButton->isTouchEnabled());
    EXPECT_EQ(copyButton->getContentSize(), (Size{60.0f, 40.0f}));

    // 4 rows of 50 and 3 margins of 10 leave 30 to scroll.
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 30.0f);
}

TEST_F(ListViewTest, RemovingItemsClosesTheGapAndRemoveAllEmptiesTheList)
{
    for (int i = 0; i < 3; ++i) list->pushBackDefaultItem();
    Node* third = list->getItem(2);
    list->removeItem(1);
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getItem(1), third);
    EXPECT_FLOAT_EQ(bottomOf(1), 90.0f);
    EXPECT_EQ(list->getItem(7), nullptr);

    list->scrollToBottom(0.0f, false);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getChildrenCount(), 0u);
    EXPECT_EQ(list->getScrollOffset(), 0.0f);
    // The model outlives the rows and can still make new ones.
    list->pushBackDefaultItem();
    ASSERT_EQ(list->getItems().size(), 1u);
    EXPECT_FLOAT_EQ(bottomOf(0), 150.0f);
}

TEST_F(ListViewTest, ScrollToBottomArrivesAndReportsTheBottomOnce)
{
    for (int i = 0; i < 3; ++i) list->pushBackDefaultItem();
    list->scrollToBottom(0.5f, true);
    step(40);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 30.0f);
    EXPECT_FLOAT_EQ(bottomOf(3), 0.0f);
    EXPECT_EQ(count(ScrollEventType::SCROLL_TO_BOTTOM), 1);
    EXPECT_EQ(count(ScrollEventType::AUTOSCROLL_ENDED), 1);
    EXPECT_FALSE(list->isAutoScrolling());

    list->scrollToTop(0.0f, false);
    EXPECT_EQ(list->getScrollOffset(), 0.0f);
    EXPECT_EQ(count(ScrollEventType::SCROLL_TO_TOP), 1);
}

TEST_F(ListViewTest, DraggingWithoutBounceStopsAtTheEndsAndAsksForTheNextPage)
{
    for (int i = 0; i < 3; ++i) list->pushBackDefaultItem();
    list->setBounceEnabled(false);
    // The handler appends a page of two rows the first time, as the leaderboard does.
    int pages = 0;
    list->addEventListener([&](Ref*, ScrollEventType type) {
        if (type == ScrollEventType::SCROLL_TO_BOTTOM) {
            events.push_back(type);
            if (pages++ == 0) {
                list->pushBackDefaultItem();
                list->pushBackDefaultItem();
            }
        }
    });

    // A finger on empty space between rows drags the list up by 100.
    touchBegin({150, 125});
    touchMove({150, 175});
    touchMove({150, 225});
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(list->getItems().size(), 6u);
    // Two more rows of 60: the drag goes on to the new end, and reports it.
    touchMove({150, 325});
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 150.0f);
    EXPECT_EQ(pages, 2);
    touchMove({150, 400});
    EXPECT_EQ(pages, 2);
    touchEnd({150, 400});
    step(30);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 150.0f);

    // A new drag that pushes against the end asks again.
    touchBegin({150, 125});
    touchMove({150, 145});
    EXPECT_EQ(pages, 3);
    touchEnd({150, 145});
}

TEST_F(ListViewTest, ShortListStillReportsTheBottomWhenPushed)
{
    list->setBounceEnabled(false);
    touchBegin({150, 250});
    touchMove({150, 280});
    touchEnd({150, 280});
    EXPECT_EQ(list->getScrollOffset(), 0.0f);
    EXPECT_EQ(count(ScrollEventType::SCROLL_TO_BOTTOM), 1);
}

TEST_F(ListViewTest, BounceStretchesPastTheTopAndSpringsBack)
{
    for (int i = 0; i < 3; ++i) list->pushBackDefaultItem();
    touchBegin({150, 125});
    touchMove({150, 85}); // down by 40: past the top, at half speed
    EXPECT_FLOAT_EQ(list->getScrollOffset(), -20.0f);
    touchEnd({150, 85});
    step(30);
    EXPECT_EQ(list->getScrollOffset(), 0.0f);
    EXPECT_EQ(count(ScrollEventType::BOUNCE_TOP), 1);
}

TEST_F(ListViewTest, DragThatStartsOnARowButtonIsTakenByTheList)
{
    for (int i = 0; i < 3; ++i) list->pushBackDefaultItem();
    list->setBounceEnabled(false);
    std::vector<TouchEventType> buttonEvents;
    auto* go = list->getItem(1)->getChildByName<Button>("go");
    go->addTouchEventListener([&](Ref*, TouchEventType type) { buttonEvents.push_back(type); });
    // Row 1 spans y 90..140 in the list, 190..240 on screen; its button x 320..380.
    touchBegin({350, 215});
    touchMove({350, 219}); // under the threshold: still the button's
    EXPECT_EQ(list->getScrollOffset(), 0.0f);
    touchMove({350, 240});
    EXPECT_GT(list->getScrollOffset(), 0.0f);
    touchEnd({350, 240});
    EXPECT_EQ(buttonEvents, (std::vector<TouchEventType>{TouchEventType::BEGAN, TouchEventType::MOVED,
                                                         TouchEventType::CANCELED}));

    // A plain tap on the button still presses it.
    buttonEvents.clear();
    Vec2 centre = go->convertToWorldSpace(Vec2{30.0f, 20.0f});
    tap(centre);
    EXPECT_EQ(buttonEvents, (std::vector<TouchEventType>{TouchEventType::BEGAN, TouchEventType::ENDED}));
}

TEST_F(ListViewTest, HorizontalListsRunLeftToRightWithGravity)
{
    list->removeAllItems();
    list->setDirection(ListView::Direction::HORIZONTAL);
    list->setGravity(ListView::Gravity::TOP);
    for (int i = 0; i < 3; ++i) {
        Layout* cell = Layout::create();
        cell->setContentSize(Size{80.0f, 40.0f});
        list->pushBackCustomItem(cell);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        Rect box = list->getItem(i)->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getMinX(), 90.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(box.getMaxY(), 200.0f);
    }
    // 3 x 80 + 2 x 10 = 260 fits in 300.
    EXPECT_EQ(list->getMaxScrollOffset(), 0.0f);
}

TEST_F(ListViewTest, ACopiedListCopiesItsItemsAndSettings)
{
    list->pushBackDefaultItem();
    list->setBounceEnabled(false);
    auto* copy = static_cast<ListView*>(list->clone());
    ASSERT_EQ(copy->getItems().size(), 2u);
    EXPECT_NE(copy->getItem(0), list->getItem(0));
    EXPECT_FALSE(copy->isBounceEnabled());
    EXPECT_EQ(copy->getItemsMargin(), 10.0f);
    EXPECT_EQ(copy->getContentSize(), list->getContentSize());
    EXPECT_FLOAT_EQ(copy->getItem(1)->getBoundingBox().getMinY(), 90.0f);
}

} // namespace
} // namespace pw
