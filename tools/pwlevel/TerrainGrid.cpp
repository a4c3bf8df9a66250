// The block grid of a terrain layer and the half-turned complement.
#include "TerrainGrid.h"

#include <algorithm>

#include "engine/tmx/TMXGid.h"
#include "engine/tmx/TMXLayerInfo.h"

namespace pw::level {

// Members are initialised in the order they are declared, so _solid is sized from the clamped
// counts. A negative size therefore gives an empty grid instead of a huge allocation.
TerrainGrid::TerrainGrid(int columns, int rows)
    : _columns(std::max(columns, 0)), _rows(std::max(rows, 0)),
      _solid(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows), false)
{
}

TerrainGrid TerrainGrid::fromLayer(const TMXLayerInfo& layer)
{
    const int columns = layer.getColumns();
    const int rows = layer.getRows();
    const std::vector<std::uint32_t>& gids = layer.getGIDs();
    // The copy below uses one index for both gids and grid._solid, so their lengths must agree
    // before it starts.
    if (columns <= 0 || rows <= 0 ||
        gids.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
        return TerrainGrid();
    }
    TerrainGrid grid(columns, rows);
    // The game's test (MapParser::hasBlock): the gid without its flip bits is not 0.
    for (std::size_t i = 0; i < gids.size(); ++i) grid._solid[i] = tmxGidOf(gids[i]) != 0;
    return grid;
}

// A cell outside the grid reads as not solid, and setSolid ignores it, so callers need no range
// checks of their own.
bool TerrainGrid::isSolid(int column, int row) const
{
    if (column < 0 || row < 0 || column >= _columns || row >= _rows) return false;
    return _solid[static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) +
                  static_cast<std::size_t>(column)];
}

void TerrainGrid::setSolid(int column, int row, bool solid)
{
    if (column < 0 || row < 0 || column >= _columns || row >= _rows) return;
    _solid[static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(column)] =
        solid;
}

TerrainGrid TerrainGrid::getHalfTurnedComplement() const
{
    TerrainGrid out(_columns, _rows);
    for (int row = 0; row < _rows; ++row) {
        for (int column = 0; column < _columns; ++column) {
            // In a grid of 4 columns and 3 rows, cell (0, 0) becomes the opposite of cell (3, 2).
            // Doing this twice gives the first grid back, so the same call works from black to
            // white and from white to black.
            out.setSolid(column, row, !isSolid(_columns - 1 - column, _rows - 1 - row));
        }
    }
    return out;
}

std::optional<TerrainGrid::Mismatch> TerrainGrid::compare(const TerrainGrid& other) const
{
    if (_columns != other._columns || _rows != other._rows) {
        // A 4x3 grid against a 5x3 one reports 15, the larger cell count.
        return Mismatch{static_cast<int>(std::max(_solid.size(), other._solid.size())), 0, 0};
    }
    Mismatch mismatch;
    for (int row = 0; row < _rows; ++row) {
        for (int column = 0; column < _columns; ++column) {
            if (isSolid(column, row) == other.isSolid(column, row)) continue;
            // The scan goes row by row from the top, so the first hit is the leftmost difference
            // in the topmost row that has one.
            if (mismatch.count == 0) {
                mismatch.firstColumn = column;
                mismatch.firstRow = row;
            }
            ++mismatch.count;
        }
    }
    if (mismatch.count == 0) return std::nullopt;
    return mismatch;
}

} // namespace pw::level
