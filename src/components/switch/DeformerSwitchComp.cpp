// The turntable. Its counter of quarter turns is kept in the unit's data
// ("recover_count") before each save; on resuming, the disk is shown at that
// many quarter turns, so it matches the terrain its deformer restored.
#include "components/switch/DeformerSwitchComp.h"

#include "components/deformer/DeformerComp.h"
#include "components/switch/LightEffectData.h"
#include "components/switch/SwitchSystem.h"
#include "engine/actions/TransformActions.h"
#include "framework/MessageId.h"
#include "world/Universe.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

constexpr int kQuarterTurns = 4;
constexpr int kPhaseBeforeSave = 0;

} // namespace

DeformerSwitchComp* DeformerSwitchComp::create(const GameDataPtr& data)
{
    auto* comp = new DeformerSwitchComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

void DeformerSwitchComp::onCompEnter()
{
    SwitchComp::onCompEnter();
    Unit* unit = getOwner();
    if (unit && unit->getData()) _rotationCount = unit->getData()->getInt("recover_count", 0);
    if (const GameDataPtr& data = getSwitchData()) _diskRotateAngle = data->getFloat("diskRotateAngle", 90.0f);
    _rotationCount = ((_rotationCount % kQuarterTurns) + kQuarterTurns) % kQuarterTurns;
    if (Node* model = unit ? unit->getModel() : nullptr) {
        model->setRotation(model->getRotation() + kTurnAngle * static_cast<float>(_rotationCount));
    }
    Universe::getInstance()->subscribeMessage(this, MessageId::SaveLoadPhase, [this](GameMessage* message) {
        const auto* stage = message->getData<LoadStageData>();
        if (stage && stage->stage == kPhaseBeforeSave) writeRotationCount();
    });
}

void DeformerSwitchComp::onCompUpdate(float dt)
{
    SwitchComp::onCompUpdate(dt);
    // The deformer may come into the level after the switch, or leave it.
    if (_deformer && !getDeformer()) {
        _deformer = nullptr;
        _deformerUnitID = -1;
    }
    if (!_deformer) findDeformer();
}

DeformerComp* DeformerSwitchComp::getDeformer() const
{
    auto* unit = dynamic_cast<Unit*>(GameEntity::getEntityByID(_deformerUnitID));
    return unit && _deformer && unit->getComp<DeformerComp>() == _deformer ? _deformer : nullptr;
}

void DeformerSwitchComp::findDeformer()
{
    SwitchSystem* system = Universe::getInstance()->getSwitchSystem();
    if (!system) return;
    for (Unit* observer : system->getObserversWithSwitchID(getSwitchID())) {
        if (!observer) continue;
        if (DeformerComp* deformer = observer->getComp<DeformerComp>()) {
            _deformer = deformer;
            _deformerUnitID = observer->getEntityID();
            return;
        }
    }
}

void DeformerSwitchComp::onCompExit()
{
    Universe::getInstance()->unsubscribeMessage(this, MessageId::SaveLoadPhase);
    _deformer = nullptr;
    _deformerUnitID = -1;
    SwitchComp::onCompExit();
}

void DeformerSwitchComp::onSwitchStateChangedBegan()
{
    // The disk refuses to turn while its deformer would not change shape (the
    // hero standing where the terrain would move, a shape still arriving), so
    // that the disk's turns always match the shapes shown.
    DeformerComp* deformer = getDeformer();
    setSwitchEnable(deformer ? deformer->isReadyToShift() : true);
}

void DeformerSwitchComp::onSwitchStateChanged(State /*oldState*/, State /*newState*/)
{
    _rotationCount = (_rotationCount + 1) % kQuarterTurns;
    Unit* unit = getOwner();
    if (!unit) return;
    if (Node* model = unit->getModel()) model->runAction(RotateBy::create(kTurnDuration, kTurnAngle));
    postLightFlash(unit);
}

void DeformerSwitchComp::writeRotationCount()
{
    Unit* unit = getOwner();
    if (unit && unit->getData()) unit->getData()->putInt("recover_count", _rotationCount);
}

} // namespace pw
