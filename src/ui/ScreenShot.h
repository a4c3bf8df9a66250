// The player's screenshot: the running scene drawn into a picture, without the
// nodes asked to stay out of it (the menu that took it), and written as a PNG
// to the "screenshots/" folder of the writable directory, named after the
// local time. Nothing is shared from here; the file is the player's.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/render/Image.h"

namespace pw {

class Node;

class ScreenShot {
public:
    static constexpr const char* kFolder = "screenshots/";

    // The full path written, or empty when no picture could be made (no GL
    // context, as in a headless run) or the file could not be written; one
    // line is logged then. Two shots in one second get distinct names.
    static std::string saveRunningScene(const std::vector<Node*>& leftOut);
    // The nodes, each drawn as it stands in its parent, over `area` of the design
    // space into an opaque picture of `pixels`; an empty picture without a GL
    // context (a headless run) or a size under one pixel.
    static Image capture(const std::vector<Node*>& nodes, const Rect& area, const Size& pixels);
    // Writes the picture under a free name for the local time; "" when it is
    // empty or could not be written (logged).
    static std::string save(const Image& picture);

    // writable + "screenshots/" + `stamp` + ".png", or with "-2", "-3", ...
    // before the extension while such a file exists.
    static std::string freePathFor(const std::string& stamp);
};

} // namespace pw
