// A renderer's own table of frame animations, loaded from an animation list.
// Its names never meet those of another table or of the engine's shared
// animation cache, so two units may both have a "walk" of their own.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "engine/assets/Animation.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace pw {

class IndieAnimationCache : public Ref {
public:
    // Autoreleased.
    static IndieAnimationCache* create();
    ~IndieAnimationCache() override;

    // Every animation of the list (its sheets loaded first), moved in under its
    // own name. False, and nothing added, when the file cannot be read or has no
    // "animations".
    bool loadAnimationWithFile(const std::string& path);

    // Replaces any animation of that name; a null animation is ignored.
    void addAnimation(const std::string& name, Animation* animation);
    void removeAnimation(const std::string& name);
    // Null when absent.
    Animation* getAnimation(const std::string& name) const;
    bool hasAnimation(const std::string& name) const;
    // Null when empty; otherwise the first by name, the same on every run.
    Animation* getFirstAnimation() const;
    std::size_t getAnimationCount() const { return _animations.size(); }

protected:
    IndieAnimationCache() = default;

private:
    std::map<std::string, RefPtr<Animation>> _animations;
};

} // namespace pw
