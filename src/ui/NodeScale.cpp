/*
 * Divides the target by the content size on each axis and sets one ratio, both, the smaller or the
 * larger as the node's scale.
 */
#include "ui/NodeScale.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace pw {

bool scaleNodeToSize(Node* node, const Size& target, int strategy)
{
    if (!node || strategy < 1 || strategy > 5) return false;
    const Size& content = node->getContentSize();
    const bool hasWidth = content.width > 0.0f;
    const bool hasHeight = content.height > 0.0f;
    // This 0 for an empty axis avoids a division by zero and never reaches setScale, as each case
    // first tests the axes it uses.
    const float sx = hasWidth ? target.width / content.width : 0.0f;
    const float sy = hasHeight ? target.height / content.height : 0.0f;
    switch (strategy) {
    case 1:
        if (!hasWidth) return false;
        node->setScale(sx);
        return true;
    case 2:
        if (!hasHeight) return false;
        node->setScale(sy);
        return true;
    case 3:
        if (!hasWidth || !hasHeight) return false;
        node->setScale(sx, sy);
        return true;
    case 4:
        if (!hasWidth || !hasHeight) return false;
        // For content 200 x 100 and target 100 x 100, sx is 0.5 and sy is 1.0: this case sets 0.5,
        // the next one 1.0.
        node->setScale(std::min(sx, sy));
        return true;
    default:
        if (!hasWidth || !hasHeight) return false;
        node->setScale(std::max(sx, sy));
        return true;
    }
}

} // namespace pw
