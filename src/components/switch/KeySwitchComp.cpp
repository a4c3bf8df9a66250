// The key: it bobs while it waits and goes, with a flash, once taken. With the
// default Toggle type the first touch takes it.
#include "components/switch/KeySwitchComp.h"

#include "components/switch/LightEffectData.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"

namespace pw {

namespace {

constexpr float kBobDuration = 2.0f;
constexpr float kBobHeight = 20.0f;

} // namespace

KeySwitchComp* KeySwitchComp::create(const GameDataPtr& data)
{
    auto* comp = new KeySwitchComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

void KeySwitchComp::runBobAction(Node* model)
{
    if (!model) return;
    auto* up = EaseSineInOut::create(MoveBy::create(kBobDuration, Vec2{0.0f, kBobHeight}));
    auto* down = EaseSineInOut::create(MoveBy::create(kBobDuration, Vec2{0.0f, -kBobHeight}));
    model->runAction(RepeatForever::create(Sequence::create(up, down)));
}

void KeySwitchComp::onCompEnter()
{
    SwitchComp::onCompEnter();
    if (Unit* unit = getOwner()) runBobAction(unit->getModel());
}

void KeySwitchComp::onSwitchStateChanged(State /*oldState*/, State newState)
{
    Unit* unit = getOwner();
    if (newState != State::On || !unit) return;
    // Removal waits for the unit layer's next update, so the flash below still
    // reaches the unit's light-effect component.
    unit->removeFromParentDelay();
    postLightFlash(unit);
}

} // namespace pw
