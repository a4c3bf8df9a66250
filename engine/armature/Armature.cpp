#include "engine/armature/Armature.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Sprite.h"

namespace pw {

Armature::Armature(std::shared_ptr<const ArmatureData> data)
    : _data(std::move(data)), _animation(*this, _data->animation, _data->bones.size())
{
}

Armature::~Armature()
{
    for (Bone* bone : _bones) bone->release();
}

Armature* Armature::create(const std::string& name)
{
    std::shared_ptr<const ArmatureData> data = ArmatureDataManager::getInstance().findArmatureData(name);
    if (!data) {
        logWarning("no armature named '" + name + "' (is its .ExportJson file registered?)");
        return nullptr;
    }
    return createWithData(std::move(data));
}

Armature* Armature::createWithData(std::shared_ptr<const ArmatureData> data)
{
    if (!data) return nullptr;
    auto* armature = new Armature(std::move(data));
    if (!armature->init()) {
        delete armature;
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

bool Armature::init()
{
    if (!Node::init()) return false;
    // Fading or tinting the armature fades or tints every picture.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    const std::vector<BoneData>& bones = _data->bones;
    _bones.reserve(bones.size());
    _world.assign(bones.size(), WorldPose{0.0f, 0.0f, 0.0f, 1.0f, 1.0f});
    for (std::size_t i = 0; i < bones.size(); ++i) {
        Bone* bone = Bone::create(bones[i], static_cast<int>(i));
        if (!bone) return false;
        bone->retain();
        _bones.push_back(bone);
        // Bones are siblings, so z-orders compare across the whole skeleton.
        addChild(bone, bones[i].zOrder);
        const BoneData& b = bones[i];
        bone->_pose = BonePose{b.x, b.y, b.rotation, b.scaleX, b.scaleY, 255.0f, b.displayIndex};
    }
    for (Bone* bone : _bones) {
        const int parent = bone->getBoneData().parent;
        if (parent >= 0) bone->_parentBone = _bones[static_cast<std::size_t>(parent)];
    }

    // The content box is the setup pose's, fixed for the armature's life: a box
    // that followed the pose would drag an anchored armature around with every
    // swinging arm, and the game sizes physics bodies from it once.
    applyPose();
    Rect box;
    if (unionOfDisplays(AffineTransform::IDENTITY, box)) {
        _origin = Vec2(-box.origin.x, -box.origin.y);
        setContentSize(box.size);
        setAnchorPoint(Vec2(box.size.width > 0.0f ? _origin.x / box.size.width : 0.0f,
                            box.size.height > 0.0f ? _origin.y / box.size.height : 0.0f));
        applyPose();
    }
    return true;
}

Bone* Armature::getBone(const std::string& name) const
{
    const int index = _data->getBoneIndex(name);
    return index < 0 ? nullptr : _bones[static_cast<std::size_t>(index)];
}

void Armature::setGLProgram(GLProgram* program)
{
    _program = program;
    for (Bone* bone : _bones) bone->getDisplay()->setGLProgram(program);
}

void Armature::applyPose()
{
    constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
    for (int index : _data->updateOrder) {
        const std::size_t i = static_cast<std::size_t>(index);
        Bone* bone = _bones[i];
        const BonePose& local = bone->_pose;
        WorldPose& world = _world[i];
        const int parent = bone->getBoneData().parent;
        if (parent < 0) {
            world = WorldPose{local.x, local.y, local.rotation, local.scaleX, local.scaleY};
        } else {
            // The parent's scale stretches the child's offset, its rotation turns
            // it (clockwise, y up). A mirrored parent turns its children the
            // other way. Exact for uniform and mirrored scales; a non-uniform
            // parent scale stretches offsets but does not skew child pictures.
            const WorldPose& p = _world[static_cast<std::size_t>(parent)];
            const double radians = static_cast<double>(p.rotation) * kRadiansPerDegree;
            const double c = std::cos(radians);
            const double s = std::sin(radians);
            const double ox = static_cast<double>(p.scaleX) * local.x;
            const double oy = static_cast<double>(p.scaleY) * local.y;
            const bool mirrored = (p.scaleX < 0.0f) != (p.scaleY < 0.0f);
            world.x = static_cast<float>(p.x + c * ox + s * oy);
            world.y = static_cast<float>(p.y - s * ox + c * oy);
            world.rotation = mirrored ? p.rotation - local.rotation : p.rotation + local.rotation;
            world.scaleX = p.scaleX * local.scaleX;
            world.scaleY = p.scaleY * local.scaleY;
        }
        bone->setPosition(world.x + _origin.x, world.y + _origin.y);
        bone->setRotation(world.rotation);
        bone->setScale(world.scaleX, world.scaleY);
        const float opacity = std::clamp(local.opacity, 0.0f, 255.0f);
        bone->setOpacity(static_cast<std::uint8_t>(std::lround(opacity)));
        bone->changeDisplayIndex(local.displayIndex);
    }
}

bool Armature::unionOfDisplays(const AffineTransform& outer, Rect& box) const
{
    bool any = false;
    for (Bone* bone : _bones) {
        const Sprite* display = bone->getDisplay();
        if (!bone->isVisible() || !display->isVisible()) continue;
        const Size& size = display->getContentSize();
        if (!(size.width > 0.0f) && !(size.height > 0.0f)) continue;
        const AffineTransform toOuter =
            display->getNodeToParentTransform().then(bone->getNodeToParentTransform()).then(outer);
        const Rect r = toOuter.apply(Rect{Vec2::ZERO, size});
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return any;
}

Rect Armature::getBoundingBox() const
{
    const AffineTransform& toParent = getNodeToParentTransform();
    Rect box;
    if (unionOfDisplays(toParent, box)) return box;
    return Rect{toParent.apply(_origin), Size::ZERO};
}

void Armature::onEnter()
{
    Node::onEnter();
    // Scheduled here rather than at creation so that removal (which unschedules)
    // and a later re-add keep the armature moving.
    scheduleUpdate();
}

void Armature::update(float dt)
{
    // A callback may let go of the armature; it stays alive until the update ends.
    RefPtr<Armature> hold(this);
    _animation.advance(dt);
}

} // namespace pw
