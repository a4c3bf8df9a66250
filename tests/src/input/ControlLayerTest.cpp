// Control events turned into play: directions on the universe's bus and the
// press-only actions, heard only while the layer is in a running scene.
#include "input/ControlLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "framework/MessageCenter.h"
#include "framework/MessageId.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"

namespace pw {
namespace {

// Keys sent by a controller manager pass through a control layer, which posts directions on a
// second message centre and calls the play actions directly. Both routes write to one log, so
// their common order is checked too. The layer listens only between its root's onEnter and onExit;
// a key is sent on either side of that span and must leave no trace.
TEST(ControlLayerTest, KeysBecomeDirectionsAndPressOnlyActionsWhileRunning)
{
    ControllerManager* manager = ControllerManager::create();
    MessageCenter universe;
    std::vector<std::string> log;
    universe.subscribeMessage(&log, MessageId::DirectionInput, [&log](GameMessage* message) {
        // State 0 is a press and 1 a release, so a left key gives "dir 0 2" and then "dir 1 2".
        const auto* data = message->getData<DirectionInputData>();
        log.push_back("dir " + std::to_string(data->state) + " " + std::to_string(static_cast<int>(data->direction)));
    });
    {
        // The block ends the root's life, and the layer's with it, before the manager that the
        // layer was given is released.
        RefPtr<Node> root = Node::create();
        ControlLayer* layer = ControlLayer::create(manager, &universe);
        ASSERT_NE(layer, nullptr);
        auto note = [&log](const char* name) { return [&log, name] { log.push_back(name); }; };
        // The order matters: the five actions answer to A, B, X, Y and Pause in turn.
        layer->setPlayActions({note("jump"), note("flip"), note("blur"), note("clone"), note("pause")});
        root->addChild(layer);

        manager->emitControlEvent(ControllerEventType::Pressed, ControllerKey::A); // not running yet
        root->onEnter();
        const int keys[] = {ControllerKey::Left, ControllerKey::Up,     ControllerKey::A,
                            ControllerKey::B,    ControllerKey::X,      ControllerKey::Y,
                            ControllerKey::Pause, ControllerKey::Enter, ControllerKey::PageUp};
        for (int key : keys) {
            manager->emitControlEvent(ControllerEventType::Pressed, key);
            // Directions report this release as well, while an action has already run on the press
            // and isn't called again. Enter and PageUp log nothing either way.
            manager->emitControlEvent(ControllerEventType::Released, key);
        }
        root->onExit();
        manager->emitControlEvent(ControllerEventType::Pressed, ControllerKey::B);
        ReleasePool::getInstance().clear();
    }
    // Direction numbers: left 2, up 1.
    EXPECT_EQ(log, (std::vector<std::string>{"dir 0 2", "dir 1 2", "dir 0 1", "dir 1 1", "jump", "flip", "blur",
                                             "clone", "pause"}));
    manager->release();
}

} // namespace
} // namespace pw
