// One captured picture and what the game said about it: the PNG a capture run
// wrote (palewayfare --screenshot-at) and the JSON beside it, with the hero's
// and the overlay's rectangles in picture rows (y from the top).
#pragma once

#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace pw::shots {

// x, y from the picture's top-left corner, in pixels.
struct PictureRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }
    bool intersects(const PictureRect& other) const;
    bool isInside(int pictureWidth, int pictureHeight) const;
};

struct ShotPicture {
    std::string path;
    Image image;
    // From the description; absent without one.
    bool described = false;
    std::string level;
    std::string world; // "black", "white", "turn" or empty
    bool paused = false;
    std::optional<PictureRect> hero;
    std::optional<PictureRect> hud;
    int hudOpacity = 0;
};

// Reads the picture and, when there is one, its description (same name, .json).
// False with `error` set when the picture cannot be read or the description is
// not what a capture run writes.
bool loadShotPicture(const std::string& path, ShotPicture& shot, std::string& error);

// The picture's name without its folder and extension.
std::string shotName(const std::string& path);

} // namespace pw::shots
