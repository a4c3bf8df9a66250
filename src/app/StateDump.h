// The state of the level being played, as the JSON that --dump-state writes:
// the frame, the section, the current world, per world its size, its blocks
// (rows from the top, '#' solid, '.' open, in the world's own upright frame) and
// its units (characters with their state and gravity), and the skills.
#pragma once

#include <string>

#include <json/value.h>

namespace pw::app {

// A document without worlds when no level is running.
Json::Value buildStateDump();
// Written atomically; false when it could not be written.
bool writeStateDump(const std::string& path);

} // namespace pw::app
