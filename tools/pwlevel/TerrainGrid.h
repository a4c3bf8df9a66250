// A map's terrain as the game sees it: a cell is a block when its tile is not
// empty, flip bits aside. The white world's terrain is the black one's
// complement turned half round: black cell (x, y) is a block exactly when
// white cell (W-1-x, H-1-y) is not. Rows here count from the top, as the file
// stores them; the half turn reads the same in either count.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pw {
class TMXLayerInfo;
}

namespace pw::level {

class TerrainGrid {
public:
    TerrainGrid() = default;
    TerrainGrid(int columns, int rows);
    // The layer's cells; a layer whose cells do not fill its size gives an empty grid.
    static TerrainGrid fromLayer(const TMXLayerInfo& layer);

    int getColumns() const { return _columns; }
    int getRows() const { return _rows; }
    bool isEmpty() const { return _solid.empty(); }
    bool isSolid(int column, int row) const;
    void setSolid(int column, int row, bool solid);

    // The terrain the other world must have.
    TerrainGrid getHalfTurnedComplement() const;

    struct Mismatch {
        int count = 0;
        int firstColumn = 0; // of the first differing cell, top row first
        int firstRow = 0;
    };
    // Cells that differ; nothing when the grids are equal. Grids of two sizes
    // differ everywhere (count is the larger cell count, first cell 0, 0).
    std::optional<Mismatch> compare(const TerrainGrid& other) const;

private:
    int _columns = 0;
    int _rows = 0;
    std::vector<bool> _solid; // row-major, row 0 the top row
};

} // namespace pw::level
