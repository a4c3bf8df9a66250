// The skills that act on both worlds at once, as components of one container
// the universe owns for a level: the blur, the gravity flip, the clone and the
// flip controller, which hands the hero over to her twin when the worlds turn.
// The level's keys reach the blur and the clone through it.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/VariantValue.h"
#include "framework/CompContainer.h"
#include "framework/MessageCenter.h"

namespace pw {

class World;
class Unit;
class UnitLayer;
class GameTerrain;
class BlurTerrainController;
class ClonedController;
class FlipController;
class FlipGravityController;

class SkillSystem : public Ref, public CompContainer, public MessageCenter {
public:
    // One reference handed over.
    static SkillSystem* create();
    ~SkillSystem() override;

    void update(float dt) { updateAllComps(dt); }

    BlurTerrainController* getBlurTerrainController() const;
    FlipGravityController* getFlipGravityController() const;
    ClonedController* getClonedController() const;
    FlipController* getFlipController() const;

    // The blur key (X) and the clone key (Y): false when the skill refused.
    bool useBlurTerrain();
    bool useClone();
    // The heroes stand swapped by the clone.
    bool isCloned() const;
    // A recovered level whose heroes were put back in their swapped order.
    void setCloned(bool cloned);
    // What a level save keeps of the skills, into the universe's entry:
    // "isCloned" and the blur's "blurData".
    void writeSaveData(VariantMap& universeData) const;

    World* getCurrentWorld() const;
    World* getReverseWorld() const;
    // The unit-layer hero of the world, or null.
    Unit* getCurrentHero() const;
    Unit* getReverseHero() const;
    GameTerrain* getCurrentTerrain() const;
    GameTerrain* getReverseTerrain() const;
    UnitLayer* getCurrentUnitLayer() const;
    UnitLayer* getReverseUnitLayer() const;

protected:
    SkillSystem() = default;
    bool init();
};

} // namespace pw
