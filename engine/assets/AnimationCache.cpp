/*
 * Keeps animations by name and fills itself from property lists. Loading a list first hands its
 * sheets to the sprite-frame cache, then turns each described animation into an Animation whose
 * frames are looked up there by name. That order matters, because a frame whose sheet is not
 * loaded yet counts as missing. Bad entries are logged and passed over, so one of them does not
 * stop the rest of the list.
 */
#include "engine/assets/AnimationCache.h"

#include <cmath>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw {
namespace {

// Returns a reference into the map, or to the shared Null value when the key is absent, so the map
// must outlive the result. Callers can test the type without a separate check for the key.
const VariantValue& valueAt(const VariantMap& map, const std::string& key)
{
    auto it = map.find(key);
    return it == map.end() ? VariantValue::Null : it->second;
}

// Zero passes; negative numbers, infinities and NaN do not.
bool isUsableDelay(float v) { return std::isfinite(v) && v >= 0.0f; }

} // namespace

AnimationCache& AnimationCache::getInstance()
{
    static AnimationCache instance;
    return instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    if (!animation) return;
    // The map holds its own reference, and assigning over a name drops the reference to the
    // animation stored there before.
    _animations[name] = RefPtr<Animation>(animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const
{
    auto it = _animations.find(name);
    // The pointer is borrowed: a caller that needs the animation after it is removed or replaced
    // must retain it.
    return it == _animations.end() ? nullptr : it->second.get();
}

bool AnimationCache::removeAnimation(const std::string& name)
{
    return _animations.erase(name) > 0;
}

void AnimationCache::removeAllAnimations()
{
    _animations.clear();
}

bool AnimationCache::addAnimationsWithFile(const std::string& plist)
{
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(plist);
    if (fullPath.empty()) {
        logWarning("animation list not found: '" + plist + "'");
        return false;
    }
    VariantMap list;
    if (!files.readValueMapFromFile(fullPath, list)) return false;
    const VariantValue& animations = valueAt(list, "animations");
    if (animations.getType() != VariantValue::Type::MAP) {
        logWarning("animation list '" + fullPath + "' has no \"animations\" dict");
        return false;
    }

    const std::string directory = FileUtils::getDirectoryOf(fullPath);
    const VariantMap& properties = valueAt(list, "properties").asValueMap();
    // Sheet names are resolved against the list's own directory. The result of loading a sheet is
    // not checked here; frames it fails to supply are reported per animation by loadAnimation.
    for (const auto& sheet : valueAt(properties, "spritesheets").asValueVector()) {
        const std::string sheetName = sheet.asString();
        if (!FileUtils::isPlainRelativeName(sheetName)) {
            logWarning("animation list '" + fullPath + "': sheet name '" + sheetName +
                       "' must be a plain relative name; skipped");
            continue;
        }
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(directory + sheetName);
    }

    for (const auto& [name, description] : animations.asValueMap()) {
        if (description.getType() != VariantValue::Type::MAP) {
            logWarning("animation list '" + fullPath + "': '" + name + "' is not a dict; skipped");
            continue;
        }
        loadAnimation(fullPath, name, description.asValueMap());
    }
    // True means the list was read, even if some or all of its animations were skipped.
    return true;
}

void AnimationCache::loadAnimation(const std::string& fileName, const std::string& name,
                                   const VariantMap& description)
{
    const std::string where = "animation list '" + fileName + "', animation '" + name + "'";
    const VariantValue& framesValue = valueAt(description, "frames");
    if (framesValue.getType() != VariantValue::Type::VECTOR) {
        logWarning(where + ": no \"frames\" array; skipped");
        return;
    }
    // The older layout gives "delay" and a list of frame names; the newer one
    // "delayPerUnit" and a dict per frame.
    const VariantValue& delayValue =
        description.count("delayPerUnit") ? valueAt(description, "delayPerUnit") : valueAt(description, "delay");
    // The key's presence alone decides which delay is read, so a bad "delayPerUnit" refuses the
    // animation even when a usable "delay" stands beside it.
    const float delayPerUnit = delayValue.asFloat();
    if (!isUsableDelay(delayPerUnit)) {
        logWarning(where + ": bad delay " + delayValue.asString() + "; skipped");
        return;
    }

    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    std::vector<AnimationFrame> animationFrames;
    animationFrames.reserve(framesValue.asValueVector().size());
    std::string missing;
    std::string badDelays;
    // The form is chosen entry by entry, so one array may mix names and dicts. With a delay of
    // 0.1, a dict of 2 units followed by a plain name makes 3 units, or 0.3 seconds a pass.
    for (const auto& entry : framesValue.asValueVector()) {
        std::string frameName;
        float units = 1.0f;
        if (entry.getType() == VariantValue::Type::MAP) {
            const VariantMap& frameDescription = entry.asValueMap();
            frameName = valueAt(frameDescription, "spriteframe").asString();
            if (frameDescription.count("delayUnits")) {
                units = valueAt(frameDescription, "delayUnits").asFloat();
                if (!isUsableDelay(units)) {
                    badDelays += (badDelays.empty() ? "" : ", ") + frameName;
                    units = 1.0f;
                }
            }
        } else {
            frameName = entry.asString();
        }
        SpriteFrame* frame = frames.getSpriteFrameByName(frameName);
        if (!frame) {
            // The separator carries the opening quote, so two names come out as 'a', 'b'.
            missing += (missing.empty() ? "'" : ", '") + frameName + "'";
            continue;
        }
        animationFrames.push_back(AnimationFrame{RefPtr<SpriteFrame>(frame), units});
    }
    if (!badDelays.empty()) logWarning(where + ": bad delayUnits read as 1 for " + badDelays);
    if (!missing.empty()) {
        logWarning(where + ": frames not in the sprite-frame cache, skipped: " + missing);
    }
    if (animationFrames.empty()) {
        // When names were missing, the warning above has already explained the empty result.
        // Returning here leaves an animation cached earlier under this name in place.
        if (missing.empty()) logWarning(where + ": no frames; skipped");
        return;
    }

    // Made with new, not create(), so the reference held here can be given up directly at the end
    // without waiting for an autorelease pool.
    auto* animation = new Animation();
    animation->setFrames(animationFrames);
    animation->_delayPerUnit = delayPerUnit;
    // -1 reads as the largest count, which plays for ever; 0 is taken as once.
    const unsigned loops = valueAt(description, "loops").asUnsignedInt();
    animation->_loops = loops == 0 ? 1u : loops;
    animation->_restoreOriginalFrame = valueAt(description, "restoreOriginalFrame").asBool();
    _animations[name] = RefPtr<Animation>(animation);
    animation->release(); // the cache's reference is the only one
}

} // namespace pw
