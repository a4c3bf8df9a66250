// Plays a frame animation on a sprite: each frame shows for its delay units times
// the animation's delay per unit, the whole list as many times as it loops. With
// "restore original frame" the sprite gets back the frame it had before, when
// the animation ends or is stopped. Subclasses may hook into start, step and
// update, and read which frame shows and which comes next.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace pw {

class Animation;
class Sprite;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null for a null animation or one without frames.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    Animation* getAnimation() const { return _animation.get(); }
    // The frame shown now, -1 before the first update.
    int getCurrentFrameIndex() const { return _currentFrame; }
    // The frame the next change will show.
    int getNextFrameIndex() const { return _nextFrame; }
    // Completed passes through the frame list.
    unsigned getExecutedLoops() const { return _executedLoops; }

protected:
    explicit Animate(Animation* animation);

private:
    RefPtr<Animation> _animation;
    std::vector<double> _frameStarts; // each frame's start as a fraction of one loop
    RefPtr<SpriteFrame> _originalFrame;
    Sprite* _sprite = nullptr;
    int _currentFrame = -1;
    int _nextFrame = 0;
    unsigned _executedLoops = 0;
};

} // namespace pw
