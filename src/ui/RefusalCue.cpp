/*
 * Gives a refused key its sound first, so that it is heard even when there is no layer or picture.
 * The sprite then runs one action sequence that ends by removing it, and callers need not clean
 * up. Calls find each other's cue through its node name in the layer.
 */
#include "ui/RefusalCue.h"

#include "audio/AudioManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

namespace pw::refusalcue {

namespace {

constexpr int kZOrder = 20;
constexpr float kPopTime = 0.08f;
constexpr float kStartScale = 0.6f;
constexpr float kShakeTime = 0.05f;
constexpr float kShakeDistance = 6.0f;
constexpr float kFadeTime = 0.2f;
// What is left of kDuration between the shake and the fade.
constexpr float kHoldTime = kDuration - kPopTime - 4 * kShakeTime - kFadeTime;

// The moves add up to zero (-6 + 12 - 6), so the cue ends where it was placed. They last 0.05 +
// 0.1 + 0.05 = 0.2 seconds, the four shake times that kHoldTime subtracts.
FiniteTimeAction* shake()
{
    // Left, right across, back to the middle: a "no".
    return Sequence::create(MoveBy::create(kShakeTime, Vec2{-kShakeDistance, 0.0f}),
                            MoveBy::create(2 * kShakeTime, Vec2{2 * kShakeDistance, 0.0f}),
                            MoveBy::create(kShakeTime, Vec2{-kShakeDistance, 0.0f}));
}

} // namespace

Node* show(Node* layer, const Vec2& position, float rotation)
{
    AudioManager::getInstance().playSE(kSound, false);
    if (!layer) return nullptr;
    if (Node* showing = layer->getChildByName(kNodeName)) showing->removeFromParent();
    Sprite* cue = Sprite::create(kPicture);
    if (!cue) {
        static bool logged = false;
        if (!logged) logWarning(std::string(kPicture) + " is missing: refused keys only sound");
        logged = true;
        return nullptr;
    }
    cue->setPosition(position);
    cue->setRotation(rotation);
    cue->setScale(kStartScale);
    layer->addChild(cue, kZOrder, std::string(kNodeName));
    // In seconds: 0.08 pop, 0.2 shake, 0.02 hold, 0.2 fade, together kDuration.
    cue->runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(kPopTime, 1.0f)), shake(),
                                    DelayTime::create(kHoldTime), FadeOut::create(kFadeTime), RemoveSelf::create()));
    return cue;
}

} // namespace pw::refusalcue
