// Skeletal renderers: the armature's movement player behind the render
// interface. The loop argument of a run is minus the loop count, so the default
// count 1 plays the movement as its file defines it.
#include "render/ArmatureRenderComp.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "world/Universe.h"
#include "world/WorldMessages.h"

namespace pw {

ArmatureRenderComp* ArmatureRenderComp::create(const std::string& name)
{
    auto* comp = new ArmatureRenderComp();
    if (!comp->initWithName(name)) {
        delete comp;
        return nullptr;
    }
    comp->autorelease();
    return comp;
}

ArmatureRenderComp* ArmatureRenderComp::create(const GameDataPtr& data)
{
    if (!data) return nullptr;
    const std::string path = data->getString("armaturePath", "");
    if (!path.empty()) ArmatureDataManager::getInstance().addArmatureFileInfo(path);
    ArmatureRenderComp* comp = create(data->getString("armatureID", ""));
    if (comp) parseRenderData(comp, data);
    return comp;
}

ArmatureRenderComp::~ArmatureRenderComp()
{
    // Someone else may still hold the armature: its events must not reach us.
    if (_armature) _armature->getAnimation()->setMovementEventCallFunc(nullptr);
    stopListeningToPause();
}

bool ArmatureRenderComp::initWithName(const std::string& name)
{
    if (!Node::init()) return false;
    Armature* armature = Armature::create(name);
    if (!armature) return false;
    _armature = armature;
    // The armature's box and anchor become ours, and it sits so that its box
    // fills ours: the component then places, anchors and scales like the armature.
    setContentSize(armature->getContentSize());
    setAnchorPoint(armature->getAnchorPoint());
    armature->setPosition(armature->getAnchorPointInPoints());
    addChild(armature);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    armature->getAnimation()->setMovementEventCallFunc(
        [this](Armature*, MovementEventType type, const std::string& movement) {
            // Loop completions are not news: the movement goes on.
            if (type == MovementEventType::START) notifyAnimationState(movement, Started);
            if (type == MovementEventType::COMPLETE) notifyAnimationState(movement, Finished);
        });
    return true;
}

void ArmatureRenderComp::onCompEnter()
{
    auto* node = dynamic_cast<Node*>(getOwner());
    if (node && getParent() != node) {
        if (getParent()) removeFromParentAndCleanup(false);
        node->addChild(this);
    }
    stopListeningToPause();
    _pauseToken = std::make_shared<bool>(true);
    std::shared_ptr<bool> token = _pauseToken;
    auto onPause = [this, token](GameMessage* message) {
        // A handler still listed after we left (the removal is queued) stays quiet.
        const auto* pause = message->getData<PauseChangedData>();
        if (!*token || !pause) return;
        if (pause->current == 1) pauseRunningAnimation();
        if (pause->current == 0) resumeRunningAnimation();
    };
    Universe::getInstance()->subscribeMessage(token.get(), MessageId::PauseChanged, onPause);
}

void ArmatureRenderComp::onCompExit()
{
    stopListeningToPause();
    removeFromParent();
}

void ArmatureRenderComp::stopListeningToPause()
{
    if (!_pauseToken) return;
    *_pauseToken = false;
    Universe::getInstance()->unsubscribeMessage(_pauseToken.get(), MessageId::PauseChanged);
    _pauseToken.reset();
}

bool ArmatureRenderComp::runAnimationByName(const std::string& name)
{
    if (!hasAnimation(name)) return false;
    _armature->getAnimation()->play(name, _tweenDuration, -_loopCount);
    resetAnimationAttrsCache();
    return true;
}

void ArmatureRenderComp::stopRunningAnimation()
{
    _armature->getAnimation()->stop();
}

void ArmatureRenderComp::pauseRunningAnimation()
{
    _armature->getAnimation()->pause();
}

void ArmatureRenderComp::resumeRunningAnimation()
{
    _armature->getAnimation()->resume();
}

std::string ArmatureRenderComp::getRunningAnimationName() const
{
    return _armature->getAnimation()->getCurrentMovementID();
}

void ArmatureRenderComp::recoverNormalDisplay()
{
    stopRunningAnimation();
}

bool ArmatureRenderComp::hasAnimation(const std::string& name) const
{
    return _armature->getAnimation()->hasMovement(name);
}

void ArmatureRenderComp::setAnimationSpeed(float speed)
{
    RenderComp::setAnimationSpeed(speed);
    _armature->getAnimation()->setSpeedScale(speed);
}

void ArmatureRenderComp::setGLProgram(GLProgram* program)
{
    _armature->setGLProgram(program);
}

Rect ArmatureRenderComp::getBoundingBox() const
{
    return getNodeToParentTransform().apply(_armature->getBoundingBox());
}

} // namespace pw
