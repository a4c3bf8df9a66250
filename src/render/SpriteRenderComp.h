// The render component of units drawn as one sprite: the component object is
// itself the sprite node that hangs under the entity's node, and it plays frame
// animations from its own animation table or the engine's shared one.
#pragma once

#include <string>

#include "data/GameData.h"
#include "engine/base/Rect.h"
#include "engine/render/Sprite.h"
#include "render/RenderComp.h"

namespace pw {

class Animation;
class FrameAnimation;
class IndieAnimationCache;
class SpriteFrame;
class Texture2D;

// Both a counted node and a component: the container holds one reference like
// any parent does, so the sprite dies when the last holder lets go, never twice.
class SpriteRenderComp : public RenderComp, public Sprite {
    PW_COMP_RTTI(RenderComp)

public:
    // All autoreleased; null when the picture cannot be found.
    // `name` is a file, else a frame in the shared sprite-frame cache.
    static SpriteRenderComp* create(const std::string& name);
    static SpriteRenderComp* createWithTexture(Texture2D* texture);
    static SpriteRenderComp* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteRenderComp* createWithSpriteFrame(SpriteFrame* frame);
    // "animationFile" (an animation list, shown on the first frame of its first
    // animation) or else "textureFile", then the presentation keys. Never null:
    // a record naming no usable picture gives an empty sprite.
    static SpriteRenderComp* createWithData(const GameDataPtr& data);
    // Shows the first frame of the cache's first animation and attaches it; an
    // empty cache gives an empty sprite that can run what is added later.
    static SpriteRenderComp* createWithCache(IndieAnimationCache* cache);
    // Shows the first frame of `name`, or of the first animation when absent;
    // null for a null or empty cache.
    static SpriteRenderComp* createWithAnimationInCache(IndieAnimationCache* cache, const std::string& name);

    ~SpriteRenderComp() override;

    // Which name a node lookup sees: the node's.
    using Node::getName;

    bool initWithFile(const std::string& name);
    bool initWithData(const GameDataPtr& data);

    // Retains the new table, releases the old one.
    void setAnimationCache(IndieAnimationCache* cache);
    IndieAnimationCache* getAnimationCache() const { return _animationCache; }
    FrameAnimation* getRunningAnimation() const { return _runningAnimation; }

    // Hangs the sprite under the entity's node (when the entity is a node) and
    // takes it off again.
    void onCompEnter() override;
    void onCompExit() override;

    bool runAnimationByName(const std::string& name) override;
    void stopRunningAnimation() override;
    void pauseRunningAnimation() override;
    void resumeRunningAnimation() override;
    std::string getRunningAnimationName() const override;
    void recoverNormalDisplay() override;
    bool hasAnimation(const std::string& name) const override;
    // While an animation runs these change that animation; otherwise they set
    // what the next run takes.
    void setAnimationSpeed(float speed) override;
    void setLoopCount(int count) override;
    Node* getRenderNode() override { return this; }

    // The finished callback of every animation this sprite starts.
    void onFrameAnimationFinished(FrameAnimation* animation);

protected:
    SpriteRenderComp() = default;

private:
    // The attached table first, then the shared cache.
    Animation* findAnimation(const std::string& name) const;
    bool showFirstFrameOf(Animation* animation);

    FrameAnimation* _runningAnimation = nullptr; // the action runner owns it
    IndieAnimationCache* _animationCache = nullptr;
};

} // namespace pw
