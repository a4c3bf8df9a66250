// The pause menu over section 1-1-1: every way of closing it resumes the level
// (and only those do), the pieces overlay comes and goes with it, and the sound
// switch silences music and effects together.
#include "ui/PauseNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "input/ButtonController.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"
#include "persistence/UserDataManager.h"
#include "src/world/LevelFixture.h"
#include "ui/ModalManager.h"
#include "ui/PiecesProgress.h"

namespace pw {
namespace {

// Opens the pause menu over a running level and checks that closing it resumes play, that the
// pieces overlay follows the menu, and that the mute switch changes the saved setting, both
// volumes and its picture. Most tests begin with startPaused(), and the menu is looked up in the
// level's UI layer instead of being stored. Resuming takes effect at once, while the menu node
// goes at the next step, so the paused state is checked before stepping and the menu's absence
// after.
constexpr int P = ControllerEventType::Pressed;
constexpr int R = ControllerEventType::Released;
// Past the level's opening fade, when pausing is allowed.
constexpr int kAfterFade = 40;

class PauseNodeTest : public test::LevelFixture {
protected:
    // The level loaded and past its fade, then paused: the menu is open.
    PauseNode* startPaused()
    {
        // Has to be set first, since pause() and openMenu() both work through it.
        universe = startLevel();
        step(kAfterFade);
        return pause();
    }

    // Needs a started level that is past its fade; gives null if no menu came up.
    PauseNode* pause()
    {
        universe->pauseGame();
        step(1); // the menu is on the modal stack from its first frame
        return openMenu();
    }

    // Finds the menu by its type among the layer's direct children. Null means that it is closed,
    // which the closing test relies on.
    PauseNode* openMenu() const
    {
        for (Node* child : universe->getUILayer()->getChildren()) {
            if (auto* menu = dynamic_cast<PauseNode*>(child)) return menu;
        }
        return nullptr;
    }

    static void key(KeyCode code)
    {
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchKeyboard(code, true);
        dispatcher->dispatchKeyboard(code, false);
    }

    static void tapAt(const Vec2& point)
    {
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->handleTouchesBegin({TouchPoint{1, point}});
        dispatcher->handleTouchesEnd({TouchPoint{1, point}});
    }

    static void tap(Node* node)
    {
        // A fatal check leaves only this function: the test is marked as failed, but its body
        // carries on after the tap.
        ASSERT_NE(node, nullptr);
        const Size& size = node->getContentSize();
        tapAt(node->convertToWorldSpace(Vec2{size.width * 0.5f, size.height * 0.5f}));
    }

    static void pad(int type, int key) { ModalManager::getControllerManager()->emitControlEvent(type, key); }

    // A missing sprite or texture gives a marker that contains no picture name, so the search for
    // one fails with a readable value.
    static std::string pictureOf(Sprite* sprite)
    {
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string("<none>");
    }

    Universe* universe = nullptr;
};

TEST_F(PauseNodeTest, PausingOpensTheMenuOverTheLevelWithTheOverlay)
{
    PauseNode* menu = startPaused();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(universe->getPaused());
    EXPECT_EQ(menu->getLocalZOrder(), 10);
    EXPECT_EQ(ModalManager::getCurrentModal(), menu);
    for (const char* name : {"back", "home", "restart", "screenshot", "mute"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(ButtonController::getButtonControllerAtNode(menu->get(name)), nullptr);
    }
    PiecesProgress* overlay = universe->getPiecesProgress();
    ASSERT_NE(overlay, nullptr);
    step(10);
    EXPECT_EQ(overlay->getOpacity(), 255); // shown while the menu is open, however long
    // 600 frames, ten seconds at 60 a second, which is far longer than the overlay's one-second
    // fade, so a fade started too early would show.
    step(60 * 10);
    EXPECT_EQ(overlay->getOpacity(), 255);
}

TEST_F(PauseNodeTest, EveryWayOfClosingResumesAndOtherInputLeavesItOpen)
{
    struct Case {
        const char* name;
        // The menu is passed in for the cases that tap its views or call it directly; the others
        // ignore it.
        std::function<void(PauseNode*)> act;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"back key", [](PauseNode*) { key(KeyCode::KEY_BACK); }, true},
        {"back button", [](PauseNode* m) { tap(m->get("back")); }, true},
        {"cancel", [](PauseNode* m) { m->onReact(ModalNode::ReactCode::Cancel); }, true},
        {"pad B", [](PauseNode*) { pad(P, ControllerKey::B); }, true},
        {"pause key", [](PauseNode*) { pad(P, ControllerKey::Pause); }, true},
        // The release of the key that opened the menu must not close it again.
        {"pause key released", [](PauseNode*) { pad(R, ControllerKey::Pause); }, false},
        {"pad A", [](PauseNode*) { pad(P, ControllerKey::A); }, false},
        {"jump direction", [](PauseNode*) { pad(P, ControllerKey::Up); }, false},
        {"touch beside the menu", [](PauseNode*) { tapAt(Vec2{5, 5}); }, false},
    };
    universe = startLevel();
    step(kAfterFade);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseNode* menu = openMenu();
        // One level serves all the cases. After a case that closes, the menu is opened again;
        // after one that does not, the next case goes on with the same menu.
        if (!menu) menu = pause();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(universe->getPaused());
        c.act(menu);
        // Checked before any step: the level resumes within the input call itself.
        EXPECT_EQ(universe->getPaused(), !c.closes);
        step(1);
        EXPECT_EQ(openMenu() == nullptr, c.closes);
    }
}

TEST_F(PauseNodeTest, ClosingFadesTheOverlayOutOverOneSecond)
{
    startPaused();
    PiecesProgress* overlay = universe->getPiecesProgress();
    ASSERT_NE(overlay, nullptr);
    step(10);
    key(KeyCode::KEY_BACK);
    // Half a second into the fade, so the opacity must lie strictly between the two ends.
    step(30);
    EXPECT_GT(overlay->getOpacity(), 0);
    EXPECT_LT(overlay->getOpacity(), 255);
    // 30 + 35 makes 65 frames, just over one second, so the fade has ended.
    step(35);
    EXPECT_EQ(overlay->getOpacity(), 0);
}

TEST_F(PauseNodeTest, TheSoundSwitchSilencesMusicAndEffectsAndShowsIt)
{
    PauseNode* menu = startPaused();
    ASSERT_NE(menu, nullptr);
    Sprite* mute = menu->getMuteButton();
    ASSERT_NE(mute, nullptr);
    // Searches within the path, because the texture's path may have a folder in front of the name.
    EXPECT_NE(pictureOf(mute).find("ui/pause/mute_no.png"), std::string::npos) << pictureOf(mute);

    tap(mute);
    EXPECT_TRUE(UserDataManager::getInstance().getBGMSilence());
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(AudioEngine::getInstance().getEffectsVolume(), 0.0f);
    EXPECT_NE(pictureOf(mute).find("ui/pause/mute_yes.png"), std::string::npos) << pictureOf(mute);
    EXPECT_TRUE(universe->getPaused()); // the switch does not close the menu

    // Switches back by calling the handler directly, so the second change does not depend on a
    // tap. Both volumes return to full.
    menu->onMute();
    EXPECT_FALSE(UserDataManager::getInstance().getBGMSilence());
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(AudioEngine::getInstance().getEffectsVolume(), 1.0f);
    EXPECT_NE(pictureOf(mute).find("ui/pause/mute_no.png"), std::string::npos) << pictureOf(mute);
}

TEST_F(PauseNodeTest, AMenuOpenedSilentShowsTheSilentPicture)
{
    // Set before the level starts, so that the menu has to read the saved setting when it opens
    // and not wait for a press.
    UserDataManager::getInstance().setBGMSilence(true);
    PauseNode* menu = startPaused();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(pictureOf(menu->getMuteButton()).find("ui/pause/mute_yes.png"), std::string::npos);
}

TEST_F(PauseNodeTest, BrokenLayoutsStillLeaveAMenuThatResumesAndAnOverlayThatCounts)
{
    // Cut short in the middle: the scratch folder comes first in the search path.
    scratch.write("ui/PauseMobile.csb", "{\"version\": 1, \"root\": {\"type\": \"Node\", \"chil");
    // The second kind of damage, an empty file next to one cut short. Both must be written before
    // the level and its menu load them.
    scratch.write("ui/coin_piece.csb", "");
    PauseNode* menu = startPaused();
    ASSERT_NE(menu, nullptr);
    // The menu exists without its views, so the mute button is null and callers have to allow for
    // that.
    EXPECT_EQ(menu->getMuteButton(), nullptr);
    // Closing by key needs no view from the layout, so the player can still get back to the level.
    key(KeyCode::KEY_BACK);
    EXPECT_FALSE(universe->getPaused());

    PiecesProgress* overlay = universe->getPiecesProgress();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getPieceNode(), nullptr);
    // Picking a piece brings the overlay to full opacity even though it has no piece node to show.
    universe->pickPieces(1);
    step(10);
    EXPECT_EQ(overlay->getOpacity(), 255);
}

} // namespace
} // namespace pw
