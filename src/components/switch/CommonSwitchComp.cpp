// The lever: its button picture sits on the unit's model (behind it) and turns
// with the switch state. Each world shows its own picture of the button.
#include "components/switch/CommonSwitchComp.h"

#include "engine/actions/TransformActions.h"
#include "engine/render/Sprite.h"
#include "render/GameUtils.h"

namespace pw {

namespace {

// Behind the switch's own picture.
constexpr int kButtonZOrder = -5;

} // namespace

CommonSwitchComp* CommonSwitchComp::create(const GameDataPtr& data)
{
    auto* comp = new CommonSwitchComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool CommonSwitchComp::init(const GameDataPtr& data)
{
    if (!SwitchComp::init(data)) return false;
    if (data) _buttonRotateAngle = data->getFloat("buttonRotateAngle", 120.0f);
    return true;
}

void CommonSwitchComp::onCompEnter()
{
    SwitchComp::onCompEnter();
    Unit* unit = getOwner();
    Node* model = unit ? unit->getModel() : nullptr;
    const GameDataPtr& data = getSwitchData();
    if (!model || !data) return;
    // First picture in the black world, last in the white; no flip shader.
    Sprite* button = GameUtils::createSpriteFromDataTextures(data, "buttonTextures", unit->isBlack(), false);
    if (!button) return;
    button->setAnchorPoint(data->getVec2("buttonAnchor", Vec2{0.5f, 0.5f}));
    // "buttonPos" is in fractions of the model.
    const Vec2 fraction = data->getVec2("buttonPos", Vec2{0.0f, 0.0f});
    const Size& size = model->getContentSize();
    button->setPosition(Vec2{fraction.x * size.width, fraction.y * size.height});
    model->addChild(button, kButtonZOrder);
    _button = button;
}

void CommonSwitchComp::onCompExit()
{
    if (_button) _button->stopActionByTag(kRotateActionTag);
    _button.reset();
    SwitchComp::onCompExit();
}

void CommonSwitchComp::onSwitchStateChanged(State /*oldState*/, State newState)
{
    if (!_button) return;
    // A quick second change turns the lever from where it is now.
    _button->stopActionByTag(kRotateActionTag);
    const float target = newState == State::On ? -_buttonRotateAngle : 0.0f;
    auto* rotate = RotateTo::create(kRotateDuration, target);
    rotate->setTag(kRotateActionTag);
    _button->runAction(rotate);
}

void CommonSwitchComp::onSwitchStateRestored(State state)
{
    if (!_button) return;
    _button->stopActionByTag(kRotateActionTag);
    _button->setRotation(state == State::On ? -_buttonRotateAngle : 0.0f);
}

} // namespace pw
