// Writes a box into its world's terrain grid: a box fills the cells it covers
// with invisible blocks, so that the terrain queries see it as ground, and its
// mirror in the other world carves the same cells out, so that moving the box
// moves a hole there. Undoing it gives back exactly what it took.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "framework/Comp.h"
#include "world/ITerrainArea.h"
#include "world/ITerrainBlend.h"
#include "world/Unit.h"

namespace pw {

class GameBlock;
class GameTerrain;

class TerrainBoxComp : public Comp<Unit>, public ITerrainArea, public ITerrainBlend {
    PW_COMP_RTTI(Comp<Unit>)
public:
    enum class BlendType : int {
        Fill = 0,  // the box's own world
        Carve = 1, // the mirror in the other world
    };

    static TerrainBoxComp* create(BlendType blendType);
    bool init(BlendType blendType);
    ~TerrainBoxComp() override;

    void onCompEnter() override;
    // Gives back what it took.
    void onCompExit() override;

    BlendType getBlendType() const { return _blendType; }
    // Only once until unblendTerrain: a second blend would remember nothing
    // and lose the first one's blocks.
    void blendTerrain() override;
    void unblendTerrain() override;
    void updateTerrain() { blendTerrain(); }
    bool isBlended() const override { return _isBlended; }
    bool isCarving() const override { return _blendType == BlendType::Carve; }

    // The cell of the point 10 points inside the model's lower-left corner.
    Vec2 getOriginInCoord() const override;
    // (ceil(collide width / block width), ceil(collide height / block height)).
    Size getBoxSizeInCoord() const override;

    // A carved block that could not go back yet (another mirror still carves
    // its cell, or something stands there), with the terrain it belongs to,
    // known by id so that a terrain that has gone is never written to.
    struct WaitingBlock {
        RefPtr<GameBlock> block;
        int terrainID = -1;
    };
    // Shared by every terrain box; emptied when the last box of the level goes.
    static const std::vector<WaitingBlock>& getWaitingBlocks() { return waitingBlocks(); }
    static int getBoxCount() { return boxCount(); }

protected:
    TerrainBoxComp() = default;

private:
    static constexpr float kOriginInset = 10.0f;
    // A fill block: never dressed, never grouped, never seen.
    static constexpr int kFillBlockType = 1;

    static std::vector<WaitingBlock>& waitingBlocks();
    static int& boxCount();

    GameTerrain* getTerrain() const;
    GameTerrain* getBlendedTerrain() const;
    // A cell a carve may not give back: taken by a block, or held open by a
    // tag of affect type 1 that another unit placed.
    bool isCellHeldElsewhere(GameTerrain* terrain, const Vec2& coord) const;
    void putBackWaitingBlocks(GameTerrain* terrain);

    BlendType _blendType = BlendType::Fill;
    bool _isBlended = false;
    bool _isCounted = false;
    // The terrain the blocks were taken from or made in, by id: a block is
    // only ever put back into it, and only while it stands.
    int _blendedTerrainID = -1;
    std::vector<RefPtr<GameBlock>> _blocks;
};

} // namespace pw
