// Touch and key routing: who hears an event first, who may claim and swallow a
// touch, and that listeners and nodes can come and go in the middle of it all.
#include "engine/events/EventDispatcher.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/ReleasePool.h"
#include "engine/core/Node.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"

namespace pw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A running root (as a scene would be) on the director's dispatcher, which is the
// one nodes report their pause, resume and cleanup to. Every listener writes
// "<name> <phase> <touch id>" into `log`, so a test reads the whole story at once.
class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = Node::create();
        dispatcher = root->getEventDispatcher();
        dispatcher->removeAllEventListeners();
        dispatcher->cancelAllTouches();
        root->onEnter();
    }

    void TearDown() override
    {
        if (root->isRunning()) root->onExit();
        dispatcher->removeAllEventListeners();
        dispatcher->cancelAllTouches();
        root.reset();
        ReleasePool::getInstance().clear();
    }

    Node* addNode(Node* parent, int z)
    {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    // Claims the touches `claims` accepts (none by default), like a button that
    // hit-tests its own area.
    EventListenerTouchOneByOne* makeTouchRecorder(const std::string& name,
                                                 std::function<bool(const Touch*)> claims = nullptr,
                                                 bool swallow = false)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        auto note = [this, name](const char* phase, const Touch* touch) {
            log.push_back(name + " " + phase + " " + std::to_string(touch->getId()));
        };
        listener->onTouchBegan = [note, claims](Touch* touch, Event*) {
            note("began", touch);
            return claims && claims(touch);
        };
        listener->onTouchMoved = [note](Touch* touch, Event*) { note("moved", touch); };
        listener->onTouchEnded = [note](Touch* touch, Event*) { note("ended", touch); };
        listener->onTouchCancelled = [note](Touch* touch, Event*) { note("cancelled", touch); };
        return listener;
    }

    EventListenerTouchOneByOne* addTouchRecorder(Node* node, const std::string& name,
                                                std::function<bool(const Touch*)> claims = nullptr,
                                                bool swallow = false)
    {
        auto* listener = makeTouchRecorder(name, std::move(claims), swallow);
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    EventListenerKeyboard* makeKeyRecorder(const std::string& name)
    {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name](KeyCode code, Event*) {
            log.push_back(name + " down " + std::to_string(static_cast<int>(code)));
        };
        listener->onKeyReleased = [this, name](KeyCode code, Event*) {
            log.push_back(name + " up " + std::to_string(static_cast<int>(code)));
        };
        return listener;
    }

    void tap(std::intptr_t id, Vec2 at = {10, 10})
    {
        dispatcher->handleTouchesBegin({{id, at}});
        dispatcher->handleTouchesMove({{id, at + Vec2{1, 0}}});
        dispatcher->handleTouchesEnd({{id, at + Vec2{2, 0}}});
    }

    RefPtr<Node> root;
    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> log;
};

bool always(const Touch*) { return true; }

TEST_F(EventDispatcherTest, SceneGraphListenersHearInDrawOrderTopFirst)
{
    // Drawn: root, aBelow, a, aAbove, c, b. Nodes have no content size: the
    // dispatcher does no hit testing.
    Node* a = addNode(root.get(), 0);
    Node* aBelow = addNode(a, -1);
    Node* aAbove = addNode(a, 1);
    Node* b = addNode(root.get(), 2);
    Node* c = addNode(root.get(), 0); // same z as a, arrives later: drawn above a
    const std::vector<std::pair<Node*, std::string>> registrations{
        {root.get(), "root"}, {a, "a"}, {aBelow, "aBelow"}, {b, "b"}, {c, "c"}, {aAbove, "aAbove"}};
    for (const auto& [node, name] : registrations) addTouchRecorder(node, name);

    dispatcher->handleTouchesBegin({{1, {5, 5}}});
    EXPECT_THAT(log, ElementsAre("b began 1", "c began 1", "aAbove began 1", "a began 1", "aBelow began 1",
                                 "root began 1"));

    // The order follows the tree as it is when the event comes, and a negative z
    // puts a node under its parent.
    log.clear();
    root->reorderChild(b, -5);
    dispatcher->handleTouchesBegin({{2, {5, 5}}});
    EXPECT_THAT(log, ElementsAre("c began 2", "aAbove began 2", "a began 2", "aBelow began 2", "root began 2",
                                 "b began 2"));
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraph)
{
    Node* node = addNode(root.get(), 0);
    auto* modal = makeTouchRecorder("modal-10");
    auto* deeper = makeTouchRecorder("modal-20");
    auto* late = makeTouchRecorder("fixed+5");
    auto* newerModal = makeTouchRecorder("newer-10");
    dispatcher->addEventListenerWithFixedPriority(late, 5);
    dispatcher->addEventListenerWithFixedPriority(modal, -10);
    addTouchRecorder(node, "node-first");
    addTouchRecorder(node, "node-second");
    dispatcher->addEventListenerWithFixedPriority(deeper, -20);
    dispatcher->addEventListenerWithFixedPriority(newerModal, -10);

    // Priority 0 belongs to the scene graph.
    const std::size_t count = dispatcher->getListenerCount();
    dispatcher->addEventListenerWithFixedPriority(makeTouchRecorder("zero"), 0);
    EXPECT_EQ(dispatcher->getListenerCount(), count);

    dispatcher->handleTouchesBegin({{1, {}}});
    // Ties (equal fixed priority, or one node) go to the later registration.
    EXPECT_THAT(log, ElementsAre("modal-20 began 1", "newer-10 began 1", "modal-10 began 1",
                                 "node-second began 1", "node-first began 1", "fixed+5 began 1"));

    log.clear();
    dispatcher->setPriority(deeper, 7);
    dispatcher->handleTouchesBegin({{2, {}}});
    EXPECT_THAT(log, ElementsAre("newer-10 began 2", "modal-10 began 2", "node-second began 2",
                                 "node-first began 2", "fixed+5 began 2", "modal-20 began 2"));
}

TEST_F(EventDispatcherTest, SwallowedTouchReachesNoLowerListener)
{
    // The dialog takes touches left of x 100 and swallows them; the board under it
    // claims those left of 200 and lets them through; the gesture layer (all at
    // once) sees every touch the dialog did not take, claimed or not.
    Node* board = addNode(root.get(), 0);
    Node* dialog = addNode(root.get(), 1);
    addTouchRecorder(dialog, "dialog", [](const Touch* t) { return t->getLocation().x < 100; }, true);
    addTouchRecorder(board, "board", [](const Touch* t) { return t->getLocation().x < 200; });
    auto* gestures = EventListenerTouchAllAtOnce::create();
    auto noteAll = [this](const char* phase) {
        return [this, phase](const std::vector<Touch*>& touches, Event*) {
            std::string line = std::string("gestures ") + phase;
            for (const Touch* touch : touches) line += " " + std::to_string(touch->getId());
            log.push_back(line);
        };
    };
    gestures->onTouchesBegan = noteAll("began");
    gestures->onTouchesMoved = noteAll("moved");
    gestures->onTouchesEnded = noteAll("ended");
    dispatcher->addEventListenerWithSceneGraphPriority(gestures, board);

    dispatcher->handleTouchesBegin({{1, {50, 0}}, {2, {150, 0}}, {3, {250, 0}}});
    dispatcher->handleTouchesMove({{1, {60, 0}}, {2, {160, 0}}, {3, {260, 0}}});
    dispatcher->handleTouchesEnd({{1, {60, 0}}, {2, {160, 0}}, {3, {260, 0}}});
    EXPECT_THAT(log, ElementsAre("dialog began 1",
                                 "dialog began 2", "board began 2",
                                 "dialog began 3", "board began 3", "gestures began 2 3",
                                 "dialog moved 1", "board moved 2", "gestures moved 2 3",
                                 "dialog ended 1", "board ended 2", "gestures ended 2 3"));
}

TEST_F(EventDispatcherTest, OnlyClaimantsHearMovedAndEnded)
{
    // Neither claimant swallows, so both hear touch 1 through; touch 2 was claimed
    // by no one, so no one hears its moves.
    Node* lower = addNode(root.get(), 0);
    Node* upper = addNode(root.get(), 1);
    addTouchRecorder(upper, "upper", [](const Touch* t) { return t->getId() == 1; });
    addTouchRecorder(lower, "lower", [](const Touch* t) { return t->getId() == 1; });

    dispatcher->handleTouchesBegin({{1, {}}, {2, {}}});
    log.clear();
    dispatcher->handleTouchesMove({{1, {1, 1}}, {2, {1, 1}}});
    dispatcher->handleTouchesCancel({{1, {1, 1}}, {2, {1, 1}}});
    EXPECT_THAT(log, ElementsAre("upper moved 1", "lower moved 1", "upper cancelled 1", "lower cancelled 1"));
}

TEST_F(EventDispatcherTest, PausedOrNotRunningNodesAreSilent)
{
    Node* button = addNode(root.get(), 0);
    addTouchRecorder(button, "button", always);
    RefPtr<Node> offstage = Node::create(); // never entered
    addTouchRecorder(offstage.get(), "offstage", always);

    button->pause();
    tap(1);
    EXPECT_THAT(log, IsEmpty());

    button->resume();
    tap(2);
    EXPECT_THAT(log, ElementsAre("button began 2", "button moved 2", "button ended 2"));

    // Taken off the stage without cleanup, the listener stays registered but silent
    // until the node runs again.
    log.clear();
    RefPtr<Node> kept = button;
    button->removeFromParentAndCleanup(false);
    tap(3);
    EXPECT_THAT(log, IsEmpty());
    root->addChild(button);
    tap(4);
    EXPECT_THAT(log, ElementsAre("button began 4", "button moved 4", "button ended 4"));
}

TEST_F(EventDispatcherTest, KeyHandlerStopsTheKeyForListenersBelow)
{
    // A modal dialog eats the back key; other keys pass to the screen under it.
    Node* screen = addNode(root.get(), 0);
    dispatcher->addEventListenerWithSceneGraphPriority(makeKeyRecorder("screen"), screen);
    auto* dialog = makeKeyRecorder("dialog");
    dialog->onKeyReleased = [this](KeyCode code, Event* event) {
        log.push_back("dialog up " + std::to_string(static_cast<int>(code)));
        if (code == KeyCode::KEY_BACK) event->stopPropagation();
    };
    dispatcher->addEventListenerWithFixedPriority(dialog, -10);

    dispatcher->dispatchKeyboard(KeyCode::KEY_BACK, true);
    dispatcher->dispatchKeyboard(KeyCode::KEY_BACK, false);
    dispatcher->dispatchKeyboard(KeyCode::KEY_KP_ENTER, false);
    EXPECT_THAT(log, ElementsAre("dialog down 6", "screen down 6", "dialog up 6",
                                 "dialog up " + std::to_string(static_cast<int>(KeyCode::KEY_KP_ENTER)),
                                 "screen up " + std::to_string(static_cast<int>(KeyCode::KEY_KP_ENTER))));
}

TEST_F(EventDispatcherTest, ListenersChangedDuringDispatch)
{
    // first removes itself and second, and adds late; third still hears this key,
    // late only the next one. A removed listener lives until the dispatch is over.
    auto* first = makeKeyRecorder("first");
    auto* second = makeKeyRecorder("second");
    auto* third = makeKeyRecorder("third");
    auto* late = makeKeyRecorder("late");
    RefPtr<EventListenerKeyboard> keepLate = late; // not registered when the pool drains
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> firstAlive = token;
    bool aliveAfterRemoval = false;
    first->onKeyPressed = [this, first, second, late, token, firstAlive, &aliveAfterRemoval](KeyCode, Event*) {
        log.push_back("first down");
        dispatcher->removeEventListener(first);
        dispatcher->removeEventListener(second);
        dispatcher->addEventListenerWithFixedPriority(late, -1);
        aliveAfterRemoval = !firstAlive.expired();
    };
    token.reset();
    dispatcher->addEventListenerWithFixedPriority(first, -3);
    dispatcher->addEventListenerWithFixedPriority(second, -2);
    dispatcher->addEventListenerWithFixedPriority(third, 1);
    ReleasePool::getInstance().clear(); // the dispatcher is now the only owner

    dispatcher->dispatchKeyboard(KeyCode::KEY_A, true);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(firstAlive.expired());
    dispatcher->dispatchKeyboard(KeyCode::KEY_B, true);
    EXPECT_THAT(log, ElementsAre("first down", "third down 70", "late down 71", "third down 71"));
    EXPECT_EQ(dispatcher->getListenerCount(), 2u);
}

TEST_F(EventDispatcherTest, CoverRemovedByItsOwnTapStillSwallowsIt)
{
    // "Tap to continue": the cover goes away on the tap, and the button under it
    // must not be pressed by that same tap, only by the next one.
    Node* button = addNode(root.get(), 0);
    Node* cover = addNode(root.get(), 1);
    addTouchRecorder(button, "button", always);
    auto* dismiss = EventListenerTouchOneByOne::create();
    dismiss->setSwallowTouches(true);
    dismiss->onTouchBegan = [this, dismiss](Touch*, Event*) {
        log.push_back("cover dismissed");
        dispatcher->removeEventListener(dismiss);
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(dismiss, cover);

    tap(1);
    tap(2);
    EXPECT_THAT(log, ElementsAre("cover dismissed", "button began 2", "button moved 2", "button ended 2"));
}

TEST_F(EventDispatcherTest, NodeRemovedWhileItsTouchIsClaimed)
{
    // The piece removes itself when dragged; the node and its listener are freed
    // at once or after the event, and the rest of the touch must not reach them.
    Node* piece = addNode(root.get(), 1);
    Node* table = addNode(root.get(), 0);
    auto* listener = addTouchRecorder(piece, "piece", always);
    addTouchRecorder(table, "table", always);
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> listenerAlive = token;
    listener->onTouchMoved = [this, piece, token](Touch* touch, Event*) {
        log.push_back("piece moved " + std::to_string(touch->getId()));
        piece->removeFromParent();
    };
    token.reset();
    ReleasePool::getInstance().clear(); // parents and the dispatcher are the only owners

    dispatcher->handleTouchesBegin({{1, {}}});
    dispatcher->handleTouchesMove({{1, {1, 0}}});
    EXPECT_TRUE(listenerAlive.expired());
    dispatcher->handleTouchesMove({{1, {2, 0}}});
    dispatcher->handleTouchesEnd({{1, {3, 0}}});
    EXPECT_THAT(log, ElementsAre("piece began 1", "table began 1", "piece moved 1", "table moved 1",
                                 "table moved 1", "table ended 1"));

    // Removed from outside between two events.
    log.clear();
    dispatcher->handleTouchesBegin({{2, {}}});
    table->removeFromParent();
    tap(2);
    EXPECT_THAT(log, ElementsAre("table began 2"));
}

TEST_F(EventDispatcherTest, TouchBookkeepingAndSnapshot)
{
    std::vector<std::size_t> touchesDuringEnd;
    auto* listener = addTouchRecorder(addNode(root.get(), 0), "finger", always);
    listener->onTouchEnded = [this, &touchesDuringEnd](Touch* touch, Event*) {
        log.push_back("finger ended " + std::to_string(touch->getId()));
        touchesDuringEnd.push_back(dispatcher->getAllTouches().size());
    };

    dispatcher->handleTouchesBegin({{7, {10, 20}}});
    dispatcher->handleTouchesBegin({{8, {0, 0}}});
    dispatcher->handleTouchesMove({{7, {13, 24}}, {99, {1, 1}}});
    std::vector<RefPtr<Touch>> snapshot = dispatcher->getAllTouches();
    ASSERT_EQ(snapshot.size(), 2u);
    const Touch& seven = *snapshot[0];
    EXPECT_EQ(seven.getId(), 7);
    EXPECT_EQ(seven.getStartLocation(), (Vec2{10, 20}));
    EXPECT_EQ(seven.getPreviousLocation(), (Vec2{10, 20}));
    EXPECT_EQ(seven.getLocation(), (Vec2{13, 24}));
    EXPECT_EQ(seven.getDelta(), (Vec2{3, 4}));

    // Ends for unknown ids are ignored; an ending finger is no longer counted as down.
    dispatcher->handleTouchesEnd({{99, {}}, {7, {15, 24}}});
    EXPECT_EQ(snapshot.size(), 2u);
    EXPECT_EQ(seven.getLocation(), (Vec2{15, 24}));
    EXPECT_EQ(dispatcher->getAllTouches().size(), 1u);
    EXPECT_THAT(touchesDuringEnd, ElementsAre(1u));

    // A finger reported down again without its end: the old touch is cancelled first.
    log.clear();
    dispatcher->handleTouchesBegin({{8, {5, 5}}});
    EXPECT_THAT(log, ElementsAre("finger cancelled 8", "finger began 8"));
    ASSERT_EQ(dispatcher->getAllTouches().size(), 1u);
    EXPECT_EQ(dispatcher->getAllTouches()[0]->getStartLocation(), (Vec2{5, 5}));
    EXPECT_NE(dispatcher->getAllTouches()[0].get(), snapshot[1].get());
}

} // namespace
} // namespace pw
