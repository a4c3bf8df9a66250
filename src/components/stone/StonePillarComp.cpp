// A pillar's moves and its crush. The unit (and so its body) and its picture
// move together, each to its place when down or raised by its own height; a
// move that starts while another runs takes over from where that one was.
#include "components/stone/StonePillarComp.h"

#include <cmath>

#include <box2d/box2d.h>

#include "characters/Character.h"
#include "components/ObjectDescription.h"
#include "components/stone/StonehengeComp.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "physics/RigidbodyComp.h"
#include "render/GameUtils.h"
#include "render/RenderComp.h"
#include "world/DetectorComp.h"

namespace pw {

namespace {

// Moves a pillar between down and raised, and crushes characters while it drops or rests. show()
// and dismiss() both go through move(), which starts one action on the unit and a matching one on
// the picture; the unit's action ends by setting the resting state. Entering creates the picture
// under the unit, and onHengeEnter() then carries it to the circle's clipping node, so a pillar
// must have entered before it joins a circle.
constexpr int kUnitMoveTag = 4711;
constexpr int kSpriteMoveTag = 4712;

} // namespace

StonePillarComp* StonePillarComp::create()
{
    auto* comp = new StonePillarComp();
    if (!comp->init()) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool StonePillarComp::init()
{
    _state = Down;
    return true;
}

StonePillarComp::~StonePillarComp() = default;

void StonePillarComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit || !unit->getData()) return;
    const GameDataPtr& data = unit->getData();
    _dropActionDuration = data->getFloat("dropActionDuration", kDefaultDropActionDuration);
    // Zero is accepted; negative, infinite or NaN durations fall back to the default.
    if (!std::isfinite(_dropActionDuration) || _dropActionDuration < 0.0f) _dropActionDuration = kDefaultDropActionDuration;
    if (RenderComp* renderer = unit->getRenderer()) {
        // The unit lets go of its renderer and model before the component is removed, so it keeps
        // no pointer to either.
        unit->setRenderer(nullptr);
        unit->setModel(nullptr);
        unit->removeComp(renderer);
    }
    const float width = data->getFloat("width", 0.0f);
    const float height = data->getFloat("height", 0.0f);
    Sprite* picture = GameUtils::createSpriteFromDataTexture(data, "texture", true, unit->isWhite());
    if (!picture) {
        logWarning("stone pillar " + describeObject(unit) + ": no picture \"texture\"");
    } else {
        const Size content = picture->getContentSize();
        // Stretched to the record's size, whatever the picture's.
        if (content.width > 0.0f && content.height > 0.0f) {
            picture->setScaleX(width / content.width);
            picture->setScaleY(height / content.height);
        }
        picture->setAnchorPoint(Vec2{0.5f, 0.0f});
        picture->setPosition(Vec2{0.0f, -height});
        _pillarSprite = picture;
        unit->setModel(picture);
        unit->addChild(picture);
    }
    _size = Size{width, height};
    // The body covers the column the pillar fills when it is down.
    if (RigidbodyComp* body = unit->getRigidbody()) {
        // The head of the list is fetched anew on each pass, because destroying a fixture unlinks
        // it.
        if (b2Body* physics = body->getBody()) {
            while (b2Fixture* fixture = physics->GetFixtureList()) body->destroyFixture(fixture);
        }
        if (width > 0.0f && height > 0.0f) body->createBox(_size, Vec2{0.0f, height / 2.0f});
    }
    // Every move aims at this place plus a lift, so repeated moves never add up to a drift.
    _downPosition = unit->getPosition();
}

void StonePillarComp::onCompExit()
{
    // Its moves call back into this component.
    if (Unit* unit = getOwner()) unit->stopActionByTag(kUnitMoveTag);
    onHengeExit();
    _henge = nullptr;
}

void StonePillarComp::onHengeEnter(StonehengeComp* henge)
{
    _henge = henge;
    Unit* unit = getOwner();
    Node* clip = henge ? henge->getClippingNode() : nullptr;
    if (!_pillarSprite || !clip || !unit) return;
    // The held reference keeps the picture alive while it has no parent.
    _pillarSprite->removeFromParentAndCleanup(false);
    // From here on the picture's place is measured in the circle, with y 0 at the bottom of its
    // rectangle.
    _downSpritePosition = Vec2{unit->getData()->getFloat("spriteX", 0.0f), 0.0f};
    _pillarSprite->setPosition(_downSpritePosition);
    clip->addChild(_pillarSprite.get());
}

void StonePillarComp::onHengeExit()
{
    if (_pillarSprite && _pillarSprite->getParent()) _pillarSprite->removeFromParent();
}

void StonePillarComp::show()
{
    // A pattern that repeats a pillar's bit ends here, so a pillar already dropping or down does
    // not start again.
    if (_state != Rising && _state != Up) return;
    move(Dropping, Down, 0.0f);
}

void StonePillarComp::dismiss()
{
    if (_state != Dropping && _state != Down) return;
    // Lifted by its whole height, the picture leaves the clipping rectangle, which is just as
    // high.
    move(Rising, Up, _size.height);
}

void StonePillarComp::move(State during, State after, float lift)
{
    Unit* unit = getOwner();
    if (!unit) return;
    _state = during;
    // Stopping the old move also drops its closing callback, which would otherwise set Up on a
    // pillar that has since begun to drop. The new move takes the full duration even from halfway.
    unit->stopActionByTag(kUnitMoveTag);
    Action* unitMove = Sequence::create(MoveTo::create(_dropActionDuration, _downPosition + Vec2{0.0f, lift}),
                                        CallFunc::create([this, after] { _state = after; }));
    unitMove->setTag(kUnitMoveTag);
    unit->runAction(unitMove);
    if (_pillarSprite) {
        _pillarSprite->stopActionByTag(kSpriteMoveTag);
        Action* spriteMove = MoveTo::create(_dropActionDuration, _downSpritePosition + Vec2{0.0f, lift});
        spriteMove->setTag(kSpriteMoveTag);
        _pillarSprite->runAction(spriteMove);
    }
}

void StonePillarComp::onCompUpdate(float /*dt*/)
{
    if (_state == Dropping || _state == Down) crush();
}

void StonePillarComp::crush()
{
    Unit* unit = getOwner();
    auto* detector = unit ? unit->getComp<DetectorComp>() : nullptr;
    if (!detector) return;
    // With a width of 32 the reach is 15.2: a character 15 from the middle is crushed, one at 16,
    // level with the side, is not.
    const float reach = kCrushShare * _size.width;
    for (GameEntity* entity : detector->getEntitiesInRegion()) {
        // The region can hold other entities than characters; they are passed over.
        auto* character = dynamic_cast<Character*>(entity);
        // Dying again each frame would start the fall over and over.
        if (!character || character->isOnSky() ||
            character->getCurrentState() == static_cast<int>(CharacterState::Dead)) {
            continue;
        }
        // Only the horizontal distance is compared here; how far up or down a character counts is
        // left to the detector's region.
        if (std::fabs(character->getPosition().x - unit->getPosition().x) < reach) character->dead();
    }
}

} // namespace pw
