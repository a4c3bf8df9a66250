// Shows its children only where its stencil node draws, or only where it does not
// when inverted. Clips nest (each level takes one stencil bit) and the clipping
// node itself may move, rotate and fade like any node. The stencil's shape counts,
// not its pixels: transparent parts of a stencil picture still clip.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace pw {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil.get(); }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;
    void onEnter() override;
    void onExit() override;

    ~ClippingNode() override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> _stencil;
    bool _inverted = false;
};

} // namespace pw
