// The footprint of something that covers terrain cells: its size and its
// lower-left cell, both in grid cells. Terrain tags, terrain boxes and stone
// walls implement it beside their component base.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace pw {

class ITerrainArea {
public:
    virtual ~ITerrainArea() = default;

    virtual Size getBoxSizeInCoord() const = 0;
    virtual Vec2 getOriginInCoord() const = 0;
};

} // namespace pw
