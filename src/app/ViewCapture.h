// Pictures taken at chosen frames of a run (--screenshot-at). Each picture is
// named after the frame and the world it shows, and a small JSON file beside it
// says where the hero and the level's overlay are on it, so that tools can
// check a picture by its pixels without guessing where to look.
#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>

#include "engine/base/Rect.h"

namespace pw {

class Application;
class Node;

class ViewCapture {
public:
    // `basePath` is the --screenshot file; its pictures go beside it.
    explicit ViewCapture(std::string basePath);

    // "black" or "white" for the world shown in a level, "turn" while a flip
    // is under way, empty outside a level.
    static std::string getViewTag();
    // base "out/x.png", frame 40, in the white world: "out/x-00040-white.png".
    std::string pathFor(std::uint64_t frame, const std::string& tag) const;
    // What the frame shows: the section, the world, pause and flip, and the
    // rectangles (x, y from the picture's top-left, width, height, in points)
    // of the hero's body and of the overlay's visible parts.
    static Json::Value describe(std::uint64_t frame);
    // The smallest upright rectangle on the screen that holds every node of the
    // subtree that is not hidden and has a size, however faded; empty when
    // there is none.
    static Rect visibleScreenBounds(const Node* node);

    // Writes the picture and its description; false when either failed.
    bool capture(Application& application, std::uint64_t frame) const;
    int getFailures() const { return _failures; }

private:
    std::string _stem;
    std::string _extension;
    mutable int _failures = 0;
};

} // namespace pw
