// Finding a node in a loaded layout by the names on the way down to it, as
// screens look up their buttons and texts ("rt/coin/text").
#pragma once

#include <string_view>

namespace pw {

class Node;

// The node at `path` below `root`: names of direct children joined by '/', so
// "panel/ok/text" is root's child "panel", its child "ok", then that one's
// child "text". Null for a null root, an empty path, an empty step ("a//b",
// a leading or trailing '/') or any step that is not there. Names may hold
// spaces and dots; only '/' separates.
Node* findChild(Node* root, std::string_view path);

template <typename T>
T* findChild(Node* root, std::string_view path)
{
    return dynamic_cast<T*>(findChild(root, path));
}

} // namespace pw
