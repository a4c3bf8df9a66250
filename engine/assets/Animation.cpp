/*
 * Builds animations and keeps each one's running total of delay units in step with its frame list.
 * Both filled factories and setFrames pass frames through addSpriteFrame, where units are added to
 * the total.
 */
#include "engine/assets/Animation.h"

namespace pw {

Animation* Animation::create()
{
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::create(const std::vector<AnimationFrame>& frames, float delayPerUnit, unsigned loops)
{
    Animation* animation = create();
    animation->setFrames(frames);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops)
{
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits)
{
    // A null frame adds neither an entry nor units.
    if (!frame) return;
    _frames.push_back(AnimationFrame{RefPtr<SpriteFrame>(frame), delayUnits});
    _totalDelayUnits += delayUnits;
}

void Animation::setFrames(const std::vector<AnimationFrame>& frames)
{
    _frames.clear();
    // Adding the frames below rebuilds the total from zero: units of 1 and 2.5 give 3.5.
    _totalDelayUnits = 0.0f;
    for (const auto& f : frames) addSpriteFrame(f.spriteFrame.get(), f.delayUnits);
}

} // namespace pw
