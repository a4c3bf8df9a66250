/*
 * Builds a skippable title screen out of stacked pictures, a clipped logo and an animated figure,
 * then fades to black and calls a leave handler. Setup creates the nodes, lays them out and starts
 * an opening fade whose first callback starts the movement and allows skipping. Keys, touches, pad
 * presses, the movement's end and a timer all call the same skip method, so one flag decides
 * whether any of them counts. Layout can be run again on the existing nodes.
 */
#include "app/MainScene.h"

#include "app/AppController.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "framework/MessageId.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"
#include "persistence/UserDataManager.h"
#include "ui/ModalManager.h"

namespace pw {

namespace {

// Scales each axis on its own, so the picture fills the size exactly even if its proportions
// change: 640x720 into 1280x720 gives scales 2 and 1. An empty sprite keeps its scale, which
// avoids a division by zero.
void fitToSize(Sprite* sprite, const Size& size, const Vec2& centre)
{
    if (!sprite) return;
    const Size own = sprite->getContentSize();
    if (own.width > 0.0f && own.height > 0.0f) sprite->setScale(size.width / own.width, size.height / own.height);
    sprite->setPosition(centre);
}

} // namespace

MainScene* MainScene::create()
{
    auto* scene = new MainScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool MainScene::init()
{
    if (!Scene::init()) return false;
    // Set before the scene is handed out, so setLeaveHandler replaces this default.
    _onLeave = [] { AppController::getInstance()->enterSelect(); };

    // Missing pictures come back null (the texture cache logs them): the screen
    // still runs, so the player can always get past it.
    _background = Sprite::create(kBackgroundFile);
    if (_background) addChild(_background, -1);

    buildArmature();

    // The band is the clipping node's stencil: the logo shows only where the band lies. At z-order
    // 2 the result sits above the cover (1) and below the figure (3).
    _band = LayerColor::create(Color4B{255, 255, 255, 255});
    _clip = ClippingNode::create(_band);
    addChild(_clip, 2);
    _logo = Sprite::create(kLogoFile);
    if (_logo) _clip->addChild(_logo);

    // Needs the band to exist already, since it is used there without a null check; this first
    // call also creates the cover and starts its timer.
    refreshLayout();

    LayerColor* opening = LayerColor::create(Color4B{0, 0, 0, 255});
    addChild(opening, kZOrderTop);
    // The steps run in order: after 0.5 s the movement starts and input counts, and 0.5 s later
    // the black is gone and _fullyShown is set. A skip can therefore come while the black is still
    // fading.
    opening->runAction(Sequence::create(DelayTime::create(kOpeningDelay),
                                        CallFunc::create([this] { showAnimation(kTitleMovement); }),
                                        FadeOut::create(kFadeTime), CallFunc::create([this] { _fullyShown = true; }),
                                        RemoveSelf::create()));
    listenForInput();
    return true;
}

void MainScene::buildArmature()
{
    ArmatureDataManager& armatures = ArmatureDataManager::getInstance();
    if (!armatures.getArmatureData(kArmatureName) && FileUtils::getInstance().isFileExist(kArmatureFile)) {
        armatures.addArmatureFileInfo(kArmatureFile);
    }
    // Asked again after the load, which covers both a missing file and a file without this
    // armature.
    if (!armatures.getArmatureData(kArmatureName)) {
        logInfo(std::string("title: no armature \"") + kArmatureName + "\", the title figure is left out");
        return;
    }
    _armature = Armature::create(kArmatureName);
    // Over the title picture, where her twin's place is mirrored: the player
    // sees her in the skin she wears.
    if (_armature) addChild(_armature, kArmatureZOrder);
}

// Everything is placed from the visible rectangle, so a screen of another shape
// only crops the pictures, never the band or the logo.
void MainScene::refreshLayout()
{
    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    const Vec2 centre{visible.width * 0.5f, visible.height * 0.5f};
    setPosition(origin);

    fitToSize(_background, visible, centre);

    const float margin = kBandMargin * visible.height;
    // With a visible height of 720 the margin is 144 and the band 432 high, which puts the logo's
    // centre at 360.
    const float bandHeight = visible.height - 2.0f * margin;
    _band->setContentSize(Size{visible.width, bandHeight});
    _band->setPosition(Vec2{0.0f, margin});
    if (_logo) _logo->setPosition(Vec2{centre.x, margin + bandHeight * 0.5f});

    if (!_cover) {
        _cover = Sprite::create(kCoverFile);
        if (_cover) addChild(_cover, 1);
        // The cover carries the timer; without its picture the scene keeps the
        // timer, so the title never waits for input that may not come.
        Node* timerOwner = _cover ? static_cast<Node*>(_cover) : this;
        timerOwner->runAction(Sequence::create(DelayTime::create(kCoverTimeout), CallFunc::create([this] { skip(); })));
    }
    // Must come before the figure is placed, because her position and scale are read from the
    // cover's transform.
    fitToSize(_cover, visible, centre);
    if (_armature) {
        // Her feet on the step the title picture leaves for her, scaled with it.
        const Vec2 feet{kHeroFeet.x * visible.width, kHeroFeet.y * visible.height};
        _armature->setPosition(_cover ? convertToNodeSpace(_cover->convertToWorldSpace(
                                            Vec2{kHeroFeet.x * _cover->getContentSize().width,
                                                 kHeroFeet.y * _cover->getContentSize().height}))
                                      : feet);
        // The vertical scale alone is used, so she keeps her proportions when the cover is
        // stretched unevenly. A cover scaled by 1.5 gives her 0.55 x 1.5 = 0.825.
        const float scale = _cover ? _cover->getScaleY() : visible.height / Director::getInstance()->getWinSize().height;
        _armature->setScale(kHeroScale * scale);
    }
}

// The listeners can be added during init because skip ignores every call until showAnimation has
// run.
void MainScene::listenForInput()
{
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode, Event*) { skip(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    EventListenerTouchOneByOne* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](Touch*, Event*) {
        skip();
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
}

void MainScene::onEnter()
{
    Scene::onEnter();
    // Pad keys arrive on the controller manager, not the event dispatcher.
    if (ControllerManager* manager = ModalManager::getControllerManager()) {
        manager->getMessageCenter()->subscribeMessage(this, MessageId::ControlEvent, [this](GameMessage* message) {
            auto* data = message->getData<ControllerEventData>();
            // Only presses count, so letting go of a pad key held since an earlier screen does not
            // skip the title.
            if (data && data->getType() == ControllerEventType::Pressed) skip();
        });
    }
}

void MainScene::onExit()
{
    if (ControllerManager* manager = ModalManager::getControllerManager()) {
        // The handler captures this scene, so it must not stay subscribed after the scene has
        // gone.
        manager->getMessageCenter()->unsubscribeAllMessages(this);
    }
    Scene::onExit();
}

void MainScene::showAnimation(const std::string& movement)
{
    _skippable = true;
    if (!_armature) return;
    // She wears the player's skin, once the player's file has been read.
    std::string played = movement;
    if (AppController::getInstance()->getIsLoaded()) played += UserDataManager::getInstance().getCurrentSkinName();
    // Without a skin suffix the names are equal and the plain movement plays at once; with one,
    // the plain movement is the fallback when the skinned one cannot be played. The variable ends
    // up holding the name really started, which the completion check below compares.
    if (played == movement || !_armature->getAnimation()->play(played, -1, 0)) {
        played = movement;
        _armature->getAnimation()->play(movement, -1, 0);
    }
    _armature->getAnimation()->setMovementEventCallFunc(
        [this, played](Armature*, MovementEventType type, const std::string& id) {
            if (type == MovementEventType::COMPLETE && id == played) skip();
        });
}

void MainScene::skip()
{
    if (!_skippable) return;
    _skippable = false;
    if (_armature) _armature->getAnimation()->setMovementEventCallFunc(nullptr);

    LayerColor* curtain = LayerColor::create(Color4B{0, 0, 0, 255});
    // The curtain is created opaque, so it has to start transparent for the fade to be seen.
    curtain->setOpacity(0);
    addChild(curtain, kZOrderTop);
    curtain->runAction(Sequence::create(FadeIn::create(kFadeTime), CallFunc::create([this] {
                                            // showAnimation can make the screen skippable again
                                            // during the fade and so allow a second curtain; this
                                            // flag keeps the leave handler to a single call.
                                            if (_left) return;
                                            _left = true;
                                            if (_onLeave) _onLeave();
                                        })));
}

} // namespace pw
