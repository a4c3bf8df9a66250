// Reads ".csb" layouts, our JSON description of a node tree (format in
// docs/file-format-layout.md), into nodes and widgets. A bad layout never
// crashes: a file that is missing or not a layout gives null and one logged
// line; unknown node kinds and bad fields are logged and skipped, the rest kept.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/NodePath.h"

namespace pw {

class Node;

class LayoutReader {
public:
    static constexpr int kFormatVersion = 1;
    // Nesting and size bounds of one layout.
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNodes = 4096;

    // The file goes through FileUtils. The root is autoreleased: keep it by
    // adding it to the scene. Picture and font names inside are asset names
    // looked up through the search paths, like any other.
    static Node* createNode(const std::string& file);
    // The same from text in memory; sourceName only names it in log lines.
    static Node* createNodeFromData(std::string_view json, const std::string& sourceName);
};

} // namespace pw
