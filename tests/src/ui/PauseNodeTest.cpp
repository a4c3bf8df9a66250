// The pause menu over section 1-1-1: every way of closing it resumes the level
// (and only those do), the keys move a visible focus and press the focused
// button, the pieces overlay comes and goes with it, the sound switch silences
// music and effects together and keeps both, and the flip switch keeps the
// reduced-motion setting.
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
#include "app/ViewCapture.h"
#include "data/LocalizationManager.h"
#include "ui/FocusFrame.h"
#include "ui/ModalManager.h"
#include "ui/PiecesProgress.h"
#include "ui/SelectionController.h"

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
        // Resume has the focus when the menu opens.
        {"pad A on the focused resume", [](PauseNode*) { pad(P, ControllerKey::A); }, true},
        {"enter on the focused resume", [](PauseNode*) { pad(P, ControllerKey::Enter); }, true},
        {"a move of the focus", [](PauseNode*) { pad(P, ControllerKey::Right); }, false},
        {"jump direction", [](PauseNode*) { pad(P, ControllerKey::Up); }, false},
        {"touch beside the menu", [](PauseNode*) { tapAt(Vec2{5, 5}); }, false},
    };
    universe = startLevel();
    step(kAfterFade);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseNode* menu = openMenu();
        if (!menu) menu = pause();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(universe->getPaused());
        c.act(menu);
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
    EXPECT_NE(pictureOf(mute).find("ui/pause/mute_no.png"), std::string::npos) << pictureOf(mute);

    tap(mute);
    // Both flags are kept: after a restart the effects are as silent as the music.
    EXPECT_TRUE(UserDataManager::getInstance().getBGMSilence());
    EXPECT_TRUE(UserDataManager::getInstance().getSESilence());
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(AudioEngine::getInstance().getEffectsVolume(), 0.0f);
    EXPECT_NE(pictureOf(mute).find("ui/pause/mute_yes.png"), std::string::npos) << pictureOf(mute);
    EXPECT_TRUE(universe->getPaused()); // the switch does not close the menu

    menu->onMute();
    EXPECT_FALSE(UserDataManager::getInstance().getBGMSilence());
    EXPECT_FALSE(UserDataManager::getInstance().getSESilence());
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

TEST_F(PauseNodeTest, TheKeysMoveAVisibleFocusThatTheCaptionNames)
{
    PauseNode* menu = startPaused();
    ASSERT_NE(menu, nullptr);
    SelectionController* focus = menu->getFocus();
    ASSERT_NE(focus, nullptr);
    struct Case {
        int key;
        const char* focused;
        const char* caption;
    };
    const Case cases[] = {
        {ControllerKey::Right, "screenshot", "pause_screenshot"}, {ControllerKey::Right, "mute", "pause_sound_on"},
        {ControllerKey::Right, "motion", "pause_motion_turn"},   {ControllerKey::Right, "motion", "pause_motion_turn"},
        {ControllerKey::Left, "mute", "pause_sound_on"},         {ControllerKey::Up, "screenshot", "pause_screenshot"},
        {ControllerKey::Left, "back", "pause_resume"},           {ControllerKey::Left, "restart", "pause_restart"},
        {ControllerKey::Left, "home", "pause_home"},             {ControllerKey::Left, "home", "pause_home"},
    };
    EXPECT_EQ(menu->getFocusedName(), "back");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        pad(P, c.key);
        pad(R, c.key);
        EXPECT_EQ(menu->getFocusedName(), c.focused);
        EXPECT_EQ(menu->getCaption(), LocalizationManager::getInstance().getString(c.caption));
        // The frame stands round the focused button, whatever its size.
        FocusFrame* frame = focus->getFocusFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        const Rect box = ViewCapture::visibleScreenBounds(frame);
        const Rect button = ViewCapture::visibleScreenBounds(menu->get(c.focused));
        EXPECT_LT(box.getMinX(), button.getMinX());
        EXPECT_GT(box.getMaxX(), button.getMaxX());
        EXPECT_LT(box.getMinY(), button.getMinY());
        EXPECT_GT(box.getMaxY(), button.getMaxY());
    }
    EXPECT_TRUE(universe->getPaused()); // moving the focus presses nothing
}

TEST_F(PauseNodeTest, AOrEnterPressesTheFocusedButton)
{
    PauseNode* menu = startPaused();
    ASSERT_NE(menu, nullptr);
    UserDataManager& user = UserDataManager::getInstance();
    auto press = [](int moves, int key) {
        for (int i = 0; i < moves; ++i) pad(P, ControllerKey::Right);
        pad(P, key);
    };
    // The sound switch, two to the right of resume.
    press(2, ControllerKey::Enter);
    EXPECT_TRUE(user.getBGMSilence() && user.getSESilence());
    EXPECT_NE(pictureOf(menu->getMuteButton()).find("mute_yes"), std::string::npos);
    EXPECT_EQ(menu->getCaption(), LocalizationManager::getInstance().getString("pause_sound_off"));
    // The flip switch next to it: reduced motion on, in the user file's settings.
    press(1, ControllerKey::A);
    EXPECT_TRUE(user.getReducedMotion());
    EXPECT_NE(pictureOf(menu->getMotionButton()).find("motion_fade"), std::string::npos);
    EXPECT_EQ(universe->getFlipStyle(), Universe::FlipStyle::Fade);
    // The screenshot needs a screen: headless the caption says it failed, and
    // the menu stays, shown and open.
    pad(P, ControllerKey::Left);
    pad(P, ControllerKey::Left);
    press(0, ControllerKey::A);
    EXPECT_EQ(menu->getFocusedName(), "screenshot");
    EXPECT_EQ(menu->getCaption(), LocalizationManager::getInstance().getString("pause_screenshot_failed"));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(universe->getPaused());
    step(1);
    EXPECT_EQ(openMenu(), menu);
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
