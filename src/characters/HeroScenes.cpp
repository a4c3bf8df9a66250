// The hero's scripted scenes: the opening relay, winning at the destination,
// the story ending, the death effect that leads to the dialogs or a restart, and the label
// shown when a check point saves.
#include <string>
#include <vector>

#include "app/AppController.h"
#include "audio/AudioManager.h"
#include "characters/Hero.h"
#include "characters/ItemEventData.h"
#include "characters/StatusComp.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Label.h"
#include "framework/MessageId.h"
#include "platform/SdkManager.h"
#include "render/RenderComp.h"
#include "ui/UIManager.h"
#include "world/Universe.h"

namespace pw {

namespace {

constexpr float kDeadFadeOut = 0.15f;
constexpr float kSaveLabelStep = 0.2f;
constexpr int kSaveLabelZOrder = 1;
constexpr Color4B kSaveLabelOnPaleSky{44, 44, 52, 255};
constexpr Color4B kSaveLabelOnDarkSky{236, 236, 240, 255};

} // namespace

// ---- the opening ----

void Hero::beginWithData(const GameDataPtr& data)
{
    // A replay of the level does not show the opening again.
    if (!AppController::getInstance()->isFreshEntry()) {
        setCanControl(true);
        idle();
        return;
    }
    const GameDataPtr record = data ? data : GameData::create();
    const int beginID = record->getInt("beginID", -1);
    _endID = record->getInt("endID", -1);
    const int stop = record->getInt("stop", -1);
    _resumeID = record->getInt("resumeID", _endID);
    const float lookupDelay = record->getFloat("lookupDelay", -1.0f);
    const float lookupDuration = record->getFloat("lookupDuration", -1.0f);
    UIManager::getInstance().showSubtitle(record->getString("subtitle", ""));
    idle();
    translateTo(CharacterState::Beginning);

    Node* model = getModel() ? getModel() : this;
    if (stop > 0) {
        model->setVisible(false);
        updateSkinView();
    }
    if (lookupDelay > -0.001f && lookupDuration > -0.001f) {
        model->runAction(Sequence::create(DelayTime::create(lookupDelay),
                                          CallFunc::create([this] { runAnimationByName("look_butterfly"); }),
                                          DelayTime::create(lookupDuration),
                                          CallFunc::create([this] { runAnimationByName("look_butterfly_end"); })));
    }

    const int id = getEntityID();
    Universe* universe = Universe::getInstance();
    universe->subscribeMessage(this, MessageId::SequenceEvent, [id](GameMessage* message) {
        if (auto* hero = dynamic_cast<Hero*>(GameEntity::getEntityByID(id))) hero->onSequenceEvent(message);
    });
    // Subscriptions apply at the next post: the relay's first answer may come
    // back from inside these posts.
    universe->updateHandlers();
    std::vector<int> ids;
    if (beginID == -1) {
        const GameDataPtr& own = getData();
        if (own) ids = own->getIntArray("beginID");
    } else {
        ids.push_back(beginID);
    }
    for (int begin : ids) {
        SequenceEventData start{begin, 0};
        universe->postMessage(MessageId::SequenceEvent, &start);
    }
}

void Hero::onSequenceEvent(GameMessage* message)
{
    const auto* record = message->getData<SequenceEventData>();
    if (!record || record->phase != 1) return;
    Node* model = getModel() ? getModel() : this;
    if (record->id == _resumeID) model->setVisible(true);
    if (record->id == _endID) {
        model->setVisible(true);
        idle();
        Universe::getInstance()->unsubscribeMessage(this, MessageId::SequenceEvent);
    }
}

void Hero::onBeginningEnter()
{
    setCanControl(false);
    stopParticles();
}

void Hero::onBeginningUpdate(float /*dt*/) {}

void Hero::onBeginningExit()
{
    // Hook: the hero's particle system restarts here once units carry one.
    setCanControl(true);
}

// ---- winning and the story ending ----

void Hero::runFinale(const std::string& animation)
{
    stopMove();
    setCanControl(false);
    freezeBody();
    auto complete = [] { AppController::getInstance()->completeGame(true); };
    RenderComp* renderer = getRenderer();
    if (renderer && renderer->hasAnimation(getAnimationName(animation))) {
        runLooped(animation, 1, -1, complete);
    } else {
        // Without the movement there is no end to wait for: the level still
        // completes, on the next frame, outside this state change.
        Director::getInstance()->getScheduler()->performNextFrame(complete);
    }
    stopParticles();
}

void Hero::onWinEnter()
{
    AudioManager::getInstance().playSE("win", false);
    runFinale("win");
}

void Hero::onWinUpdate(float /*dt*/) {}

void Hero::onWinExit()
{
    dropAnimationListener();
}

void Hero::onEndingEnter()
{
    runFinale("ending");
}

void Hero::onEndingUpdate(float /*dt*/) {}

void Hero::onEndingExit()
{
    dropAnimationListener();
}

// ---- death ----

void Hero::onDeadEnter()
{
    Character::onDeadEnter();
    stopParticles();
    showDeadEffect();
}

void Hero::showDeadEffect()
{
    Node* mark = Node::create();
    mark->setPosition(Vec2{0.0f, getCollideSize().height / 2.0f});
    addChild(mark);
    const float duration = Universe::getInstance()->showEffectAtNode(mark, "dead");
    Node* model = getModel() ? getModel() : this;
    model->runAction(Sequence::create(Spawn::create(DelayTime::create(duration), FadeOut::create(kDeadFadeOut)),
                                      CallFunc::create([] {
                                          platform::SdkManager::getInstance().showInterstitial();
                                          // A death after a check point offers to go on from
                                          // there (or, after many, to skip); otherwise the level
                                          // starts again.
                                          UIManager& ui = UIManager::getInstance();
                                          ui.checkEnergy([] {
                                              if (UIManager::getInstance().canReplay()) {
                                                  AppController::getInstance()->resetGame(true);
                                              }
                                          });
                                      })));
}

void Hero::stopParticles()
{
    // Hook: the hero's particle component stops emitting here once units
    // carry one; a hero without one has nothing to stop.
}

// ---- the save label ----

void Hero::showSaveLabel()
{
    Node* front = Universe::getInstance()->getFrontLayer();
    if (!front) return;
    Label* label = UIManager::getInstance().createSaveLabel();
    label->setName("save game");
    // It shows against her world's sky: dark on the black world's pale one,
    // light on the white world's dark one.
    label->setTextColor(isWhite() ? kSaveLabelOnDarkSky : kSaveLabelOnPaleSky);
    label->setPosition(front->convertToNodeSpace(convertToWorldSpace(Vec2{0.0f, getCollideSize().height})));
    label->setOpacity(0);
    // Read upright on screen: the white world and an upside-down hero each turn it.
    const StatusComp* status = getUnitStatus();
    const bool upsideDown = status && status->isUpsidedown();
    const bool rotated = isWhite() != upsideDown;
    label->setRotation(rotated ? 180.0f : 0.0f);
    front->addChild(label, kSaveLabelZOrder);
    const float rise = rotated ? -label->getContentSize().height : label->getContentSize().height;
    label->runAction(
        UIManager::createTipsAction(kSaveLabelStep, kSaveLabelStep, kSaveLabelStep, Vec2{0.0f, rise}, Vec2{0.0f, rise}));
}

} // namespace pw
