/*
 * Copies a node together with its subtree. cloneNode hands widgets to their own clone method; for
 * other nodes it picks a helper by type for the kind's own data, then applies copyNodeProperties
 * and calls itself for the children. Textures and sprite frames are passed on by pointer, not
 * duplicated here.
 */
#include "engine/ui/NodeCloner.h"

#include <typeinfo>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace pw {

namespace {

Sprite* cloneSprite(const Sprite& model)
{
    Sprite* copy = Sprite::create();
    if (!copy) return nullptr;
    // A frame takes precedence. A bare texture also needs its rectangle, rotation and size to show
    // the same part, and a sprite with neither stays without a picture.
    if (SpriteFrame* frame = model.getSpriteFrame()) {
        copy->setSpriteFrame(frame);
    } else if (Texture2D* texture = model.getTexture()) {
        copy->setTexture(texture);
        copy->setTextureRect(model.getTextureRect(), model.isTextureRectRotated(), model.getContentSize());
    }
    copy->setFlippedX(model.isFlippedX());
    copy->setFlippedY(model.isFlippedY());
    copy->setGLProgram(model.getGLProgram());
    copy->setBlendFunc(model.getBlendFunc());
    return copy;
}

// Copies the settings, not the particles in flight, so the copy does not continue the model's
// current state.
ParticleSystem* cloneParticles(const ParticleSystem& model)
{
    ParticleSystem* copy = ParticleSystem::createWithTotalParticles(model.getTotalParticles());
    if (!copy) return nullptr;
    copy->setDescription(model.getDescription());
    copy->setTexture(model.getTexture());
    copy->setPositionType(model.getPositionType());
    copy->setSourcePosition(model.getSourcePosition());
    copy->setAutoRemoveOnFinish(model.isAutoRemoveOnFinish());
    return copy;
}

Label* cloneLabel(const Label& model)
{
    Label* copy = Label::create();
    if (!copy) return nullptr;
    // The string goes last so that the text renders once.
    if (!model.getSystemFontName().empty()) {
        copy->setSystemFontName(model.getSystemFontName());
        copy->setFontSize(model.getFontSize());
    } else {
        copy->setTTFConfig(model.getTTFConfig());
    }
    copy->setMaxLineWidth(model.getMaxLineWidth());
    copy->setAlignment(model.getAlignment());
    copy->setTextColor(model.getTextColor());
    copy->setString(model.getString());
    return copy;
}

} // namespace

// Covers what nodes of different kinds share; the parent and children are left alone.
void copyNodeProperties(const Node& from, Node& to)
{
    to.setName(from.getName());
    to.setTag(from.getTag());
    to.setLocalZOrder(from.getLocalZOrder());
    to.setPosition(from.getPosition());
    to.setAnchorPoint(from.getAnchorPoint());
    // In cloneNode this follows the helper for the kind, so a size that differs from the sprite
    // frame's own is kept.
    to.setContentSize(from.getContentSize());
    to.setScaleX(from.getScaleX());
    to.setScaleY(from.getScaleY());
    to.setRotation(from.getRotation());
    to.setVisible(from.isVisible());
    to.setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
    to.setCascadeColorEnabled(from.isCascadeColorEnabled());
    to.setOpacity(from.getOpacity());
    to.setColor(from.getColor());
}

Node* cloneNode(const Node* node)
{
    if (!node) return nullptr;
    // Tested first and returned at once: the widget's clone is responsible for its children, and
    // the loop below would add them a second time.
    if (const auto* widget = dynamic_cast<const Widget*>(node)) return widget->clone();

    Node* copy = nullptr;
    // These casts also match derived classes, so a class derived from Sprite comes back as a plain
    // Sprite. A branch for such a class has to stand before that of its base.
    if (const auto* label = dynamic_cast<const Label*>(node)) {
        copy = cloneLabel(*label);
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        copy = cloneSprite(*sprite);
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(node)) {
        copy = cloneParticles(*particles);
    } else if (const auto* layer = dynamic_cast<const LayerColor*>(node)) {
        copy = LayerColor::create(Color4B{layer->getColor(), layer->getOpacity()}, layer->getContentSize().width,
                                  layer->getContentSize().height);
    } else {
        // Compares the exact type, so a plain Node is copied silently and only an unknown subclass
        // is logged.
        if (typeid(*node) != typeid(Node)) {
            logInfo("copying a node of a kind the copier does not know as a plain node: " + node->getName());
        }
        copy = Node::create();
    }
    if (!copy) return nullptr;
    copyNodeProperties(*node, *copy);
    for (Node* child : node->getChildren()) {
        // A child that cannot be copied is left out with its subtree, while its siblings are kept.
        if (Node* childCopy = cloneNode(child)) copy->addChild(childCopy, child->getLocalZOrder());
    }
    return copy;
}

} // namespace pw
