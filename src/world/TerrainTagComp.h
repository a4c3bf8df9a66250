// Covers its unit's footprint with block tags, so that the terrain treats the
// cells under a box, a wall or a platform as the unit says (open for
// collision, dressed, solid, pushing). The tags follow the unit cell by cell.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/BlockTag.h"
#include "world/ITerrainArea.h"

namespace pw {

class GameTerrain;
class Unit;

class TerrainTagComp : public Comp<Unit>, public ITerrainArea {
    PW_COMP_RTTI(Comp<Unit>)
public:
    static TerrainTagComp* create();
    ~TerrainTagComp() override;

    void onCompEnter() override;
    // Follows the unit when its footprint moved or changed size.
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    // (ceil(collide width / block width), ceil(collide height / block height)).
    Size getBoxSizeInCoord() const override;
    // The cell of the model's bounding-box origin + the unit's position +
    // (10, 10), a little inside the footprint's lower-left cell.
    Vec2 getOriginInCoord() const override;

    // The template the owner configures; placed tags copy it.
    BlockTag* getModelTag() const { return _modelTag.get(); }
    // The template's settings as last applied.
    BlockTag* getAppliedTag() const { return _appliedTag.get(); }
    const std::vector<RefPtr<BlockTag>>& getPlacedTags() const { return _placedTags; }

    // Clears, then one tag per cell of the footprint.
    void addBlockTags();
    void clearBlockTags();
    void refreshBlockTags();
    // After the owner changed the template: every placed tag takes it again.
    void updateBlockTags();

protected:
    TerrainTagComp();

private:
    GameTerrain* getTerrain() const;

    RefPtr<BlockTag> _modelTag;
    RefPtr<BlockTag> _appliedTag;
    std::vector<RefPtr<BlockTag>> _placedTags;
    Vec2 _lastOrigin;
    Size _lastSize;
    // Nothing is covered until a terrain was there to take the tags.
    bool _isApplied = false;
};

} // namespace pw
