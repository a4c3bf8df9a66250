// Something the hero picks up (a skill, a piece, a story trigger) or, for the
// blur zone, walks into and out of. Each pick-up or passage is told to the
// whole game as an ItemEvent on the universe (src/characters/ItemEventData.h).
#pragma once

#include "data/GameData.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class GameEntity;
class Universe;
struct BlurTerrainChangedData;
struct DetectorChangedData;

class ItemComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    // "ItemType" values.
    static constexpr int kTypeFlip = 1;
    static constexpr int kTypeFlipGravity = 2;
    static constexpr int kTypeClone = 3;
    static constexpr int kTypeBlurZone = 4;
    static constexpr int kTypeEnding = 5;
    static constexpr int kTypeBeginning = 6;
    static constexpr int kTypePieces = 7;
    // ItemEvent events.
    static constexpr int kEventEntered = 0;
    static constexpr int kEventLeft = 1;
    static constexpr int kEventRemoved = 2;

    // Reads "ItemType" (default 0) from the unit record.
    static ItemComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);
    ~ItemComp() override;

    // Listens to the unit's detector; a piece starts bobbing and is removed at
    // once when the player collected it in an earlier attempt; a blur zone
    // listens for a blur being made.
    void onCompEnter() override;
    void onCompExit() override;

    int getType() const { return _type; }
    // The entity that last entered the item, or null (it may have gone since).
    GameEntity* getItemOwner() const;

    // ItemEvent (type, event, owner, the unit's record) on the universe.
    void postMessage(int event);
    // ItemEvent 2, stop listening to the detector and leave the unit layer at
    // its next update, unrecoverable so a level save does not bring it back.
    void removeItemDelay();

    // The handlers; public so callers without a detector can drive them.
    void onDetectorChanged(const DetectorChangedData& data);
    void onBlurTerrainChanged(const BlurTerrainChangedData& data);

protected:
    ItemComp() = default;

private:
    void setupPiece();
    void dropSubscriptions();

    int _type = 0;
    // An id, not a pointer: the owner may be deleted while the item lives.
    int _itemOwnerID = -1;
    bool _removed = false;
    Unit* _subscribedUnit = nullptr;
    Universe* _subscribedUniverse = nullptr;
};

} // namespace pw
