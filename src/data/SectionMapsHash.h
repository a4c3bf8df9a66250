// A fingerprint of a section's two maps, so that a recorded replay can tell
// when the maps it was played on have been edited since. It is taken over what
// the maps hold (their size, tilesets and tile properties, every layer's cells,
// every object with its properties), not over the files' bytes: a map saved
// again by the editor, with another layer encoding or compression, attributes
// in another order or another editor version line, keeps its fingerprint.
// CRC-32 of that content, black map then white, as eight lowercase hex digits.
#pragma once

#include <string>

namespace pw {

class TMXMapInfo;

// Empty when either map cannot be read.
std::string computeSectionMapsHash(int chapter, int level, int section);

// The content the fingerprint is taken over, as text: one line per fact, in
// the map's order, with every property list sorted by name.
std::string describeMapContent(const TMXMapInfo& map);
// The fingerprint of the black and white map's content.
std::string fingerprintMapContent(const TMXMapInfo& black, const TMXMapInfo& white);

} // namespace pw
