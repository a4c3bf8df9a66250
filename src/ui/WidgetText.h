// Writing localized text into layout widgets: the text widget itself, the
// "text" child of a button or panel, or a view that hides when it has no text.
#pragma once

#include <string>

namespace pw {

class Node;

namespace WidgetText {

// Null or a node that is not a text widget: nothing. Else the current font
// (the localization's) and then the string.
void setTextStringFast(Node* node, const std::string& text);
// The same on the node's child "text".
void setNodeStringFast(Node* node, const std::string& text);
// Visible exactly when the text is not empty, then setNodeStringFast.
void setViewStringFast(Node* node, const std::string& text);

} // namespace WidgetText
} // namespace pw
