// A frame-by-frame animation: sprite frames each shown for a number of time
// units. The animate action plays it; one unit lasts delayPerUnit seconds.
#pragma once

#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace pw {

struct AnimationFrame {
    RefPtr<SpriteFrame> spriteFrame;
    float delayUnits = 1.0f;
};

class Animation : public Ref {
public:
    // Autoreleased; main thread.
    static Animation* create();
    static Animation* create(const std::vector<AnimationFrame>& frames, float delayPerUnit, unsigned loops = 1);
    // Every frame one unit long.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.0f);
    const std::vector<AnimationFrame>& getFrames() const { return _frames; }
    void setFrames(const std::vector<AnimationFrame>& frames);

    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    // How many times the animate action plays the frames.
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops; }
    // Whether the sprite gets its own frame back when the animation ends.
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

    float getTotalDelayUnits() const { return _totalDelayUnits; }
    // One pass through the frames, in seconds: total units × delay per unit.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }

private:
    friend class AnimationCache;
    Animation() = default;

    std::vector<AnimationFrame> _frames;
    float _totalDelayUnits = 0.0f;
    float _delayPerUnit = 0.0f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace pw
