// The data-driven effect player (actions and element effects named in the
// catalogue), the animated elements of background scenes, and block editing.
#include "world/Universe.h"

#include <algorithm>
#include <functional>

#include "data/DataManager.h"
#include "data/JsonUtils.h"
#include "data/LocalizationManager.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TransformActions.h"
#include "engine/armature/Armature.h"
#include "engine/assets/AnimationCache.h"
#include "engine/base/GeometryText.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "world/GameTerrain.h"
#include "world/World.h"

namespace pw {

namespace {

// Durations up to this count as not given, so animations and particles keep the length set in
// their own files.
constexpr float kTiny = 0.001f;
// Deeper than any sensible effect; an action that names itself stops here.
constexpr int kMaxEffectDepth = 16;
constexpr int kParticleCapacity = 500;

const Json::Value& actionRecords()
{
    return DataManager::getInstance()->getEffectLibrary()["actions"];
}

// A value of the wrong type is treated like an absent one, so catalogue mistakes fall back instead
// of failing in the conversion.
float floatOf(const Json::Value& record, const char* key, float fallback)
{
    const Json::Value& value = record[key];
    return value.isNumeric() ? value.asFloat() : fallback;
}

std::string stringOf(const Json::Value& record, const char* key)
{
    const Json::Value& value = record[key];
    return value.isString() ? value.asString() : std::string();
}

// The colour is packed in decimal, three digits per channel: 255128000 gives 255 / 128 / 0. A
// group above 255, such as 300, is cut to 255, and negative input gives 0.
Color3B colourOf(long long rgb)
{
    auto channel = [rgb](long long divisor) {
        return static_cast<std::uint8_t>(std::clamp<long long>((rgb / divisor) % 1000, 0, 255));
    };
    return Color3B{channel(1000000), channel(1000), channel(1)};
}

// An element record's value for copy i: arrays give their i-th entry (or the
// first), scalars apply to every copy.
const Json::Value& entryFor(const Json::Value& record, const char* key, Json::ArrayIndex i)
{
    const Json::Value& value = record[key];
    if (!value.isArray()) return value;
    if (i < value.size()) return value[i];
    // An empty array is returned as it is; it then fails the callers' string and number checks, so
    // the property keeps its default.
    return value.size() > 0 ? value[0u] : value;
}

// Accepts relative names, including ones in subfolders, and refuses absolute paths and any name
// containing two dots in a row.
bool isPlainAssetName(const std::string& name)
{
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
}

// Searches the descendants but not the node itself, listing a match before the matches beneath it.
void collectNamed(Node* node, const std::string& name, std::vector<Node*>& found)
{
    for (Node* child : node->getChildren()) {
        if (child->getName() == name) found.push_back(child);
        collectNamed(child, name, found);
    }
}

} // namespace

// The work is queued for the main thread, and the lambda captures nothing, so it does not depend
// on this universe still existing when it runs.
void Universe::preloadEffectAnimation()
{
    Director::getInstance()->getScheduler()->runOnMainThread([] {
        const Json::Value& actions = actionRecords();
        if (!actions.isObject()) return;
        for (const std::string& name : actions.getMemberNames()) {
            const Json::Value& record = actions[name];
            if (stringOf(record, "type") != "animation") continue;
            const std::string file = stringOf(record, "animationFile") + ".plist";
            if (isPlainAssetName(file)) AnimationCache::getInstance().addAnimationsWithFile(file);
        }
    });
}

// The duration is only a fallback for records that have none of their own. The result is null for
// an unknown name or a record that cannot be built.
Action* Universe::getEffectAction(const std::string& name, float duration) const
{
    return buildEffectAction(name, duration, 0);
}

// Looks up a record by name and turns it into an action, calling itself for the parts of a
// sequence or spawn. A record's own duration wins over d and is passed down in its place: a
// sequence of duration 2 gives 2 to each part without one, so three such delays last 6 seconds in
// a sequence but 2 in a spawn.
Action* Universe::buildEffectAction(const std::string& name, float d, int depth) const
{
    const Json::Value& actions = actionRecords();
    if (!actions.isObject() || !actions.isMember(name)) return nullptr;
    // The outermost call has depth 0, so depths 0 to 15 are built and 16 is refused. The null
    // result is dropped by the level above, which keeps its other parts.
    if (depth >= kMaxEffectDepth) {
        logWarning("effect action \"" + name + "\" nests too deep (does it name itself?): cut here");
        return nullptr;
    }
    const Json::Value& record = actions[name];
    const std::string type = stringOf(record, "type");
    const float duration = floatOf(record, "duration", d);
    if (type == "animation") {
        const std::string file = stringOf(record, "animationFile") + ".plist";
        if (!isPlainAssetName(file)) return nullptr;
        AnimationCache& cache = AnimationCache::getInstance();
        cache.addAnimationsWithFile(file);
        Animation* animation = cache.getAnimation(stringOf(record, "animationName"));
        if (!animation) return nullptr;
        if (duration > kTiny && !animation->getFrames().empty()) {
            // The cached animation may be in use elsewhere, so the timing is changed on a new one
            // built from the same frames.
            Animation* timed = Animation::create(animation->getFrames(), animation->getDelayPerUnit(),
                                                 animation->getLoops());
            const float natural = timed->getDuration();
            // Stretches the delay in proportion: 8 frames at 0.1 take 0.8 seconds, so a requested
            // 2 seconds gives 0.1 * 2 / 0.8 = 0.25 per unit. The check on natural avoids dividing
            // by zero.
            if (natural > 0.0f) timed->setDelayPerUnit(timed->getDelayPerUnit() * duration / natural);
            animation = timed;
        }
        return Animate::create(animation);
    }
    if (type == "particle") {
        const std::string path = stringOf(record, "path");
        const int emitter = record["emitterType"].isInt() ? record["emitterType"].asInt() : 0;
        if (!isPlainAssetName(path)) return nullptr;
        // The particles are made when the action runs, using the node's place, scale and z order
        // at that moment; the values are captured by copy because this function has returned by
        // then. The batch becomes a sibling of the node, so it outlives a node that removes itself
        // afterwards. The action itself is instant and adds nothing to a sequence's length.
        return CallFunc::createWithTarget([path, emitter, duration](Node* node) {
            Node* parent = node ? node->getParent() : nullptr;
            if (!parent) return;
            ParticleSystem* system = ParticleSystem::create(path + ".plist");
            ParticleBatchNode* batch = ParticleBatchNode::create(path + ".png", kParticleCapacity);
            if (!system || !batch) return;
            // Limited before the cast so that the value stays within 0 to 2; a 7 in the data
            // becomes 2.
            system->setPositionType(static_cast<ParticlePositionType>(std::clamp(emitter, 0, 2)));
            system->setPosition(node->getPosition());
            batch->setScale(node->getScaleX(), node->getScaleY());
            batch->addChild(system);
            parent->addChild(batch, node->getLocalZOrder());
            // Otherwise the emitter keeps the duration from its plist.
            if (duration > kTiny) system->setDuration(duration);
        });
    }
    if (type == "move") return MoveBy::create(duration, JsonUtils::getVec2(record, "distance", Vec2{}));
    if (type == "changeColor") {
        // The fallback is white in the packed decimal form that colourOf reads.
        const long long rgb = record["rgb"].isNumeric() ? record["rgb"].asInt64() : 255255255LL;
        return TintTo::create(duration, colourOf(rgb));
    }
    if (type == "fade") {
        // The range is enforced while the value is still a float, since converting one that does
        // not fit in eight bits is undefined.
        const float opacity = std::clamp(floatOf(record, "opacity", 255.0f), 0.0f, 255.0f);
        return FadeTo::create(duration, static_cast<std::uint8_t>(opacity));
    }
    if (type == "scale") return ScaleBy::create(duration, floatOf(record, "scale", 1.0f));
    if (type == "rotate") return RotateBy::create(duration, floatOf(record, "rotation", 0.0f));
    if (type == "delay") return DelayTime::create(duration);
    if (type == "sequence" || type == "spawn") {
        std::vector<FiniteTimeAction*> parts;
        // The list of parts sits under a key equal to the type, as in "type": "sequence" with
        // "sequence": ["a", "b"]. Entries that are not strings are skipped.
        for (const Json::Value& part : record[type]) {
            if (!part.isString()) continue;
            // Parts that come back null, or that have no finite length, are left out, and the rest
            // still play.
            if (auto* action = dynamic_cast<FiniteTimeAction*>(buildEffectAction(part.asString(), duration, depth + 1)))
                parts.push_back(action);
        }
        // With no usable part the caller gets null rather than an empty action.
        if (parts.empty()) return nullptr;
        if (type == "sequence") return Sequence::create(parts);
        return Spawn::create(parts);
    }
    return nullptr;
}

// Adds the copies each element asks for, and gives every copy its own sequence of delay, action
// and removal. Returns the time until the last one is done, so a caller can wait for it: copies
// ending at 0.5 + 1.0 and 0.2 + 2.0 seconds give 2.2. A null node or a name without an element
// array gives 0.
float Universe::showEffectAtNode(Node* node, const std::string& name) const
{
    if (!node) return 0.0f;
    const Json::Value& elements = DataManager::getInstance()->getEffectLibrary()[name];
    if (!elements.isArray()) return 0.0f;
    float longest = 0.0f;
    for (const Json::Value& element : elements) {
        if (!element.isObject()) continue;
        // Without an integer count one copy is made; a negative count makes none.
        const int number = element["number"].isInt() ? std::max(0, element["number"].asInt()) : 1;
        for (Json::ArrayIndex i = 0; i < static_cast<Json::ArrayIndex>(number); ++i) {
            const Json::Value& texture = entryFor(element, "texture", i);
            const std::string picture = texture.isString() ? texture.asString() : std::string();
            Node* copy = nullptr;
            // The texture entry has two uses: an existing picture file becomes a sprite, and
            // anything else is looked up as a localization key and shown as a label.
            if (isPlainAssetName(picture) && FileUtils::getInstance().isFileExist(picture)) copy = Sprite::create(picture);
            if (!copy) copy = Label::createWithSystemFont(LocalizationManager::getInstance().getString(picture), "", 48);
            if (!copy) continue;
            const Json::Value& position = entryFor(element, "position", i);
            if (position.isString()) copy->setPosition(vec2FromString(position.asString()));
            const Json::Value& rgb = entryFor(element, "rgb", i);
            if (rgb.isNumeric()) copy->setColor(colourOf(rgb.asInt64()));
            const Json::Value& opacity = entryFor(element, "opacity", i);
            if (opacity.isNumeric()) copy->setOpacity(static_cast<std::uint8_t>(std::clamp(opacity.asInt(), 0, 255)));
            const Json::Value& scale = entryFor(element, "scale", i);
            if (scale.isNumeric()) copy->setScale(scale.asFloat());
            const Json::Value& rotation = entryFor(element, "rotation", i);
            if (rotation.isNumeric()) copy->setRotation(rotation.asFloat());
            const Json::Value& z = entryFor(element, "zOrder", i);
            node->addChild(copy, z.isInt() ? z.asInt() : 0, std::string("element"));

            const Json::Value& delayValue = entryFor(element, "delay", i);
            const Json::Value& durationValue = entryFor(element, "duration", i);
            const Json::Value& actionValue = entryFor(element, "action", i);
            const float delay = delayValue.isNumeric() ? delayValue.asFloat() : 0.0f;
            const float duration = durationValue.isNumeric() ? durationValue.asFloat() : 0.0f;
            auto* action = dynamic_cast<FiniteTimeAction*>(
                getEffectAction(actionValue.isString() ? actionValue.asString() : std::string(), duration));
            // The removal comes last whether or not there is an action, so copies do not pile up
            // on the node. A copy without an action is visible only for its delay.
            std::vector<FiniteTimeAction*> steps{DelayTime::create(delay)};
            if (action) steps.push_back(action);
            steps.push_back(RemoveSelf::create());
            copy->runAction(Sequence::create(steps));
            // Particle actions count as 0 here, so the emitter's running time is not part of the
            // result.
            longest = std::max(longest, delay + (action ? static_cast<float>(action->getDuration()) : 0.0f));
        }
    }
    return longest;
}

// The catalogue's keys are node names: every descendant of the node with such a name receives the
// behaviour its record describes. Calling it again on the same tree would add the armatures and
// looping actions a second time.
void Universe::parseDynamicElement(Node* node) const
{
    if (!node) return;
    const Json::Value& elements = DataManager::getInstance()->getDynamicElements();
    if (!elements.isObject()) return;
    for (const std::string& key : elements.getMemberNames()) {
        const Json::Value& record = elements[key];
        const std::string type = stringOf(record, "type");
        std::vector<Node*> matches;
        // The matches are collected before any is changed, because adding an armature alters the
        // child lists being walked.
        collectNamed(node, key, matches);
        for (Node* match : matches) {
            if (type == "armature") {
                Armature* armature = Armature::create(stringOf(record, "armatureID"));
                if (!armature) continue;
                armature->getAnimation()->play(stringOf(record, "animationName"), 1, 1);
                armature->setPosition(JsonUtils::getVec2(record, "position", Vec2{}));
                match->addChild(armature);
            } else if (type == "scaling") {
                const float maxScale = floatOf(record, "maxScale", 1.0f);
                // A zero cannot be inverted for the way back, and a negative factor would mirror
                // the node.
                if (maxScale <= 0.0f) continue;
                const float duration = floatOf(record, "duration", 1.0f);
                // The two factors cancel out, so the node returns to its starting scale each
                // round: with maxScale 1.2 it goes 1, 1.2, 1. One round lasts twice the duration.
                match->runAction(RepeatForever::create(
                    Sequence::create(EaseSineInOut::create(ScaleBy::create(duration, maxScale)),
                                     EaseSineInOut::create(ScaleBy::create(duration, 1.0f / maxScale)))));
            } else if (type == "animation") {
                // Here the record's file name is used as written, extension included, whereas
                // buildEffectAction appends ".plist" itself.
                const std::string file = stringOf(record, "animationFile");
                if (!isPlainAssetName(file)) continue;
                AnimationCache& cache = AnimationCache::getInstance();
                cache.addAnimationsWithFile(file);
                Animation* animation = cache.getAnimation(stringOf(record, "animationName"));
                // Animate works by swapping a sprite's frames, so matches of other node types are
                // left alone.
                if (animation && dynamic_cast<Sprite*>(match))
                    match->runAction(RepeatForever::create(Animate::create(animation)));
            }
        }
    }
}

// Starts a stroke: the first cell decides whether the whole stroke adds or removes blocks, and
// toggleBlock then handles that cell. Starting on an empty cell makes _editAdds true.
void Universe::onEditBegan(const Vec2& screenPoint)
{
    // Forgets the last stroke's cell, so that a new stroke beginning on the same cell is not
    // skipped as a repeat.
    _editCoord = Vec2{-1, -1};
    World* world = getCurrentWorld();
    GameTerrain* terrain = world ? world->getGameTerrain() : nullptr;
    if (!terrain) return;
    const Vec2 coord = terrain->convertPosToCoord(terrain->convertToNodeSpace(screenPoint));
    _editAdds = !terrain->hasTerrain(coord);
    toggleBlock(screenPoint);
}

// Meant to be called for each point of a stroke after onEditBegan, which sets the mode. The mode
// is not worked out again here, so crossing a cell twice leaves it as the first crossing did.
void Universe::toggleBlock(const Vec2& screenPoint)
{
    World* world = getCurrentWorld();
    World* reverse = getReverseWorld(world);
    GameTerrain* terrain = world ? world->getGameTerrain() : nullptr;
    if (!terrain) return;
    const Vec2 coord = terrain->convertPosToCoord(terrain->convertToNodeSpace(screenPoint));
    // Several points usually fall in one cell; only the first of them needs work.
    if (coord.x == _editCoord.x && coord.y == _editCoord.y) return;
    // Stored before the map check, so points that stay in one cell outside the map return early as
    // well.
    _editCoord = coord;
    if (!terrain->isInMap(coord)) return;
    if (_editAdds) {
        if (!terrain->hasTerrain(coord)) terrain->createBlock(coord, false);
    } else {
        terrain->removeBlock(coord, false);
    }
    // The other world does the opposite at the same screen point, so the two
    // stay complementary.
    GameTerrain* other = reverse ? reverse->getGameTerrain() : nullptr;
    if (!other) return;
    // The other terrain has its own transform, so the same screen point can fall on a different
    // coordinate there and needs its own map check.
    const Vec2 mirrored = other->convertPosToCoord(other->convertToNodeSpace(screenPoint));
    if (!other->isInMap(mirrored)) return;
    if (_editAdds) {
        other->removeBlock(mirrored, false);
    } else if (!other->hasTerrain(mirrored)) {
        other->createBlock(mirrored, false);
    }
}

} // namespace pw
