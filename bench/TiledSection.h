// A shipped section's two maps laid side by side and on top of each other, as
// one section many times its area with the same cells on every screen: its
// tile layers repeated, its objects only in the first copy (top left), so
// that the hero starts where she does in the section itself.
#pragma once

#include <string>

namespace pw::bench {

// Writes `folder`/map/<name>_black.tmx and _white.tmx: the section's maps
// repeated `across` times to the right and `up` times upwards. False (and a
// reason in `error`) when a map cannot be read or written.
bool writeTiledSection(const std::string& name, int across, int up, const std::string& folder, std::string& error);

} // namespace pw::bench
