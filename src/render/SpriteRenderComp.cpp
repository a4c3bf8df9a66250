// Sprite renderers: how they are built from files, frames and records, and how
// they run one frame animation at a time, reporting its start and its end.
#include "render/SpriteRenderComp.h"

#include "engine/assets/Animation.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "render/FrameAnimation.h"
#include "render/IndieAnimationCache.h"

namespace pw {

namespace {

// Shared tail of the factories: init fills the new object and says whether it is usable. On
// success the caller gets an autoreleased pointer and must retain it, or give it to a holder, to
// keep it.
template <typename Init>
SpriteRenderComp* build(SpriteRenderComp* comp, Init&& init)
{
    if (!init(comp)) {
        // Nothing else holds it yet: its one reference goes with it.
        delete comp;
        return nullptr;
    }
    comp->autorelease();
    return comp;
}

} // namespace

SpriteRenderComp* SpriteRenderComp::create(const std::string& name)
{
    return build(new SpriteRenderComp(), [&](SpriteRenderComp* c) { return c->init() && c->initWithFile(name); });
}

SpriteRenderComp* SpriteRenderComp::createWithTexture(Texture2D* texture)
{
    // Checked here as well as in the overload below, because the texture's size is read before
    // that overload is reached.
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect{Vec2::ZERO, texture->getContentSize()});
}

SpriteRenderComp* SpriteRenderComp::createWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!texture) return nullptr;
    return build(new SpriteRenderComp(), [&](SpriteRenderComp* c) {
        if (!c->init()) return false;
        c->setTexture(texture);
        c->setTextureRect(rect);
        return true;
    });
}

SpriteRenderComp* SpriteRenderComp::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) return nullptr;
    return build(new SpriteRenderComp(), [&](SpriteRenderComp* c) {
        if (!c->init()) return false;
        c->setSpriteFrame(frame);
        return true;
    });
}

SpriteRenderComp* SpriteRenderComp::createWithData(const GameDataPtr& data)
{
    // initWithData returns true on every path, so only a failing init() can make this null.
    return build(new SpriteRenderComp(), [&](SpriteRenderComp* c) { return c->init() && c->initWithData(data); });
}

SpriteRenderComp* SpriteRenderComp::createWithCache(IndieAnimationCache* cache)
{
    if (!cache) return nullptr;
    return build(new SpriteRenderComp(), [&](SpriteRenderComp* c) {
        if (!c->init()) return false;
        c->setAnimationCache(cache);
        // The result is dropped on purpose: an empty table passes null here, which
        // showFirstFrameOf refuses, and the component is still returned with the table attached.
        c->showFirstFrameOf(cache->getFirstAnimation());
        return true;
    });
}

SpriteRenderComp* SpriteRenderComp::createWithAnimationInCache(IndieAnimationCache* cache, const std::string& name)
{
    if (!cache) return nullptr;
    Animation* animation = cache->getAnimation(name);
    if (!animation) animation = cache->getFirstAnimation();
    if (!animation) {
        logWarning("sprite renderer: animation table is empty (asked for '" + name + "')");
        return nullptr;
    }
    return build(new SpriteRenderComp(), [&](SpriteRenderComp* c) {
        if (!c->init()) return false;
        c->setAnimationCache(cache);
        // Unlike createWithCache, this passes the result on. An animation without a usable first
        // frame makes build delete the component, whose destructor gives back the table reference
        // taken one line earlier.
        return c->showFirstFrameOf(animation);
    });
}

SpriteRenderComp::~SpriteRenderComp()
{
    // The node's own teardown stops the running action, whose callback would
    // reach back into this half-destroyed object.
    if (_runningAnimation) _runningAnimation->setFinishedCallFunc(nullptr);
    _runningAnimation = nullptr;
    // Gives back the reference that setAnimationCache took.
    if (_animationCache) _animationCache->release();
}

bool SpriteRenderComp::initWithFile(const std::string& name)
{
    // An existing file settles the matter: if its texture fails to load, the result is false and
    // the frame cache is not asked.
    if (!name.empty() && FileUtils::getInstance().isFileExist(name)) return setTexture(name);
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
        setSpriteFrame(frame);
        return true;
    }
    logWarning("sprite renderer: no file or sprite frame named '" + name + "'");
    return false;
}

bool SpriteRenderComp::initWithData(const GameDataPtr& data)
{
    // A null record is accepted and leaves the sprite empty, without presentation keys applied.
    if (!data) return true;
    const std::string animationFile = data->getString("animationFile", "");
    if (!animationFile.empty()) {
        IndieAnimationCache* cache = IndieAnimationCache::create();
        // A failed load is not checked here. It leaves the table empty, so the first animation is
        // null and the warning below is logged, while the table stays attached for animations
        // added later.
        cache->loadAnimationWithFile(animationFile);
        setAnimationCache(cache);
        if (!showFirstFrameOf(cache->getFirstAnimation())) {
            logWarning("sprite renderer: animation list '" + animationFile + "' gave no animation to show");
        }
    } else {
        const std::string textureFile = data->getString("textureFile", "");
        if (!textureFile.empty()) initWithFile(textureFile);
    }
    // Comes after the picture is set, because a "sizeStrategy" scales from the picture's size and
    // a sprite without one keeps the plain scale.
    parseRenderData(this, data);
    return true;
}

void SpriteRenderComp::setAnimationCache(IndieAnimationCache* cache)
{
    if (cache == _animationCache) return;
    // The member is a raw pointer, so the reference is counted by hand: one retain here, matched
    // by one release when the table is replaced or the component destroyed.
    if (cache) cache->retain();
    if (_animationCache) _animationCache->release();
    _animationCache = cache;
}

bool SpriteRenderComp::showFirstFrameOf(Animation* animation)
{
    // Guards front() below, which is undefined on an empty list. On any false return the picture
    // already shown stays.
    if (!animation || animation->getFrames().empty()) return false;
    SpriteFrame* frame = animation->getFrames().front().spriteFrame.get();
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void SpriteRenderComp::onCompEnter()
{
    // An entity need not be a node; the cast then gives null and the sprite is not hung anywhere.
    auto* node = dynamic_cast<Node*>(getOwner());
    if (node && getParent() != node) {
        // Leaves the old parent first, without cleanup, since this is a move to another parent and
        // not the end of the sprite.
        if (getParent()) removeFromParentAndCleanup(false);
        node->addChild(this);
    }
}

void SpriteRenderComp::onCompExit()
{
    removeFromParent();
}

// A name in the attached table hides the same name in the shared cache. A null result means
// neither knows it.
Animation* SpriteRenderComp::findAnimation(const std::string& name) const
{
    if (_animationCache) {
        if (Animation* own = _animationCache->getAnimation(name)) return own;
    }
    return AnimationCache::getInstance().getAnimation(name);
}

bool SpriteRenderComp::runAnimationByName(const std::string& name)
{
    Animation* animation = findAnimation(name);
    if (!animation) return false;
    // The new action is made before the old one is stopped, so an unknown name or an animation
    // without frames leaves the current run and the one-shot settings as they were.
    FrameAnimation* action = FrameAnimation::create(animation);
    if (!action) return false;
    // The old one reports Finished before the new one reports Started.
    stopRunningAnimation();
    action->setName(name);
    action->setSpeed(_animationSpeed);
    action->setLoops(_loopCount);
    // The start applies the flag to the sprite; keep the flip it has.
    action->setFlippedX(isFlippedX());
    action->setFinishedCallFunc([this](FrameAnimation* finished) { onFrameAnimationFinished(finished); });
    // Set before the action starts, so that a finish reported from then on is recognised as the
    // running one and clears the pointer.
    _runningAnimation = action;
    runAction(action);
    notifyAnimationState(name, Started);
    // The settings were copied into the action above, so they can go back to their defaults. After
    // setLoopCount(3) on an idle sprite, the next run gets 3 loops and the one after it gets 1;
    // the speed is not reset.
    resetAnimationAttrsCache();
    return true;
}

void SpriteRenderComp::stopRunningAnimation()
{
    // Stopping releases the action, whose callback clears _runningAnimation.
    if (_runningAnimation) stopAction(_runningAnimation);
    _runningAnimation = nullptr;
}

void SpriteRenderComp::pauseRunningAnimation()
{
    // Pauses through the node and leaves _runningAnimation set, so a paused animation still
    // reports its name and still takes speed and loop changes.
    pause();
}

void SpriteRenderComp::resumeRunningAnimation()
{
    resume();
}

std::string SpriteRenderComp::getRunningAnimationName() const
{
    return _runningAnimation ? _runningAnimation->getName() : std::string();
}

void SpriteRenderComp::recoverNormalDisplay()
{
    // Only ends the run. No other frame is put back, so the sprite keeps showing the last one.
    stopRunningAnimation();
}

bool SpriteRenderComp::hasAnimation(const std::string& name) const
{
    return findAnimation(name) != nullptr;
}

void SpriteRenderComp::setAnimationSpeed(float speed)
{
    if (_runningAnimation) {
        // Goes to the action alone, which turns negative speeds into 0. With a stored speed of 1,
        // setting 2 during a run speeds up that run, and the next one starts at 1 again.
        _runningAnimation->setSpeed(speed);
    } else {
        RenderComp::setAnimationSpeed(speed);
    }
}

void SpriteRenderComp::setLoopCount(int count)
{
    if (_runningAnimation) {
        // The stored count is left alone, so a change made during a run does not carry over to the
        // next one.
        _runningAnimation->setLoops(count);
    } else {
        RenderComp::setLoopCount(count);
    }
}

void SpriteRenderComp::onFrameAnimationFinished(FrameAnimation* animation)
{
    if (!animation) return;
    // Only the one that runs is forgotten: an old one may report late.
    if (animation == _runningAnimation) _runningAnimation = nullptr;
    // Posted after the pointer is cleared, so a listener asking for the running name no longer
    // gets the finished one. The name comes from the action itself, which keeps a late report
    // correct while another animation runs.
    notifyAnimationState(animation->getName(), Finished);
}

} // namespace pw
