// Seeded random controller input for the soak: a timeline of presses and
// releases that plays like an impatient player (held directions, jumps, flips,
// blurs, clones, the pause menu, idle stretches), as replay events.
#pragma once

#include <cstdint>
#include <vector>

#include "input/ReplayFile.h"

namespace pw::soak {

// Events for level frames [0, frames), sorted by frame, every press followed by
// its release of the same key (a press near the end may stay held). The same
// seed always gives the same events.
std::vector<ReplayFile::Event> makeRandomInput(std::uint64_t seed, int frames);

// One seed per (run seed, section, attempt), so that a section plays the same
// whichever other sections run before it.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t section, std::uint64_t attempt);

} // namespace pw::soak
