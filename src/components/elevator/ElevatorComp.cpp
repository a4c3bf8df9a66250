// The shaft's clock and its rides. Each ride is a raft trigger made in the
// shaft's unit layer, unrecoverable (the shaft saves the rides itself), that
// keeps its picture ("isNormal" 0) and runs from the spawn point over the
// shaft's height; its first reversal ends the ride.
#include "components/elevator/ElevatorComp.h"

#include <cmath>
#include <string>

#include "components/effects/SoundEffectComp.h"
#include "components/switch/SwitchComp.h"
#include "components/switch/SwitchStateChangedData.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "physics/RaftComp.h"
#include "world/SwitchStateNews.h"
#include "world/Trigger.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

constexpr int kPhaseBeforeSave = 0;
// Lets a shaft that lies flush with the map's border pass in spite of rounding.
constexpr float kEdgeSlack = 1.0f;

// Rides are remembered by id because their units can leave by other ways than this shaft. Null
// when the unit is gone or has no raft.
RaftComp* raftOf(int id)
{
    auto* unit = dynamic_cast<Unit*>(GameEntity::getEntityByID(id));
    return unit ? unit->getComp<RaftComp>() : nullptr;
}

} // namespace

ElevatorComp* ElevatorComp::create()
{
    return new ElevatorComp();
}

ElevatorComp::~ElevatorComp()
{
    Universe::getInstance()->unsubscribeAllMessages(this);
}

void ElevatorComp::onCompEnter()
{
    Unit* unit = getOwner();
    const GameDataPtr& data = unit ? unit->getData() : nullptr;
    if (!data) return;
    _triggerInterval = data->getFloat("triggerInterval", 1.0f);
    _speed = data->getFloat("speed", 400.0f);
    _spawnOrigin = data->getVec2("spawnOrigin", Vec2{0.5f, 0.0f});
    _switchID = data->getInt("switchID", -1);
    // A shaft without a switch runs from the start. One with a switch waits for it, unless the
    // saved state says it was running.
    _running = _switchID < 0 || data->getBool(kRecoverRunning, false);
    _triggerTimer = data->getFloat(kRecoverTimer, 0.0f);
    // Only read here; the rides are launched in the first update, once the shaft has passed its
    // check.
    _savedRides = data->getFloatArray(kRecoverRides);

    Universe* universe = Universe::getInstance();
    if (_switchID >= 0) {
        universe->subscribeMessage(this, MessageId::SwitchStateChanged,
                                   [this](GameMessage* message) { onSwitchStateChanged(message); });
    }
    universe->subscribeMessage(this, MessageId::SaveLoadPhase, [this](GameMessage* message) {
        const auto* stage = message ? message->getData<LoadStageData>() : nullptr;
        if (stage && stage->stage == kPhaseBeforeSave) writeRecoverData();
    });
    if (auto* trigger = dynamic_cast<Trigger*>(unit)) {
        // The reporter captures this component, so onCompExit() has to clear it. Its "rides"
        // figure counts the remembered ids, without looking up their units.
        trigger->setMechanismReporter([this] {
            return MechanismReport{_running ? 1 : 0,
                                   {{"timer", _triggerTimer}, {"rides", static_cast<float>(_rideIDs.size())}}};
        });
    }
}

void ElevatorComp::onCompExit()
{
    Universe::getInstance()->unsubscribeAllMessages(this);
    if (auto* trigger = dynamic_cast<Trigger*>(getOwner())) trigger->setMechanismReporter(nullptr);
}

// Finds the first thing that would keep rides from working and logs it with the elevator's name
// and place. Later tests run only when the earlier ones passed, so the map test can count on a
// real size.
bool ElevatorComp::checkShaft() const
{
    const Unit* unit = getOwner();
    if (!unit) return false;
    const Size size = unit->getCollideSize();
    std::string fault;
    // Written as "not above 0" so that NaN is refused too; a test for "0 or less" would let it
    // through.
    if (!(size.width > 0.0f) || !(size.height > 0.0f)) {
        fault = "its shaft has no size";
    } else if (!(_speed > 0.0f) || !std::isfinite(_speed)) {
        fault = "its \"speed\" is not above 0";
    } else if (!(_triggerInterval > 0.0f) || !std::isfinite(_triggerInterval)) {
        fault = "its \"triggerInterval\" is not above 0";
    } else if (_switchID >= 0 && !SwitchStateNewsReader::hasSwitch(_switchID)) {
        fault = "it names switch " + std::to_string(_switchID) + ", which the level does not have";
    } else if (World* world = unit->getWorld()) {
        const Size map = world->getContentSize();
        // A shaft of 100 by 600 at (300, 100) with origin (0.5, 0) starts at (350, 100) and ends
        // at y 700. On a map 640 high that is past 641, so it is refused.
        const Vec2 start = unit->getPosition() + Vec2{size.width * _spawnOrigin.x, size.height * _spawnOrigin.y};
        // An origin in the lower half means the ride goes up, otherwise down. launch() picks the
        // raft's direction by the same test, and the two have to agree.
        const float end = start.y + (_spawnOrigin.y < 0.5f ? size.height : -size.height);
        if (map.width > 0.0f && map.height > 0.0f &&
            (start.x < -kEdgeSlack || start.x > map.width + kEdgeSlack || std::fmin(start.y, end) < -kEdgeSlack ||
             std::fmax(start.y, end) > map.height + kEdgeSlack)) {
            fault = "its shaft leaves the map";
        }
    }
    if (fault.empty()) return true;
    const GameDataPtr& data = unit->getData();
    const Vec2 p = unit->getPosition();
    logWarning("elevator \"" + (data ? data->getString("name", "") : std::string()) + "\" at (" +
               std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + "): " + fault +
               "; it launches nothing");
    return false;
}

void ElevatorComp::onCompUpdate(float dt)
{
    Unit* unit = getOwner();
    if (!unit) return;
    if (!_checked) {
        // Done once, so a faulty shaft warns a single time and then stays inert.
        _checked = true;
        _inert = !checkShaft();
        // Rides a save kept come back where they were, in flight.
        if (!_inert) {
            // Calls launch() directly, so restored rides make no sound. They come back even if the
            // switch is off, since the switch holds back new launches only.
            for (float length : _savedRides) launch(length);
        }
        _savedRides.clear();
    }
    if (_inert || !_running) return;
    _triggerTimer += dt;
    // With an interval of 1 and steps of 0.25 the fifth update launches, at 1.25; the timer then
    // starts again from 0. _triggerPending keeps a second launch from being queued before the
    // first has run.
    if (_triggerTimer > _triggerInterval && !_triggerPending) {
        _triggerTimer = 0.0f;
        _triggerPending = true;
        // At the next frame, outside the unit layer's walk over its units.
        unit->runAction(CallFunc::create([this] {
            _triggerPending = false;
            onTrigger();
        }));
    }
}

void ElevatorComp::onTrigger()
{
    if (_inert) return;
    // The sound plays only when a raft was really made.
    if (launch(0.0f)) SoundEffectComp::playOn(getOwner());
}

// Makes one ride that has already covered `length` of the shaft: 0 for a new one, the saved
// distance for a restored one. Null when the shaft has no layer or record, or the created unit has
// no raft.
RaftComp* ElevatorComp::launch(float length)
{
    Unit* unit = getOwner();
    UnitLayer* layer = unit ? unit->getUnitLayer() : nullptr;
    const GameDataPtr& data = unit ? unit->getData() : nullptr;
    if (!layer || !data) return nullptr;
    const Size size = unit->getCollideSize();
    const Vec2 start = unit->getPosition() + Vec2{size.width * _spawnOrigin.x, size.height * _spawnOrigin.y};
    VariantMap properties;
    properties["x"] = VariantValue(start.x);
    properties["y"] = VariantValue(start.y);
    properties["name"] = VariantValue(std::string("raft"));
    properties["raftColor"] = VariantValue(data->getInt("raftColor", 0));
    properties["isNormal"] = VariantValue(0);
    Unit* ride = layer->createTrigger(properties);
    RaftComp* raft = ride ? ride->getComp<RaftComp>() : nullptr;
    if (!raft) {
        // A unit without a raft could never end its ride, so it is not left in the layer.
        if (ride) ride->removeFromParentDelay();
        return nullptr;
    }
    ride->setUnrecoverable();
    raft->setOnChangedDirectionCallback([this](RaftComp* done) { onRaftChangedDirection(done); });
    raft->setMaxMoveLength(size.height);
    // Keeps a saved length inside the shaft: with a height of 600, 700 becomes 600 and -5 becomes
    // 0. The length, speed and direction are set before the raft is placed and started.
    raft->setCurrMoveLength(std::fmin(std::fmax(length, 0.0f), size.height));
    raft->setCurrMoveSpeed(_speed);
    raft->setDirection(Vec2{0.0f, _spawnOrigin.y < 0.5f ? 1.0f : -1.0f});
    raft->updateRaftPos();
    raft->move();
    _rideIDs.push_back(ride->getEntityID());
    return raft;
}

void ElevatorComp::onRaftChangedDirection(RaftComp* raft)
{
    Unit* ride = raft ? raft->getOwner() : nullptr;
    if (!ride) return;
    // Forgotten at once, though the unit leaves later, so a save made in between does not bring
    // back a finished ride.
    std::erase(_rideIDs, ride->getEntityID());
    // Its end is reached inside its own update: it leaves with the unit
    // layer's next update, and says nothing more to this shaft.
    raft->setOnChangedDirectionCallback(nullptr);
    raft->stop();
    ride->removeFromParentDelay();
}

std::vector<RaftComp*> ElevatorComp::getRides() const
{
    std::vector<RaftComp*> rides;
    for (int id : _rideIDs) {
        // Ids whose unit has gone are skipped here but stay in _rideIDs.
        if (RaftComp* raft = raftOf(id)) rides.push_back(raft);
    }
    return rides;
}

void ElevatorComp::onSwitchStateChanged(GameMessage* message)
{
    const SwitchComp* changed = getChangedSwitch(message);
    // The message is sent for every switch, so those with another id are ignored.
    if (_inert || !changed || changed->getSwitchID() != _switchID) return;
    const bool on = changed->getSwitchState() == SwitchComp::State::On;
    if (on && !_running) {
        // Switched on, the first raft leaves with the next update.
        _triggerTimer = _triggerInterval;
    }
    // Switching off stops the clock only; rafts under way finish their ride.
    _running = on;
}

void ElevatorComp::writeRecoverData()
{
    Unit* unit = getOwner();
    const GameDataPtr& data = unit ? unit->getData() : nullptr;
    // An inert shaft leaves the record's recover values untouched.
    if (!data || _inert) return;
    data->putFloat(kRecoverTimer, _triggerTimer);
    VariantVector rides;
    // The distance covered is enough, since launch() takes speed, start and direction from the
    // shaft again.
    for (RaftComp* raft : getRides()) rides.emplace_back(raft->getCurrMoveLength());
    data->getRawDynamicData()[kRecoverRides] = VariantValue(std::move(rides));
    // Without a switch the shaft always runs, so there is no state to keep.
    if (_switchID >= 0) data->putBool(kRecoverRunning, _running);
}

} // namespace pw
