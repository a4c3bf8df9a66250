// The selection strip headless: its lock at the check point (grey cards with a
// lock on them), snapping after a drag or flick, key stepping and scrolling,
// the cue when a move runs into a locked card, A entering the centred level,
// and only buttons that lead somewhere shown.
#include <gtest/gtest.h>

#include <cmath>

#include "src/app/AppTestEnvironment.h"
#include "app/AppController.h"
#include "app/SelectScene.h"
#include "audio/AudioManager.h"
#include "data/ChapterLevelManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"
#include "data/LocalizationManager.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "input/ButtonController.h"
#include "input/ControllerEventData.h"
#include "persistence/UserDataManager.h"
#include "ui/MessageDialogOne.h"
#include "ui/MessageDialogTwo.h"

using namespace pw;

namespace {

class SelectSceneTest : public ::testing::Test {
protected:
    void SetUp() override { env = std::make_unique<test::AppTestEnvironment>(); }
    void TearDown() override { env.reset(); }

    // A running selection screen with the player's check point at `checkPoint`,
    // the strip resting on the current (latest) level.
    SelectScene* start(int checkPoint)
    {
        UserDataManager::getInstance().setCheckPoint(checkPoint);
        SelectScene* scene = SelectScene::create(true);
        Director::getInstance()->runWithScene(scene);
        step(2);
        return scene;
    }
    static void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop();
    }
    // Index of the card at the centre once the strip is at rest.
    static int settle(SelectScene* scene)
    {
        step(30);
        EXPECT_EQ(scene->getState(), SelectScene::Idle);
        return scene->getCurrentIndex(0.0f);
    }
    static float offCentre(SelectScene* scene, int index)
    {
        return scene->getCentre().x - scene->getStrip()->getPositionX() - SelectScene::kButtonStep * index;
    }
    static void drag(float fromX, float toX, int moves)
    {
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();
        const float y = 400.0f;
        d->handleTouchesBegin({TouchPoint{7, Vec2{fromX, y}}});
        for (int i = 1; i <= moves; ++i) {
            d->handleTouchesMove({TouchPoint{7, Vec2{fromX + (toX - fromX) * i / moves, y}}});
            step();
        }
        d->handleTouchesEnd({TouchPoint{7, Vec2{toX, y}}});
    }
    static void control(SelectScene* scene, int key, bool pressed)
    {
        scene->onControl(ControllerEventData(pressed ? ControllerEventType::Pressed : 1, key));
    }
    std::unique_ptr<test::AppTestEnvironment> env;
};

} // namespace

TEST_F(SelectSceneTest, CheckPointLocksTheStripAndGreysLaterCards)
{
    struct Case {
        int checkPoint;
        int lockIndex;
    };
    // Index 0 names no level: the lock stays where the screen started it.
    for (Case c : {Case{1, 0}, Case{5, 4}, Case{9, 8}, Case{32, 31}, Case{33, 31}, Case{500, 31}}) {
        SelectScene* scene = start(c.checkPoint);
        EXPECT_EQ(scene->getButtonCount(), 32);
        EXPECT_EQ(scene->getLockIndex(), c.lockIndex) << c.checkPoint;
        // Past the last level the latest one names no card: the strip rests on the first.
        EXPECT_EQ(scene->getCurrentIndex(), c.checkPoint > 32 ? 0 : c.lockIndex) << c.checkPoint;
        for (int i : {0, c.lockIndex, c.lockIndex + 1, 31}) {
            if (i > 31) continue;
            const bool grey = scene->getButton(i)->getColor().r < 255;
            EXPECT_EQ(grey, i > c.lockIndex) << c.checkPoint << " card " << i;
            Node* lock = scene->getButton(i)->getChildByName("lock");
            ASSERT_NE(lock, nullptr);
            EXPECT_EQ(lock->isVisible(), i > c.lockIndex) << c.checkPoint << " card " << i;
        }
        // Moving the lock back greys the cards above it again.
        scene->setLock(0);
        EXPECT_LT(scene->getButton(std::max(1, c.lockIndex))->getColor().r, 255);
        Director::getInstance()->reset();
        ReleasePool::getInstance().clear();
    }
}

TEST_F(SelectSceneTest, CentredCardGrowsLightsAndAloneTakesTaps)
{
    SelectScene* scene = start(8);
    scene->jumpToIndex(3);
    Sprite* centred = scene->getButton(3);
    Sprite* neighbour = scene->getButton(4);
    EXPECT_GT(centred->getScaleX(), neighbour->getScaleX() * 1.2f);
    EXPECT_EQ(centred->getChildByName("light")->getOpacity(), 255);
    EXPECT_EQ(neighbour->getChildByName("light")->getOpacity(), 0);
    EXPECT_TRUE(ButtonController::getButtonControllerAtNode(centred)->getEnable());
    EXPECT_FALSE(ButtonController::getButtonControllerAtNode(neighbour)->getEnable());
}

TEST_F(SelectSceneTest, DragsSnapFlickToTheNeighbourAndStopAtTheEnds)
{
    SelectScene* scene = start(6); // cards 0..5 reachable
    scene->jumpToIndex(2);
    const float x = scene->getCentre().x;

    drag(x, x + 2.0f, 2); // under 5 points: back to where it was
    EXPECT_EQ(settle(scene), 2);
    EXPECT_NEAR(offCentre(scene, 2), 0.0f, 0.5f);

    drag(x, x - 20.0f, 4); // a short flick left brings the next card in
    EXPECT_EQ(settle(scene), 3);
    drag(x, x + 20.0f, 4);
    EXPECT_EQ(settle(scene), 2);

    drag(x, x - 5000.0f, 10); // far past the lock: stops on the lock card
    EXPECT_EQ(settle(scene), 5);
    EXPECT_NEAR(offCentre(scene, 5), 0.0f, 0.5f);
    drag(x, x + 5000.0f, 10);
    EXPECT_EQ(settle(scene), 0);
    EXPECT_NEAR(offCentre(scene, 0), 0.0f, 0.5f);
}

TEST_F(SelectSceneTest, ShortKeyPressStepsOneCardLongOneScrolls)
{
    SelectScene* scene = start(32);
    scene->jumpToIndex(10);

    control(scene, ControllerKey::Right, true);
    step(5); // well under 0.3 s
    control(scene, ControllerKey::Right, false);
    EXPECT_EQ(settle(scene), 11);
    control(scene, ControllerKey::Left, true);
    step(5);
    control(scene, ControllerKey::Left, false);
    EXPECT_EQ(settle(scene), 10);

    // Held for two seconds: 25 points a frame once the hold threshold is passed.
    const float before = scene->getStrip()->getPositionX();
    control(scene, ControllerKey::Right, true);
    step(120);
    const float travelled = before - scene->getStrip()->getPositionX();
    EXPECT_GT(travelled, 25.0f * 90);
    EXPECT_LT(travelled, 25.0f * 110);
    control(scene, ControllerKey::Right, false);
    const int landed = settle(scene);
    EXPECT_GE(landed, 10 + static_cast<int>(travelled / SelectScene::kButtonStep));
    EXPECT_NEAR(offCentre(scene, landed), 0.0f, 0.5f);

    // Scrolling stops at the last card however long the key is held.
    control(scene, ControllerKey::Right, true);
    step(600);
    control(scene, ControllerKey::Right, false);
    EXPECT_EQ(settle(scene), 31);
}

TEST_F(SelectSceneTest, KeyScrollingStopsAtTheLock)
{
    SelectScene* scene = start(3);
    scene->jumpToIndex(0);
    control(scene, ControllerKey::Right, true);
    step(200);
    control(scene, ControllerKey::Right, false);
    EXPECT_EQ(settle(scene), 2);
    scene->setLockByCheckPoint(20);
    control(scene, ControllerKey::Right, true);
    step(5);
    control(scene, ControllerKey::Right, false);
    EXPECT_EQ(settle(scene), 3) << "the raised check point opens the next card";
}

TEST_F(SelectSceneTest, AMoveOntoALockedCardIsRefusedWithACue)
{
    SelectScene* scene = start(3); // cards 0..2 open
    scene->jumpToIndex(2);
    auto tapKey = [scene](int key, int frames) {
        control(scene, key, true);
        step(frames);
        control(scene, key, false);
    };
    tapKey(ControllerKey::Right, 5);
    EXPECT_EQ(settle(scene), 2) << "the strip stays on the last open card";
    EXPECT_EQ(scene->getRefusals(), 1);
    Node* hint = scene->getChildByName("locked hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_GT(hint->getOpacity(), 0) << "the line saying why is showing";
    step(120);
    EXPECT_EQ(hint->getOpacity(), 0) << "and goes again";
    // Held against the lock: refused once, when the key is let go.
    tapKey(ControllerKey::Right, 120);
    EXPECT_EQ(settle(scene), 2);
    EXPECT_EQ(scene->getRefusals(), 2);
    // Moves among open cards, and past the very last card, refuse nothing.
    tapKey(ControllerKey::Left, 5);
    EXPECT_EQ(settle(scene), 1);
    scene->setLockByCheckPoint(33);
    scene->jumpToIndex(31);
    tapKey(ControllerKey::Right, 5);
    EXPECT_EQ(settle(scene), 31);
    EXPECT_EQ(scene->getRefusals(), 2);
}

TEST_F(SelectSceneTest, OnlyButtonsThatLeadSomewhereAreShown)
{
    SelectScene* scene = start(1);
    // Achievements and skins, then two spare buttons with nowhere to go.
    const std::pair<const char*, bool> texts[] = {{"btn1", true}, {"btn2", true}, {"btn3", false}, {"btn4", false}};
    for (const auto& [name, shown] : texts) {
        Node* button = scene->getCsbNode()->getChildByName(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->isVisible(), shown) << name;
    }
    Node* corner = scene->getCsbNode()->getChildByName("rt");
    ASSERT_NE(corner, nullptr);
    for (Node* button : corner->getChildren()) {
        const std::string& name = button->getName();
        const bool leads = name == "achi" || name == "leaderboard" || name == "more_app";
        EXPECT_EQ(button->isVisible(), leads) << name;
    }
}

TEST_F(SelectSceneTest, EveryLevelCardIsOpaque)
{
    // The enlarged centre card is drawn over its neighbours: a see-through
    // card would show them through it.
    ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    for (int c = 1; c <= levels.getMaxChapter(); ++c) {
        for (int l = 1; l <= levels.getMaxLevel(); ++l) {
            const std::string name = "ui/select_scene/" + std::to_string(c) + "_" + std::to_string(l) + ".png";
            Image card;
            ASSERT_TRUE(card.initWithImageFile(name)) << name;
            int clear = 0;
            for (int y = 0; y < card.getHeight(); ++y) {
                for (int x = 0; x < card.getWidth(); ++x) clear += card.getPixel(x, y).a < 255 ? 1 : 0;
            }
            EXPECT_EQ(clear, 0) << name;
        }
    }
}

TEST_F(SelectSceneTest, AEntersTheCentredUnlockedLevel)
{
    SelectScene* scene = start(2);
    scene->jumpToIndex(0);
    control(scene, ControllerKey::A, true);
    EXPECT_EQ(AppController::getInstance()->getScreenState(), 2);
    EXPECT_EQ(ChapterLevelManager::getInstance().getCurrentChapter(), 1);
    EXPECT_EQ(ChapterLevelManager::getInstance().getCurrentLevel(), 1);
}

TEST_F(SelectSceneTest, LockedOrUninstalledLevelsAreNotEntered)
{
    SelectScene* scene = start(1);
    const int before = AppController::getInstance()->getScreenState();
    scene->onLevelButtonClicked(scene->getButton(1)); // past the lock
    EXPECT_EQ(AppController::getInstance()->getScreenState(), before);
    scene->setLockByCheckPoint(2);
    scene->jumpToIndex(1); // 1-2 is open but has no maps here
    control(scene, ControllerKey::A, true);
    step();
    EXPECT_EQ(AppController::getInstance()->getScreenState(), before);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
}

TEST_F(SelectSceneTest, ChapterTitleFollowsTheCentredCard)
{
    SelectScene* scene = start(32);
    auto* title = dynamic_cast<Sprite*>(scene->getCsbNode()->getChildByName("chapterlevel")->getChildByName("chapter"));
    ASSERT_NE(title, nullptr);
    scene->jumpToIndex(17);
    EXPECT_EQ(LocalizationManager::getInstance().getLocalizedTextureName(title), "text/chap_3.png");
    EXPECT_EQ(ChapterLevelManager::getInstance().getCurrentChapter(), 3);
    EXPECT_EQ(ChapterLevelManager::getInstance().getCurrentLevel(), 2);
}

TEST_F(SelectSceneTest, BackAsksBeforeLeavingOnce)
{
    SelectScene* scene = start(1);
    EventDispatcher* keys = Director::getInstance()->getEventDispatcher();
    keys->dispatchKeyboard(KeyCode::KEY_BACK, true);
    keys->dispatchKeyboard(KeyCode::KEY_BACK, false);
    step();
    auto dialogsOn = [scene] {
        int count = 0;
        for (Node* child : scene->getChildren()) count += dynamic_cast<MessageDialogOne*>(child) ? 1 : 0;
        return count;
    };
    ASSERT_EQ(dialogsOn(), 1);
    keys->dispatchKeyboard(KeyCode::KEY_BACK, true);
    keys->dispatchKeyboard(KeyCode::KEY_BACK, false); // the dialog's own back: it closes
    step(2);
    EXPECT_EQ(dialogsOn(), 0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    EXPECT_FALSE(Director::getInstance()->isEndRequested());

    // Asked again, Enter confirms and the game ends.
    keys->dispatchKeyboard(KeyCode::KEY_BACK, true);
    keys->dispatchKeyboard(KeyCode::KEY_BACK, false);
    step();
    keys->dispatchKeyboard(KeyCode::KEY_ENTER, true);
    keys->dispatchKeyboard(KeyCode::KEY_ENTER, false);
    step();
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
}

TEST_F(SelectSceneTest, FinishedChapterWithAllPiecesOpensTheNextChapterOnce)
{
    UserDataManager& user = UserDataManager::getInstance();
    for (int level = 1; level <= 8; ++level) user.setPieces(1, level, 3);
    user.setGuideToNext(1, true);
    SelectScene* scene = start(8);
    EXPECT_EQ(user.getCheckPoint(), 9);
    EXPECT_FALSE(user.getGuideToNext(1));
    EXPECT_EQ(scene->getLockIndex(), 8);

    // Entering again (back from a level) does not move it a second time.
    ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 8);
    Director::getInstance()->pushScene(SelectScene::create(true));
    step(2);
    Director::getInstance()->popScene();
    step(2);
    EXPECT_EQ(user.getCheckPoint(), 9);
}

TEST_F(SelectSceneTest, MissingPiecesKeepTheCheckPoint)
{
    UserDataManager& user = UserDataManager::getInstance();
    for (int level = 1; level <= 7; ++level) user.setPieces(1, level, 3);
    user.setPieces(1, 8, 1); // one piece of the last level still missing
    user.setGuideToNext(1, true);
    start(8);
    EXPECT_EQ(user.getCheckPoint(), 8);
    EXPECT_TRUE(user.getGuideToNext(1));
}
