// Mirroring: read both maps with the engine's reader, work out the white
// cells, splice them into the white file's text, read the result back and
// only then replace the file (atomically, through a temporary file).
#include "LevelMirror.h"

#include <map>

#include "ContentFolder.h"
#include "LayerDataText.h"
#include "TerrainGrid.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXGid.h"
#include "engine/tmx/TMXMapInfo.h"

namespace pw::level {
namespace {

constexpr const char* kTerrainLayer = "terrain";

// Builds a fresh result, so ok and written stay false and cells counted before a late failure are
// not reported.
MirrorResult failure(const std::string& path, const std::string& what)
{
    MirrorResult result;
    result.whitePath = path;
    result.problem = ContentFolder::display(path) + ": " + what;
    return result;
}

// Counts gids without their flip bits, so turned copies of one tile count together.
std::uint32_t blockTileOf(const TMXMapInfo& map, const TMXLayerInfo& terrain)
{
    std::map<std::uint32_t, int> uses;
    for (std::uint32_t raw : terrain.getGIDs()) {
        // Empty cells are left out; otherwise 0 could win in a sparse map, and it is needed below
        // to mean that no block was found.
        if (tmxGidOf(raw) != 0) ++uses[tmxGidOf(raw)];
    }
    std::uint32_t best = 0;
    int bestCount = 0;
    // Ties go to the smaller gid (the map iterates in ascending order).
    for (const auto& [gid, count] : uses) {
        if (count > bestCount) {
            best = gid;
            bestCount = count;
        }
    }
    if (best != 0) return best;
    for (const auto& tileset : map.getTilesets()) {
        if (tileset->getName() == kTerrainLayer) {
            // With a first gid of 1, a tileset of two or more tiles gives 2, and one with a single
            // tile gives 1.
            return tileset->getFirstGid() + (tileset->getTileCount() >= 2 ? 1u : 0u);
        }
    }
    // Any tile at all is a block to the game.
    return map.getTilesets().empty() ? 1u : map.getTilesets().front()->getFirstGid();
}

// Keeps the trailing slash: "map/a.tmx" gives "map/", and a bare file name gives an empty folder.
// createWithXML receives it beside the text, which does not say where it came from.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

MirrorResult LevelMirror::mirror(const ContentFolder& content, const SectionId& id)
{
    const std::string blackPath = content.getPath(id.getMapFile(MapWorld::Black));
    const std::string whitePath = content.getPath(id.getMapFile(MapWorld::White));
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(blackPath)) return failure(blackPath, "missing; there is nothing to mirror");
    if (!files.isFileExist(whitePath)) {
        return failure(whitePath, "missing; mirroring rewrites the terrain of an existing white map");
    }

    RefPtr<TMXMapInfo> black = TMXMapInfo::create(blackPath);
    if (!black) return failure(blackPath, "cannot be read as a map");
    const TMXLayerInfo* blackTerrain = black->getLayer(kTerrainLayer);
    if (!blackTerrain) return failure(blackPath, "has no \"terrain\" layer");
    const TerrainGrid blackGrid = TerrainGrid::fromLayer(*blackTerrain);
    if (blackGrid.isEmpty()) return failure(blackPath, "its \"terrain\" layer has no cells");

    const std::string original = files.getStringFromFile(whitePath, readLimit::kMap);
    RefPtr<TMXMapInfo> white = TMXMapInfo::createWithXML(original, folderOf(whitePath));
    if (!white) return failure(whitePath, "cannot be read as a map");
    const TMXLayerInfo* whiteTerrain = white->getLayer(kTerrainLayer);
    if (!whiteTerrain) return failure(whitePath, "has no \"terrain\" layer to write");
    if (whiteTerrain->getColumns() != blackTerrain->getColumns() ||
        whiteTerrain->getRows() != blackTerrain->getRows() || white->getMapSize() != black->getMapSize()) {
        return failure(whitePath, "its terrain is " + std::to_string(whiteTerrain->getColumns()) + " x " +
                                      std::to_string(whiteTerrain->getRows()) + " tiles, the black one " +
                                      std::to_string(blackTerrain->getColumns()) + " x " +
                                      std::to_string(blackTerrain->getRows()) + "; make the maps one size first");
    }

    const TerrainGrid wanted = blackGrid.getHalfTurnedComplement();
    const int columns = wanted.getColumns();
    const std::uint32_t blockTile = blockTileOf(*white, *whiteTerrain);
    std::vector<std::uint32_t> gids = whiteTerrain->getGIDs();
    MirrorResult result;
    result.whitePath = whitePath;
    for (std::size_t i = 0; i < gids.size(); ++i) {
        const int column = static_cast<int>(i % static_cast<std::size_t>(columns));
        const int row = static_cast<int>(i / static_cast<std::size_t>(columns));
        const bool isBlock = tmxGidOf(gids[i]) != 0;
        const bool wantBlock = wanted.isSolid(column, row);
        if (isBlock == wantBlock) {
            // An empty cell drops stray flip bits, so that it reads as 0.
            if (!wantBlock) gids[i] = 0;
            continue;
        }
        ++result.changedCells;
        gids[i] = wantBlock ? blockTile : 0;
    }

    // Cells, not text: a map the editor saved in another encoding is left as
    // it is when its cells already are the complement.
    if (gids == whiteTerrain->getGIDs()) {
        result.ok = true;
        return result;
    }
    const auto span = findLayerDataSpan(original, kTerrainLayer);
    if (!span) return failure(whitePath, "the \"terrain\" layer's cells cannot be found in the text");
    std::string text = original.substr(0, span->begin) + writeCsvData(gids, columns) + original.substr(span->end);

    // The new text must read back as a map whose terrain is exactly the one
    // worked out; anything else means the splice went wrong, and the file stays.
    RefPtr<TMXMapInfo> check = TMXMapInfo::createWithXML(text, folderOf(whitePath));
    const TMXLayerInfo* checkTerrain = check ? check->getLayer(kTerrainLayer) : nullptr;
    if (!checkTerrain || checkTerrain->getGIDs() != gids) {
        return failure(whitePath, "the rewritten map does not read back as written; the file is left as it was");
    }

    result.ok = true;
    if (!files.writeStringToFile(text, whitePath)) return failure(whitePath, "cannot be written");
    result.written = true;
    return result;
}

} // namespace pw::level
