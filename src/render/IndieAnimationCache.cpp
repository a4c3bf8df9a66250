// Loading goes through the engine's shared animation cache, which knows the
// list format, and then takes the animations back out of it.
#include "render/IndieAnimationCache.h"

#include <utility>
#include <vector>

#include "engine/assets/AnimationCache.h"
#include "engine/base/Log.h"
#include "engine/base/VariantValue.h"
#include "engine/platform/FileUtils.h"

namespace pw {

IndieAnimationCache* IndieAnimationCache::create()
{
    auto* cache = new IndieAnimationCache();
    cache->autorelease();
    return cache;
}

IndieAnimationCache::~IndieAnimationCache() = default;

bool IndieAnimationCache::loadAnimationWithFile(const std::string& path)
{
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(path);
    if (fullPath.empty()) {
        logWarning("animation list not found: '" + path + "'");
        return false;
    }
    VariantMap list;
    if (!files.readValueMapFromFile(fullPath, list)) return false;
    auto animations = list.find("animations");
    if (animations == list.end() || animations->second.getType() != VariantValue::Type::MAP) {
        logWarning("animation list '" + fullPath + "' has no \"animations\"; no animation loaded");
        return false;
    }

    // The shared cache may already hold animations of these names for someone
    // else: they go back once ours have been taken out, and one the reader
    // refused (so the old one is still there) is not ours to take.
    AnimationCache& shared = AnimationCache::getInstance();
    const VariantMap& described = animations->second.asValueMap();
    std::vector<std::pair<std::string, RefPtr<Animation>>> displaced;
    for (const auto& entry : described) {
        if (Animation* existing = shared.getAnimation(entry.first)) displaced.emplace_back(entry.first, existing);
    }
    auto displacedBy = [&displaced](const std::string& name) -> Animation* {
        for (const auto& [displacedName, animation] : displaced) {
            if (displacedName == name) return animation.get();
        }
        return nullptr;
    };
    shared.addAnimationsWithFile(fullPath);
    for (const auto& entry : described) {
        Animation* loaded = shared.getAnimation(entry.first);
        if (!loaded || loaded == displacedBy(entry.first)) continue; // refused; the reader said why
        addAnimation(entry.first, loaded);
        shared.removeAnimation(entry.first);
    }
    for (const auto& [name, animation] : displaced) {
        if (!shared.getAnimation(name)) shared.addAnimation(animation.get(), name);
    }
    return true;
}

void IndieAnimationCache::addAnimation(const std::string& name, Animation* animation)
{
    if (!animation) return;
    _animations[name] = RefPtr<Animation>(animation);
}

void IndieAnimationCache::removeAnimation(const std::string& name)
{
    _animations.erase(name);
}

Animation* IndieAnimationCache::getAnimation(const std::string& name) const
{
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second.get();
}

bool IndieAnimationCache::hasAnimation(const std::string& name) const
{
    return _animations.count(name) > 0;
}

Animation* IndieAnimationCache::getFirstAnimation() const
{
    return _animations.empty() ? nullptr : _animations.begin()->second.get();
}

} // namespace pw
