/*
 * Walks down a node tree one name at a time, cutting the path at each '/' and looking for that
 * name among the direct children of the node reached so far.
 */
#include "engine/ui/NodePath.h"

#include "engine/core/Node.h"

namespace pw {

Node* findChild(Node* root, std::string_view path)
{
    if (!root || path.empty()) return nullptr;
    Node* node = root;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        std::string_view step = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (step.empty()) return nullptr;
        // A direct child only: Node::getChildByName reads a leading "//" as a search.
        Node* next = nullptr;
        for (Node* child : node->getChildren()) {
            // Among siblings with the same name the first one wins, and a dead end below it is not
            // retried through the others.
            if (child->getName() == step) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
        if (end == std::string_view::npos) return node;
        start = end + 1;
    }
}

} // namespace pw
