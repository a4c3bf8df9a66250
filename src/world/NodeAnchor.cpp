#include "world/NodeAnchor.h"

#include "engine/core/Node.h"

namespace pw {

void setAnchorKeepingPlace(Node* node, const Vec2& anchor)
{
    if (!node) return;
    const Size& size = node->getContentSize();
    const Vec2 pivot{anchor.x * size.width, anchor.y * size.height};
    // Where the new pivot sits in the parent now is where the node must stand.
    const Vec2 place = node->getNodeToParentTransform().apply(pivot);
    node->setAnchorPoint(anchor);
    node->setPosition(place);
}

} // namespace pw
