// Checks of a captured picture by its pixels, for faults a player sees at
// once and that could come back unnoticed: the level's overlay pushed out of
// the frame, the hero under the overlay or hidden behind scenery, and thin
// stray lines that a picture cut from a sheet leaves when it samples its
// neighbour.
#pragma once

#include <string>
#include <vector>

#include "ShotPicture.h"

namespace pw::shots {

struct ShotProblem {
    std::string check; // "hud-inside", "hero-shown", "stray-lines"
    std::string message;
};

// A vertical run of at least this many pixels, each unlike both its left and
// right neighbours while those two agree, is a stray line.
inline constexpr int kStrayLineRun = 14;

std::vector<ShotProblem> checkHudInside(const ShotPicture& shot);
std::vector<ShotProblem> checkHeroShown(const ShotPicture& shot);
std::vector<ShotProblem> checkStrayLines(const ShotPicture& shot);
// All three; the hero and line checks skip frames of a flip under way.
std::vector<ShotProblem> checkShot(const ShotPicture& shot);

// How many of the hero's face pixels (her skin and blush) show inside the
// rectangle: some do whenever she is on screen and nothing covers her.
int countFacePixels(const Image& image, const PictureRect& rect);
// The x of every column holding a stray line (a run of kStrayLineRun).
std::vector<int> findStrayLineColumns(const Image& image);

} // namespace pw::shots
