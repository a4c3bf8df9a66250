// The raft's track, its two states and what it carries. The track is read in
// blocks and turned into points on entering; the raft passes an end by at most
// one frame's travel and is pulled back on the next frame. A record that cannot
// make a working raft is logged once, on the first update (when the level's
// other units exist and a spawner has set its track), and the raft stays put.
#include "physics/RaftComp.h"

#include <cmath>
#include <string>

#include "data/Direction.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "physics/RaftSystem.h"
#include "world/DetectorComp.h"
#include "world/GameTerrain.h"
#include "world/SwitchStateNews.h"
#include "world/Trigger.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// The LoadStageData stage at which writeRecoverData runs; messages for other stages are ignored.
constexpr int kPhaseBeforeSave = 0;
// Block width in points, used when the unit has no terrain or the terrain's block width is not
// above 0.
constexpr float kDefaultBlock = 64.0f;
// How far a carried unit's feet may be from the face she stands on.
constexpr float kFaceTolerance = 10.0f;
// A track may reach this far past the map's edge before it counts as outside.
constexpr float kEdgeSlack = 1.0f;

// Names the raft in the log by its data name and position, cut to whole points. It does not check
// `unit`, so callers must rule out null first.
std::string describe(const Unit* unit)
{
    const GameDataPtr& data = unit->getData();
    const std::string name = data ? data->getString("name", "raft") : std::string("raft");
    const Vec2 p = unit->getPosition();
    return "raft \"" + name + "\" at (" + std::to_string(static_cast<int>(p.x)) + ", " +
           std::to_string(static_cast<int>(p.y)) + ")";
}

} // namespace

RaftComp* RaftComp::create(const GameDataPtr& data)
{
    auto* comp = new RaftComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

// Without data the fields keep their defaults and init still succeeds. Lengths and speed stay in
// blocks here, because the block size is only known once the raft has an owner; onCompEnter
// converts them.
bool RaftComp::init(const GameDataPtr& data)
{
    if (data) {
        const std::string name = data->getString("direction", "up");
        Direction direction = convertStringToDirection(name);
        if (direction == Direction::None) {
            logWarning("raft: direction \"" + name + "\" names no direction; the raft runs up");
            direction = Direction::Up;
        }
        _direction = getOffsetByDirection(direction);
        _maxMoveLength = data->getFloat("moveLength", 0.0f);
        // A share of the track, not a length: 0.5 starts the raft halfway along.
        _currMoveLength = data->getFloat("currLength", 0.5f);
        _currMoveSpeed = data->getFloat("moveSpeed", 2.5f);
        _switchID = data->getInt("switchID", -1);
        _isNormalRaft = data->getBool("isNormal", true);
        setPressedTexture(data->getTexture("pressedTexture"));
    }
    // The states must be registered before the first translateToState. A negative switch ID means
    // a free raft, which starts out Moving; any other waits in Idle for its switch or for
    // recovered data.
    registerStates();
    _stateTime = 0.0f;
    _fsm->translateToState(static_cast<int>(_switchID < 0 ? RaftState::Moving : RaftState::Idle));
    return true;
}

// Covers a raft destroyed while still subscribed: the message handlers capture `this` and must not
// outlive it.
RaftComp::~RaftComp()
{
    if (_subscribed) Universe::getInstance()->unsubscribeAllMessages(this);
}

// States are keyed by the integer value of RaftState, which getState casts back, so both must keep
// using the same enum.
void RaftComp::registerStates()
{
    _fsm->addState(
        static_cast<int>(RaftState::Idle), [this] { onIdleEnter(); }, [this](float dt) { onIdleUpdate(dt); },
        [this] { onIdleExit(); });
    _fsm->addState(
        static_cast<int>(RaftState::Moving), [this] { onMovingEnter(); }, [this](float dt) { onMovingUpdate(dt); },
        [this] { onMovingExit(); });
}

void RaftComp::translateTo(RaftState state)
{
    _stateTime = 0.0f;
    _fsm->translateToState(static_cast<int>(state));
}

RaftState RaftComp::getState() const
{
    return static_cast<RaftState>(_fsm->getCurrentStateName());
}

void RaftComp::setOffSpriteFrame(SpriteFrame* frame)
{
    if (frame != _offSpriteFrame.get()) _offSpriteFrame = frame;
}

void RaftComp::setPressedTexture(Texture2D* texture)
{
    if (texture != _pressedTexture.get()) _pressedTexture = texture;
}

// Null without an owner or when the model is not a Sprite; callers then skip the picture change
// and the raft still works.
Sprite* RaftComp::getModelSprite() const
{
    Unit* unit = getOwner();
    return unit ? dynamic_cast<Sprite*>(unit->getModel()) : nullptr;
}

void RaftComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    const GameTerrain* terrain = unit->getTerrain();
    const float block = terrain && terrain->getBlockSize().width > 0.0f ? terrain->getBlockSize().width : kDefaultBlock;
    // From blocks to points, in this order, since the start share needs the converted track
    // length. With 64-point blocks, moveLength 4 gives 256, currLength 0.5 gives 128 and moveSpeed
    // 2.5 gives 160 points per second.
    _maxMoveLength *= block;
    _currMoveLength *= _maxMoveLength;
    _currMoveSpeed *= block;
    // The zero point of the track: every later position is computed from it.
    _originalPos = unit->getPosition();
    // Taken before any move() can put the pressed texture on the sprite, since stop() restores
    // this frame.
    if (Sprite* sprite = getModelSprite()) setOffSpriteFrame(sprite->getSpriteFrame());

    Universe* universe = Universe::getInstance();
    _subscribed = true;
    if (_switchID >= 0) {
        universe->subscribeMessage(this, MessageId::SwitchStateChanged,
                                   [this](GameMessage* message) { onSwitchStateChanged(message); });
    }
    // Every raft keeps its place on the track (a free one too, so that a
    // recovered level shows it where it was); a switch-driven one also whether
    // it was running, since its switch keeps its own state.
    if (const GameDataPtr& data = unit->getData()) {
        // Recovered values are already in points, so they replace the converted ones and are not
        // scaled again. The speed keeps its sign, so a raft saved on its way back continues
        // backwards.
        _currMoveLength = data->getFloat(kRecoverLength, _currMoveLength);
        _currMoveSpeed = data->getFloat(kRecoverSpeed, _currMoveSpeed);
        if (_switchID >= 0 && data->getBool(kRecoverMoving, false)) move();
    }
    universe->subscribeMessage(this, MessageId::SaveLoadPhase, [this](GameMessage* message) {
        const auto* stage = message ? message->getData<LoadStageData>() : nullptr;
        if (stage && stage->stage == kPhaseBeforeSave) writeRecoverData();
    });
    // Places the raft at its starting or recovered point now, without waiting for the first
    // update.
    updateRaftPos();
    if (World* world = unit->getWorld()) {
        if (RaftSystem* rafts = world->getRaftSystem()) rafts->addRaft(this);
    }
    if (auto* trigger = dynamic_cast<Trigger*>(unit)) {
        // The reporter captures `this`, so onCompExit has to clear it.
        trigger->setMechanismReporter([this] {
            return MechanismReport{static_cast<int>(getState()),
                                   {{"length", _currMoveLength}, {"speed", _currMoveSpeed}}};
        });
    }
}

void RaftComp::onCompExit()
{
    // Done while the owner can still be reached, because the flip reference is released in its
    // name; does nothing if none is held.
    holdFlip(false);
    Unit* unit = getOwner();
    if (auto* trigger = dynamic_cast<Trigger*>(unit)) trigger->setMechanismReporter(nullptr);
    if (World* world = unit ? unit->getWorld() : nullptr) {
        if (RaftSystem* rafts = world->getRaftSystem()) rafts->removeRaft(this);
    }
    if (_subscribed) Universe::getInstance()->unsubscribeAllMessages(this);
    _subscribed = false;
}

// Finds at most one fault, the first in the order below, and logs it. The track must already be in
// points, so this can only run after onCompEnter.
bool RaftComp::checkTrack()
{
    Unit* unit = getOwner();
    if (!unit) return false;
    const GameDataPtr& data = unit->getData();
    std::string fault;
    // Reads the record, not _currMoveSpeed, which may rightly be negative after recovering a raft
    // on its way back.
    if (data && data->hasKey("moveSpeed") && data->getFloat("moveSpeed", 0.0f) < 0.0f) {
        fault = "its \"moveSpeed\" is negative";
    } else if (_currMoveSpeed == 0.0f || !std::isfinite(_currMoveSpeed)) {
        fault = "it has no speed";
    } else if (!(_maxMoveLength > 0.0f) || !std::isfinite(_maxMoveLength)) {
        // Written as "not greater than 0" so that NaN is caught too.
        fault = "its track (\"moveLength\") is not longer than 0";
    } else if (!(unit->getCollideSize().width > 0.0f) || !(unit->getCollideSize().height > 0.0f)) {
        fault = "it has no size (no picture, or \"width\" and \"height\" of 0)";
    } else if (World* world = unit->getWorld()) {
        const Size map = world->getContentSize();
        if (map.width > 0.0f && map.height > 0.0f) {
            // The raft's box at both ends of the track must stay on the map.
            const Rect box = unit->getCollideBox();
            const Vec2 here = unit->getPosition();
            for (float along : {0.0f, _maxMoveLength}) {
                // The box is measured where the raft is now, so the shift leads from there to each
                // end. With direction (0, 1), origin y 100, track 256 and the raft at y 228, the
                // shifts are -128 and +128.
                const Vec2 shift = _originalPos + _direction * along - here;
                if (box.getMinX() + shift.x < -kEdgeSlack || box.getMinY() + shift.y < -kEdgeSlack ||
                    box.getMaxX() + shift.x > map.width + kEdgeSlack ||
                    box.getMaxY() + shift.y > map.height + kEdgeSlack) {
                    fault = "its track leaves the map";
                }
            }
        }
    }
    if (fault.empty() && _switchID >= 0) {
        if (!SwitchStateNewsReader::hasSwitch(_switchID)) {
            fault = "it names switch " + std::to_string(_switchID) + ", which the level does not have";
        }
    }
    if (fault.empty()) return true;
    logWarning(describe(unit) + ": " + fault + "; it stays where it is");
    return false;
}

void RaftComp::onCompUpdate(float dt)
{
    // Checked only once. A failed raft goes back to Idle with its off picture, and from then on
    // ignores its switch and writes no recover data.
    if (!_partnerChecked) {
        _partnerChecked = true;
        if (!checkTrack()) {
            _inert = true;
            stop();
        }
    }
    if (_inert) return;
    _stateTime += dt;
    _fsm->update(dt);
}

void RaftComp::updateRaftPos()
{
    // Computed afresh from the origin, so rounding errors do not pile up in the position, and a
    // position set from elsewhere is overwritten on the next moving frame.
    if (Unit* unit = getOwner()) unit->setPosition(_originalPos + _direction * _currMoveLength);
}

void RaftComp::move()
{
    if (_isNormalRaft && _pressedTexture) {
        if (Sprite* sprite = getModelSprite()) {
            sprite->setTexture(_pressedTexture.get());
            // The texture rectangle must follow the texture, as the pressed picture may differ in
            // size from the frame it replaces.
            sprite->setTextureRect(Rect{Vec2{0.0f, 0.0f}, _pressedTexture->getContentSize()});
        }
    }
    if (getState() != RaftState::Moving) translateTo(RaftState::Moving);
}

// Length and speed are left alone, so a later move() resumes from the same place in the same
// direction.
void RaftComp::stop()
{
    if (_offSpriteFrame) {
        if (Sprite* sprite = getModelSprite()) sprite->setSpriteFrame(_offSpriteFrame.get());
    }
    holdFlip(false);
    if (getState() != RaftState::Idle) translateTo(RaftState::Idle);
}

void RaftComp::reverseDirection()
{
    _currMoveSpeed = -_currMoveSpeed;
    // Called after the sign has changed, so the listener sees the new direction.
    if (_onChangedDirection) _onChangedDirection(this);
}

void RaftComp::forceChangeDirection(bool backwards)
{
    // Sets the sign whatever it was: -160 with `backwards` false becomes 160. Unlike
    // reverseDirection, it does not call the listener.
    _currMoveSpeed = std::fabs(_currMoveSpeed) * (backwards ? -1.0f : 1.0f);
}

bool RaftComp::isUnitStandOn(const Unit* unit) const
{
    const Unit* raft = getOwner();
    if (!unit || !raft) return false;
    if (!(std::fabs(unit->getPosition().x - raft->getPosition().x) < kStandShare * raft->getCollideSize().width)) {
        return false;
    }
    // Her place is her feet: on the top face, or on the underside when her
    // gravity is turned. A hero who only bumps the raft from below or from the
    // side is not dragged along with it.
    const Rect box = raft->getCollideBox();
    const float feet = unit->getPosition().y;
    // With the top face at y 300, feet at 308 count as standing and feet at 312 do not.
    return std::fabs(feet - box.getMaxY()) <= kFaceTolerance || std::fabs(feet - box.getMinY()) <= kFaceTolerance;
}

// Moves the raft, then its riders, and only then checks the ends. At speed 160 and dt 0.05, a raft
// at 252 on a 256-point track is placed at 260 for this frame; the length is cut to 256 and the
// speed becomes -160, so the next such frame puts it at 248.
void RaftComp::onMovingUpdate(float dt)
{
    Unit* unit = getOwner();
    if (!unit) return;
    _currMoveLength += dt * _currMoveSpeed;
    updateRaftPos();
    const Vec2 delta = _direction * (_currMoveSpeed * dt);
    bool carriesHero = false;
    if (const DetectorComp* detector = unit->getComp<DetectorComp>()) {
        for (GameEntity* entity : detector->getEntitiesInRegion()) {
            auto* rider = dynamic_cast<Unit*>(entity);
            if (!rider || !isUnitStandOn(rider)) continue;
            rider->setPosition(rider->getPosition() + delta);
            if (rider->isHero()) carriesHero = true;
        }
    }
    // Decided anew each moving frame, so the hold ends once the hero steps off or this world stops
    // being the current one.
    holdFlip(carriesHero && unit->getWorld() && unit->getWorld()->isCurrent());
    if (_currMoveLength < 0.0f) {
        _currMoveLength = 0.0f;
        reverseDirection();
    }
    if (_currMoveLength > _maxMoveLength) {
        _currMoveLength = _maxMoveLength;
        reverseDirection();
    }
}

void RaftComp::onSwitchStateChanged(GameMessage* message)
{
    SwitchStateNews news;
    // News of other switches arrives here too and is dropped by ID.
    if (_inert || !SwitchStateNewsReader::read(message, news) || news.switchID != _switchID) return;
    if (news.on) move();
    else stop();
}

void RaftComp::writeRecoverData()
{
    Unit* unit = getOwner();
    const GameDataPtr& data = unit ? unit->getData() : nullptr;
    // An inert raft writes nothing, leaving whatever its data already holds.
    if (!data || _inert) return;
    data->putFloat(kRecoverLength, _currMoveLength);
    data->putFloat(kRecoverSpeed, _currMoveSpeed);
    if (_switchID >= 0) data->putBool(kRecoverMoving, getState() == RaftState::Moving);
}

void RaftComp::holdFlip(bool hold)
{
    // Only a change gets through, so calling this every frame still pairs each retain with one
    // release.
    if (hold == _holdsFlip) return;
    _holdsFlip = hold;
    Unit* unit = getOwner();
    if (!unit) return;
    if (hold) Universe::getInstance()->retainFlipRef(unit);
    else Universe::getInstance()->releaseFlipRef(unit);
}

} // namespace pw
