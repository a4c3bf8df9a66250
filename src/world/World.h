// One of a level's two worlds: an entity and a scene node assembled from world
// components (physics, box contacts, the layers, the terrain, the map parser).
// The world's frame is the update of its components in the order they were
// added, which fixes the order of one frame inside a world.
#pragma once

#include <string>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/core/Node.h"
#include "world/GameEntity.h"
#include "world/WorldType.h"

namespace pw {

class PhysicsSystem;
class AABBSystem;
class RaftSystem;
class BGLayer;
class SurfaceLayer;
class DecorationLayer;
class UnitLayer;
class GameTerrain;
class BorderLayer;
class MapParser;
struct GameMessage;

class World : public GameEntity, public Node {
public:
    // Constructs, sets the type and assembles every component (initWorld()). The
    // caller keeps a counted reference when it keeps the world.
    static World* create(WorldType type);
    // Without components: for tests that attach only the parts they exercise.
    // Components bind themselves to the world when they join (bindX below).
    static World* createBare(WorldType type);

    ~World() override;

    virtual WorldType getWorldType() const { return _worldType; }
    virtual Vec2 getSurfaceOffset() const { return _surfaceOffset; }
    virtual MapParser* getParser() const { return _parser; }
    virtual PhysicsSystem* getPhysicsSystem() const { return _physicsSystem; }
    virtual AABBSystem* getAABBSystem() const { return _aabbSystem; }
    virtual RaftSystem* getRaftSystem() const { return _raftSystem; }
    virtual DecorationLayer* getFrontDecorationLayer() const { return _frontDecorationLayer; }
    virtual DecorationLayer* getMiddleDecorationLayer() const { return _middleDecorationLayer; }
    virtual DecorationLayer* getBackDecorationLayer() const { return _backDecorationLayer; }
    virtual SurfaceLayer* getSurfaceLayer() const { return _surfaceLayer; }
    virtual BorderLayer* getBorderLayer() const { return _borderLayer; }
    virtual UnitLayer* getUnitLayer() const { return _unitLayer; }
    virtual GameTerrain* getGameTerrain() const { return _gameTerrain; }
    virtual BGLayer* getBGLayer() const { return _bgLayer; }
    // Parent of the world's characters; a child of the universe's root.
    virtual Node* getFrontLayer() const { return _frontLayer; }
    // Adds the components in frame order; create() runs it.
    bool initWorld();
    // The world's frame: its components in the order they were added.
    void update(float dt) override;

    // Creates the parser for the file, adds it, loads blocks then decorations.
    // False (logged) when the map cannot be read: the world stays empty.
    bool load(const std::string& mapFile);
    void unload();

    bool isBlack() const { return _worldType == WorldType::Black; }
    bool isWhite() const { return _worldType == WorldType::White; }
    bool isCurrent() const;
    bool isReverse() const { return !isCurrent(); }
    bool isNormal() const;
    World* getReverseWorld() const;

    // The map size in points (the parser's), zero without a map.
    Size getContentSize() const;
    Size getBlockSize() const;
    // True when this world is not current; in the current world its hero decides.
    bool canFlip() const;
    void toggleDebug();
    bool getDebugDraw() const { return _debugDraw; }

    // Each world component binds itself when it joins and unbinds (null) when it
    // leaves, so the world's getters never point at a component that has gone.
    void bindPhysicsSystem(PhysicsSystem* system) { _physicsSystem = system; }
    void bindAABBSystem(AABBSystem* system) { _aabbSystem = system; }
    void bindRaftSystem(RaftSystem* system) { _raftSystem = system; }
    void bindBGLayer(BGLayer* layer) { _bgLayer = layer; }
    void bindSurfaceLayer(SurfaceLayer* layer) { _surfaceLayer = layer; }
    void bindUnitLayer(UnitLayer* layer) { _unitLayer = layer; }
    void bindGameTerrain(GameTerrain* terrain) { _gameTerrain = terrain; }
    void bindParser(MapParser* parser) { _parser = parser; }
    void setBackDecorationLayer(DecorationLayer* layer) { _backDecorationLayer = layer; }
    void setMiddleDecorationLayer(DecorationLayer* layer) { _middleDecorationLayer = layer; }
    void setFrontDecorationLayer(DecorationLayer* layer) { _frontDecorationLayer = layer; }
    void setBorderLayer(BorderLayer* layer) { _borderLayer = layer; }
    void setFrontLayer(Node* layer);

protected:
    World() = default;

private:
    void onFlipWorld(GameMessage* message);
    void onMapLoadStatusChanged(GameMessage* message);
    void applyLayerZOrders();
    void fadeSurface(bool shown, float duration);

    Vec2 _surfaceOffset;
    WorldType _worldType = WorldType::Black;
    PhysicsSystem* _physicsSystem = nullptr;
    AABBSystem* _aabbSystem = nullptr;
    RaftSystem* _raftSystem = nullptr;
    BGLayer* _bgLayer = nullptr;
    SurfaceLayer* _surfaceLayer = nullptr;
    DecorationLayer* _backDecorationLayer = nullptr;
    UnitLayer* _unitLayer = nullptr;
    DecorationLayer* _middleDecorationLayer = nullptr;
    GameTerrain* _gameTerrain = nullptr;
    DecorationLayer* _frontDecorationLayer = nullptr;
    Node* _frontLayer = nullptr;
    BorderLayer* _borderLayer = nullptr;
    MapParser* _parser = nullptr;
    bool _debugDraw = false;
};

} // namespace pw
