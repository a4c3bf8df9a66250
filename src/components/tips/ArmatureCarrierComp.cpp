/*
 * Carries an armature animation that stays unseen by default until playArmature shows the unit and
 * runs it once. The record given to init supplies the animation name and the switches that
 * onCompEnter applies: visibility, mirroring, bobbing and a move to the universe's front layer.
 * The move and the playing both run as actions on the unit, not at the moment of the call.
 */
#include "components/tips/ArmatureCarrierComp.h"

#include "engine/actions/Actions.h"
#include "persistence/UserDataManager.h"
#include "render/RenderComp.h"
#include "world/Universe.h"

namespace pw {

namespace {

constexpr float kBobSeconds = 0.4f;
const Vec2 kBob{0.0f, 40.0f};

} // namespace

ArmatureCarrierComp* ArmatureCarrierComp::create(const GameDataPtr& data)
{
    auto* comp = new ArmatureCarrierComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool ArmatureCarrierComp::init(const GameDataPtr& data)
{
    // A null record becomes an empty one, so the later reads need no null test and fall back to
    // their defaults.
    _data = data ? data : GameData::create();
    _armatureName = _data->getString("animationName", "");
    // The skin name is appended once, with no separator: "run" and "A" give "runA". A later change
    // of skin does not alter it.
    if (_data->getBool("useSkin", false)) _armatureName += UserDataManager::getInstance().getCurrentSkinName();
    return true;
}

void ArmatureCarrierComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    unit->setVisible(_data->getBool("visible", false));
    if (_data->getBool("back", false)) unit->setScaleX(-unit->getScaleX());
    if (_data->getBool("float", false)) {
        if (Node* model = unit->getModel()) {
            model->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(MoveBy::create(kBobSeconds, kBob)),
                                                                    EaseSineInOut::create(MoveBy::create(kBobSeconds, -kBob)))));
        }
    }
    if (_data->getBool("concave", true)) {
        // Next frame: the unit is still being placed in its layer now.
        const int id = unit->getEntityID();
        // Captures the id and looks the unit up again, so a unit gone by then is skipped.
        unit->runAction(CallFunc::create([id] {
            auto* carried = dynamic_cast<Unit*>(GameEntity::getEntityByID(id));
            Node* front = Universe::getInstance()->getFrontLayer();
            Node* parent = carried ? carried->getParent() : nullptr;
            if (!carried || !front || !parent || parent == front) return;
            const Vec2 place = front->convertToNodeSpace(parent->convertToWorldSpace(carried->getPosition()));
            // Removal drops the old parent's reference; this one keeps the unit alive until the
            // front layer holds it. The place was worked out earlier, while the old parent could
            // still convert it.
            carried->retain();
            carried->Node::removeFromParent();
            carried->setPosition(place);
            front->addChild(carried);
            carried->release();
        }));
    }
}

void ArmatureCarrierComp::playArmature()
{
    Unit* unit = getOwner();
    if (!unit) return;
    unit->runAction(CallFunc::create([this, unit] {
        unit->setVisible(true);
        if (RenderComp* renderer = unit->getRenderer()) {
            renderer->setLoopCount(1);
            renderer->setTweenDuration(-1);
            renderer->runAnimationByName(_armatureName);
        }
    }));
}

} // namespace pw
