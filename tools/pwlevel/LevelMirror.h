// Writes a section's white terrain from its black one: the white map's
// terrain layer becomes, cell by cell, the complement of the black terrain
// turned half round. Nothing else in the white file changes, its objects
// included, and the black map is only read.
#pragma once

#include <string>

#include "SectionId.h"

namespace pw::level {

class ContentFolder;

struct MirrorResult {
    bool ok = false;
    int changedCells = 0;   // cells whose block/empty state changed
    bool written = false;   // false when the white map already was the complement
    std::string whitePath;  // absolute
    std::string problem;    // one line naming the file, when not ok
};

class LevelMirror {
public:
    // The white map's block tile, for cells that become blocks: the tile most
    // of its blocks already use; in a map without blocks the second tile of
    // the tileset named "terrain" (the light one of dark and light); else the
    // first tile of the first tileset. Cells that stay blocks keep their tile
    // and flip bits.
    static MirrorResult mirror(const ContentFolder& content, const SectionId& id);
};

} // namespace pw::level
