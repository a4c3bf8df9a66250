// The render component of units drawn as a skeletal animation. The component
// is the node that hangs under the entity's node; the engine's armature sits
// inside it framed exactly (same box, same anchor), so sizing, anchoring,
// mirroring and fading the component act on the skeleton as they would on the
// armature itself. Movements start and end as AnimationStateChanged messages.
#pragma once

#include <memory>
#include <string>

#include "data/GameData.h"
#include "engine/core/Node.h"
#include "render/RenderComp.h"

namespace pw {

class Armature;
class GLProgram;

class ArmatureRenderComp : public RenderComp, public Node {
    PW_COMP_RTTI(RenderComp)

public:
    // Autoreleased; null (logged) when no registered file defines the armature.
    static ArmatureRenderComp* create(const std::string& name);
    // Registers "armaturePath", makes "armatureID", then the presentation keys.
    static ArmatureRenderComp* create(const GameDataPtr& data);

    ~ArmatureRenderComp() override;

    using Node::getName;

    Armature* getArmature() const { return _armature; }

    // Joins the entity's node and listens to the universe's pause for exactly
    // the time between enter and exit.
    void onCompEnter() override;
    void onCompExit() override;

    bool runAnimationByName(const std::string& name) override;
    void stopRunningAnimation() override;
    void pauseRunningAnimation() override;
    void resumeRunningAnimation() override;
    std::string getRunningAnimationName() const override;
    void recoverNormalDisplay() override;
    bool hasAnimation(const std::string& name) const override;
    // Applies to the movement player at once.
    void setAnimationSpeed(float speed) override;
    Node* getRenderNode() override { return this; }

    // On the picture of every bone (the white world's flip shader).
    void setGLProgram(GLProgram* program);
    // The bones' pictures at the current pose, in the parent's space.
    Rect getBoundingBox() const override;

protected:
    ArmatureRenderComp() = default;
    bool initWithName(const std::string& name);

private:
    void stopListeningToPause();

    Armature* _armature = nullptr; // our child, so retained by the tree
    // Identifies our pause handler on the universe and says whether we still
    // listen: a removal asked for during a delivery waits in the universe's
    // queue, and the handler must stay quiet until it is gone.
    std::shared_ptr<bool> _pauseToken;
};

} // namespace pw
