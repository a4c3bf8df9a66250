// A rectangle of plain terrain blocks drawn as one solid block of the world's
// colour, so that a large wall costs one quad instead of one sprite per cell.
// The terrain rebuilds its groups whenever grouping may have changed.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/core/Layer.h"

namespace pw {

class GameTerrain;

class BlockGroup : public LayerColor {
public:
    // Autoreleased; `boxSize` in cells (at least 1 x 1).
    static BlockGroup* create(const Vec2& originCoord, const Size& boxSize);
    ~BlockGroup() override = default;

    const Vec2& getOriginCoord() const { return _originCoord; }
    const Size& getBoxSize() const { return _boxSize; }
    GameTerrain* getGameTerrain() const { return _gameTerrain; }

    Vec2 getMinCoord() const { return _originCoord; }
    Vec2 getMaxCoord() const;
    // Corners included.
    bool isCoordIn(const Vec2& coord) const;
    // False without a terrain (the index means nothing then).
    bool isIndexIn(int index) const;

    // Colour, size and place from the terrain and the world.
    void updateView();
    void onEnterTerrain(GameTerrain* terrain);
    void onExitTerrain();

protected:
    BlockGroup() = default;

private:
    Vec2 _originCoord;
    Size _boxSize{1.0f, 1.0f};
    GameTerrain* _gameTerrain = nullptr;
};

} // namespace pw
