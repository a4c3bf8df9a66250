// The frame animation the render components run: the engine's animate action
// with a name, a speed factor, its own loop count (-1 for ever) and a callback
// that reports the end of a run. Sprite renderers start one per named animation.
#pragma once

#include <functional>
#include <string>

#include "engine/actions/Animate.h"

namespace pw {

class Animation;

class FrameAnimation : public Animate {
public:
    using FinishedCallback = std::function<void(FrameAnimation* animation)>;

    // Autoreleased; null (logged) for a null animation or one without frames.
    // The animation's restore-original-frame option is switched off: a renderer
    // keeps the last frame shown when it stops.
    static FrameAnimation* create(Animation* animation);
    ~FrameAnimation() override;

    // Copies the animation, name, flip, loops and callback; speed and the count
    // of passes played start afresh.
    FrameAnimation* clone() const override;

    // Elapsed time and the first-tick flag survive the start when setFrameIndex
    // was called before it. Applies flippedX to the sprite.
    void startWithTarget(Node* target) override;
    // Runs the finished callback: the run is over (completed, stopped, or the
    // sprite went away), since the action runner only stops an action when it
    // lets go of it.
    void stop() override;
    // Time passes at dt x speed.
    void advance(double dt) override;
    // Shows the frame, then counts a completed pass and rewinds while passes
    // remain, so the runner keeps it.
    void update(float progress) override;

    // Makes frame i the next one shown; out of range is ignored.
    void setFrameIndex(int index);
    void setFinishedCallFunc(FinishedCallback callback) { _finishedCallback = std::move(callback); }

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    float getSpeed() const { return _speed; }
    // Negative and NaN speeds hold time.
    void setSpeed(float speed) { _speed = speed > 0.0f ? speed : 0.0f; }
    int getLoops() const { return _loops; }
    void setLoops(int loops) { _loops = loops; }
    int getPlayedCount() const { return _playedCount; }
    bool isFlippedX() const { return _flippedX; }
    void setFlippedX(bool flipped) { _flippedX = flipped; }

protected:
    explicit FrameAnimation(Animation* animation);

private:
    // Back to the first frame at time 0, keeping the target.
    void rewind();
    void reportFinished();

    std::string _name;
    float _speed = 1.0f;
    int _loops = 1;
    int _playedCount = 0;
    bool _flippedX = false;
    FinishedCallback _finishedCallback;
    // A setFrameIndex before the run: the start keeps the time it set.
    bool _jumpPending = false;
    bool _everStarted = false;
    bool _finishReported = false;
    bool _lastPassCounted = false;
};

} // namespace pw
