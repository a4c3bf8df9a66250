// The on-screen pad read from its real layout: skill buttons, the flip button's
// disabled state, the polled direction buttons and hiding while keys are used.
#include "input/MobileLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/ChapterLevelManager.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "framework/MessageId.h"
#include "input/ButtonController.h"
#include "engine/ui/NodePath.h"
#include "input/ControllerManager.h"

namespace pw {
namespace {

using Events = std::vector<std::pair<int, int>>; // (type, key)
constexpr int P = ControllerEventType::Pressed;
constexpr int R = ControllerEventType::Released;

// Touches go in through the real dispatcher and come out as ControlEvent messages from the
// manager, so the tests check what the game would receive and not the layer's inner state. Taps on
// skill buttons show up in events at once, while the direction buttons are checked after a call to
// layer->update().
class MobileLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The search paths and the current chapter and level belong to singletons shared by the
        // whole test process. They are kept here and put back in TearDown, or later tests would
        // run on chapter 3, level 2.
        _searchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().addSearchPath(std::string(PW_SOURCE_DIR) + "/content/", true);
        ChapterLevelManager& levels = ChapterLevelManager::getInstance();
        _chapter = levels.getCurrentChapter();
        _level = levels.getCurrentLevel();
        // Set before the layer is created, since the expected skill buttons are those of this
        // chapter and level.
        levels.setCurrentChapterLevel(3, 2);

        dispatcher = Director::getInstance()->getEventDispatcher();
        // The dispatcher outlives a single test. Old listeners and open touches are cleared so
        // that touch ids used again here start fresh.
        dispatcher->removeAllEventListeners();
        dispatcher->cancelAllTouches();
        manager = ControllerManager::create();
        manager->subscribeMessage(this, MessageId::ControlEvent, [this](GameMessage* message) {
            const auto* data = message->getData<ControllerEventData>();
            events.emplace_back(data->getType(), data->getKey());
        });
        root = Node::create();
        layer = MobileLayer::create(manager);
        // A failed assertion here skips the test body but not TearDown. The root then exists
        // without having entered, which is why TearDown asks isRunning() before calling onExit().
        ASSERT_NE(layer, nullptr);
        root->addChild(layer);
        root->onEnter();
    }
    void TearDown() override
    {
        if (root && root->isRunning()) root->onExit();
        dispatcher->removeAllEventListeners();
        dispatcher->cancelAllTouches();
        // The node tree goes and the pool is emptied before the manager is released, because the
        // layer was created with a pointer to that manager.
        root.reset();
        ReleasePool::getInstance().clear();
        manager->release();
        ChapterLevelManager::getInstance().setCurrentChapterLevel(_chapter, _level);
        FileUtils::getInstance().setSearchPaths(_searchPaths);
    }

    Vec2 centreOf(const char* path) const
    {
        // A node's position is in its parent's space, so the parent does the conversion. A missing
        // node fails the test but returns the origin, which lets the remaining checks run without
        // a null access.
        Node* node = findChild(layer->getUINode(), path);
        EXPECT_NE(node, nullptr) << path;
        return node ? node->getParent()->convertToWorldSpace(node->getPosition()) : Vec2();
    }
    void tap(int id, Vec2 p, float heldFor)
    {
        // The clock moves between begin and end, so heldFor is the hold time seen by a button that
        // was given this clock through useClock().
        dispatcher->handleTouchesBegin({{id, p}});
        clock += heldFor;
        dispatcher->handleTouchesEnd({{id, p}});
    }
    void useClock(int key)
    {
        // The lambda reads the member when it is called, so later changes made by tap() reach the
        // button.
        layer->getButtonController(key)->setClock([this] { return clock; });
    }

    std::vector<std::string> _searchPaths;
    int _chapter = 1;
    int _level = 1;
    EventDispatcher* dispatcher = nullptr;
    // Released by hand in TearDown. The layer below is a plain pointer kept alive by root, so it
    // must not be used after root.reset().
    ControllerManager* manager = nullptr;
    RefPtr<Node> root;
    MobileLayer* layer = nullptr;
    Events events;
    float clock = 0.0f;
};

TEST_F(MobileLayerTest, SkillButtonsFollowTheChapterAndPressTheirKeys)
{
    for (int key : {ControllerKey::Left, ControllerKey::Right, ControllerKey::A, ControllerKey::B, ControllerKey::X,
                    ControllerKey::Y, ControllerKey::Pause}) {
        EXPECT_NE(layer->getButtonController(key), nullptr) << key;
    }
    // Chapter 3 past its first section: clone shows, blur does not.
    EXPECT_TRUE(layer->getButtonA()->isVisible());
    EXPECT_TRUE(layer->getButtonB()->isVisible());
    EXPECT_TRUE(layer->getButtonY()->isVisible());
    EXPECT_FALSE(layer->getButtonX()->isVisible());
    EXPECT_FLOAT_EQ(layer->getButtonController(ControllerKey::A)->getSizeFactor().width, 1.2f);

    // The first touch brings the hidden pad back and is not lost.
    EXPECT_FALSE(layer->isVisible());
    useClock(ControllerKey::B);
    tap(1, layer->getButtonBWorldPosition(), 0.2f);
    EXPECT_TRUE(layer->isVisible());
    tap(2, layer->getButtonBWorldPosition(), 1.5f); // too long: no release
    tap(3, centreOf("PanelMenu/SpritePause"), 0.1f);
    // Three taps give four events: 0.2 s on B sends press and release, 1.5 s on B sends only the
    // press, and the pause button sends a press alone even for a short tap.
    EXPECT_EQ(events, (Events{{P, ControllerKey::B}, {R, ControllerKey::B}, {P, ControllerKey::B},
                              {P, ControllerKey::Pause}}));
    events.clear();

    layer->setFlipButtonEnable(false);
    Node* disabled = layer->getButtonB()->getChildByName("disable");
    ASSERT_NE(disabled, nullptr);
    EXPECT_TRUE(disabled->isVisible());
    tap(4, layer->getButtonBWorldPosition(), 0.1f);
    tap(5, layer->getButtonXWorldPosition(), 0.1f); // hidden
    EXPECT_TRUE(events.empty());
    layer->setFlipButtonEnable(true);
    // The same node is checked again: enabling hides the mark and leaves it as a child of the
    // button.
    EXPECT_FALSE(disabled->isVisible());
    tap(6, layer->getButtonBWorldPosition(), 0.1f);
    EXPECT_EQ(events, (Events{{P, ControllerKey::B}, {R, ControllerKey::B}}));
}

TEST_F(MobileLayerTest, DirectionButtonsArePolledRightFirstAndSlideAcross)
{
    const Vec2 left = centreOf("PanelDirection/SpriteLeft");
    const Vec2 right = centreOf("PanelDirection/SpriteRight");
    dispatcher->handleTouchesBegin({{1, left}, {2, right}});
    layer->update(0.0f);
    // The left finger is first in the list and has the lower id, yet Right comes first, so the
    // order is that of polling and not of touching.
    EXPECT_EQ(events, (Events{{P, ControllerKey::Right}, {P, ControllerKey::Left}}));
    events.clear();
    dispatcher->handleTouchesEnd({{2, right}});
    layer->update(0.0f);
    // The second update shows that a release is sent once and not repeated while the button stays
    // up.
    layer->update(0.0f);
    EXPECT_EQ(events, (Events{{R, ControllerKey::Right}}));
    events.clear();
    // One finger slides from left to right.
    dispatcher->handleTouchesMove({{1, right}});
    layer->update(0.0f);
    // Right is polled first, so its press goes out before Left's release and there is no moment
    // with neither direction held.
    EXPECT_EQ(events, (Events{{P, ControllerKey::Right}, {R, ControllerKey::Left}}));
    events.clear();

    // A key from elsewhere hides the pad; the pad's release still goes out but
    // its presses are dropped until the next touch.
    manager->emitControlEvent(P, ControllerKey::Up);
    EXPECT_FALSE(layer->isVisible());
    // The finger is still on Right after the slide, so lifting it owes a release although the pad
    // is now hidden.
    dispatcher->handleTouchesEnd({{1, right}});
    layer->update(0.0f);
    EXPECT_EQ(events, (Events{{P, ControllerKey::Up}, {R, ControllerKey::Right}}));
    events.clear();
    dispatcher->handleTouchesBegin({{3, left}});
    layer->update(0.0f);
    EXPECT_EQ(events, (Events{{P, ControllerKey::Left}}));
}

TEST_F(MobileLayerTest, TipsLightAndUnlightTheNamedButton)
{
    Node* a = layer->getButtonA();
    // Type 1 stands for button A here. State 0 adds the glow as a child and state 2 takes that
    // child away, so the check is for null and not for visibility.
    layer->onTipsStateChanged(1, 0);
    EXPECT_NE(a->getChildByName(MobileLayer::kGlowName), nullptr);
    layer->onTipsStateChanged(1, 2);
    EXPECT_EQ(a->getChildByName(MobileLayer::kGlowName), nullptr);
    layer->onTipsStateChanged(99, 0); // unknown type: ignored
    layer->setAllButtonsEnable(false);
    EXPECT_FALSE(layer->getButtonController(ControllerKey::Left)->getEnable());
    EXPECT_FALSE(layer->getButtonController(ControllerKey::Pause)->getEnable());
}

} // namespace
} // namespace pw
