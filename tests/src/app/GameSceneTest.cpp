// The game scene running section 1-1-1: the universe lives exactly as long as
// the scene runs, the back key pauses (not during the opening fade) and the open
// menu's own back resumes, the first real control event starts the level, and
// the controller bus is left empty behind the level.
#include "app/GameScene.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"
#include "src/world/LevelFixture.h"
#include "ui/ModalManager.h"
#include "ui/PauseNode.h"

namespace pw {
namespace {

class GameSceneTest : public test::LevelFixture {
protected:
    GameScene* enterGame()
    {
        game = GameScene::create(GameMode::Normal);
        Director::getInstance()->runWithScene(game);
        step(1);
        return game;
    }

    static void backKey()
    {
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchKeyboard(KeyCode::KEY_BACK, true);
        dispatcher->dispatchKeyboard(KeyCode::KEY_BACK, false);
    }

    static int countMenus()
    {
        Node* ui = Universe::getInstance()->getUILayer();
        int menus = 0;
        for (Node* child : ui ? ui->getChildren() : std::vector<Node*>{}) {
            menus += dynamic_cast<PauseNode*>(child) ? 1 : 0;
        }
        return menus;
    }

    static ControllerManager* bus() { return ModalManager::getControllerManager(); }

    GameScene* game = nullptr;
};

TEST_F(GameSceneTest, TheBackKeyPausesOnceTheOpeningFadeIsOverAndTheMenuResumes)
{
    enterGame();
    Universe* universe = Universe::getInstance();
    ASSERT_TRUE(universe->getIsInit());
    ASSERT_EQ(universe->getScene(), game);

    backKey(); // the level is still fading in
    step(1);
    EXPECT_FALSE(universe->getPaused());
    EXPECT_EQ(countMenus(), 0);

    step(40);
    backKey();
    step(1);
    EXPECT_TRUE(universe->getPaused());
    EXPECT_EQ(countMenus(), 1);

    backKey(); // now the menu's: it closes instead of pausing again
    EXPECT_FALSE(universe->getPaused());
    step(1);
    EXPECT_EQ(countMenus(), 0);
}

TEST_F(GameSceneTest, TheFirstControlEventOtherThanPauseStartsTheLevel)
{
    enterGame();
    EXPECT_FALSE(game->getLevelStarted());
    bus()->emitControlEvent(ControllerEventType::Pressed, ControllerKey::Pause);
    bus()->emitControlEvent(ControllerEventType::Released, ControllerKey::Pause);
    EXPECT_FALSE(game->getLevelStarted());
    bus()->emitControlEvent(ControllerEventType::Pressed, ControllerKey::Right);
    EXPECT_TRUE(game->getLevelStarted());
}

TEST_F(GameSceneTest, LeavingFinalisesTheUniverseAndEmptiesTheControllerBus)
{
    enterGame();
    step(40);
    Universe::getInstance()->pauseGame(); // a menu listening on the bus
    step(1);
    ASSERT_GT(bus()->getHandlerCount() + bus()->getPendingCount(), 0u);

    Director::getInstance()->replaceScene(Scene::create());
    step(1);
    EXPECT_FALSE(Universe::getInstance()->getIsInit());
    bus()->updateHandlers();
    EXPECT_EQ(bus()->getHandlerCount(), 0u);
    EXPECT_EQ(bus()->getPendingCount(), 0u);
}

} // namespace
} // namespace pw
