#include "world/DecorationLayer.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "framework/MessageId.h"
#include "world/GameTerrain.h"
#include "world/MapParser.h"
#include "world/NodeAnchor.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// Scenery stands behind the characters: above the other world's terrain (0)
// and the surface pictures (the worlds, 0 and 5), under the current world's
// units (10) and its terrain (15), so that a bush never hides the hero and
// the ground's own edge draws over its foot.
constexpr int kDecorationLayerZOrder = 9;
constexpr float kInstantFlip = 0.001f;

// Map size in points, as tiles times tile size: 20x15 tiles of 32x32 give 640x480. The world must
// not be null; one without a parser gives an empty size.
Size mapSizeOf(const World* world)
{
    const MapParser* parser = world->getParser();
    if (!parser) return Size{};
    const Size tiles = parser->getMapSize();
    const Size tile = parser->getTileSize();
    return Size{tiles.width * tile.width, tiles.height * tile.height};
}

void setShownAtOnce(Node* node, bool show)
{
    // A fade still running would go on changing the opacity after it is set here, so it is stopped
    // first.
    node->stopAllActionsByTag(DecorationLayer::kFlipActionTag);
    node->setOpacity(show ? 255 : 0);
    node->setVisible(show);
}

void runTagged(Node* node, Action* action)
{
    action->setTag(DecorationLayer::kFlipActionTag);
    // Only earlier flip actions are stopped: the new one already has the tag but isn't running on
    // the node yet.
    node->stopAllActionsByTag(DecorationLayer::kFlipActionTag);
    node->runAction(action);
}

} // namespace

DecorationLayer* DecorationLayer::create(Kind kind)
{
    auto* layer = new DecorationLayer(kind);
    if (!layer->Node::init()) {
        delete layer;
        return nullptr;
    }
    // Decorations are placed by cell and drawn within their size.
    layer->enableChildCulling(GameTerrain::kCullingBucket, 64.0f);
    // The layer's own fade reaches the pictures.
    layer->setCascadeOpacityEnabled(true);
    layer->autorelease();
    return layer;
}

DecorationLayer::DecorationLayer(Kind kind) : EntityContainer<Decoration>(true, false), _kind(kind) {}

DecorationLayer::~DecorationLayer()
{
    clearAllEntities();
    clearAllComps();
    clearAllHandlers();
}

void DecorationLayer::onCompAttach(World* owner)
{
    Comp<World>::onCompAttach(owner);
    // Binds the layer itself to the world, besides the component's own link to its owner.
    GameEntity::initWithContext(owner);
    if (!owner) return;
    switch (_kind) {
    case Kind::Back: owner->setBackDecorationLayer(this); break;
    case Kind::Middle: owner->setMiddleDecorationLayer(this); break;
    case Kind::Front: owner->setFrontDecorationLayer(this); break;
    }
}

void DecorationLayer::onCompEnter()
{
    Universe* universe = Universe::getInstance();
    // Without a level's root (tests, a world built by hand) the layer stays
    // out of the scene.
    if (Node* root = universe->getRoot()) root->addChild(this, kDecorationLayerZOrder);
    universe->subscribeMessage(this, MessageId::FlipWorld, [this](GameMessage* message) { onFlipWorld(message); });
    universe->subscribeMessage(this, MessageId::MapLoadStatusChanged,
                               [this](GameMessage* message) { onMapLoadStatusChanged(message); });
}

void DecorationLayer::onCompExit()
{
    Universe* universe = Universe::getInstance();
    // Unsubscribing comes first, so no flip or load message reaches a layer that is being taken
    // apart.
    universe->unsubscribeAllMessages(this);
    if (World* world = getOwner()) {
        switch (_kind) {
        case Kind::Back:
            // The slot is cleared only while it still names this layer; another layer of the same
            // kind may have taken it since.
            if (world->getBackDecorationLayer() == this) world->setBackDecorationLayer(nullptr);
            break;
        case Kind::Middle:
            if (world->getMiddleDecorationLayer() == this) world->setMiddleDecorationLayer(nullptr);
            break;
        case Kind::Front:
            if (world->getFrontDecorationLayer() == this) world->setFrontDecorationLayer(nullptr);
            break;
        }
    }
    // Leaving the parent is the last step, so nothing here touches the layer after the parent
    // drops its reference.
    Node::removeFromParent();
}

void DecorationLayer::addDecoration(Decoration* decoration)
{
    if (!decoration || getEntity(decoration->getEntityID())) return;
    // A decoration already bound to a world keeps that world.
    if (!decoration->getWorld()) decoration->initWithContext(getOwner());
    addEntity(decoration);
    if (decoration->getParent() != this) {
        // Leaving the old parent drops that parent's reference; the extra one keeps the decoration
        // alive until this layer has it as a child.
        decoration->retain();
        decoration->removeFromParent();
        addChild(decoration);
        decoration->release();
    }
}

void DecorationLayer::removeDecoration(Decoration* decoration)
{
    // Compares the pointer as well as looking up the id, so a decoration held by another layer, or
    // by none, is left alone.
    if (!decoration || getEntity(decoration->getEntityID()) != decoration) return;
    // The container's reference keeps it alive until it lets go last.
    if (decoration->getParent() == this) removeChild(decoration, true);
    removeEntity(decoration);
}

Decoration* DecorationLayer::getDecoration(const Vec2& coord) const
{
    const std::vector<Decoration*> decorations = getAllEntities();
    // Walked from the back, so the first hit is the decoration added last.
    for (auto it = decorations.rbegin(); it != decorations.rend(); ++it) {
        if ((*it)->coversCoord(coord)) return *it;
    }
    return nullptr;
}

Decoration* DecorationLayer::getDecorationByPos(const Vec2& point) const
{
    const std::vector<Decoration*> decorations = getAllEntities();
    for (auto it = decorations.rbegin(); it != decorations.rend(); ++it) {
        // A node's bounding box is in its parent's space and includes its scale, so the point
        // needs no conversion for children of this layer.
        if ((*it)->getBoundingBox().containsPoint(point)) return *it;
    }
    return nullptr;
}

void DecorationLayer::runFlipAction(bool show, float duration)
{
    const std::vector<Decoration*> decorations = getAllEntities();
    if (duration <= kInstantFlip) {
        for (Decoration* decoration : decorations) setShownAtOnce(decoration, show);
        setShownAtOnce(this, show);
        return;
    }
    for (Decoration* decoration : decorations) {
        if (show) {
            // Both fades end together with the flip. For 2 seconds, a decoration waits 1.5 and
            // fades for 0.5, while the layer waits 1.02 and fades for 0.98. Since the layer's
            // opacity cascades, a picture's visible strength is the product of the two.
            runTagged(decoration, Sequence::create(DelayTime::create(0.75f * duration), Show::create(),
                                                   FadeIn::create(0.25f * duration)));
        } else {
            // Hide follows the fade, so the node stays visible until its opacity has run down.
            runTagged(decoration, Sequence::create(FadeOut::create(0.25f * duration), Hide::create()));
        }
    }
    if (show) {
        runTagged(this, Sequence::create(DelayTime::create(0.51f * duration), Show::create(),
                                         FadeIn::create(0.49f * duration)));
    } else {
        runTagged(this, Sequence::create(FadeOut::create(0.49f * duration), Hide::create()));
    }
}

void DecorationLayer::onFlipWorld(GameMessage* message)
{
    const auto* flip = message->getData<FlipWorldData>();
    World* world = getOwner();
    // Phases other than 0 are ignored, so one flip starts the fades once.
    if (!flip || flip->phase != 0 || !world) return;
    // The turn has only started: the current world is still the one being left.
    runFlipAction(!world->isCurrent(), flip->duration);
}

void DecorationLayer::onMapLoadStatusChanged(GameMessage* message)
{
    const auto* stage = message->getData<LoadStageData>();
    World* world = getOwner();
    if (!stage || stage->stage != 1 || !world) return;
    // Laid over the terrain of the same world, so it turns with it: the reverse
    // world is drawn upside down inside the root.
    setContentSize(mapSizeOf(world));
    // With the anchor in the middle, the half turn below leaves the layer over the same area. The
    // size has to be set before this, as the anchor is a fraction of it.
    setAnchorKeepingPlace(this, Vec2{0.5f, 0.5f});
    if (getParent() != world) setRotation(world->isCurrent() ? 0.0f : 180.0f);
    // A duration of 0 takes the immediate branch, so a freshly loaded map shows no fade.
    runFlipAction(world->isCurrent(), 0.0f);
}

} // namespace pw
