// Pushing and falling. A push needs two updates in a row of walking into the
// box's side, then the push delay; each slide covers one cell and keeps the
// world from flipping until it ends. A fall is moved by hand, not by the
// physics, so that it lands exactly on its cell.
#include "components/box/PushableComp.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "audio/AudioManager.h"
#include "characters/Character.h"
#include "characters/MovementComp.h"
#include "characters/StatusComp.h"
#include "components/box/PushableStateChangedData.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "physics/MessageDataAABBCollide.h"
#include "physics/MessageDataRigidbodyCollide.h"
#include "physics/RigidbodyComp.h"
#include "render/DuskGenerator.h"
#include "world/BlockTag.h"
#include "world/GameBlock.h"
#include "world/GameTerrain.h"
#include "world/TerrainQueryComp.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

constexpr int kPhaseBeforeSave = 0;
// The crush: the box's centre within this share of the two widths sideways,
// and its bottom above this share of the hero's height.
constexpr float kCrushWidthShare = 0.475f;
constexpr float kCrushHeightShare = 0.65f;
constexpr float kFallStartSpeed = -150.0f;
constexpr float kFallProbeShare = 0.75f;

bool isHeroCharacter(const GameEntity* entity, Character** character)
{
    if (!entity || entity->getEntityType() != EntityType::Character) return false;
    auto* found = dynamic_cast<Character*>(const_cast<GameEntity*>(entity));
    if (!found || found->getCharacterType() != CharacterType::Hero) return false;
    *character = found;
    return true;
}

// Moving the body by hand never wakes it, and the library finds no contact
// between two sleeping bodies: a box that lands on a plate whose body has
// gone to sleep would not press it.
void wakeBody(Unit* unit)
{
    RigidbodyComp* body = unit ? unit->getRigidbody() : nullptr;
    if (b2Body* physics = body ? body->getBody() : nullptr) physics->SetAwake(true);
}

} // namespace

PushableComp* PushableComp::create()
{
    auto* comp = new PushableComp();
    if (!comp->init()) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool PushableComp::init()
{
    return true;
}

PushableComp::~PushableComp()
{
    if (_subscribed) Universe::getInstance()->unsubscribeMessage(this, MessageId::SaveLoadPhase);
}

// Each state is stored under its enum value, which getState() casts back. Must run before the
// first translateTo().
void PushableComp::registerStates()
{
    auto add = [this](PushableCompState state, void (PushableComp::*enter)(), void (PushableComp::*step)(float),
                      void (PushableComp::*exit)()) {
        _fsm->addState(
            static_cast<int>(state), [this, enter] { (this->*enter)(); },
            [this, step](float dt) { (this->*step)(dt); }, [this, exit] { (this->*exit)(); });
    };
    add(PushableCompState::Idle, &PushableComp::onIdleEnter, &PushableComp::onIdleUpdate, &PushableComp::onIdleExit);
    add(PushableCompState::Falling, &PushableComp::onFallingEnter, &PushableComp::onFallingUpdate,
        &PushableComp::onFallingExit);
    add(PushableCompState::Contact, &PushableComp::onContactEnter, &PushableComp::onContactUpdate,
        &PushableComp::onContactExit);
    add(PushableCompState::Sliding, &PushableComp::onSlidingEnter, &PushableComp::onSlidingUpdate,
        &PushableComp::onSlidingExit);
}

void PushableComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    registerStates();
    translateTo(PushableCompState::Idle);
    unit->subscribeMessage(this, MessageId::AABBCollide, [this](GameMessage* message) { onAABBCollide(message); });
    if (const GameDataPtr& data = unit->getData()) {
        // The place stored by writeRecoverPosition(), or the present one when the data has no such
        // key.
        unit->setPosition(data->getVec2("recover_pos", unit->getPosition()));
    }
    _subscribed = true;
    Universe::getInstance()->subscribeMessage(this, MessageId::SaveLoadPhase, [this](GameMessage* message) {
        const auto* stage = message ? message->getData<LoadStageData>() : nullptr;
        // Only the before-save phase writes the place into the unit's data, where the next
        // onCompEnter() reads it.
        if (stage && stage->stage == kPhaseBeforeSave) writeRecoverPosition();
    });
}

void PushableComp::onCompExit()
{
    if (Unit* unit = getOwner()) {
        // A box leaving mid-slide or mid-fall gives the flip back and stops its sound.
        const PushableCompState state = getState();
        if (state == PushableCompState::Sliding || state == PushableCompState::Falling) {
            Universe::getInstance()->releaseFlipRef(unit);
        }
        unit->unsubscribeMessage(this, MessageId::AABBCollide);
        if (_collideSubscribed) unit->unsubscribeMessage(this, MessageId::RigidbodyCollide);
    }
    _collideSubscribed = false;
    if (_slideSound >= 0) AudioManager::getInstance().stopSE(_slideSound);
    _slideSound = -1;
    if (_subscribed) Universe::getInstance()->unsubscribeMessage(this, MessageId::SaveLoadPhase);
    _subscribed = false;
}

void PushableComp::writeRecoverPosition()
{
    Unit* unit = getOwner();
    if (unit && unit->getData()) unit->getData()->putVec2("recover_pos", unit->getPosition());
}

void PushableComp::onCompUpdate(float dt)
{
    Unit* unit = getOwner();
    const World* world = unit ? unit->getWorld() : nullptr;
    // Outside the current world nothing advances: no push builds up, and a delay or a fall stands
    // still.
    if (!world || !world->isCurrent()) return;
    // The pusher is checked before the state machine runs, so a hero who let go in this update
    // puts the box back to Idle before Contact can start a slide.
    checkPushCharacter();
    _stateTime += dt;
    _fsm->update(dt);
}

PushableCompState PushableComp::getState() const
{
    return static_cast<PushableCompState>(_fsm->getCurrentStateName());
}

void PushableComp::translateTo(PushableCompState state)
{
    _stateTime = 0.0f;
    _fsm->translateToState(static_cast<int>(state));
}

void PushableComp::postState(int state)
{
    Unit* unit = getOwner();
    if (!unit) return;
    PushableStateChangedData data{state, unit->getPosition()};
    unit->postMessage(MessageId::PushableStateChanged, &data);
}

// The pusher is kept as an id and looked up on each use, so the box stores no pointer to a hero
// who may have gone.
Character* PushableComp::getPushCharacter() const
{
    if (_pushCharacterID < 0) return nullptr;
    return dynamic_cast<Character*>(GameEntity::getEntityByID(_pushCharacterID));
}

// ---- who pushes ----

void PushableComp::onAABBCollide(GameMessage* message)
{
    const auto* record = message ? message->getData<MessageDataAABBCollide>() : nullptr;
    if (!record) return;
    if (record->state == MessageDataAABBCollide::kEnd) {
        // The partner may be on its way out: compare, never look inside it.
        Character* pusher = getPushCharacter();
        if (pusher && static_cast<GameEntity*>(pusher) == record->other) onCharacterExit(pusher);
        return;
    }
    Character* character = nullptr;
    if (isHeroCharacter(record->other, &character)) onCharacterEnter(character);
}

void PushableComp::onCharacterEnter(Character* character)
{
    // One pusher at a time: a second hero is ignored until the first has left.
    if (!character || getPushCharacter()) return;
    _pushCharacterID = character->getEntityID();
    // Seeds the contact flag, so a hero already touching passes the previous-contact check at the
    // next update.
    _inContact = checkCharacterContact(character);
}

void PushableComp::onCharacterExit(Character* character)
{
    if (character && character == getPushCharacter()) _pushCharacterID = -1;
}

// Takes positions as horizontal centres: with widths of 40 and 80 the sides touch at a distance of
// 60. The height is limited only upwards here; checkPushCharacter() asks for level positions
// before it names a side.
bool PushableComp::checkCharacterContact(Character* character) const
{
    const Unit* unit = getOwner();
    if (!character || !unit) return false;
    const StatusComp* status = character->getUnitStatus();
    if (status && status->isUpsidedown()) return false;
    const Vec2 d = character->getPosition() - unit->getPosition();
    const float touching = (character->getCollideSize().width + unit->getCollideSize().width) * 0.5f;
    return std::fabs(std::fabs(d.x) - touching) < kContactTolerance && d.y < kContactTolerance;
}

void PushableComp::checkPushCharacter()
{
    Character* pusher = getPushCharacter();
    if (!pusher) {
        _pushCharacterID = -1;
        _inContact = false;
        return;
    }
    // Last update's answer is kept because one update of touching is not enough; the first one
    // only records the contact.
    const bool wasInContact = _inContact;
    _inContact = checkCharacterContact(pusher);
    if (!wasInContact) return;

    const int pusherState = pusher->getCurrentState();
    const bool walking = pusherState == static_cast<int>(CharacterState::Push) ||
                         pusherState == static_cast<int>(CharacterState::Move);
    if (!_inContact || !walking) {
        _pushDirection = Direction::None;
    } else {
        // Points from the hero to the box, so a hero on its left gives Right, the way she must
        // walk to push.
        const Vec2 d = getOwner()->getPosition() - pusher->getPosition();
        const Direction side =
            std::fabs(d.y) < kContactTolerance ? getDirectionByVec(Vec2{d.x, 0.0f}, 0.1f) : Direction::None;
        const MovementComp* movement = pusher->getMovement();
        const Direction walk = movement ? movement->getDirection() : Direction::None;
        // On the first matching update _pushDirection does not hold the side yet and is only
        // stored further down; on the next all three agree. Returning early matters, because the
        // code below would restart the delay.
        if (walk == side && _pushDirection == side && side != Direction::None) {
            // The second update in a row: the push is on, and its delay keeps running.
            if (getState() == PushableCompState::Idle) translateTo(PushableCompState::Contact);
            pusher->enterPush();
            return;
        }
        const bool sideways = walk == Direction::Right || walk == Direction::Left;
        // First matching update: remembered for the next one. Up and Down are dropped, so a box is
        // pushed only sideways.
        _pushDirection = walk == side && sideways ? walk : Direction::None;
    }
    _pushDelayTimer = 0.0f;
    if (_pushDirection == Direction::None) {
        // Only a waiting push is called off; a slide or fall under way runs to its end.
        if (getState() == PushableCompState::Contact) translateTo(PushableCompState::Idle);
        pusher->exitPush();
    }
}

// ---- can it move ----

bool PushableComp::isPushable() const
{
    // onSlidingEnter() asks this once the push delay is over, not while the hero waits in Contact.
    const Unit* unit = getOwner();
    Character* pusher = getPushCharacter();
    const auto* query = unit ? unit->getComp<TerrainQueryComp>() : nullptr;
    if (!pusher || !query) return false;
    if (query->isSideBoundary(_pushDirection, 1.0f)) return false;
    if (!query->getSideBlocks(_pushDirection, kSideProbe).empty()) return false;
    // The pusher stands on the box's own level, not on a step beside it.
    if (const StatusComp* status = pusher->getUnitStatus()) {
        const float above = status->getCornerPos(Direction::Down).y - unit->getCollideBox().getMinY();
        // Negative means her feet are below the box's bottom; over the limit she stands on
        // something higher.
        if (above < 0.0f || above > kFeetAboveBottomMax) return false;
    }
    for (const BlockTag* tag : query->getSideBlockTags(_pushDirection, kSideProbe)) {
        if (tag && tag->getIsSolid()) return false;
    }
    for (const BlockTag* tag : query->getSideBlockTags(Direction::Up, kSideProbe)) {
        if (tag && tag->getIsBlockPushing()) return false;
    }
    return true;
}

float PushableComp::getRestSlideLen()
{
    Unit* unit = getOwner();
    const GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    if (!unit || !terrain) return 0.0f;
    // One cell along the slide, the box's left side landing on a grid line:
    // a box of any width stays on the grid (and one put back mid-slide by a
    // save finds it again).
    const float cell = terrain->getBlockSize().width;
    const float step = getOffsetByDirection(_slideDirection).x;
    const float left = unit->getCollideBox().getMinX();
    // With a cell of 40 and the left side at 80, a slide to the right lands at 120. From 95, off
    // the grid, (95 + 40) / 40 is 3.375, which rounds to 3 and also lands at 120, a slide of 25. A
    // cell width of zero skips the division and gives no movement.
    const float landing = cell > 0.0f ? std::round((left + step * cell) / cell) * cell : left;
    const Vec2 position = unit->getPosition();
    // The shift of the left side is added to the position, which need not be at that side.
    _targetPosition = Vec2{position.x + (landing - left), position.y};
    return std::fabs(_targetPosition.x - position.x);
}

// Returns whether there is ground within the probe, and on finding it overwrites _targetPosition
// with the landing place. A caller still needing the old target must use it first, as
// onSlidingUpdate() does.
bool PushableComp::detectFallTarget()
{
    Unit* unit = getOwner();
    const auto* query = unit ? unit->getComp<TerrainQueryComp>() : nullptr;
    const GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    // Nothing to ask: the box stays where it is rather than fall for ever.
    if (!query || !terrain) return true;
    const float probe = kFallProbeShare * terrain->getBlockSize().height;
    const Rect box = unit->getCollideBox();
    const Node* model = unit->getModel();
    // The position is measured at the anchor: a box 40 high with its anchor at 0.5 sits 20 above
    // the surface it lands on. Without a model the offset is 0.
    const float anchorOffset = (model ? model->getAnchorPoint().y : 0.0f) * box.size.height;
    if (query->isSideBoundary(Direction::Down, probe)) {
        // The world's bottom edge is at height 0, so the anchor offset alone is the landing
        // height.
        _targetPosition = Vec2{box.getMidX(), anchorOffset};
        return true;
    }
    const std::vector<GameBlock*> below = query->getSideBlocks(Direction::Down, probe);
    if (below.empty()) return false;
    const float top = terrain->getBlockCornerPos(below.front()->getCoord(), Direction::Up).y;
    _targetPosition = Vec2{box.getMidX(), top + anchorOffset};
    return true;
}

// ---- Idle ----

void PushableComp::onIdleEnter()
{
    _idleFrames = 0;
    postState(PushableStateChangedData::kAtRest);
}

void PushableComp::onIdleUpdate(float /*dt*/)
{
    ++_idleFrames;
    // Looks for ground only once in kIdleFallCheckFrames updates, so a box that loses its footing
    // may wait up to that many before it falls.
    if (_idleFrames % kIdleFallCheckFrames == 0 && !detectFallTarget()) translateTo(PushableCompState::Falling);
}

// ---- Contact ----

void PushableComp::onContactEnter()
{
    _pushDelayTimer = 0.0f;
    // Carrying on after a slide waits a fifth of the first delay.
    const bool fromIdle = _fsm->getPreviousStateName() == static_cast<int>(PushableCompState::Idle) ||
                          _fsm->getPreviousStateName() < 0;
    // With a _pushDelay of 0.5 seconds the first push waits 0.5 and the next, straight after a
    // slide, 0.1.
    _currPushDelay = fromIdle ? _pushDelay : 0.2f * _pushDelay;
    postState(PushableStateChangedData::kAtRest);
}

void PushableComp::onContactUpdate(float dt)
{
    _pushDelayTimer += dt;
    if (_pushDelayTimer > _currPushDelay) translateTo(PushableCompState::Sliding);
}

// ---- Sliding ----

void PushableComp::onSlidingEnter()
{
    Unit* unit = getOwner();
    if (!unit || !isPushable()) {
        // This already runs inside a state change, so the way back to Idle is put off to the next
        // update. No kMoving is posted, so for listeners the box has stayed at rest.
        _fsm->translateToStateNextUpdate(static_cast<int>(PushableCompState::Idle));
        return;
    }
    postState(PushableStateChangedData::kMoving);
    // A copy, because checkPushCharacter() may change or clear _pushDirection while the box
    // slides. It must be set before getRestSlideLen(), which reads it and fills _targetPosition.
    _slideDirection = _pushDirection;
    _restSlideLen = getRestSlideLen();
    _slideVelocity = getOffsetByDirection(_slideDirection) * _pushSpeed;
    wakeBody(unit);
    Universe::getInstance()->retainFlipRef(unit);
    _slideSound = AudioManager::getInstance().playSE("box_slide", true);
}

void PushableComp::onSlidingUpdate(float /*dt*/)
{
    Unit* unit = getOwner();
    if (!unit) return;
    float remaining = _targetPosition.x - unit->getPosition().x;
    // Makes the distance ahead positive for both directions: zero or less means the target is
    // reached or passed.
    if (_slideDirection == Direction::Left) remaining = -remaining;
    if (remaining <= 0.0f || _restSlideLen <= 0.0f) {
        // Any overshoot is taken back here, before the ground is probed from the box's new place.
        unit->setPosition(_targetPosition);
        if (detectFallTarget()) {
            // A hero still at the side goes on with the short delay. It is Contact, not Sliding,
            // so that isPushable() is asked again for the next cell.
            translateTo(getPushCharacter() ? PushableCompState::Contact : PushableCompState::Idle);
        } else {
            translateTo(PushableCompState::Falling);
        }
        return;
    }
    // The share left is 1 at the start and shrinks, so the cap holds the boost at kSlideBoost.
    // Only a box farther away than it began gets less: a share of 1.2 gives 0.8 of it.
    const float boost = std::min(kSlideBoost, (2.0f - remaining / _restSlideLen) * kSlideBoost);
    if (RigidbodyComp* body = unit->getRigidbody()) body->setLinearVelocity(_slideVelocity * boost);
}

void PushableComp::onSlidingExit()
{
    Unit* unit = getOwner();
    if (!unit) return;
    Universe::getInstance()->releaseFlipRef(unit);
    // Without this the body could coast on past its cell.
    if (RigidbodyComp* body = unit->getRigidbody()) body->setLinearVelocity(Vec2{});
    if (_slideSound >= 0) AudioManager::getInstance().stopSE(_slideSound);
    _slideSound = -1;
}

// ---- Falling ----

void PushableComp::onFallingEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    _fallVelocity = Vec2{0.0f, kFallStartSpeed};
    // Cleared so that a target left from an earlier slide or fall is not taken for a landing
    // place.
    _fallTargetFound = false;
    if (RigidbodyComp* body = unit->getRigidbody()) body->setEnableCollideMessage(true);
    if (!_collideSubscribed) {
        // Contacts matter for the crush alone, so they are heard only during a fall; the flag
        // prevents a second subscription.
        _collideSubscribed = true;
        unit->subscribeMessage(this, MessageId::RigidbodyCollide,
                               [this](GameMessage* message) { onRigidbodyCollide(message); });
    }
    postState(PushableStateChangedData::kMoving);
    Universe::getInstance()->retainFlipRef(unit);
}

void PushableComp::onFallingUpdate(float dt)
{
    Unit* unit = getOwner();
    if (!unit) return;
    // Kept awake all the way down, the landing included, so that what it
    // passes or lands on notices it.
    wakeBody(unit);
    // Tests a target found in an earlier update, so the box has moved at least once since finding
    // it. A box already below the target also passes, and is lifted back onto it.
    if (_fallTargetFound && unit->getPosition().y - _targetPosition.y <= kLandingTolerance) {
        unit->setPosition(_targetPosition);
        translateTo(PushableCompState::Idle);
        return;
    }
    if (!_fallTargetFound) _fallTargetFound = detectFallTarget();
    // Speed first, then place: from -150 with an acceleration of -600, a step of 1/60 second gives
    // -160 and moves the box about 2.7 down.
    _fallVelocity = _fallVelocity + _fallAcceleration * dt;
    unit->setPosition(unit->getPosition() + _fallVelocity * dt);
}

void PushableComp::onFallingExit()
{
    Unit* unit = getOwner();
    if (!unit) return;
    if (_collideSubscribed) unit->unsubscribeMessage(this, MessageId::RigidbodyCollide);
    _collideSubscribed = false;
    if (DuskGenerator* dust = unit->getComp<DuskGenerator>()) {
        dust->generateFallDusk(unit->getParent(), unit->getPosition(), unit->getCollideSize().width * 0.5f);
    }
    Universe::getInstance()->releaseFlipRef(unit);
    AudioManager::getInstance().playSE("box_fall", false);
}

void PushableComp::onRigidbodyCollide(GameMessage* message)
{
    const auto* record = message ? message->getData<MessageDataRigidbodyCollide>() : nullptr;
    Unit* unit = getOwner();
    // Begin only: a touch that lasts is judged once, at its start.
    if (!record || !unit || record->state != MessageDataRigidbodyCollide::State::Begin) return;
    Character* hero = nullptr;
    if (!isHeroCharacter(record->entityB, &hero)) return;
    const StatusComp* status = hero->getUnitStatus();
    if (!status || status->getGravityDirection() != Direction::Down) return;
    const Vec2 d = unit->getPosition() - hero->getPosition();
    const float widths = unit->getCollideSize().width + hero->getCollideSize().width;
    // With widths of 80 and 40 the box must be within 57 sideways, where side by side they are 60
    // apart, so brushing past does no harm. For a hero 60 high it must also be more than 39 above
    // her.
    if (std::fabs(d.x) < kCrushWidthShare * widths && d.y > kCrushHeightShare * hero->getCollideSize().height) {
        hero->dead();
    }
}

} // namespace pw
