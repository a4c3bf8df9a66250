// One bone of an armature: a child node of the armature that carries one
// Sprite, its picture. The armature places every bone itself, from the pose the
// animation gives; game code reads bones (and may tint or hide them) but does
// not move them.
#pragma once

#include <string>

#include "engine/armature/ArmatureData.h"
#include "engine/core/Node.h"

namespace pw {

class Sprite;

// A bone's pose relative to its parent bone (or the armature for a root bone).
struct BonePose {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f; // degrees, clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float opacity = 255.0f;
    int displayIndex = -1;
};

class Bone : public Node {
public:
    // Autoreleased; the Node name is the bone's name.
    static Bone* create(const BoneData& data, int index);

    const BoneData& getBoneData() const { return *_data; }
    const std::string& getBoneName() const { return _data->name; }
    int getBoneIndex() const { return _index; }
    Bone* getParentBone() const { return _parentBone; }

    // Always there; hidden while the bone shows nothing.
    Sprite* getDisplay() const { return _display; }
    int getDisplayIndex() const { return _displayIndex; }
    // Shows display `index` of the bone's list; -1 (or any index the list does
    // not have, or a picture that was not found) shows nothing.
    void changeDisplayIndex(int index);

    const BonePose& getPose() const { return _pose; }

private:
    friend class Armature;
    friend class ArmatureAnimation;
    Bone(const BoneData& data, int index);
    bool init() override;

    const BoneData* _data;
    int _index;
    Bone* _parentBone = nullptr; // a sibling under the same armature
    Sprite* _display = nullptr;  // our child, so retained by the tree
    int _displayIndex = -2;      // none applied yet
    BonePose _pose;
};

} // namespace pw
