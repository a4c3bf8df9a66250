#include "world/GameEntity.h"

#include <map>

#include "world/Universe.h"
#include "world/World.h"

namespace pw {

namespace {

int s_nextEntityId = 0;
// Where the numbering outside levels resumes; -1 outside a level.
int s_outerNextEntityId = -1;

// Leaked on purpose: entities held by other singletons may die during static
// destruction, after a registry with static storage would be gone.
std::map<int, GameEntity*>& registry()
{
    static auto* entities = new std::map<int, GameEntity*>();
    return *entities;
}

} // namespace

GameEntity* GameEntity::create(World* world)
{
    auto* entity = new GameEntity();
    entity->initWithContext(world);
    return entity;
}

GameEntity* GameEntity::create(WorldType type)
{
    auto* entity = new GameEntity();
    entity->initWithContext(type);
    return entity;
}

GameEntity::GameEntity() : _entityID(s_nextEntityId++)
{
    registry()[_entityID] = this;
}

GameEntity::~GameEntity()
{
    auto found = registry().find(_entityID);
    if (found != registry().end() && found->second == this) registry().erase(found);
}

void GameEntity::initWithContext(World* world)
{
    _world = world;
    onContextInit();
}

void GameEntity::initWithContext(WorldType type)
{
    initWithContext(Universe::getInstance()->getWorld(type));
}

WorldType GameEntity::getWorldType() const
{
    return _world ? _world->getWorldType() : WorldType::Black;
}

bool GameEntity::isBlack() const { return getWorldType() == WorldType::Black; }
bool GameEntity::isWhite() const { return getWorldType() == WorldType::White; }
bool GameEntity::isNormal() const { return _world ? _world->isNormal() : true; }
bool GameEntity::isCurrent() const { return _world ? _world->isCurrent() : true; }

PhysicsSystem* GameEntity::getPhysicsSystem() const { return _world ? _world->getPhysicsSystem() : nullptr; }
GameTerrain* GameEntity::getTerrain() const { return _world ? _world->getGameTerrain() : nullptr; }
UnitLayer* GameEntity::getUnitLayer() const { return _world ? _world->getUnitLayer() : nullptr; }
BGLayer* GameEntity::getBGLayer() const { return _world ? _world->getBGLayer() : nullptr; }
SurfaceLayer* GameEntity::getSurfaceLayer() const { return _world ? _world->getSurfaceLayer() : nullptr; }

GameEntity* GameEntity::getEntityByID(int id)
{
    auto found = registry().find(id);
    return found == registry().end() ? nullptr : found->second;
}

int GameEntity::getLiveEntityCount()
{
    return static_cast<int>(registry().size());
}

void GameEntity::beginLevelNumbering()
{
    if (s_outerNextEntityId >= 0) return;
    s_outerNextEntityId = s_nextEntityId;
    const int highest = registry().empty() ? -1 : registry().rbegin()->first;
    s_nextEntityId = highest < kLevelFirstID ? kLevelFirstID : highest + 1;
}

void GameEntity::endLevelNumbering()
{
    if (s_outerNextEntityId < 0) return;
    // The level's ids lie above every outer one, so the outer numbering can
    // resume even while the level's last entities wait to be released.
    s_nextEntityId = s_outerNextEntityId;
    s_outerNextEntityId = -1;
}

} // namespace pw
