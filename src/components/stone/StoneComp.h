// A stone wall ("stone"): a rectangle of its world's terrain filled with
// blocks drawn in the wall's own picture until a switch with its id turns on;
// then it crumbles diagonal by diagonal from the lower-left cell and is gone for
// good. While the other world is in front, pictures of the wall in that world's
// style show where it stands.
#pragma once

#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/RefPtr.h"
#include "framework/Comp.h"
#include "world/GameBlock.h"
#include "world/ITerrainArea.h"
#include "world/Unit.h"

namespace pw {

class GameTerrain;
struct GameMessage;

class StoneComp : public Comp<Unit>, public ITerrainArea {
    PW_COMP_RTTI(Comp<Unit>)
public:
    // The step of the crumbling, scheduled on the unit's node.
    static constexpr const char* kDismissKey = "stones dismissing";
    static constexpr float kDefaultDismissDuration = 0.2f;

    static StoneComp* create();
    bool init() { return true; }

    // Reads the wall's pictures and rectangle, seals it and listens to the
    // switches and the flip. A wall whose pictures are missing or whose
    // rectangle leaves the map is logged and stays out of the terrain.
    void onCompEnter() override;
    // Every block the wall still holds leaves the terrain.
    void onCompExit() override;

    // Fills the empty cells of the rectangle and lays the other world's pictures.
    void seal();
    // Starts the crumbling.
    void dismiss();

    virtual int getSwitchID() const { return _switchID; }
    Size getBoxSizeInCoord() const override { return _size; }
    Vec2 getOriginInCoord() const override { return _origin; }

    bool getDismissed() const { return _dismissed; }
    // The blocks the wall made and still holds, by decreasing column + row.
    const std::vector<RefPtr<GameBlock>>& getBlocks() const { return _blocks; }
    // Blocks shrinking away, gone from the terrain at the next step.
    const std::vector<RefPtr<GameBlock>>& getRemovedBlocks() const { return _removedBlocks; }

protected:
    StoneComp() = default;

private:
    bool loadTextures();
    GameTerrain* getSealedTerrain() const;
    void onSwitchStateChanged(GameMessage* message);
    void onFlipWorld(GameMessage* message);
    void dismissStep();

    int _switchID = -1;
    bool _dismissed = false;
    bool _subscribed = false;
    float _dismissDuration = kDefaultDismissDuration;
    Vec2 _origin;
    Size _size;
    RefPtr<Texture2D> _ownTexture;
    RefPtr<Texture2D> _overlayTexture;
    std::vector<RefPtr<GameBlock>> _blocks;
    std::vector<RefPtr<GameBlock>> _removedBlocks;
    // The terrain the blocks went into, by id: it may go before the wall.
    int _terrainID = -1;
};

} // namespace pw
