// Fitting a node's picture to a target size by one of the numbered strategies
// that records and layouts use.
#pragma once

#include "engine/base/Size.h"

namespace pw {

class Node;

// 1 fit the width, 2 fit the height, 3 stretch, 4 fit inside, 5 fill (uniform
// scales from the content size). Any other strategy, or a node whose content
// size is zero on a needed axis, leaves the scale alone. True when it scaled.
bool scaleNodeToSize(Node* node, const Size& target, int strategy);

} // namespace pw
