// The burst is drawn in the world's front layer, not under the unit, so that
// it outlives a key or an item that leaves the level in the same frame.
#include "components/effects/LightEffectComp.h"

#include "components/switch/LightEffectData.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "world/World.h"

namespace pw {

namespace {

constexpr float kBurstSeconds = 1.0f;
constexpr float kBurstStartScale = 0.001f;

// The centre of the model in the unit's parent space, with the model's own
// offset, scale and turn and the unit's turn all counted.
Vec2 modelCentre(const Unit& unit)
{
    if (!unit.getModel()) return unit.getPosition();
    const Rect box = unit.getCollideBox();
    return Vec2{box.getMidX(), box.getMidY()};
}

} // namespace

LightEffectComp* LightEffectComp::create()
{
    return new LightEffectComp();
}

LightEffectComp::~LightEffectComp()
{
    if (_subscribedUnit) _subscribedUnit->unsubscribeAllMessages(this);
}

void LightEffectComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    _subscribedUnit = unit;
    unit->subscribeMessage(this, MessageId::LightEffect, [this](GameMessage* message) {
        const auto* record = message ? message->getData<LightEffectData>() : nullptr;
        // Only (0, type) is sent; any other first value is no request of ours.
        if (record && record->target == 0) showLightEffect(static_cast<LightEffectType>(record->effect));
    });
}

void LightEffectComp::onCompExit()
{
    if (_subscribedUnit) _subscribedUnit->unsubscribeAllMessages(this);
    _subscribedUnit = nullptr;
}

void LightEffectComp::showLightEffect(LightEffectType type)
{
    _lightEffectType = type;
    if (type != Burst) return;
    Unit* unit = getOwner();
    World* world = unit ? unit->getWorld() : nullptr;
    Node* front = world ? world->getFrontLayer() : nullptr;
    if (!front) return;
    Sprite* burst = Sprite::create(kBurstPicture);
    if (!burst) {
        static bool s_reported = false;
        if (!s_reported) logWarning(std::string("light effect: no picture \"") + kBurstPicture + "\"");
        s_reported = true;
        return;
    }
    burst->setScale(kBurstStartScale);
    burst->setPosition(modelCentre(*unit));
    burst->runAction(Sequence::create(
        EaseSineOut::create(Spawn::create(ScaleTo::create(kBurstSeconds, 1.0f), FadeOut::create(kBurstSeconds))),
        RemoveSelf::create()));
    front->addChild(burst, kBurstZOrder);
}

} // namespace pw
