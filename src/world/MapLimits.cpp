/*
 * Tests a map that is already read against its side, cell and object bounds in that order and
 * words only the first one exceeded; MapParser::init takes any non-empty answer as a refusal.
 */
#include "world/MapLimits.h"

#include "engine/tmx/TMXMapInfo.h"

namespace pw {

std::string MapLimits::describeExcess(const TMXMapInfo& map)
{
    const int columns = static_cast<int>(map.getMapSize().width);
    const int rows = static_cast<int>(map.getMapSize().height);
    const std::string size = std::to_string(columns) + " x " + std::to_string(rows) + " tiles";
    if (columns > kMaxSide || rows > kMaxSide) {
        return size + " is more than " + std::to_string(kMaxSide) + " tiles on a side";
    }
    // Both sides can pass and the area still fail: 1024 x 64 is exactly 65536 and passes, 1024 x
    // 65 is refused.
    if (static_cast<long long>(columns) * rows > kMaxCells) {
        return size + " is more than " + std::to_string(kMaxCells) + " tiles in all";
    }
    std::size_t objects = 0;
    for (const auto& group : map.getObjectGroups()) objects += group->getObjects().size();
    if (objects > kMaxObjects) {
        return std::to_string(objects) + " objects is more than the " + std::to_string(kMaxObjects) + " a map may hold";
    }
    return {};
}

} // namespace pw
