// Dialogs with layouts: the standard layouts and their buttons, price views,
// placeholders when a layout is missing, localized texts and the guided leave.
#include "ui/MessageDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/LocalizationManager.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "input/ButtonController.h"
#include "ui/MessageDialogOne.h"
#include "ui/MessageDialogTwo.h"
#include "ui/ModalManager.h"

namespace pw {
namespace {

// Builds dialogs from the layouts in the content folder and checks their views, how the price and
// string setters change them, and how they leave the scene. Each test gets a fresh running scene
// from SetUp, and time moves on when step() runs main loops, which is when queued removals and
// timed actions take effect. The search paths and the modal stack outlive a test, so TearDown
// restores the saved paths and expects an empty stack. Nodes that are examined after leaving the
// scene are held in a RefPtr.
class MessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the content folder goes in, so that TearDown puts back the list the test
        // started from.
        _searchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().addSearchPath(std::string(PW_SOURCE_DIR) + "/content/", true);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop();
    }

    void TearDown() override
    {
        // Must come before the stack check: a test may end with its dialog still in the scene, and
        // the reset is what clears it away.
        Director::getInstance()->reset();
        FileUtils::getInstance().setSearchPaths(_searchPaths);
        EXPECT_TRUE(ModalManager::s_modalStack.empty());
    }

    // A null view, a missing "text" child and a child of another type all give the marker, so a
    // broken layout shows up as a failed comparison and not as a crash.
    static std::string textOf(Node* view)
    {
        auto* text = view ? dynamic_cast<Text*>(view->getChildByName("text")) : nullptr;
        return text ? text->getString() : std::string("<no text>");
    }

    void step(int frames)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop();
    }

    Scene* scene = nullptr;

private:
    std::vector<std::string> _searchPaths;
};

// The dialogs are not added to the scene here: buttons and hidden prices must be in place as soon
// as create() returns.
TEST_F(MessageDialogTest, StandardLayoutsHaveTheirButtonsAndHiddenPrices)
{
    MessageDialogOne* one = MessageDialogOne::create();
    ASSERT_NE(one->getCsbNode(), nullptr);
    EXPECT_EQ(one->getCsbNode()->getName(), MessageDialog::kLayoutName);
    for (const char* name : {"back", "enter"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(ButtonController::getButtonControllerAtNode(one->get(name)), nullptr);
    }
    EXPECT_EQ(ButtonController::getButtonControllerAtNode(one->get("back"))->getSizeFactor().width,
              MessageDialog::kCloseSizeFactor);
    EXPECT_FALSE(one->get("price")->isVisible());

    MessageDialogTwo* two = MessageDialogTwo::create();
    for (const char* name : {"back", "enter", "cancel"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(ButtonController::getButtonControllerAtNode(two->get(name)), nullptr);
    }
    for (const char* name : {"price1", "price2", "price3", "price4"}) {
        SCOPED_TRACE(name);
        // Fatal, because the next line dereferences the view.
        ASSERT_NE(two->get(name), nullptr) << "the layout has the view";
        EXPECT_FALSE(two->get(name)->isVisible());
    }
}

TEST_F(MessageDialogTest, PriceViewsShowTheNumberOrHide)
{
    struct Case {
        int price;
        bool visible;
        const char* text;
    };
    // Zero is a real price and stays visible; a negative number hides the view. The dialogs are
    // reused from case to case, so -1 coming after 125 also proves that the old text is cleared.
    const Case cases[] = {{0, true, "0"}, {125, true, "125"}, {-1, false, ""}, {-30, false, ""}};
    MessageDialogOne* one = MessageDialogOne::create();
    MessageDialogTwo* two = MessageDialogTwo::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        one->setPriceMiddle(c.price);
        two->setPriceLeft(c.price);
        two->setPriceRight(c.price);
        for (Node* view : {one->get("price"), two->get("price1"), two->get("price2")}) {
            EXPECT_EQ(view->isVisible(), c.visible);
            EXPECT_EQ(textOf(view), c.text);
        }
    }
}

TEST_F(MessageDialogTest, MissingLayoutLeavesPlaceholders)
{
    // A dialog without a layout still hands out an invisible node, so callers of getCsbNode() get
    // something to work with.
    MessageDialog* dialog = MessageDialog::create();
    Node* empty = dialog->getCsbNode();
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->isVisible());
    // A failed load reports false and keeps the node that was there before.
    EXPECT_FALSE(dialog->loadCsbFrame("ui/no_such_layout.csb", "back", "enter", "cancel"));
    EXPECT_EQ(dialog->getCsbNode(), empty);
    EXPECT_EQ(dialog->get("price"), nullptr);
    // The first miss makes a node and stores it under the name: get(), null a moment ago, now
    // finds it, and a second getNotNull() makes no other.
    Node* placeholder = dialog->getNotNull("price");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(dialog->get("price"), placeholder);
    EXPECT_EQ(dialog->getNotNull("price"), placeholder);
}

TEST_F(MessageDialogTest, ReloadingALayoutReplacesTheOldOne)
{
    MessageDialogOne* dialog = MessageDialogOne::create();
    scene->addChild(dialog);
    // Keeps the old layout alive after its removal, so its parent can still be read and its
    // address cannot be reused by the new layout.
    RefPtr<Node> first(dialog->getCsbNode());
    ASSERT_TRUE(dialog->loadCsbFrame(MessageDialogTwo::kLayoutFile, "back", "enter", "cancel"));
    EXPECT_NE(dialog->getCsbNode(), first.get());
    EXPECT_NE(dialog->get("cancel"), nullptr);
    step(1);
    EXPECT_EQ(first->getParent(), nullptr) << "the old layout removes itself at the next action step";
}

TEST_F(MessageDialogTest, LoadStringsFillsTheNamedTexts)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "pw_dialog_strings";
    fs::create_directories(root / "res");
    {
        // A key is the prefix given to loadStrings(), an underscore and the view's name, so "t"
        // fills "title" from t_title. Prefix "w" has a content text alone.
        const std::string json = R"({"fontName": "fonts/DejaVuSans.ttf", "t_title": "Title", "t_content": "Short",
            "t_enter": "Yes", "t_cancel": "No",
            "w_content": "A line of text long enough to be wrapped twice over by the width of the dialog's content box, which holds far fewer letters than this."})";
        ASSERT_TRUE(FileUtils::getInstance().writeStringToFile(json, (root / "res" / "strings.json").string()));
    }
    // This list already holds the content folder, which the layouts loaded below still need.
    const std::vector<std::string> before = FileUtils::getInstance().getSearchPaths();
    FileUtils::getInstance().addSearchPath(root.string() + "/", true);
    LocalizationManager& strings = LocalizationManager::getInstance();
    // The temporary folder has to be on the search path by now, as the strings come from its
    // res/strings.json.
    ASSERT_TRUE(strings.initWithLanguage("xx", ""));

    MessageDialogTwo* dialog = MessageDialogTwo::create();
    dialog->loadStrings("t");
    auto* content = dynamic_cast<Text*>(dialog->get("content"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getString(), "Short");
    EXPECT_EQ(content->getTextHorizontalAlignment(), TextHAlignment::CENTER) << "one line is centred";
    EXPECT_EQ(dynamic_cast<Text*>(dialog->get("title"))->getString(), "Title");
    EXPECT_EQ(textOf(dialog->get("enter")), "Yes");
    EXPECT_EQ(textOf(dialog->get("cancel")), "No");
    MessageDialogTwo* wrapped = MessageDialogTwo::create();
    wrapped->loadStrings("w");
    auto* longContent = dynamic_cast<Text*>(wrapped->get("content"));
    ASSERT_NE(longContent, nullptr);
    // At least two font sizes high means two lines or more: at size 20 the height must reach 40.
    EXPECT_GE(longContent->getContentSize().height, 2.0f * longContent->getFontSize());
    EXPECT_EQ(longContent->getTextHorizontalAlignment(), TextHAlignment::LEFT) << "wrapped text keeps its alignment";
    // A prefix with no entries empties the text; "Short" must not be left standing.
    dialog->loadStrings("missing");
    EXPECT_EQ(content->getString(), "");

    fs::remove_all(root);
    FileUtils::getInstance().setSearchPaths(before);
    // Runs after the folder and its path are gone, so the shared manager cannot read the test
    // strings again.
    strings.initWithLanguage("xx", "");
}

// The carrier of the guide figure: the dialog's sprite at z-order 1.
Node* findCarrier(Node* dialog)
{
    for (Node* child : dialog->getChildren()) {
        if (child->getLocalZOrder() == 1 && dynamic_cast<Sprite*>(child)) return child;
    }
    return nullptr;
}

TEST_F(MessageDialogTest, GuidedLeaveFliesToTheTargetThenRemoves)
{
    Node* target = Node::create();
    // The target's centre is its position plus half its size: 300 + 50 and 200 + 25 give the
    // expected point 350, 225.
    target->setContentSize(Size{100, 50});
    target->setPosition(300, 200);
    scene->addChild(target);
    struct Case {
        const char* name;
        bool byNode;
        Vec2 point;
        bool mirrored;
    };
    // The layout sits at the screen centre, x 640.
    const Case cases[] = {{"to a node's centre", true, Vec2{350, 225}, false},
                          {"to a point on the right", false, Vec2{1000, 100}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<MessageDialogOne> dialog(MessageDialogOne::create());
        scene->addChild(dialog.get());
        step(1);
        int called = 0;
        auto then = [&called] { ++called; };
        if (c.byNode) {
            dialog->removeSelfWithGuide(0.1f, target, then, false);
        } else {
            dialog->removeSelfWithGuide(0.1f, c.point, then, false);
        }
        // The carrier exists as soon as the call returns. Holding it lets its final position be
        // read after the dialog has gone.
        RefPtr<Node> carrier(findCarrier(dialog.get()));
        ASSERT_TRUE(carrier);
        EXPECT_EQ(carrier->getScaleX() < 0.0f, c.mirrored);
        step(2);
        EXPECT_EQ(called, 0);
        EXPECT_EQ(dialog->getParent(), scene);
        // 0.1 shrink, 0.08 wait, 0.5 flight, 0.1 effect: well under 90 frames.
        step(90);
        // The four parts add up to 0.78 seconds, about 47 frames at 60 a second. The callback has
        // run once for the whole sequence, and the dialog has left.
        EXPECT_EQ(called, 1);
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_NEAR(carrier->getPositionX(), c.point.x, 0.01f);
        EXPECT_NEAR(carrier->getPositionY(), c.point.y, 0.01f);
        EXPECT_FALSE(dialog->getCsbNode()->isVisible());
    }
}

TEST_F(MessageDialogTest, ImmediateGuidedLeaveCallsThenAndRemovesAtTheNextStep)
{
    RefPtr<MessageDialogOne> dialog(MessageDialogOne::create());
    scene->addChild(dialog.get());
    step(1);
    int called = 0;
    // The cast selects the overload that takes a node. With the last argument true the callback
    // runs inside the call and the one-second duration is not waited for; the removal still takes
    // one step.
    dialog->removeSelfWithGuide(1.0f, static_cast<Node*>(nullptr), [&called] { ++called; }, true);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(dialog->getParent(), scene);
    step(1);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

} // namespace
} // namespace pw
