// Checks one level section the way the game will read it: both maps there and
// readable, of one size, the white terrain the half-turned complement of the
// black one, every map covering the screen at the universe's scale, every
// object of the "character" and "trigger" groups backed by its catalogue
// record, and exactly one hero over the two maps.
#pragma once

#include "LevelProblem.h"
#include "SectionId.h"

namespace pw::level {

class ContentFolder;

class LevelCheck {
public:
    // The game draws the universe's root at this scale (Universe.cpp) on a
    // 1280 x 720 design screen (AppDelegate.cpp), and the camera keeps the
    // root covering the screen, so a smaller map would show its outside.
    static constexpr float kRootScale = 0.5f;
    static constexpr float kScreenWidth = 1280.0f;
    static constexpr float kScreenHeight = 720.0f;

    explicit LevelCheck(const ContentFolder& content) : _content(content) {}

    // Reads data/data.json into the game's catalogue, scrambled (as built) or
    // plain (as in the sources). On failure adds a problem and object records
    // are not checked.
    bool loadCatalogue(LevelProblems& problems);

    void checkSection(const SectionId& id, LevelProblems& problems) const;

private:
    const ContentFolder& _content;
    bool _catalogueLoaded = false;
};

} // namespace pw::level
