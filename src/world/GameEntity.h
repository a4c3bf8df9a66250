// Everything placed in a world: a message center and a component container with
// a process-wide id, an entity type and the world it belongs to. Objects that may
// vanish are referred to by id across frames and looked up in the registry here.
#pragma once

#include "data/EntityType.h"
#include "framework/CompContainer.h"
#include "framework/MessageCenter.h"
#include "world/WorldType.h"

namespace pw {

class World;
class PhysicsSystem;
class GameTerrain;
class UnitLayer;
class BGLayer;
class SurfaceLayer;

class GameEntity : public MessageCenter, public CompContainer {
public:
    // A bare entity bound to a world; the caller owns it (delete).
    static GameEntity* create(World* world);
    static GameEntity* create(WorldType type);

    GameEntity();
    // Subclasses that are scene nodes or hold components reaching back into them
    // clear their components in their own destructor, while they are still whole.
    ~GameEntity() override;

    virtual void initWithContext(World* world);
    // The universe's world of that type.
    virtual void initWithContext(WorldType type);
    virtual void onContextInit() {}
    virtual void onEntityCreate() {}
    virtual void onEntityUpdate(float /*dt*/) {}
    virtual void onEntityDestroy() {}

    int getEntityID() const { return _entityID; }
    EntityType getEntityType() const { return _entityType; }
    World* getWorld() const { return _world; }
    World* getContext() const { return _world; }

    // Asked of the world; an entity without a world is black, normal and current.
    WorldType getWorldType() const;
    bool isBlack() const;
    bool isWhite() const;
    bool isNormal() const;
    bool isCurrent() const;

    PhysicsSystem* getPhysicsSystem() const;
    GameTerrain* getTerrain() const;
    UnitLayer* getUnitLayer() const;
    BGLayer* getBGLayer() const;
    SurfaceLayer* getSurfaceLayer() const;

    // Null once the entity is gone; an id may later name nothing, never another
    // entity, since ids are never reused.
    static GameEntity* getEntityByID(int id);
    // Entities alive now (tests and the state dump use it).
    static int getLiveEntityCount();
    // The entities of a level are numbered from kLevelFirstID each time a
    // level begins, so that the same level played again (a restart, a second
    // run in one process) gives its units the same ids; the numbering outside
    // levels carries on where it was when the level ends (and stays below
    // kLevelFirstID). A level begun while entities of an earlier one still
    // live is numbered after them.
    static constexpr int kLevelFirstID = 1 << 20;
    static void beginLevelNumbering();
    static void endLevelNumbering();

protected:
    void setEntityType(EntityType type) { _entityType = type; }

private:
    int _entityID;
    EntityType _entityType = EntityType::None;
    World* _world = nullptr;
};

} // namespace pw
