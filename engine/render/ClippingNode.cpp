#include "engine/render/ClippingNode.h"

#include "engine/render/GLRenderer.h"

namespace pw {

ClippingNode* ClippingNode::create()
{
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    auto* node = new ClippingNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode()
{
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
}

void ClippingNode::setStencil(Node* stencil)
{
    if (_stencil.get() == stencil) return;
    // The stencil is not a child, but it runs with the clipping node so that its
    // own actions (a turning wedge, a growing band) play.
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    _stencil = stencil;
    if (_stencil && isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (_stencil && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onExit()
{
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(RenderQueue& queue, const AffineTransform& parentToWorld)
{
    if (!isVisible()) return;
    auto* renderer = dynamic_cast<GLRenderer*>(&queue);
    if (!renderer || !_stencil) {
        // Headless, or nothing to clip by: an inverted clip with no stencil shows
        // everything, a plain one nothing.
        if (!_stencil && !_inverted) return;
        Node::visit(queue, parentToWorld);
        return;
    }
    AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    renderer->beginClip(_inverted);
    _stencil->visit(queue, toWorld);
    renderer->beginClipContent();
    Node::visit(queue, parentToWorld);
    renderer->endClip();
}

} // namespace pw
