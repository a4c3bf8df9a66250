// Named frame animations, mostly read from animation-list property lists
// (docs/file-formats-plist.md) whose frames come from the sprite-frame cache.
// Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/assets/Animation.h"
#include "engine/base/RefPtr.h"
#include "engine/base/VariantValue.h"

namespace pw {

class AnimationCache {
public:
    static AnimationCache& getInstance();

    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    // Replaces any animation of that name.
    void addAnimation(Animation* animation, const std::string& name);
    Animation* getAnimation(const std::string& name) const;
    bool removeAnimation(const std::string& name);
    void removeAllAnimations();
    std::size_t getAnimationCount() const { return _animations.size(); }

    // Loads the sheets the list names under properties/spritesheets, then every
    // animation. A frame missing from the sprite-frame cache is skipped, one
    // line per animation names those skipped; an animation left with no frames
    // is not added. False when the file cannot be read or has no "animations".
    bool addAnimationsWithFile(const std::string& plist);

private:
    AnimationCache() = default;
    void loadAnimation(const std::string& fileName, const std::string& name, const VariantMap& description);

    std::unordered_map<std::string, RefPtr<Animation>> _animations;
};

} // namespace pw
