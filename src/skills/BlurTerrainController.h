// The blur: the hero marks a square of two by two cells of air beside her, and
// at the half-turned place in the other world, where that air is solid, a twin
// carves the terrain away, so that after a flip she finds a passage there. One
// blur at a time; the blur key makes it and, pressed again, gives the terrain
// back. A level save keeps it (under "blurData" in the universe's entry).
#pragma once

#include <utility>
#include <vector>

#include "engine/base/VariantValue.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "skills/ISkillController.h"
#include "skills/SkillMessages.h"

namespace pw {

class GameTerrain;
class SkillSystem;
class Unit;
class UnitLayer;
struct GameMessage;

class BlurTerrainController : public Comp<SkillSystem>, public ISkillController {
    PW_COMP_RTTI(Comp<SkillSystem>)
public:
    static constexpr const char* kTriggerName = "blur_terrain";
    static constexpr const char* kSaveKey = "blurData";

    static BlurTerrainController* create() { return new BlurTerrainController(); }
    ~BlurTerrainController() override;

    // Subscribes to the save phases: the blur comes back after a recovery.
    void onCompEnter() override;
    void onCompExit() override;

    // Only while the skill is open, the universe runs and no flip lock is
    // held: makes a blur when there is none, else gives it back.
    bool skill() override;

    bool addBlurTerrain();
    bool removeBlurTerrain();
    // Cells A..B (corners, inclusive) of the current hero's world hold no
    // block and no solid tag and lie in the map, and their half-turned cells
    // hold no standing box.
    bool canBlurWithCoord(const Vec2& a, const Vec2& b) const;
    // False while the hero stands in cells a carving twin holds open: giving
    // the terrain back would bury her.
    bool canBlurWithHero(Unit* hero) const;
    // The blur object at `position` (the centre of the square) in the black or
    // the white world, and its carving twin at the half-turned place.
    void createBlurTerrainBoth(bool black, const Vec2& position);
    Unit* createBlurTerrain(UnitLayer* layer, const VariantMap& properties);
    void removeBlurTerrain(Unit* object);

    const BlurTerrainChangedData& getBlurRecord() const { return _blur; }
    bool hasBlur() const { return !_pairs.empty(); }
    // "hasBlur", "isCurrentBlack", "pos_x", "pos_y".
    VariantMap getBlurData() const;
    // Makes the blur of a saved record again (nothing when it had none).
    void recoverBlurWithData(const VariantMap& record);

private:
    void onSaveLoadPhase(GameMessage* message);
    void postChanged();
    // The pairs (first world's object, carving twin) by entity id, gone ones
    // dropped.
    void forgetVanishedPairs();

    std::vector<std::pair<int, int>> _pairs;
    BlurTerrainChangedData _blur;
};

} // namespace pw
