// The check point's one rule: a character coming in takes the level's recovery
// save, every time, after the unit's other detector handlers have run.
#include "components/hazard/CheckPointComp.h"

#include "data/EntityType.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "world/DetectorChangedData.h"
#include "world/GameEntity.h"
#include "world/Universe.h"

namespace pw {

namespace {

CheckPointComp::SaveAction& saveAction()
{
    static CheckPointComp::SaveAction action;
    return action;
}

} // namespace

void CheckPointComp::setSaveAction(SaveAction action)
{
    saveAction() = std::move(action);
}

CheckPointComp* CheckPointComp::create()
{
    auto* comp = new CheckPointComp();
    if (!comp->init()) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool CheckPointComp::init()
{
    return true;
}

CheckPointComp::~CheckPointComp()
{
    if (_subscribedUnit) _subscribedUnit->unsubscribeAllMessages(this);
}

void CheckPointComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    _subscribedUnit = unit;
    unit->subscribeMessage(
        this, MessageId::DetectorChanged,
        [this](GameMessage* message) {
            if (const auto* data = message->getData<DetectorChangedData>()) onDetectorChanged(*data);
        },
        kDetectorPriority);
}

void CheckPointComp::onCompExit()
{
    if (_subscribedUnit) _subscribedUnit->unsubscribeAllMessages(this);
    _subscribedUnit = nullptr;
}

void CheckPointComp::onDetectorChanged(const DetectorChangedData& data)
{
    if (data.event != DetectorChangedData::kEntered || !data.entity) return;
    // A box pushed into a key switch's detector is a trigger: no save.
    if (data.entity->getEntityType() != EntityType::Character) return;
    if (const SaveAction& action = saveAction()) {
        action();
    } else {
        Universe::getInstance()->saveGame();
    }
}

} // namespace pw
