// The one render interface of every visible unit: run, stop, pause and resume
// named animations, and hear when they start and end through AnimationStateChanged
// on the entity. Game code never asks which kind (sprite or armature) it holds.
#pragma once

#include <string>

#include "data/GameData.h"
#include "framework/Comp.h"
#include "framework/RTTI.h"
#include "world/GameEntity.h"

namespace pw {

class Node;

class RenderComp : public Comp<GameEntity> {
    PW_COMP_RTTI(Comp<GameEntity>)

public:
    // Values 1 and 2 exist in the state records of other parts of the game;
    // render components only ever post these two.
    enum AnimationState : int {
        Started = 0,
        Finished = 3,
    };

    ~RenderComp() override;

    // Posting stops once the component has left its entity.
    void onCompDetach() override;

    // The render interface, in this order.
    // False, and nothing changes (the one-shot settings stay), when no animation
    // of that name is known.
    virtual bool runAnimationByName(const std::string& name) = 0;
    virtual void stopRunningAnimation() = 0;
    virtual void pauseRunningAnimation() = 0;
    virtual void resumeRunningAnimation() = 0;
    // "" when nothing runs.
    virtual std::string getRunningAnimationName() const = 0;
    virtual void recoverNormalDisplay() = 0;
    virtual bool hasAnimation(const std::string& name) const = 0;
    // Persistent: every animation started later plays at this speed.
    virtual void setAnimationSpeed(float speed);
    // One-shot: consumed by the next successful run. -1 repeats for ever.
    virtual void setLoopCount(int count);
    // One-shot, in frames; -1 uses the animation's own value.
    virtual void setTweenDuration(int frames);
    virtual void resetAnimationAttrsCache();

    // The scene node that shows the picture (the component itself for both kinds).
    virtual Node* getRenderNode() = 0;

    float getAnimationSpeed() const { return _animationSpeed; }
    int getLoopCount() const { return _loopCount; }
    int getTweenDuration() const { return _tweenDuration; }

    // Posts AnimationStateChanged (an AnimationStateData) on the owner entity's
    // own message center; nothing while the component is not attached.
    void notifyAnimationState(const std::string& name, int state);

    // The presentation keys every render record shares: "scale", "anchor", and
    // "sizeStrategy" with "size" (1 fit width, 2 fit height, 3 stretch, 4 fit
    // inside, 5 fill). A node of no size keeps the plain scale.
    static void parseRenderData(Node* node, const GameDataPtr& data);

protected:
    RenderComp() = default;

    float _animationSpeed = 1.0f;
    int _loopCount = 1;
    int _tweenDuration = -1;
};

} // namespace pw
