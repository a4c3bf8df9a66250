// Frame animation with a speed factor and its own loop count. A pass that ends
// while passes remain rewinds inside update, so the action runner, which only
// lets go of an action that is done after its step, keeps it running.
#include "render/FrameAnimation.h"

#include <climits>

#include "engine/assets/Animation.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace pw {

FrameAnimation* FrameAnimation::create(Animation* animation)
{
    if (!animation || animation->getFrames().empty()) {
        logWarning("FrameAnimation: an animation without frames");
        return nullptr;
    }
    return autoreleased(new FrameAnimation(animation));
}

FrameAnimation::FrameAnimation(Animation* animation) : Animate(animation)
{
    // The animation object is shared (caches hand out the same one): the flag is
    // turned off for every user, as renderers want the last frame kept.
    animation->setRestoreOriginalFrame(false);
}

FrameAnimation::~FrameAnimation()
{
    // One that ran reported at its stop; one that never ran reports now.
    if (!_everStarted) reportFinished();
}

FrameAnimation* FrameAnimation::clone() const
{
    auto* copy = new FrameAnimation(getAnimation());
    copy->_name = _name;
    copy->_flippedX = _flippedX;
    copy->_loops = _loops;
    copy->_finishedCallback = _finishedCallback;
    return finishClone(copy);
}

void FrameAnimation::startWithTarget(Node* target)
{
    const double elapsed = getElapsed();
    const bool firstTick = isFirstTick();
    Animate::startWithTarget(target);
    if (_jumpPending) {
        setElapsed(elapsed);
        setFirstTick(firstTick);
        _jumpPending = false;
    }
    _everStarted = true;
    _finishReported = false;
    _lastPassCounted = false;
    _playedCount = 0;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) sprite->setFlippedX(_flippedX);
}

void FrameAnimation::stop()
{
    const bool wasRunning = isRunning();
    Animate::stop();
    if (wasRunning) reportFinished();
}

void FrameAnimation::advance(double dt)
{
    Animate::advance(dt * static_cast<double>(_speed));
}

void FrameAnimation::update(float progress)
{
    Animate::update(progress);
    // A composite may apply the end twice; the last pass counts once.
    if (!isDone() || _lastPassCounted) return;
    if (_playedCount < INT_MAX) ++_playedCount;
    if (_loops == -1 || _playedCount < _loops) {
        rewind();
    } else {
        _lastPassCounted = true;
    }
}

void FrameAnimation::rewind()
{
    Node* target = getTarget();
    // Restarting the base resets which frame comes next; a target that is no
    // sprite was warned about once at the start and only needs the time reset.
    if (dynamic_cast<Sprite*>(target)) {
        Animate::startWithTarget(target);
    } else {
        setElapsed(0.0);
    }
    setFirstTick(false);
}

void FrameAnimation::setFrameIndex(int index)
{
    Animation* animation = getAnimation();
    const auto& frames = animation->getFrames();
    if (index < 0 || index >= static_cast<int>(frames.size())) return;
    // The time at which frame `index` starts within one pass.
    double units = 0.0;
    for (int i = 0; i < index; ++i) units += static_cast<double>(frames[static_cast<std::size_t>(i)].delayUnits);
    const double total = static_cast<double>(animation->getTotalDelayUnits());
    const double passDuration = static_cast<double>(animation->getDuration());
    const double start = total > 0.0 ? passDuration * units / total : 0.0;

    if (!isRunning()) {
        setElapsed(start);
        _jumpPending = true;
        return;
    }
    Node* target = getTarget();
    const bool firstTick = isFirstTick();
    const int played = _playedCount;
    if (dynamic_cast<Sprite*>(target)) Animate::startWithTarget(target);
    setElapsed(start);
    setFirstTick(firstTick);
    _playedCount = played;
}

void FrameAnimation::reportFinished()
{
    if (_finishReported) return;
    _finishReported = true;
    if (!_finishedCallback) return;
    // The callback may drop or replace itself; keep it alive while it runs.
    FinishedCallback callback = _finishedCallback;
    callback(this);
}

} // namespace pw
