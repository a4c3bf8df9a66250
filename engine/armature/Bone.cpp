#include "engine/armature/Bone.h"

#include "engine/render/Sprite.h"

namespace pw {

Bone::Bone(const BoneData& data, int index) : _data(&data), _index(index) {}

Bone* Bone::create(const BoneData& data, int index)
{
    auto* bone = new Bone(data, index);
    if (!bone->init()) {
        delete bone;
        return nullptr;
    }
    bone->autorelease();
    return bone;
}

bool Bone::init()
{
    if (!Node::init()) return false;
    setName(_data->name);
    // The armature's tint and fade reach the picture through the bone.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _display = Sprite::create();
    if (!_display) return false;
    addChild(_display);
    changeDisplayIndex(_data->displayIndex);
    return true;
}

void Bone::changeDisplayIndex(int index)
{
    if (index == _displayIndex) return;
    _displayIndex = index;
    const bool known = index >= 0 && static_cast<std::size_t>(index) < _data->displays.size();
    const DisplayData* display = known ? &_data->displays[static_cast<std::size_t>(index)] : nullptr;
    if (!display || !display->frame) {
        _display->setVisible(false);
        return;
    }
    // A pointer swap when the frame is the one shown already; no lookups here,
    // the data manager resolved every picture when the file was read.
    if (!_display->isFrameDisplayed(display->frame.get())) _display->setSpriteFrame(display->frame.get());
    _display->setAnchorPoint(display->pivot);
    _display->setVisible(true);
}

} // namespace pw
