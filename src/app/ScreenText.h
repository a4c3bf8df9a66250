// Centred text lines for the stand-in screens (title, selection, level) that
// the real screens replace as they are built.
#pragma once

#include <string>

#include "engine/base/Vec2.h"

namespace pw {

class Node;

// A label in the default font, centred at `position` in design space.
void addScreenText(Node* parent, const std::string& text, float size, const Vec2& position);

} // namespace pw
