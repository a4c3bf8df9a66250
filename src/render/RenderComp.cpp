// The shared half of the render components: the one-shot animation settings,
// the animation-state message and the presentation keys of render records.
#include "render/RenderComp.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "framework/MessageId.h"
#include "render/AnimationStateData.h"
#include "ui/NodeScale.h"

namespace pw {

RenderComp::~RenderComp() = default;

void RenderComp::onCompDetach()
{
    // An animation stopped while the entity is being torn down must not post on it.
    _owner = nullptr;
}

void RenderComp::setAnimationSpeed(float speed)
{
    _animationSpeed = speed;
}

void RenderComp::setLoopCount(int count)
{
    _loopCount = count;
}

void RenderComp::setTweenDuration(int frames)
{
    _tweenDuration = frames;
}

void RenderComp::resetAnimationAttrsCache()
{
    _loopCount = 1;
    _tweenDuration = -1;
}

void RenderComp::notifyAnimationState(const std::string& name, int state)
{
    GameEntity* entity = getOwner();
    if (!entity) return;
    AnimationStateData data{state, name};
    entity->postMessage(MessageId::AnimationStateChanged, &data);
}

void RenderComp::parseRenderData(Node* node, const GameDataPtr& data)
{
    if (!node || !data) return;
    const float scale = data->getFloat("scale", 1.0f);
    node->setScale(scale);
    node->setAnchorPoint(data->getVec2("anchor", Vec2::ANCHOR_MIDDLE));

    const int strategy = data->getInt("sizeStrategy", 0);
    if (strategy < 1 || strategy > 5) return;
    if (!scaleNodeToSize(node, data->getSize("size", Size{}), strategy)) {
        logWarning("render data: \"sizeStrategy\" " + std::to_string(strategy) +
                   " on a picture of no size; the plain \"scale\" stays");
    }
}

} // namespace pw
