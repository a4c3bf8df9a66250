// The parts of a world that need its components: assembling them in frame
// order, loading a map into them, and the reactions to a load and a flip.
#include "world/World.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "physics/AABBSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RaftSystem.h"
#include "world/BGLayer.h"
#include "world/DecorationLayer.h"
#include "world/FlipFade.h"
#include "world/GameTerrain.h"
#include "world/MapParser.h"
#include "world/NodeAnchor.h"
#include "world/SurfaceLayer.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// Given in the world's own frame and the same for both worlds; the white one differs by the half
// turn its node gets after a load.
constexpr float kGravityY = -1960.0f;
// Characters stand over the current world's terrain (15) and its units.
constexpr int kFrontLayerZOrder = 16;
// The order inside a world reverses with its role: in the current one the terrain (15) covers the
// units (10), in the other the units (18) stand over the terrain (0). applyLayerZOrders() picks
// the pair.
constexpr int kCurrentTerrainZ = 15;
constexpr int kCurrentUnitLayerZ = 10;
constexpr int kReverseTerrainZ = 0;
constexpr int kReverseUnitLayerZ = 18;

} // namespace

World* World::create(WorldType type)
{
    World* world = createBare(type);
    if (world && !world->initWorld()) return nullptr;
    return world;
}

bool World::initWorld()
{
    addComp(PhysicsSystem::create(Vec2{0.0f, kGravityY}));
    addComp(AABBSystem::create());
    addComp(RaftSystem::create());
    addComp(BGLayer::create());
    addComp(SurfaceLayer::create());
    addComp(DecorationLayer::create(DecorationLayer::Kind::Back));
    addComp(UnitLayer::create());
    addComp(DecorationLayer::create(DecorationLayer::Kind::Middle));
    Node* front = Node::create();
    setFrontLayer(front);
    // The characters' parent hangs from the root, not from this world's node. It therefore gets
    // its own size, anchor and rotation after a load, and unload() has to detach it separately.
    if (Node* root = Universe::getInstance()->getRoot()) root->addChild(front, kFrontLayerZOrder);
    addComp(GameTerrain::create());
    addComp(DecorationLayer::create(DecorationLayer::Kind::Front));
    Universe* universe = Universe::getInstance();
    universe->subscribeMessage(this, MessageId::FlipWorld, [this](GameMessage* message) { onFlipWorld(message); });
    universe->subscribeMessage(this, MessageId::MapLoadStatusChanged,
                               [this](GameMessage* message) { onMapLoadStatusChanged(message); });
    // Components bind themselves as they join, so these pointers tell whether the three essential
    // ones arrived. If one is missing, create() returns null.
    return _physicsSystem && _gameTerrain && _unitLayer;
}

bool World::load(const std::string& mapFile)
{
    MapParser* parser = MapParser::create(mapFile);
    if (!parser || !parser->getMapInfo()) {
        logWarning(mapFile + ": the map cannot be read; the " + std::string(isWhite() ? "white" : "black") +
                   " world stays empty");
        return false;
    }
    // Added before the loading calls, because joining binds _parser and getContentSize() then
    // answers with the map's size while blocks and decorations are made. A failed read returns
    // above this line and leaves the components as they were.
    addComp(parser);
    parser->loadBlocks();
    parser->loadDecorations();
    return true;
}

void World::unload()
{
    if (_frontLayer) _frontLayer->removeFromParent();
    if (_unitLayer) removeComp(_unitLayer);
    if (_gameTerrain) removeComp(_gameTerrain);
    if (_parser) removeComp(_parser);
    // With these null, getContentSize() falls back to the node's size, getBlockSize() gives zero,
    // and canFlip() is false while this world is current.
    _unitLayer = nullptr;
    _gameTerrain = nullptr;
    _parser = nullptr;
}

Size World::getContentSize() const
{
    // A world without a map (tests, a map that failed) answers with its node's.
    if (!_parser) return Node::getContentSize();
    // The parser counts the map in tiles: 40 by 24 tiles of 64 by 64 points give 2560 by 1536.
    const Size tiles = _parser->getMapSize();
    const Size tile = _parser->getTileSize();
    return Size{tiles.width * tile.width, tiles.height * tile.height};
}

Size World::getBlockSize() const
{
    return _gameTerrain ? _gameTerrain->getBlockSize() : Size{};
}

bool World::canFlip() const
{
    if (!isCurrent()) return true;
    // The current world's hero decides; without one there is nobody to flip.
    Unit* hero = _unitLayer ? _unitLayer->getHero() : nullptr;
    return hero && hero->canFlip();
}

void World::toggleDebug()
{
    _debugDraw = !_debugDraw;
    // Both systems receive the new state rather than a toggle of their own, so they cannot drift
    // apart.
    if (_physicsSystem) _physicsSystem->setDebugEnable(_debugDraw);
    if (_aabbSystem) _aabbSystem->setDebugEnable(_debugDraw);
}

// The blocks' edge pictures live in the surface layer, outside the terrain
// node that a flip fades: they fade with it, so that the other world's grass
// never shows over this one.
void World::fadeSurface(bool shown, float duration)
{
    if (!_surfaceLayer) return;
    // The edge pictures are children of the layer; without the cascade its opacity would not reach
    // them.
    _surfaceLayer->setCascadeOpacityEnabled(true);
    // A fade still running from an earlier flip would go on changing the opacity, and its closing
    // Show or Hide could undo the state set below.
    _surfaceLayer->stopAllActions();
    // The instant path serves a finished load and the fade style of flip, which both pass 0. The
    // 0.01 turn of a restored save is above the limit and takes the animated path.
    if (duration <= 0.001f) {
        _surfaceLayer->setOpacity(shown ? 255 : 0);
        _surfaceLayer->setVisible(shown);
    } else if (shown) {
        // The parts add up to the turn: for 0.5 seconds, a wait of 0.005, then the fade in over
        // 0.495.
        _surfaceLayer->runAction(Sequence::create(DelayTime::create(0.01f * duration), Show::create(),
                                                  createFlipFadeIn(0.99f * duration)));
    } else {
        _surfaceLayer->runAction(Sequence::create(createFlipFadeOut(0.99f * duration), Hide::create()));
    }
}

// isCurrent() follows the universe's flip count, so this gives the new order only once the count
// has gone up. onFlipTurned() raises it before posting phase 1.
void World::applyLayerZOrders()
{
    const bool current = isCurrent();
    if (_gameTerrain) _gameTerrain->setLocalZOrder(current ? kCurrentTerrainZ : kReverseTerrainZ);
    if (_unitLayer) _unitLayer->setLocalZOrder(current ? kCurrentUnitLayerZ : kReverseUnitLayerZ);
}

void World::onMapLoadStatusChanged(GameMessage* message)
{
    const auto* stage = message->getData<LoadStageData>();
    // Stage 1 means that the load has finished; before that the map's size is not settled.
    if (!stage || stage->stage != 1) return;
    _surfaceOffset = Vec2{};
    const Vec2 back = _surfaceOffset;
    const Vec2 forth{-_surfaceOffset.x, -_surfaceOffset.y};
    if (_gameTerrain) _gameTerrain->setPosition(_gameTerrain->getPosition() + forth);
    if (_surfaceLayer) _surfaceLayer->setPosition(_surfaceLayer->getPosition() + forth);
    if (_frontDecorationLayer) _frontDecorationLayer->setPosition(_frontDecorationLayer->getPosition() + forth);
    if (_backDecorationLayer) _backDecorationLayer->setPosition(_backDecorationLayer->getPosition() + back);

    const Size size = getContentSize();
    // The node's own size has to be set before the anchor, which is a fraction of it. The size
    // comes from World::getContentSize(), which reads the parser.
    Node::setContentSize(size);
    setAnchorKeepingPlace(this, Vec2{0.5f, 0.5f});
    if (_frontLayer) {
        _frontLayer->setContentSize(size);
        setAnchorKeepingPlace(_frontLayer, Vec2{0.5f, 0.5f});
    }
    if (isWhite()) {
        // With the anchor in the middle the half turn keeps the map on the same rectangle: in a
        // map of 2560 by 1536, the point (100, 50) lands at (2460, 1486). About a corner the map
        // would swing out of place. The angle is absolute, so a second load does not turn it back.
        Node::setRotation(180.0f);
        if (_frontLayer) _frontLayer->setRotation(180.0f);
    }
    applyLayerZOrders();
    // The world that is not current starts with its surface hidden, at once and without a fade.
    fadeSurface(isCurrent(), 0.0f);
}

void World::onFlipWorld(GameMessage* message)
{
    const auto* flip = message->getData<FlipWorldData>();
    if (!flip) return;
    // Phase 0 comes while the count still names the world being left.
    if (flip->phase == 0) fadeSurface(!isCurrent(), flip->duration);
    // The layers keep their old order during the whole turn and swap when it ends.
    if (flip->phase == 1) applyLayerZOrders();
}

} // namespace pw
