// Modal nodes in a running scene: which one hears input, the five reactions
// from keys, the pad, buttons and touches, and changes to the stack made by a
// handler while input is being handed down it.
#include "ui/ModalNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "input/ButtonController.h"
#include "input/ControllerManager.h"
#include "ui/MessageDialogOne.h"
#include "ui/MessageDialogTwo.h"
#include "ui/ModalManager.h"

namespace pw {
namespace {

// Sends made-up keys, touches and pad events to modal nodes in a running scene, then checks which
// handlers ran, what the modal stack holds and whether a node is still shown. Keys and touches
// enter through the event dispatcher, pad events through the controller manager, and the stack
// hands a reaction down from its top node until a modal one takes it. A handler that returns true
// asks for its node to be removed, which happens in the next main loop, so the tests look both
// before and after that loop. The stack is static and shared, so each test must leave it empty.
constexpr int P = ControllerEventType::Pressed;
constexpr int R = ControllerEventType::Released;

// The members are public because the lambdas in the case tables reach them through a ModalNodeTest
// reference. A test body belongs to a derived class, which may not use protected members of its
// base through such a reference.
class ModalNodeTest : public ::testing::Test {
public:
    void SetUp() override
    {
        _searchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().addSearchPath(std::string(PW_SOURCE_DIR) + "/content/", true);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop();
        // Borrowed pointers, fetched anew for each test since TearDown resets the director.
        dispatcher = Director::getInstance()->getEventDispatcher();
        pad = ModalManager::getControllerManager();
    }

    void TearDown() override
    {
        // The test's own references go first, so that after the reset nothing in the fixture keeps
        // a node alive.
        held.clear();
        Director::getInstance()->reset();
        FileUtils::getInstance().setSearchPaths(_searchPaths);
        EXPECT_TRUE(ModalManager::s_modalStack.empty());
    }

    // Added to the scene and stepped once, so that it is on the stack and ranked
    // for touches; held by the test, so that it can be looked at once removed.
    template <typename T>
    T* show(T* node)
    {
        // The reference is taken before the node enters the scene, so isShown() can still read its
        // parent after a handler has closed it.
        held.emplace_back(node);
        return showUnheld(node);
    }

    // Takes no reference, so removing the node from the scene can destroy it on the spot.
    template <typename T>
    T* showUnheld(T* node)
    {
        scene->addChild(node);
        Director::getInstance()->mainLoop();
        return node;
    }

    // Handlers that write their code into `log` and keep the node open.
    void recordAll(ModalNode* node, std::vector<int>& log, int tag = 0)
    {
        // The tag is added to the code, so two nodes can share one log and still be told apart:
        // with tag 20 a close is logged as 20 + Close. The handlers keep a reference to the log,
        // so no input may reach the node once the log is out of scope. Control is not recorded
        // here.
        node->setOnEnterButton([&log, tag] { log.push_back(tag + ModalNode::ReactCode::Enter); return false; });
        node->setOnCancelButton([&log, tag] { log.push_back(tag + ModalNode::ReactCode::Cancel); return false; });
        node->setOnCloseButton([&log, tag] { log.push_back(tag + ModalNode::ReactCode::Close); return false; });
        node->setOnTouchEvent([&log, tag] { log.push_back(tag + ModalNode::ReactCode::Touch); return false; });
    }

    // Sends both halves of a key stroke, since a listener may answer to the release alone, as the
    // scene's own listener does in the swallowing test.
    void key(KeyCode code)
    {
        dispatcher->dispatchKeyboard(code, true);
        dispatcher->dispatchKeyboard(code, false);
    }

    void tap(const Vec2& point)
    {
        // Begin and end carry the same id and point, so they make up one touch that did not move.
        dispatcher->handleTouchesBegin({TouchPoint{1, point}});
        dispatcher->handleTouchesEnd({TouchPoint{1, point}});
    }

    // Half the size is a point in the node's own space, which is then converted to the world: a
    // node of 100 by 40 is tapped at its local 50, 20.
    static Vec2 centreOf(Node* node)
    {
        const Size& size = node->getContentSize();
        return node->convertToWorldSpace(Vec2{size.width * 0.5f, size.height * 0.5f});
    }

    // Reads the node's parent, so the node must still be alive: use it on nodes made by show() or
    // otherwise held.
    bool isShown(Node* node) const { return node->getParent() == scene; }

    Scene* scene = nullptr;
    std::vector<RefPtr<Node>> held;
    EventDispatcher* dispatcher = nullptr;
    ControllerManager* pad = nullptr;

private:
    std::vector<std::string> _searchPaths;
};

TEST_F(ModalNodeTest, EachInputRaisesItsReaction)
{
    struct Case {
        const char* name;
        // The table is built before any dialog exists, so the fixture and the dialog are passed in
        // when the case runs.
        std::function<void(ModalNodeTest&, MessageDialog&)> input;
        std::vector<int> expected;
    };
    // The lists are compared whole, order included. A tap on a button logs Touch first and the
    // button's own code after it; a pad key counts when pressed, so releasing A gives an empty
    // list.
    const std::vector<Case> cases = {
        {"back key", [](ModalNodeTest& t, MessageDialog&) { t.key(KeyCode::KEY_BACK); }, {ModalNode::ReactCode::Close}},
        {"keypad enter", [](ModalNodeTest& t, MessageDialog&) { t.key(KeyCode::KEY_KP_ENTER); }, {ModalNode::ReactCode::Enter}},
        {"other key", [](ModalNodeTest& t, MessageDialog&) { t.key(KeyCode::KEY_SPACE); }, {}},
        {"pad A", [](ModalNodeTest& t, MessageDialog&) { t.pad->emitControlEvent(P, ControllerKey::A); },
         {ModalNode::ReactCode::Enter}},
        {"pad B", [](ModalNodeTest& t, MessageDialog&) { t.pad->emitControlEvent(P, ControllerKey::B); },
         {ModalNode::ReactCode::Close}},
        {"pad A released", [](ModalNodeTest& t, MessageDialog&) { t.pad->emitControlEvent(R, ControllerKey::A); },
         {}},
        {"pad X", [](ModalNodeTest& t, MessageDialog&) { t.pad->emitControlEvent(P, ControllerKey::X); }, {}},
        {"enter button", [](ModalNodeTest& t, MessageDialog& d) { t.tap(centreOf(d.get("enter"))); },
         {ModalNode::ReactCode::Touch, ModalNode::ReactCode::Enter}},
        {"cancel button", [](ModalNodeTest& t, MessageDialog& d) { t.tap(centreOf(d.get("cancel"))); },
         {ModalNode::ReactCode::Touch, ModalNode::ReactCode::Cancel}},
        {"close button", [](ModalNodeTest& t, MessageDialog& d) { t.tap(centreOf(d.get("back"))); },
         {ModalNode::ReactCode::Touch, ModalNode::ReactCode::Close}},
        {"touch on the background", [](ModalNodeTest& t, MessageDialog&) { t.tap(Vec2{5, 5}); },
         {ModalNode::ReactCode::Touch}},
    };
    // A button does not swallow its touch: the background hears it begin too,
    // so a touch handler that closes must test the point itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageDialogTwo* dialog = show(MessageDialogTwo::create());
        // Fatal, because without the layout the button cases would ask for the centre of a null
        // node.
        ASSERT_NE(dialog->get("enter"), nullptr);
        std::vector<int> log;
        recordAll(dialog, log);
        c.input(*this, *dialog);
        EXPECT_EQ(log, c.expected);
        // Removal waits for a main loop, so without this one the check below would pass even if
        // the dialog were about to close.
        Director::getInstance()->mainLoop();
        EXPECT_TRUE(isShown(dialog)) << "a handler returning false keeps the dialog";
        // Taken out by hand, so that the next case's dialog is alone on the stack.
        dialog->removeFromParent();
    }
}

TEST_F(ModalNodeTest, ControlReactionGetsTheEventRecord)
{
    ModalNode* node = show(ModalNode::create());
    std::vector<int> keys;
    // The handler copies the key out during the call, because the shared record pointer is null
    // again once the event has been handed round.
    node->setOnControlEventWithControlData([&keys](ControllerEventData* data) {
        keys.push_back(data->getKey());
        return false;
    });
    pad->emitControlEvent(P, ControllerKey::Y);
    pad->emitControlEvent(R, ControllerKey::Left);
    // Presses and releases both arrive here, whichever key it is: Y pressed, then Left released.
    EXPECT_EQ(keys, (std::vector<int>{ControllerKey::Y, ControllerKey::Left}));
    EXPECT_EQ(ModalManager::s_controlData, nullptr);
}

TEST_F(ModalNodeTest, DefaultsCloseOnBackCancelAndPadBOnly)
{
    struct Case {
        const char* name;
        std::function<void(ModalNodeTest&, MessageDialog&)> input;
        bool closes;
    };
    // No handler is set in these cases. Close and cancel remove the dialog by default, while enter
    // and a background touch leave it open.
    const std::vector<Case> cases = {
        {"back key", [](ModalNodeTest& t, MessageDialog&) { t.key(KeyCode::KEY_BACK); }, true},
        {"pad B", [](ModalNodeTest& t, MessageDialog&) { t.pad->emitControlEvent(P, ControllerKey::B); }, true},
        {"close button", [](ModalNodeTest& t, MessageDialog& d) { t.tap(centreOf(d.get("back"))); }, true},
        {"cancel button acts as close",
         [](ModalNodeTest& t, MessageDialog& d) { t.tap(centreOf(d.get("cancel"))); }, true},
        {"enter button", [](ModalNodeTest& t, MessageDialog& d) { t.tap(centreOf(d.get("enter"))); }, false},
        {"pad A", [](ModalNodeTest& t, MessageDialog&) { t.pad->emitControlEvent(P, ControllerKey::A); }, false},
        {"keypad enter", [](ModalNodeTest& t, MessageDialog&) { t.key(KeyCode::KEY_KP_ENTER); }, false},
        {"touch on the background", [](ModalNodeTest& t, MessageDialog&) { t.tap(Vec2{5, 5}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageDialogTwo* dialog = show(MessageDialogTwo::create());
        c.input(*this, *dialog);
        EXPECT_TRUE(isShown(dialog)) << "removal waits for the next action step";
        Director::getInstance()->mainLoop();
        EXPECT_EQ(!isShown(dialog), c.closes);
        // A dialog that stayed is removed at once, so the stack must be empty after either
        // outcome.
        if (isShown(dialog)) dialog->removeFromParent();
        EXPECT_TRUE(ModalManager::s_modalStack.empty());
    }
}

TEST_F(ModalNodeTest, PadAClosesOnlyWhenTheEnterHandlerSaysSo)
{
    MessageDialogOne* dialog = show(MessageDialogOne::create());
    bool close = false;
    // Captures the flag by reference, so the same handler answers no to the first press and yes to
    // the second.
    dialog->setOnEnterButton([&close] { return close; });
    pad->emitControlEvent(P, ControllerKey::A);
    Director::getInstance()->mainLoop();
    EXPECT_TRUE(isShown(dialog));
    close = true;
    pad->emitControlEvent(P, ControllerKey::A);
    // The handler has said yes, but the dialog stays in the scene until the main loop below.
    EXPECT_TRUE(isShown(dialog));
    Director::getInstance()->mainLoop();
    EXPECT_FALSE(isShown(dialog));
}

TEST_F(ModalNodeTest, TopDialogTakesInputAndTheOneUnderGetsNothing)
{
    // The node shown last lies on top, so this one is covered by the next.
    ModalNode* lower = show(MessageDialogOne::create());
    ModalNode* upper = show(MessageDialogOne::create());
    EXPECT_EQ(ModalManager::getCurrentModal(), upper);
    std::vector<int> log;
    recordAll(lower, log, 10);
    // Added by hand because recordAll() leaves Control out, and the pad event below would raise it
    // if it got this far.
    lower->setOnControlEvent([&log] { log.push_back(10 + ModalNode::ReactCode::Control); return false; });

    pad->emitControlEvent(P, ControllerKey::A);
    tap(Vec2{5, 5});
    // The upper dialog has its default handlers, so this stroke closes it. It still covers the
    // lower one until the main loop has run, which is why the log stays empty.
    key(KeyCode::KEY_BACK);
    EXPECT_TRUE(log.empty());
    Director::getInstance()->mainLoop();
    EXPECT_FALSE(isShown(upper));
    EXPECT_EQ(ModalManager::getCurrentModal(), lower);

    // The same key now reaches the lower dialog, once: the stroke that closed the upper one was
    // not passed on.
    key(KeyCode::KEY_BACK);
    EXPECT_EQ(log, (std::vector<int>{10 + ModalNode::ReactCode::Close}));
}

TEST_F(ModalNodeTest, PausedOrNonModalNodeIsPassedOverButStillReacts)
{
    ModalNode* lower = show(ModalNode::create());
    ModalNode* upper = show(ModalNode::create());
    std::vector<int> log;
    recordAll(lower, log, 10);
    recordAll(upper, log, 20);

    // A paused node no longer counts as the current modal, yet it still hears the key. The walk
    // runs from the top down, so 20 + Close comes before 10 + Close.
    upper->pause();
    EXPECT_EQ(ModalManager::getCurrentModal(), lower);
    key(KeyCode::KEY_BACK);
    EXPECT_EQ(log, (std::vector<int>{20 + ModalNode::ReactCode::Close, 10 + ModalNode::ReactCode::Close}));

    upper->resume();
    // Only the upper node is modal now, and being resumed it is the current one again.
    lower->setModal(false);
    log.clear();
    EXPECT_EQ(ModalManager::getCurrentModal(), upper);
    upper->setModal(false);
    EXPECT_EQ(ModalManager::getCurrentModal(), nullptr);
    // With no modal node left the call returns false, although both handlers ran.
    EXPECT_FALSE(ModalManager::onModalReact(ModalNode::ReactCode::Enter));
    EXPECT_EQ(log, (std::vector<int>{20 + ModalNode::ReactCode::Enter, 10 + ModalNode::ReactCode::Enter}));
}

TEST_F(ModalNodeTest, HandlerMayRemoveAnotherNodeOrItselfDuringTheWalk)
{
    // Nothing but the scene and the stack holds these nodes, so an immediate
    // removal destroys them unless the walk keeps them.
    ModalNode* lower = showUnheld(ModalNode::create());
    ModalNode* upper = showUnheld(ModalNode::create());
    // Lets the walk go on past this node. Were it modal, the lower one would get nothing anyway
    // and the test would prove nothing.
    upper->setModal(false);
    std::vector<int> log;
    lower->setOnCloseButton([&log] { log.push_back(1); return false; });
    upper->setOnCloseButton([&log, lower] {
        log.push_back(2);
        // Takes the lower node away just before its turn, while the walk is under way.
        lower->removeFromParent();
        return false;
    });
    key(KeyCode::KEY_BACK);
    EXPECT_EQ(log, (std::vector<int>{2})) << "a node taken off the stack hears nothing more";
    // Only the upper node is left, and it stays on the stack beneath the two nodes added next.
    ASSERT_EQ(ModalManager::s_modalStack.size(), 1u);

    // Modal, so it ends the second walk. That matters because the first upper node still lies
    // beneath, with a handler that holds a pointer to the removed node.
    ModalNode* below = showUnheld(ModalNode::create());
    ModalNode* self = showUnheld(ModalNode::create());
    self->setModal(false);
    log.clear();
    below->setOnCloseButton([&log] { log.push_back(3); return false; });
    self->setOnCloseButton([&log, self] {
        log.push_back(4);
        // The node removes itself while its own handler is running, so it has to outlive this
        // call.
        self->removeFromParent();
        return false;
    });
    // True because a modal node, below, took the reaction. Self logs 4 and the walk still goes on
    // to log 3.
    EXPECT_TRUE(ModalManager::onModalReact(ModalNode::ReactCode::Close));
    EXPECT_EQ(log, (std::vector<int>{4, 3}));
    EXPECT_EQ(ModalManager::getCurrentModal(), below);
}

TEST_F(ModalNodeTest, HandlerMayOpenTheNextDialogBeforeItsOwnIsGone)
{
    ModalNode* first = show(MessageDialogOne::create());
    ModalNode* second = nullptr;
    // Opens the second dialog while the first is still on the stack, then returns true to close
    // the first. The new one is held as well, so it can be examined safely afterwards.
    first->setOnCloseButton([this, &second] {
        second = MessageDialogOne::create();
        held.emplace_back(second);
        scene->addChild(second);
        return true;
    });
    key(KeyCode::KEY_BACK);
    ASSERT_NE(second, nullptr);
    // The new dialog is current straight away, before any main loop.
    EXPECT_EQ(ModalManager::getCurrentModal(), second);
    Director::getInstance()->mainLoop();
    EXPECT_FALSE(isShown(first));
    EXPECT_TRUE(isShown(second));
    // The late removal of the first dialog must take that one off the stack, not whichever is on
    // top.
    EXPECT_EQ(ModalManager::s_modalStack.size(), 1u);
}

TEST_F(ModalNodeTest, RemoveSelfWaitsForTheNextActionStep)
{
    ModalNode* node = show(ModalNode::create());
    node->removeSelf();
    EXPECT_TRUE(isShown(node));
    // Until the step the node is still the current modal and keeps its place on the stack.
    EXPECT_EQ(ModalManager::getCurrentModal(), node);
    Director::getInstance()->mainLoop();
    EXPECT_FALSE(isShown(node));
    EXPECT_TRUE(ModalManager::s_modalStack.empty());
}

TEST_F(ModalNodeTest, DialogSwallowsInputMeantForTheSceneUnderIt)
{
    Sprite* sceneButton = Sprite::create("ui/demo/button_normal.png");
    sceneButton->setPosition(640, 360);
    scene->addChild(sceneButton);
    int sceneClicks = 0;
    ButtonController::create(sceneButton, true)->setReleasedCallback([&sceneClicks](Node*) { ++sceneClicks; });
    int sceneKeys = 0;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&sceneKeys](KeyCode, Event*) { ++sceneKeys; };
    // The listener is ranked by the scene button's place in the scene, which puts it under the
    // dialog added next.
    dispatcher->addEventListenerWithSceneGraphPriority(keys, sceneButton);

    ModalNode* dialog = show(ModalNode::create());
    // Null clears the default handlers too, so neither the back key nor pad B can close the
    // dialog.
    dialog->setAllCallbacks(nullptr);
    tap(Vec2{640, 360});
    key(KeyCode::KEY_BACK);
    // A key that raises no reaction must be swallowed as well.
    key(KeyCode::KEY_SPACE);
    pad->emitControlEvent(P, ControllerKey::B);
    Director::getInstance()->mainLoop();
    EXPECT_EQ(sceneClicks, 0);
    EXPECT_EQ(sceneKeys, 0);
    EXPECT_TRUE(isShown(dialog)) << "with every handler cleared nothing closes it";

    // A node that is not modal dims but lets everything through.
    dialog->setModal(false);
    tap(Vec2{640, 360});
    key(KeyCode::KEY_BACK);
    // The counts start at 0, grow to 1 with the dialog no longer modal, and reach 2 once it is
    // gone, so each tap and each stroke is counted exactly once.
    EXPECT_EQ(sceneClicks, 1);
    EXPECT_EQ(sceneKeys, 1);

    dialog->removeFromParent();
    Director::getInstance()->mainLoop();
    tap(Vec2{640, 360});
    key(KeyCode::KEY_BACK);
    EXPECT_EQ(sceneClicks, 2);
    EXPECT_EQ(sceneKeys, 2);
}

TEST_F(ModalNodeTest, DimmedBackgroundIsMadeOnceAtTheBottom)
{
    ModalNode* node = show(ModalNode::create());
    LayerColor* background = node->getSwallowDrakBackGround();
    ASSERT_NE(background, nullptr);
    // Asking again returns the same layer, so the dimming does not pile up.
    EXPECT_EQ(node->getSwallowDrakBackGround(), background);
    EXPECT_EQ(background->getOpacity(), ModalNode::kBackgroundOpacity);
    EXPECT_EQ(background->getLocalZOrder(), Node::kZOrderBottom);
    // Being first among the children puts it behind the node's other content.
    EXPECT_EQ(node->getChildren().front(), static_cast<Node*>(background));
}

} // namespace
} // namespace pw
