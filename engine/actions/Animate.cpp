#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace pw {

Animate* Animate::create(Animation* animation)
{
    if (!animation || animation->getFrames().empty()) {
        logWarning("Animate: an animation without frames");
        return nullptr;
    }
    return autoreleased(new Animate(animation));
}

Animate::Animate(Animation* animation)
    : ActionInterval(static_cast<double>(animation->getDuration()) * std::max(1u, animation->getLoops())),
      _animation(animation)
{
    double total = animation->getTotalDelayUnits();
    double units = 0.0;
    for (const AnimationFrame& frame : animation->getFrames()) {
        _frameStarts.push_back(total > 0.0 ? units / total : 0.0);
        units += frame.delayUnits;
    }
}

Animate::~Animate() = default;

Animate* Animate::clone() const
{
    return finishClone(new Animate(_animation.get()));
}

Animate* Animate::reverse() const
{
    std::vector<AnimationFrame> frames(_animation->getFrames().rbegin(), _animation->getFrames().rend());
    Animation* reversed = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!reversed) return nullptr;
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return finishClone(new Animate(reversed));
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    if (!_sprite) logWarning("Animate: the target is not a sprite; nothing will show");
    _originalFrame = (_sprite && _animation->getRestoreOriginalFrame()) ? _sprite->getSpriteFrame() : nullptr;
    _currentFrame = -1;
    _nextFrame = 0;
    _executedLoops = 0;
}

void Animate::stop()
{
    // A sprite being destroyed stops its actions from its base destructor, when
    // it is no longer a sprite: only a live one gets its frame back.
    if (_sprite && _originalFrame && _sprite->getReferenceCount() > 0) _sprite->setSpriteFrame(_originalFrame.get());
    _originalFrame.reset();
    _sprite = nullptr;
    ActionInterval::stop();
}

void Animate::update(float progress)
{
    if (!_sprite) return;
    unsigned loops = std::max(1u, _animation->getLoops());
    double t = static_cast<double>(progress) * loops;
    auto completed = static_cast<unsigned>(std::floor(t));
    double within = t - completed;
    if (completed >= loops) {
        // The end: the last frame of the last loop.
        completed = loops - 1;
        within = 1.0;
    }
    if (completed > _executedLoops) {
        _executedLoops = completed;
        _nextFrame = 0;
    }
    const auto& frames = _animation->getFrames();
    // Frames whose start has come, from the next one on; within one step several
    // short frames may pass, and the last of them shows.
    int show = -1;
    for (int i = _nextFrame; i < static_cast<int>(frames.size()); ++i) {
        if (_frameStarts[static_cast<std::size_t>(i)] <= within + 1e-5) {
            show = i;
        } else {
            break;
        }
    }
    if (show >= 0) {
        _sprite->setSpriteFrame(frames[static_cast<std::size_t>(show)].spriteFrame.get());
        _currentFrame = show;
        _nextFrame = show + 1;
    }
}

} // namespace pw
