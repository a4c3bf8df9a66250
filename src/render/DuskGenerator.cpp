// Dust puffs. In the white world they draw through the flip shader like every
// other picture of that world.
#include "render/DuskGenerator.h"

#include <string>

#include "engine/actions/Animate.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/Animation.h"
#include "engine/assets/AnimationCache.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "render/ShaderManager.h"

namespace pw {
namespace {

constexpr const char* kMoveDustFile = "res/art/dust/move/Animation.plist";
constexpr const char* kFallDustFile = "res/art/dust/fall/Animation.plist";
constexpr float kPuffScale = 0.5f;

// Moves a slot's reference to another animation. The new one is retained before the old one is
// released, so it cannot die in between if the old one was what kept it alive. Passing null just
// empties the slot.
void hold(Animation*& slot, Animation* animation)
{
    if (animation == slot) return;
    if (animation) animation->retain();
    if (slot) slot->release();
    slot = animation;
}

// The result is borrowed from the cache; the setters take the generator's own reference. Null when
// the name is not found.
Animation* loadDust(const char* file, const char* name)
{
    AnimationCache& cache = AnimationCache::getInstance();
    cache.addAnimationsWithFile(file);
    Animation* animation = cache.getAnimation(name);
    if (!animation) logWarning(std::string("dust: no animation '") + name + "' from " + file);
    return animation;
}

} // namespace

// The result of init is not checked, so a generator with one or both animations missing is still
// returned. It is not autoreleased here.
DuskGenerator* DuskGenerator::create()
{
    auto* generator = new DuskGenerator();
    generator->init();
    return generator;
}

DuskGenerator::~DuskGenerator()
{
    hold(_duskMoveAnimation, nullptr);
    hold(_duskFallAnimation, nullptr);
}

bool DuskGenerator::init()
{
    setDuskMoveAnimation(loadDust(kMoveDustFile, "dust_move"));
    setDuskFallAnimation(loadDust(kFallDustFile, "dust_fall"));
    return _duskMoveAnimation && _duskFallAnimation;
}

void DuskGenerator::setDuskMoveAnimation(Animation* animation)
{
    hold(_duskMoveAnimation, animation);
}

void DuskGenerator::setDuskFallAnimation(Animation* animation)
{
    hold(_duskFallAnimation, animation);
}

void DuskGenerator::onCompUpdate(float dt)
{
    // With the default interval of 0.5 the timer waits at 0.375, so the first puff needs a little
    // over 0.125 seconds of movement. A generator enabled before its first update starts from 0
    // and waits the full interval.
    if (!_autoMoveDuskEnable) {
        // Armed three quarters full, so the first puff comes a quarter interval
        // after the unit starts moving.
        _duskTimer = 0.75f * _autoMoveDuskInterval;
        return;
    }
    _duskTimer += dt;
    if (_duskTimer <= _autoMoveDuskInterval) return;
    // Time beyond the interval is dropped, so one long frame makes a single puff, not a burst.
    _duskTimer = 0.0f;
    Unit* unit = getOwner();
    // The puff goes under the unit's parent, in the same space as the unit's position, so it stays
    // behind when the unit walks on.
    if (unit) generateMoveDusk(unit->getParent(), unit->getPosition(), _autoMoveDirection);
}

void DuskGenerator::generateMoveDusk(Node* parent, const Vec2& position, Direction direction)
{
    if (!_duskMoveAnimation) return;
    spawnPuff(parent, _duskMoveAnimation, position, Vec2{0.3f, 0.2f}, direction == Direction::Left);
}

void DuskGenerator::generateFallDusk(Node* parent, const Vec2& position, float halfSpan)
{
    if (!_duskFallAnimation) return;
    const Vec2 anchor{0.55f, 0.3f};
    // A landing at x 100 with halfSpan 20 puts a mirrored puff at 80 and a plain one at 120.
    spawnPuff(parent, _duskFallAnimation, position + Vec2{-halfSpan, 0.0f}, anchor, true);
    spawnPuff(parent, _duskFallAnimation, position + Vec2{halfSpan, 0.0f}, anchor, false);
}

void DuskGenerator::spawnPuff(Node* parent, Animation* animation, const Vec2& position, const Vec2& anchor,
                              bool mirrored)
{
    // The frame check must come before front(), which is undefined on an empty list. A unit
    // outside the tree has no parent and gets no dust.
    if (!parent || animation->getFrames().empty()) return;
    Sprite* puff = Sprite::createWithSpriteFrame(animation->getFrames().front().spriteFrame.get());
    Animate* play = Animate::create(animation);
    if (!puff || !play) return;
    // A negative horizontal scale mirrors the picture about its anchor, so an off-centre anchor
    // still lands on the given position.
    puff->setScale(mirrored ? -kPuffScale : kPuffScale, kPuffScale);
    puff->setAnchorPoint(anchor);
    puff->setPosition(position);
    if (_owner && _owner->isWhite()) puff->setGLProgram(ShaderManager::getInstance()->getFlipBlackWhiteShader());
    parent->addChild(puff);
    // Removal is the last step of the sequence, so a puff takes itself out of the tree and the
    // generator keeps no list of them.
    puff->runAction(Sequence::create(play, RemoveSelf::create()));
}

} // namespace pw
