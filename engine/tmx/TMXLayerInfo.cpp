#include "engine/tmx/TMXLayerInfo.h"

namespace pw {

std::uint32_t TMXLayerInfo::getRawGIDAt(int column, int row) const
{
    if (column < 0 || row < 0 || column >= _columns || row >= _rows) return 0;
    const std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) +
                              static_cast<std::size_t>(column);
    // The reader leaves a layer it could not decode without cells.
    return index < _gids.size() ? _gids[index] : 0;
}

} // namespace pw
