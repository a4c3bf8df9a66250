// How a puzzle object names itself in a logged line: its map name and the
// place the map gives it, so a designer finds the object that is wrong.
#pragma once

#include <string>

namespace pw {

class Unit;

// "\"stone\" at (640, 192)"; "an object" for a null unit.
std::string describeObject(const Unit* unit);

} // namespace pw
