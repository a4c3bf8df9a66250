// The skills that act on both worlds at once, as components of one container
// the universe owns for a level: for now the flip controller, which hands the
// hero over to her twin when the worlds turn. The gravity flip, clone and blur
// controllers join it with their skills.
#pragma once

#include "engine/base/Ref.h"
#include "framework/CompContainer.h"
#include "framework/MessageCenter.h"

namespace pw {

class World;
class Unit;
class UnitLayer;
class GameTerrain;

class SkillSystem : public Ref, public CompContainer, public MessageCenter {
public:
    // One reference handed over.
    static SkillSystem* create();
    ~SkillSystem() override;

    void update(float dt) { updateAllComps(dt); }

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
