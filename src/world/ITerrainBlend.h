// Something that writes its footprint into its world's terrain and can take it
// back: a terrain box fills its cells, its mirror (or a blur's twin) carves
// them out. Lets code below the puzzle components blend a unit's terrain
// without knowing the component that does it.
#pragma once

namespace pw {

class ITerrainBlend {
public:
    virtual ~ITerrainBlend() = default;

    virtual void blendTerrain() = 0;
    virtual void unblendTerrain() = 0;
    virtual bool isBlended() const = 0;
    // Carves its cells out of the terrain (rather than filling them).
    virtual bool isCarving() const = 0;
};

} // namespace pw
