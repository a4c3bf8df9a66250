// The hand-over between the hero's two twins and the pin that holds the hidden
// one outside the map.
#include "characters/ShareController.h"

#include <box2d/box2d.h>

#include "characters/Character.h"
#include "characters/StatusComp.h"
#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "physics/RigidbodyComp.h"
#include "world/GameTerrain.h"

namespace pw {

namespace {

// Fades shorter than this take the instant branch in showEntity and hideEntity, with no scale
// action; flip(0.0f) relies on it.
constexpr float kInstant = 0.01f;
constexpr float kPinFrequency = 5.0f;
constexpr float kPinDampingRatio = 0.7f;
// Multiplied by the body's mass, so the pin can give a heavy twin the same maximum acceleration as
// a light one.
constexpr float kPinForcePerMass = 50000.0f;

b2Body* bodyOf(const Character* character)
{
    const RigidbodyComp* rigidbody = character ? character->getRigidbody() : nullptr;
    return rigidbody ? rigidbody->getBody() : nullptr;
}

} // namespace

// Returns an autoreleased controller, which lives on only if something retains it, as ShareComp
// does in its constructor. A pair that fails initWithEntity yields null.
ShareController* ShareController::create(Character* black, Character* white)
{
    auto* controller = new ShareController();
    if (!controller->initWithEntity(black, white)) {
        delete controller;
        return nullptr;
    }
    controller->autorelease();
    return controller;
}

bool ShareController::initWithEntity(Character* black, Character* white)
{
    if (!black || !white || black == white) {
        logWarning("share controller: a pair needs two different characters");
        return false;
    }
    // Plain pointers, not counted references: a twin that leaves has to be dropped through
    // forgetEntity, or they would dangle.
    _blackEntity = black;
    _whiteEntity = white;
    for (Character* twin : {black, white}) {
        twin->subscribeMessage(this, MessageId::CharacterGravityChanged,
                               [this](GameMessage* message) { onGravityChanged(message); });
    }
    return true;
}

ShareController::~ShareController()
{
    destroyJoint();
    for (Character* twin : {_blackEntity, _whiteEntity}) {
        if (twin) twin->unsubscribeAllMessages(this);
    }
    clearAllComps();
}

void ShareController::forgetEntity(Character* character)
{
    if (!character) return;
    // Must precede the twin's departure, because destroyJoint looks for the joint on the body of
    // the pinned twin.
    if (character == _pinned) destroyJoint();
    character->unsubscribeAllMessages(this);
    if (character == _blackEntity) _blackEntity = nullptr;
    if (character == _whiteEntity) _whiteEntity = nullptr;
}

// ---- which twin ----

void ShareController::configHero(bool black)
{
    _enableAutoFlip = true;
    _enableGravitySynchronize = true;
    show(true);
    // show(true) first brings the pair to a known side, so one flip is enough for white. Starting
    // with white shown, asking for white flips twice, to black and back, and so runs both twins
    // through the hand-over.
    if (!black) flip(0.0f);
}

Character* ShareController::getTheOther(const Character* character) const
{
    // Whatever is not the black twin, null included, gets the black one back, so callers must
    // check membership themselves where it matters.
    return character == _blackEntity ? _whiteEntity : _blackEntity;
}

Character* ShareController::getCurrentCharacter() const
{
    return _isShowBlack ? _blackEntity : _whiteEntity;
}

Character* ShareController::getReverseCharacter() const
{
    return _isShowBlack ? _whiteEntity : _blackEntity;
}

// A half turn about the map's centre: on a 1000 x 600 map (200, 100) becomes (800, 500), and
// converting that again gives (200, 100) back.
Vec2 ShareController::convertPosToOtherWorld(const Character* character, const Vec2& position) const
{
    const GameTerrain* terrain = character ? character->getTerrain() : nullptr;
    const Size size = terrain ? terrain->getContentSize() : Size{};
    return Vec2{size.width - position.x, size.height - position.y};
}

Vec2 ShareController::getCurrentPosition() const
{
    const Character* shown = getCurrentCharacter();
    return shown ? shown->getPosition() : Vec2{};
}

Vec2 ShareController::getReversePosition() const
{
    const Character* shown = getCurrentCharacter();
    // Calculated from the shown twin, because the hidden one is parked off the map and its own
    // position says nothing about the other world.
    return shown ? convertPosToOtherWorld(shown, shown->getPosition()) : Vec2{};
}

Vec2 ShareController::getBlackPosition() const
{
    return _isShowBlack ? getCurrentPosition() : getReversePosition();
}

Vec2 ShareController::getWhitePosition() const
{
    return _isShowBlack ? getReversePosition() : getCurrentPosition();
}

const Vec2& ShareController::getHiddenPosition()
{
    static const Vec2 hidden{-300.0f, -300.0f};
    return hidden;
}

// ---- the hand-over ----

void ShareController::show(bool black)
{
    if (black == _isShowBlack) return;
    flip(0.0f);
}

void ShareController::flip(float duration)
{
    const bool wasBlack = _isShowBlack;
    _isShowBlack = !wasBlack;
    // The newly shown twin takes its place from the one still shown.
    showEntity(_isShowBlack ? _blackEntity : _whiteEntity, duration);
    // Hiding has to come second. An instant hide moves the old twin to (-300, -300), and on a 1000
    // x 600 map the new twin would then be mirrored to (1300, 900).
    hideEntity(wasBlack ? _blackEntity : _whiteEntity, duration);
}

void ShareController::showEntity(Character* character, float duration)
{
    if (!character) return;
    Character* other = getTheOther(character);
    // The pin goes before the move below; otherwise it would keep pulling the body back to the
    // hidden spot.
    removeFixedJoint(character);
    character->idle();
    character->concave();
    if (other) {
        // The other world is turned by half, so a twin keeps its apparent heading only by facing
        // the opposite way.
        character->setFacing(getAntiDirection(other->getFacing()));
        character->setPosition(convertPosToOtherWorld(other, other->getPosition()));
    }
    character->setVisible(true);
    if (duration < kInstant) {
        character->setScaleY(1.0f);
    } else {
        character->setScaleY(0.0f);
        character->runAction(ScaleTo::create(duration, character->getScaleX(), 1.0f));
    }
}

void ShareController::hideEntity(Character* character, float duration)
{
    if (!character) return;
    character->idle();
    character->raise();
    if (duration < kInstant) {
        character->setScaleY(0.0f);
        // The move comes before the pin, since createFixedJoint holds the body wherever it stands
        // at that moment.
        character->setPosition(getHiddenPosition());
        character->setVisible(false);
        createFixedJoint(character);
        return;
    }
    character->setScaleY(1.0f);
    // By id: the twin may be gone when the shrink ends.
    const int id = character->getEntityID();
    character->runAction(Sequence::create(ScaleTo::create(duration, character->getScaleX(), 0.0f),
                                          CallFunc::create([self = RefPtr<ShareController>(this), id] {
                                              // The counted reference keeps the controller alive
                                              // until the action lets go of the callback, even if
                                              // both share components have gone.
                                              self->finishHiding(id);
                                          })));
}

void ShareController::finishHiding(int id)
{
    auto* twin = dynamic_cast<Character*>(GameEntity::getEntityByID(id));
    if (!twin || (twin != _blackEntity && twin != _whiteEntity)) return;
    // Shown again while it shrank: leave it be.
    if (twin == getCurrentCharacter()) return;
    twin->setPosition(getHiddenPosition());
    createFixedJoint(twin);
    twin->setVisible(false);
}

// ---- the pin ----

void ShareController::createFixedJoint(Character* character)
{
    // One pin serves the pair. In a flip showEntity frees the returning twin's pin first, which
    // leaves room for the one being hidden.
    if (_fixedJoint || !character) return;
    b2Body* body = bodyOf(character);
    const GameTerrain* terrain = character->getTerrain();
    b2Body* anchor = terrain ? terrain->getAnchorBody() : nullptr;
    // Box2D joins only bodies of the same world and refuses to create joints while that world is
    // stepping.
    if (!body || !anchor || body->GetWorld() != anchor->GetWorld() || body->GetWorld()->IsLocked()) return;
    b2MouseJointDef def;
    def.bodyA = anchor;
    def.bodyB = body;
    // Starting the target at the body's own origin means the spring is at rest when created and
    // gives no jerk.
    def.target = body->GetPosition();
    def.maxForce = kPinForcePerMass * body->GetMass();
    // Turns frequency and damping ratio into spring constants for the masses involved. With a
    // static anchor and a twin of mass m, 5 Hz and 0.7 give a stiffness of about 987 m and a
    // damping of about 44 m.
    b2LinearStiffness(def.stiffness, def.damping, kPinFrequency, kPinDampingRatio, anchor, body);
    _fixedJoint = body->GetWorld()->CreateJoint(&def);
    _pinned = _fixedJoint ? character : nullptr;
}

void ShareController::removeFixedJoint(Character* character)
{
    if (character && character == _pinned) destroyJoint();
}

void ShareController::destroyJoint()
{
    b2Joint* joint = _fixedJoint;
    Character* pinned = _pinned;
    // Cleared before the early returns, so no path leaves a stale pin behind to block the next
    // createFixedJoint.
    _fixedJoint = nullptr;
    _pinned = nullptr;
    if (!joint) return;
    // The library destroys a body's joints with the body (the twin's, or the
    // terrain's anchor when its world unloads first): only a joint still on
    // the twin's body is ours to destroy.
    b2Body* body = bodyOf(pinned);
    if (!body || body->GetWorld()->IsLocked()) return;
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        // The saved pointer may already be dead, so it is only compared here, and used only once
        // the body's own list proves the joint exists.
        if (edge->joint == joint) {
            body->GetWorld()->DestroyJoint(joint);
            // The edge is part of the joint just destroyed, so the loop must not go on to read its
            // next link.
            return;
        }
    }
}

// ---- gravity in step ----

void ShareController::onGravityChanged(GameMessage* message)
{
    const auto* record = message->getData<MessageDataGravityChanged>();
    if (!record || !record->unit) return;
    const auto* twin = dynamic_cast<const Character*>(record->unit);
    if (!twin || (twin != _blackEntity && twin != _whiteEntity)) return;
    Character* other = getTheOther(twin);
    // The echo from the other twin finds its gravity already equal.
    if (StatusComp* status = other ? other->getUnitStatus() : nullptr) {
        // The direction is passed on as it is, not mirrored, unlike position and facing.
        status->changeGravityDirection(record->newDirection);
    }
}

} // namespace pw
