// What an .ExportJson file says about one armature: its bones (hierarchy, setup
// pose, pictures) and the movements that animate them. Read once by the data
// manager, then shared read-only by every armature made from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

namespace pw {

// How a key frame moves on to the next one. None holds the key's values until
// the next key (a step); the others interpolate along the named curve.
enum class TweenEasing {
    None,
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
};

// The names used in files: "none", "linear", "sineIn", ..., "cubicInOut".
bool tweenEasingFromName(std::string_view name, TweenEasing& out);
const char* getTweenEasingName(TweenEasing easing);
// Progress 0..1 along the curve; 0 and 1 map exactly to 0 and 1. None gives 0
// below 1, so the key's own values hold.
float applyTweenEasing(TweenEasing easing, float t);

// One picture a bone can show.
struct DisplayData {
    enum class Source { SpriteFrame, File };
    Source source = Source::SpriteFrame;
    // A sprite-frame name, or a file name relative to the armature file.
    std::string name;
    // The point of the picture that sits on the bone, in fractions of its size.
    Vec2 pivot{0.5f, 0.5f};
    // Filled by the data manager; null when the picture could not be found, and
    // the bone then shows nothing for this display.
    RefPtr<SpriteFrame> frame;
};

struct BoneData {
    std::string name;
    std::string parentName; // "" for a bone on the armature itself
    int parent = -1;        // index in ArmatureData::bones
    // Setup pose, in the parent bone's space (the armature's for a root bone).
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f; // degrees, clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int zOrder = 0;
    int displayIndex = 0; // shown in the setup pose; -1 shows nothing
    std::vector<DisplayData> displays;
};

// A key frame of one bone: where the bone is at `frame`, relative to its setup
// pose (offsets added, scales multiplied), and how it moves on to the next key.
struct KeyFrameData {
    int frame = 0;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float opacity = 255.0f;
    int displayIndex = 0;
    TweenEasing easing = TweenEasing::Linear;
    std::string event; // "" when the key fires no frame event
};

struct MovementBoneData {
    std::string boneName;
    int bone = -1;                    // index in ArmatureData::bones
    std::vector<KeyFrameData> frames; // strictly increasing frame indices
};

struct MovementData {
    std::string name;
    int duration = 1;    // in frames; the movement spans frames 0..duration
    bool loop = false;
    int durationTo = 0;  // tween-in frames when play() asks for the default
    TweenEasing easing = TweenEasing::Linear; // for keys that name none
    float speedScale = 1.0f;
    float frameRate = 60.0f;
    std::vector<MovementBoneData> bones;
    // For each bone of the armature, its index in `bones`, or -1 when this
    // movement leaves the bone in its setup pose.
    std::vector<int> trackOfBone;
};

struct AnimationData {
    std::string name; // the armature's name
    std::vector<MovementData> movements; // in file order (playWithIndex)

    const MovementData* getMovement(std::string_view movementName) const;
    int getMovementIndex(std::string_view movementName) const;
};

struct ArmatureData {
    std::string name;
    std::string sourceFile; // full path of the file it came from, "" from memory
    std::vector<BoneData> bones; // in file order
    // Bone indices with every parent before its children.
    std::vector<int> updateOrder;
    std::unordered_map<std::string, int> boneIndexByName;
    AnimationData animation;

    int getBoneIndex(const std::string& boneName) const;
};

} // namespace pw
