// The pane's countdown and its fall. While it drops it is moved by hand from
// its speed, which grows by "dropAccelate" each second (the catalogue's signs
// make it fall); its fixtures are sensors by then, so it carries nobody.
#include "components/glass/GlassComp.h"

#include <cmath>

#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "framework/MessageId.h"
#include "physics/RigidbodyComp.h"
#include "world/DetectorChangedData.h"
#include "world/Trigger.h"
#include "world/Universe.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// Runs a pane one way through resting, holding and dropping. A unit that enters the detector from
// above starts the hold through remain(), onCompUpdate() then uses up _remainDuration, and at zero
// drop() starts the fall and the fade together. No path leads back from dropping, and the unit is
// removed when the fade ends. On the save message the state and the time left go into the unit's
// record, from which onCompEnter() resumes a pane that was holding.
constexpr int kPhaseBeforeSave = 0;

} // namespace

GlassComp* GlassComp::create(const GameDataPtr& data)
{
    auto* comp = new GlassComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool GlassComp::init(const GameDataPtr& data)
{
    // Without a record the defaults of the fields stand, and the pane still works.
    if (!data) return true;
    _dropAccelate = data->getFloat("dropAccelate", 250.0f);
    _dropSpeed = data->getFloat("dropSpeed", 100.0f);
    _remainDuration = data->getFloat("remainDuration", 2.0f);
    _fadeOutDuration = data->getFloat("fadeOutDuration", 0.5f);
    return true;
}

GlassComp::~GlassComp()
{
    // The save handler captures this, so it must be withdrawn even when onCompExit() never ran.
    if (_subscribed) Universe::getInstance()->unsubscribeAllMessages(this);
}

void GlassComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    unit->subscribeMessage(this, MessageId::DetectorChanged, [this](GameMessage* message) {
        if (const auto* data = message->getData<DetectorChangedData>()) onDetectorChanged(*data);
    });
    if (const GameDataPtr& data = unit->getData(); data && data->getInt(kRecoverState, kResting) == kHolding) {
        _glassState = kHolding;
        // The saved time replaces the full duration: a pane saved with 0.7 s left lets go after
        // 0.7 s. If the key is absent, the duration read by init() is used.
        _remainDuration = data->getFloat(kRecoverRemain, _remainDuration);
    }
    _subscribed = true;
    Universe::getInstance()->subscribeMessage(this, MessageId::SaveLoadPhase, [this](GameMessage* message) {
        const auto* stage = message ? message->getData<LoadStageData>() : nullptr;
        if (stage && stage->stage == kPhaseBeforeSave) writeRecoverData();
    });
    if (auto* trigger = dynamic_cast<Trigger*>(unit)) {
        trigger->setMechanismReporter([this] { return MechanismReport{_glassState, {{"remain", _remainDuration}}}; });
    }
}

void GlassComp::onCompExit()
{
    Unit* unit = getOwner();
    // The two subscriptions live in different places, this one on the unit and the save one in the
    // Universe, so each is withdrawn where it was made.
    if (unit) unit->unsubscribeMessage(this, MessageId::DetectorChanged);
    if (auto* trigger = dynamic_cast<Trigger*>(unit)) trigger->setMechanismReporter(nullptr);
    if (_subscribed) Universe::getInstance()->unsubscribeAllMessages(this);
    _subscribed = false;
}

void GlassComp::onDetectorChanged(const DetectorChangedData& data)
{
    const Unit* unit = getOwner();
    const auto* entity = dynamic_cast<const Unit*>(data.entity);
    if (data.event != DetectorChangedData::kEntered || !unit || !entity) return;
    // The vector points from the entity to the pane, so a negative y means the entity is higher.
    // With the pane at 100, an entity at 130 gives -30 and counts, while one at 80 gives 20 and
    // does not. Only the moment of entering is tested, not later movement inside the region.
    const Vec2 v = unit->getPosition() - entity->getPosition();
    if (v.y < 0.0f && std::fabs(v.x) < (unit->getCollideSize().width + entity->getCollideSize().width) * 0.5f) {
        remain();
    }
}

void GlassComp::remain()
{
    if (_glassState == kResting) _glassState = kHolding;
}

void GlassComp::onCompUpdate(float dt)
{
    Unit* unit = getOwner();
    if (!unit) return;
    if (_glassState == kHolding) {
        _remainDuration -= dt;
        if (_remainDuration <= 0.0f) drop();
    } else if (_glassState == kDropping) {
        // The speed is updated before it is used. With -100 and -250 and a dt of 0.02, the speed
        // becomes -105 and the pane moves by -2.1.
        _dropSpeed += dt * _dropAccelate;
        unit->setPosition(unit->getPosition() + Vec2{0.0f, _dropSpeed * dt});
    }
}

void GlassComp::drop()
{
    Unit* unit = getOwner();
    // A repeated call must not queue a second fade and removal.
    if (_glassState == kDropping || !unit) return;
    _glassState = kDropping;
    // Gone for good: a save taken while it fades does not bring it back.
    unit->setUnrecoverable();
    if (RigidbodyComp* body = unit->getRigidbody()) body->setSensorForAll(true);
    auto leave = CallFunc::create([unit] { unit->removeFromParentDelay(); });
    if (Node* model = unit->getModel()) {
        // Removal follows the fade in one sequence, so _fadeOutDuration also decides how long the
        // pane goes on falling before it leaves.
        model->runAction(Sequence::create(FadeOut::create(_fadeOutDuration), leave));
    } else {
        // With no model there is nothing to fade, so the removal runs on the unit itself without
        // that wait.
        unit->runAction(leave);
    }
}

void GlassComp::writeRecoverData()
{
    Unit* unit = getOwner();
    const GameDataPtr& data = unit ? unit->getData() : nullptr;
    // A dropping pane leaves the record alone, since drop() has already marked the unit
    // unrecoverable.
    if (!data || _glassState == kDropping) return;
    data->putInt(kRecoverState, _glassState);
    data->putFloat(kRecoverRemain, _remainDuration);
}

} // namespace pw
