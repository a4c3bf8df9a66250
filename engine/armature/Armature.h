// A skeletal animation on screen: a node whose children are the bones of one
// armature from the data manager, posed every update by its movement player.
// The content box is the union of the bone pictures in the setup pose, and the
// default anchor is the armature's own origin, so setPosition places the point
// the bones were drawn around (usually the feet) unless an anchor is set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace pw {

class GLProgram;

class Armature : public Node {
public:
    // Autoreleased; null and one logged line when no registered file defines
    // the name (see ArmatureDataManager::addArmatureFileInfo).
    static Armature* create(const std::string& name);
    // From data already read (tests, tools); null for null data.
    static Armature* createWithData(std::shared_ptr<const ArmatureData> data);
    ~Armature() override;

    const ArmatureData& getArmatureData() const { return *_data; }
    const std::string& getArmatureName() const { return _data->name; }
    ArmatureAnimation* getAnimation() { return &_animation; }
    const ArmatureAnimation* getAnimation() const { return &_animation; }

    // Null when the armature has no bone of that name.
    Bone* getBone(const std::string& name) const;
    // In file order.
    const std::vector<Bone*>& getBones() const { return _bones; }

    // Every bone picture draws with this program (null: the default one).
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return _program.get(); }

    // The union of the shown bone pictures at the current pose, in the parent's
    // space; a point at the origin when nothing is shown. This hides the Node
    // version, which (through a Node pointer) gives the content box instead.
    Rect getBoundingBox() const override;
    // Where the armature's origin sits inside the content box, in points.
    const Vec2& getOriginInBox() const { return _origin; }

    void onEnter() override;
    void update(float dt) override;

private:
    friend class ArmatureAnimation;
    struct WorldPose {
        float x, y, rotation, scaleX, scaleY;
    };

    explicit Armature(std::shared_ptr<const ArmatureData> data);
    bool init() override;
    // Composes the bones' poses down the hierarchy and places the bone nodes.
    void applyPose();
    // Union of the shown pictures through `outer` (from this node's space);
    // false when no picture is shown.
    bool unionOfDisplays(const AffineTransform& outer, Rect& box) const;

    std::shared_ptr<const ArmatureData> _data;
    std::vector<Bone*> _bones; // retained
    std::vector<WorldPose> _world;
    RefPtr<GLProgram> _program;
    Vec2 _origin;
    ArmatureAnimation _animation;
};

} // namespace pw
