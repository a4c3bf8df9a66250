// Controller listeners on the dispatcher: they line up like key listeners, a pause
// menu at −10 can stop a button before the level under it sees it, and controller
// events and key events never reach each other's listeners.
#include "engine/events/EventListenerController.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/ReleasePool.h"
#include "engine/core/Node.h"
#include "engine/events/EventController.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"

namespace pw {
namespace {

using ::testing::ElementsAre;

class EventListenerControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = Node::create();
        dispatcher = root->getEventDispatcher();
        dispatcher->removeAllEventListeners();
        root->onEnter();
    }

    void TearDown() override
    {
        if (root->isRunning()) root->onExit();
        dispatcher->removeAllEventListeners();
        root.reset();
        ReleasePool::getInstance().clear();
    }

    Node* addNode(int z)
    {
        Node* node = Node::create();
        root->addChild(node, z);
        return node;
    }

    // Writes "<name> <what> <controller> <button or axis> [value]" for every call.
    EventListenerController* makePadRecorder(const std::string& name)
    {
        auto* listener = EventListenerController::create();
        auto note = [this, name](const std::string& line) { log.push_back(name + " " + line); };
        listener->onConnected = [note](int id, Event*) { note("connected " + std::to_string(id)); };
        listener->onDisconnected = [note](int id, Event*) { note("disconnected " + std::to_string(id)); };
        listener->onButtonPressed = [note](int id, ControllerButton button, Event*) {
            note("down " + std::to_string(id) + " " + std::to_string(static_cast<int>(button)));
        };
        listener->onButtonReleased = [note](int id, ControllerButton button, Event*) {
            note("up " + std::to_string(id) + " " + std::to_string(static_cast<int>(button)));
        };
        listener->onAxisMoved = [note](int id, ControllerAxis axis, float value, Event*) {
            note("axis " + std::to_string(id) + " " + std::to_string(static_cast<int>(axis)) + " " +
                 std::to_string(value));
        };
        return listener;
    }

    void send(ControllerRecord::Kind kind, int id, ControllerButton button = ControllerButton::NONE,
              ControllerAxis axis = ControllerAxis::NONE, float value = 0.0f)
    {
        EventController event(ControllerRecord{kind, id, button, axis, value});
        dispatcher->dispatchEvent(event);
    }

    RefPtr<Node> root;
    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> log;
};

TEST_F(EventListenerControllerTest, ListenersLineUpLikeKeysAndStopWorks)
{
    using Kind = ControllerRecord::Kind;
    // The level under the pause menu, a hint bubble drawn above the level, a
    // fallback after everything, and a key listener that must stay out of it.
    Node* level = addNode(0);
    Node* hint = addNode(1);
    dispatcher->addEventListenerWithSceneGraphPriority(makePadRecorder("level"), level);
    dispatcher->addEventListenerWithSceneGraphPriority(makePadRecorder("hint"), hint);
    dispatcher->addEventListenerWithFixedPriority(makePadRecorder("fallback"), 5);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode, Event*) { log.push_back("keys down"); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, hint);
    auto* menu = makePadRecorder("menu");
    menu->onButtonPressed = [this](int id, ControllerButton button, Event* event) {
        log.push_back("menu down " + std::to_string(id) + " " + std::to_string(static_cast<int>(button)));
        if (button == ControllerButton::START) event->stopPropagation();
    };
    dispatcher->addEventListenerWithFixedPriority(menu, -10);

    send(Kind::BUTTON_PRESSED, 3, ControllerButton::START);
    send(Kind::BUTTON_PRESSED, 3, ControllerButton::A);
    EXPECT_THAT(log, ElementsAre("menu down 3 7", "menu down 3 1", "hint down 3 1", "level down 3 1",
                                 "fallback down 3 1"));

    // Every kind reaches its own handler with its values; keys reach only keys.
    log.clear();
    dispatcher->removeEventListener(menu);
    level->pause();
    send(Kind::CONNECTED, 4);
    send(Kind::AXIS_MOVED, 4, ControllerButton::NONE, ControllerAxis::LEFT_Y, 0.5f);
    send(Kind::BUTTON_RELEASED, 4, ControllerButton::DPAD_UP);
    send(Kind::DISCONNECTED, 4);
    dispatcher->dispatchKeyboard(KeyCode::KEY_A, true);
    EXPECT_THAT(log, ElementsAre("hint connected 4", "fallback connected 4", "hint axis 4 2 0.500000",
                                 "fallback axis 4 2 0.500000", "hint up 4 12", "fallback up 4 12",
                                 "hint disconnected 4", "fallback disconnected 4", "keys down"));
}

TEST_F(EventListenerControllerTest, MissingHandlersAreSkippedAndTargetIsTheNode)
{
    // A listener that only cares about buttons sits quietly through the rest, and
    // a scene-graph handler sees its own node as the current target.
    Node* hero = addNode(0);
    auto* buttonsOnly = EventListenerController::create();
    std::vector<Node*> targets;
    buttonsOnly->onButtonPressed = [&targets](int, ControllerButton, Event* event) {
        targets.push_back(event->getCurrentTarget());
    };
    dispatcher->addEventListenerWithSceneGraphPriority(buttonsOnly, hero);

    send(ControllerRecord::Kind::CONNECTED, 1);
    send(ControllerRecord::Kind::AXIS_MOVED, 1, ControllerButton::NONE, ControllerAxis::LEFT_X, -1.0f);
    send(ControllerRecord::Kind::BUTTON_PRESSED, 1, ControllerButton::B);
    EXPECT_THAT(targets, ElementsAre(hero));
}

} // namespace
} // namespace pw
