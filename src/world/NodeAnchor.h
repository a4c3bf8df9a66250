// Moving a node's anchor without moving what it shows: layers and the root are
// re-anchored at their centre (or the screen centre) so that turns happen about
// that point.
#pragma once

#include "engine/base/Vec2.h"

namespace pw {

class Node;

// The node keeps its place on screen; only the pivot changes.
void setAnchorKeepingPlace(Node* node, const Vec2& anchor);

} // namespace pw
