/*
 * Makes a door's body block or ignore the hero, one contact step at a time. onCompEnter() works
 * out the hide direction from the collide size and the record, then gives the rigidbody a
 * pre-solve function that asks isSolidFor(). That function captures this component, so
 * onCompExit() takes it off the body again. The body has to exist on entry, or no rule is
 * installed.
 */
#include "components/effects/OneSideDoorComp.h"

#include <box2d/box2d.h>

#include "characters/Character.h"
#include "engine/render/Sprite.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidbodyComp.h"

namespace pw {

namespace {

// Slightly under one half, so a hero resting against the door still counts as wholly on one side
// despite a small overlap.
constexpr float kShare = 0.49f;

} // namespace

OneSideDoorComp* OneSideDoorComp::create()
{
    return new OneSideDoorComp();
}

OneSideDoorComp::~OneSideDoorComp() = default;

bool OneSideDoorComp::isSolidFor(Direction hideDirection, const Vec2& doorPosition, const Size& doorSize,
                                 const Vec2& heroPosition, const Size& heroSize)
{
    const Vec2 v = doorPosition - heroPosition;
    const Size d{kShare * doorSize.width, kShare * doorSize.height};
    const Size c{kShare * heroSize.width, kShare * heroSize.height};
    switch (hideDirection) {
    // Door 20 wide, hero 40 wide: solid once her x is more than 9.8 + 19.6 = 29.4 beyond the
    // door's.
    case Direction::Right: return v.x < -(d.width + c.width);
    // Her position is her feet, so her height plays no part when she stands above the door.
    case Direction::Up: return v.y < -d.height;
    case Direction::Left: return v.x > d.width + c.width;
    // Below the door her head counts, so nearly her full height is added: hero 80 and door 20 high
    // give 78.4 + 9.8 = 88.2.
    case Direction::Down: return v.y > 2.0f * c.height + d.height;
    default: return true;
    }
}

void OneSideDoorComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    // The recipe has fitted the picture to the map's rectangle, turned to lie
    // in it when it is wider than tall.
    const Size size = unit->getCollideSize();
    const bool lying = size.width > size.height;
    _hideDirection = lying ? Direction::Down : Direction::Left;
    Node* model = unit->getModel();
    const GameDataPtr& data = unit->getData();
    if (data && data->getBool("flipped", false)) {
        _hideDirection = getAntiDirection(_hideDirection);
        // The chevrons run along the picture's own width, which a lying door
        // has turned upright: mirroring that way turns them round either way.
        if (auto* sprite = dynamic_cast<Sprite*>(model)) sprite->setFlippedX(!sprite->isFlippedX());
    }

    RigidbodyComp* body = unit->getRigidbody();
    if (!body) return;
    // The door is looked up by id in each callback, which gives null once it is gone.
    const int doorID = unit->getEntityID();
    body->setPreSolveFunc([this, doorID](b2Contact* contact, const b2Manifold*) {
        Unit* door = dynamic_cast<Unit*>(GameEntity::getEntityByID(doorID));
        if (!door || !contact) return;
        RigidbodyComp* a = PhysicsSystem::getRigidbody(contact->GetFixtureA()->GetBody());
        RigidbodyComp* b = PhysicsSystem::getRigidbody(contact->GetFixtureB()->GetBody());
        RigidbodyComp* other = a == door->getRigidbody() ? b : a;
        auto* hero = dynamic_cast<Character*>(other ? other->getOwnerEntity() : nullptr);
        if (!hero || hero->getCharacterType() != CharacterType::Hero) return;
        if (!isSolidFor(_hideDirection, door->getPosition(), door->getCollideSize(), hero->getPosition(),
                        hero->getCollideSize())) {
            // Box2D enables the contact again at its next update, so this has to be repeated every
            // step.
            contact->SetEnabled(false);
        }
    });
    _installed = true;
}

void OneSideDoorComp::onCompExit()
{
    Unit* unit = getOwner();
    if (_installed && unit && unit->getRigidbody()) unit->getRigidbody()->setPreSolveFunc(nullptr);
    _installed = false;
}

} // namespace pw
