/*
 * Keeps one terrain cell's picture, collision edges and edge dressing in step with the cells
 * around it. After setCoord, onEnterTerrain binds the block to its terrain; updateSurface then
 * walks the four sides, asking isEdgeBoundary whether a side collides and isEdgeNeededToDecorate
 * whether it is dressed. The body, its box frame and the surface node are made on demand. Two
 * arrays indexed by side remember which rule and which picture dress each side, so a repeated
 * update redraws nothing that still fits. onExitTerrain takes the nodes and components apart, and
 * the destructor runs it for a block still in place.
 */
#include "world/GameBlock.h"

#include "components/box/BoxFrameComp.h"
#include "data/EntityType.h"
#include "engine/actions/Action.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/Sprite.h"
#include "physics/RigidbodyComp.h"
#include "world/BlockTag.h"
#include "world/GameTerrain.h"
#include "world/MudRandomer.h"
#include "world/SurfaceLayer.h"

namespace pw {

namespace {

constexpr const char* kSurfaceName = "m_surface";
constexpr Direction kSides[] = {Direction::Right, Direction::Up, Direction::Left, Direction::Down};

// Places a side's picture around the block's centre, where the surface node sits. Anchors are
// fractions of the picture's size, so values outside 0 to 1 push the picture off the centre: with
// 1.4925 on the left side it spans from 1.4925 to 0.4925 picture widths left of the centre. A
// picture as wide as the block thus overlaps the block's edge by a sliver.
struct SideLayout {
    Vec2 anchor;
    float rotation;
};

// By side index (Right, Up, Left, Down). Side mud is drawn for the left side
// and turned half round for the right one.
constexpr SideLayout kSideLayouts[] = {
    {{1.4925f, 0.5f}, 180.0f},
    {{0.5f, -0.49f}, 0.0f},
    {{1.4925f, 0.5f}, 0.0f},
    {{0.5f, 1.4925f}, 0.0f},
};

// What a picture shows: a sheet's frame, or the texture of a file.
Ref* shownPicture(Sprite* sprite)
{
    if (!sprite) return nullptr;
    // The frame goes before the texture because frames of one sheet can share a texture, and
    // comparing textures would take two different pictures for the same one.
    if (sprite->getSpriteFrame()) return sprite->getSpriteFrame();
    return sprite->getTexture();
}

} // namespace

GameBlock* GameBlock::create(const GameDataPtr& data)
{
    auto* block = new GameBlock();
    // The block joins the autorelease pool only after init succeeds, so the failure path may
    // delete it directly without the pool releasing it later.
    if (!block->init(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

GameBlock::GameBlock()
{
    setEntityType(EntityType::Block);
    // The array's own zero is kDecorationRandom, not "none". Without this fill addDecoration would
    // think a plain side was already dressed and return early.
    _decorationStates.fill(kDecorationNone);
}

GameBlock::~GameBlock()
{
    // A virtual call inside a destructor runs GameBlock's own version, not an override in a
    // derived class.
    if (_terrain) onExitTerrain();
    clearAllComps();
    clearAllHandlers();
}

bool GameBlock::init(const GameDataPtr& data)
{
    _blockData = data;
    return true;
}

GameEntity* GameBlock::getAttachedEntity() const
{
    return _attachedEntityID < 0 ? nullptr : GameEntity::getEntityByID(_attachedEntityID);
}

void GameBlock::setAttachedEntity(GameEntity* entity)
{
    _attachedEntityID = entity ? entity->getEntityID() : -1;
}

void GameBlock::onEnterTerrain(GameTerrain* terrain)
{
    if (!terrain) return;
    _terrain = terrain;
    initWithContext(terrain->getWorld());
    // States and pictures are forgotten along with the surface node that held the decorations. A
    // state left over from an earlier stay would make addDecoration skip a side that is now bare.
    _decorationStates.fill(kDecorationNone);
    for (RefPtr<Ref>& picture : _decorationPictures) picture.reset();

    // The surface node comes with the first decoration: most blocks have none.
    releaseSurface();
    // The body and its edges come with the first exposed side (updateSurface):
    // a block inside the ground touches nothing, and a body without a fixture
    // would still cost the physics step a visit every frame.
    setPosition(terrain->convertCoordToPos(_coord));
}

bool GameBlock::ensureBody()
{
    if (_boxFrame) return true;
    // Without a physics system there is nothing to collide with.
    if (!_terrain || !getPhysicsSystem()) return false;
    _rigidbody = RigidbodyComp::create(b2_staticBody, _terrain->convertCoordToPos(_coord));
    if (!_rigidbody) return false;
    addComp(_rigidbody);
    _rigidbody->setMaskAndCategoryBitsForAll(generateDefaultMaskBits(EntityType::Block),
                                             generateDefaultCategoryBits(EntityType::Block));
    _boxFrame = BoxFrameComp::create(_terrain->getBlockSize());
    if (!_boxFrame) {
        // The body is already a component here. It has to go again, since only _boxFrame is
        // checked on entry and the next call would otherwise add a second body.
        releaseBody();
        return false;
    }
    addComp(_boxFrame);
    return true;
}

void GameBlock::releaseBody()
{
    // The box frame first: it takes its edges off the body side by side, as
    // they were built, and then the body, bare, goes.
    if (_boxFrame) removeComp(_boxFrame);
    if (_rigidbody) removeComp(_rigidbody);
    // These are plain pointers that own nothing, so they are cleared with the components. A null
    // box frame is also what lets ensureBody build a new pair later.
    _boxFrame = nullptr;
    _rigidbody = nullptr;
}

bool GameBlock::hasEdges() const
{
    if (!_boxFrame) return false;
    for (Direction side : kSides) {
        if (_boxFrame->getEdgeFixture(side)) return true;
    }
    return false;
}

void GameBlock::onExitTerrain()
{
    releaseSurface();
    if (_frontDecoration) {
        _frontDecoration->removeFromParent();
        _frontDecoration.reset();
    }
    if (_sprite) {
        _sprite->removeFromParent();
        _sprite.reset();
    }
    // Runs before clearAllComps so that the box frame still leaves ahead of the body; the general
    // clearing then takes whatever other components were added.
    releaseBody();
    clearAllComps();
    _rigidbody = nullptr;
    _boxFrame = nullptr;
    clearAllHandlers();
    _terrain = nullptr;
}

Vec2 GameBlock::getPosition() const
{
    if (_sprite) return _sprite->getPosition();
    return _terrain ? _terrain->convertCoordToPos(_coord) : Vec2{};
}

// The surface node is made with the first decoration, or as soon as the block
// is moved, turned, scaled or animated, so that its dressing moves with it.
void GameBlock::setPosition(const Vec2& position)
{
    // A move to the cell centre needs no node, because ensureSurface would place one there anyway.
    // Otherwise the node is made at the old position and moved below together with the sprite.
    if (!_surface && _terrain && position != _terrain->convertCoordToPos(_coord)) ensureSurface();
    if (_sprite) _sprite->setPosition(position);
    if (_surface) _surface->setPosition(position);
}

void GameBlock::setRotation(float degrees)
{
    if (!_surface && _terrain && degrees != 0.0f) ensureSurface();
    if (_sprite) _sprite->setRotation(degrees);
    if (_surface) _surface->setRotation(degrees);
}

void GameBlock::setScale(float scale)
{
    if (!_surface && _terrain && scale != 1.0f) ensureSurface();
    if (_sprite) _sprite->setScale(scale);
    if (_surface) _surface->setScale(scale);
}

void GameBlock::runAction(Action* action)
{
    if (!action) return;
    // What the action will change is not known here, so the surface node is made even when nothing
    // is dressed yet; a decoration added later then joins a node already in motion.
    if (!_surface && _terrain) ensureSurface();
    // An action runs on one node at a time.
    if (_sprite && _surface) {
        _sprite->runAction(action);
        _surface->runAction(action->clone());
    } else if (_sprite) {
        _sprite->runAction(action);
    } else if (_surface) {
        _surface->runAction(action);
    }
}

float GameBlock::getScale() const
{
    return _sprite ? _sprite->getScale() : 1.0f;
}

GameBlock* GameBlock::getAdjacent(Direction direction) const
{
    if (!_terrain) return nullptr;
    return _terrain->getBlockByCoord(_coord + getOffsetByDirection(direction));
}

void GameBlock::setCanGroup(bool canGroup)
{
    // Only the block the terrain holds at this cell may mark the grouping as changed. One not yet
    // placed, or replaced by another, would mark a cell that is not its own, and setting the same
    // value again marks nothing.
    if (canGroup != _canGroup && _terrain && _terrain->getBlockByCoord(_coord) == this) {
        _terrain->markGroupingChanged(_terrain->convertCoordToIndex(_coord));
    }
    _canGroup = canGroup;
    if (!canGroup) updateSprite();
}

void GameBlock::setSpriteVisible(bool visible)
{
    _isSpriteVisible = visible;
    if (_sprite) _sprite->setVisible(visible);
}

void GameBlock::updateSprite()
{
    if (!_terrain) return;
    // A cell inside a group shows no sprite of its own, so one left from before the grouping is
    // removed. Once the cell is out of the group, the next call makes a new one.
    if (_terrain->isCoordInGroup(_coord)) {
        if (_sprite) {
            _sprite->removeFromParent();
            _sprite.reset();
        }
        return;
    }
    if (_sprite || _isTextureMissing) return;
    Texture2D* texture = _terrain->getBlockTexture(_blockData);
    if (!texture) {
        _isTextureMissing = true;
        return;
    }
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (!sprite) return;
    sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    sprite->setVisible(_isSpriteVisible);
    sprite->setCascadeOpacityEnabled(true);
    _terrain->addChild(sprite, _terrain->convertCoordToIndex(_coord));
    sprite->setPosition(_terrain->convertCoordToPos(_coord));
    _sprite = sprite;
}

void GameBlock::updateSurface()
{
    updateSprite();
    if (!_terrain) return;
    for (Direction side : kSides) {
        const bool exposed = isEdgeBoundary(side);
        // A covered side loses its edge, an exposed side without one gets it, and an existing edge
        // is kept rather than rebuilt. The first exposed side makes the body; if ensureBody fails,
        // the side gets no edge but can still be dressed.
        if (!exposed) {
            if (_boxFrame) _boxFrame->removeEdgeFixture(side);
        } else if ((_boxFrame && !_boxFrame->getEdgeFixture(side)) || (!_boxFrame && ensureBody())) {
            _boxFrame->buildEdgeFixture(side);
        }
        // Asked apart from exposure, because a side can collide without being dressed, for example
        // when a tag in the empty cell beside keeps the edge bare.
        const bool needed = isEdgeNeededToDecorate(side);
        if (exposed && needed) {
            // The top always looks again: its end pieces follow its corners.
            if (side == Direction::Up || !getDecoration(side)) addDecoration(side);
        } else if (!needed) {
            removeDecoration(side);
        }
        // Covered yet wanted: left as it is.
    }
    // Surrounded on every side: the body has nothing left to do.
    if (_boxFrame && !hasEdges()) releaseBody();
}

void GameBlock::runFlipAction(bool show, float /*duration*/)
{
    if (!show) return;
    if (_sprite) _sprite->setOpacity(255);
    if (_surface) {
        _surface->setOpacity(255);
        for (Node* decoration : _surface->getChildren()) decoration->setOpacity(255);
    }
}

Vec2 GameBlock::getCornerRelativePos(Direction direction) const
{
    const Vec2 offset = getOffsetByDirection(direction);
    // Without a terrain the size is empty and the corner falls on the centre. With a block of 64
    // by 64, an offset of (-1, 1) gives (-32, 32), and a straight offset of (0, 1) gives (0, 32),
    // the middle of an edge.
    const Size block = _terrain ? _terrain->getBlockSize() : Size{};
    return Vec2{offset.x * block.width * 0.5f, offset.y * block.height * 0.5f};
}

Vec2 GameBlock::getCornerAbsolutePos(Direction direction) const
{
    return getPosition() + getCornerRelativePos(direction);
}

bool GameBlock::isEdgeBoundary(Direction side) const
{
    if (!_terrain) return true;
    const Vec2 beside = _coord + getOffsetByDirection(side);
    if (!_terrain->hasTerrain(beside)) return true;
    for (const BlockTag* tag : _terrain->getBlockTagSpan(beside)) {
        // One tag with a non-zero affect type is enough to open a solid neighbour, whatever the
        // cell's other tags say.
        if (tag->getAffectType() != 0) return true;
    }
    return false;
}

bool GameBlock::isEdgeNeededToDecorate(Direction side) const
{
    if (_blockType != 0 || !_terrain) return false;
    const Vec2 beside = _coord + getOffsetByDirection(side);
    // Past the map's edge the world goes on as the camera shows it: sky above,
    // solid ground below and to the sides, so only a top edge there is bare.
    if (!_terrain->isInMap(beside)) return side == Direction::Up;
    const auto tags = _terrain->getBlockTagSpan(beside);
    if (_terrain->hasTerrain(beside)) {
        // Stricter than isEdgeBoundary: a solid neighbour tagged only with affect type 1 leaves
        // this side colliding but undressed, while type 2 gives it both edge and decoration.
        for (const BlockTag* tag : tags) {
            if (tag->getAffectType() == 2) return true;
        }
        return false;
    }
    // A tag beside keeps this edge bare through its side facing us.
    const Direction facing = getAntiDirection(side);
    for (const BlockTag* tag : tags) {
        if (tag->isEdgeDesert(facing)) return false;
    }
    return true;
}

bool GameBlock::isCornerCliff(Direction diagonal) const
{
    if (!_terrain) return true;
    const Vec2 d = getOffsetByDirection(diagonal);
    // With the block at (5, 3) and an offset of (-1, 1), the cells looked at are (4, 4), (4, 3)
    // and (5, 4). A single solid one among them means the grass does not end here.
    return !_terrain->hasTerrain(_coord + d) && !_terrain->hasTerrain(_coord + Vec2{d.x, 0.0f}) &&
           !_terrain->hasTerrain(_coord + Vec2{0.0f, d.y});
}

void GameBlock::addDecoration(Direction side)
{
    const int s = sideIndex(side);
    if (s < 0 || !_terrain) return;
    // Sides other than the top keep these defaults, a random picture. The top does too when
    // neither corner is a cliff; otherwise its corners choose a fixed end piece, such as picture 4
    // when only the left one is.
    int state = kDecorationRandom;
    int picture = -1;
    if (side == Direction::Up) {
        const bool leftCliff = isCornerCliff(Direction::LeftUp);
        const bool rightCliff = isCornerCliff(Direction::RightUp);
        if (leftCliff && rightCliff) {
            state = kDecorationBothEnds;
            picture = kGrassBothEndsPicture;
        } else if (leftCliff) {
            state = kDecorationLeftEnd;
            picture = kGrassLeftEndPicture;
        } else if (rightCliff) {
            state = kDecorationRightEnd;
            picture = kGrassRightEndPicture;
        }
    }
    const auto at = static_cast<std::size_t>(s);
    // The same rule again keeps the picture it chose (no new draw).
    if (state == _decorationStates[at]) return;
    // Stored before the picture is drawn, so a draw that yields nothing is not repeated under the
    // same rule until removeDecoration or a new entry resets the state.
    _decorationStates[at] = state;

    MudRandomer* randomer = getRandomerOfSide(side);
    if (!randomer) return;
    Sprite* mud = picture < 0 ? randomer->createRandomMud() : randomer->createMudWithIndex(picture);
    if (!mud) return;
    Ref* shown = shownPicture(mud);
    Node* current = getDecoration(side);
    // The rule changed but the picture did not, so the node in place stays. Comparing addresses
    // works because the array retains the shown picture, so its address cannot pass to another one
    // meanwhile.
    if (current && shown == _decorationPictures[at].get()) return;
    _decorationPictures[at] = shown;
    // The old node leaves before the new one takes the same tag, otherwise getDecoration could
    // find either of them.
    if (current) current->removeFromParent();

    const SideLayout& layout = kSideLayouts[at];
    mud->setAnchorPoint(layout.anchor);
    mud->setRotation(layout.rotation);
    mud->setPosition(Vec2{});
    mud->setCascadeOpacityEnabled(true);
    mud->setOpacity(255);
    // Made only now that there is a picture to hold, so a failed draw leaves no empty node behind.
    Node* surface = ensureSurface();
    surface->setCascadeOpacityEnabled(true);
    surface->addChild(mud, 0, kDecorationTagBase + s);
}

Node* GameBlock::getDecoration(Direction side) const
{
    const int s = sideIndex(side);
    if (s < 0 || !_surface) return nullptr;
    return _surface->getChildByTag(kDecorationTagBase + s);
}

void GameBlock::removeDecoration(Direction side)
{
    const int s = sideIndex(side);
    if (s < 0) return;
    if (Node* decoration = getDecoration(side)) decoration->removeFromParent();
    // Reset even when no node was found, because a failed draw leaves a state without a picture.
    _decorationStates[static_cast<std::size_t>(s)] = kDecorationNone;
    _decorationPictures[static_cast<std::size_t>(s)].reset();
}

void GameBlock::clearSurface()
{
    for (Direction side : kSides) {
        // Only the edges go here. The bare body and the surface node stay until updateSurface or
        // onExitTerrain.
        if (_boxFrame) _boxFrame->removeEdgeFixture(side);
        removeDecoration(side);
    }
}

int GameBlock::getDecorationState(Direction side) const
{
    const int s = sideIndex(side);
    return s < 0 ? kDecorationNone : _decorationStates[static_cast<std::size_t>(s)];
}

int GameBlock::sideIndex(Direction side)
{
    const int index = static_cast<int>(side);
    // Diagonals and other values outside 0 to 3 give -1, which callers must check before using the
    // index on the side arrays.
    return index >= 0 && index < kSideCount ? index : -1;
}

MudRandomer* GameBlock::getRandomerOfSide(Direction side) const
{
    if (!_terrain) return nullptr;
    switch (side) {
    case Direction::Up: return _terrain->getGrassMudRandomer();
    case Direction::Down: return _terrain->getBottomMudRandomer();
    case Direction::Left:
    case Direction::Right: return _terrain->getSideMudRandomer();
    default: return nullptr;
    }
}

Node* GameBlock::ensureSurface()
{
    if (_surface) return _surface.get();
    Node* surface = Node::create();
    // Starts where the sprite is now, which may be off the cell centre. Rotation and scale are not
    // copied; setRotation and setScale make the node themselves before applying theirs.
    surface->setPosition(getPosition());
    surface->setCascadeOpacityEnabled(true);
    surface->setName(kSurfaceName);
    // Without a surface layer the node has no parent and only _surface keeps it.
    if (SurfaceLayer* layer = getSurfaceLayer()) layer->addChild(surface, 0, kSurfaceName);
    _surface = surface;
    return surface;
}

void GameBlock::releaseSurface()
{
    if (!_surface) return;
    _surface->removeFromParent();
    _surface.reset();
}

} // namespace pw
