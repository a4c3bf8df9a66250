// Deep copies of node trees, as layouts need them: a list view's rows are
// copies of a model row read from the layout. Widgets copy themselves; plain
// nodes, sprites and labels are copied here.
#pragma once

namespace pw {

class Node;

// The common node properties: name, tag, position, anchor, content size,
// scale, rotation, visibility, opacity, colour and cascade flags. The z-order
// travels with addChild.
void copyNodeProperties(const Node& from, Node& to);

// An autoreleased copy of the node and its subtree; null for null. Kinds this
// layer does not know are copied as plain nodes (with their children), which
// logs one line.
Node* cloneNode(const Node* node);

} // namespace pw
