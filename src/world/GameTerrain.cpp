// The terrain's life and its changes: blocks coming and going (mirrored into
// the other world), tags, groups, the frame's rebuild and the reactions to the
// load stages and the flip. Geometry and queries: GameTerrainQueries.cpp.
#include "world/GameTerrain.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "data/DataManager.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "world/BlockGroup.h"
#include "world/BlockTag.h"
#include "world/Boundary.h"
#include "world/FlipFade.h"
#include "world/MudRandomer.h"
#include "world/NodeAnchor.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// A map larger than this on a side is a broken file, not a level.
constexpr float kMaxMapSide = 4096.0f;
// Only cells sharing a side count as neighbours; diagonal cells are left unmarked.
constexpr Direction kSides[] = {Direction::Right, Direction::Up, Direction::Left, Direction::Down};
// The world being left fades out over almost the whole turn; the world coming
// in waits a moment, so the two never both show at full strength.
constexpr float kFlipFadeShare = 0.99f;
// Together the two shares make 1, so the delay and the fade-in end exactly when the turn does.
constexpr float kFlipShowDelayShare = 0.01f;

// std::unique only moves the repeats out of the way, so the tail is erased: {7, 3, 7} becomes {3,
// 7}. The vector keeps its storage for the next frame's marks.
void sortUnique(std::vector<int>& indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
}

// Tags sort by cell, then by address.
bool tagBefore(const BlockTag* tag, int index, const BlockTag* other)
{
    if (tag->getIndex() != index) return tag->getIndex() < index;
    // std::less gives a total order even for unrelated pointers, which a plain < does not promise.
    return std::less<const BlockTag*>()(tag, other);
}

} // namespace

GameTerrain* GameTerrain::create()
{
    auto* terrain = new GameTerrain();
    if (!terrain->Node::init()) {
        delete terrain;
        return nullptr;
    }
    // A flip fades the terrain node, and with it every sprite and group.
    terrain->setCascadeOpacityEnabled(true);
    terrain->enableChildCulling(kCullingBucket, 0.0f);
    terrain->autorelease();
    return terrain;
}

GameTerrain::~GameTerrain()
{
    // Blocks take their sprites out of this node: they go while it is whole.
    releaseEverything();
    // Cleared here rather than left to the base destructors, which run when the terrain's own
    // members are already gone.
    clearAllComps();
    clearAllHandlers();
}

// The world can find its terrain from the attach on, before onCompEnter has run. onCompExit undoes
// the binding.
void GameTerrain::onCompAttach(World* owner)
{
    Comp<World>::onCompAttach(owner);
    GameEntity::initWithContext(owner);
    if (owner) owner->bindGameTerrain(this);
}

void GameTerrain::onCompEnter()
{
    World* world = getOwner();
    Universe* universe = Universe::getInstance();
    if (Node* root = universe->getRoot()) root->addChild(this, 0);
    _grassMudRandomer = MudRandomer::createFromCatalogue(world, "grassMud");
    _sideMudRandomer = MudRandomer::createFromCatalogue(world, "sideMud");
    _bottomMudRandomer = MudRandomer::createFromCatalogue(world, "bottomMud");
    // The handlers capture a bare this. They are registered under the same pointer, by which
    // onCompExit drops them all, so none outlives the terrain's stay in the world.
    universe->subscribeMessage(this, MessageId::FlipWorld, [this](GameMessage* message) { onFlipWorld(message); });
    universe->subscribeMessage(this, MessageId::MapLoadStatusChanged,
                               [this](GameMessage* message) { onMapLoadStatusChanged(message); });
    if (world) {
        world->subscribeMessage(this, MessageId::WorldLoadStatusChanged,
                                [this](GameMessage* message) { onWorldLoadStatusChanged(message); });
    }
}

void GameTerrain::onCompUpdate(float /*dt*/)
{
    // Runs before the tag notice, so a listener finds the cells around the changed tags already
    // rebuilt.
    updateBlocks();
    // However many tags changed, listeners hear it once per frame.
    if (_isBlockTagChanged) {
        // Lowered before posting: a listener that changes a tag raises it again, and that change
        // is announced in the next frame instead of being lost.
        _isBlockTagChanged = false;
        if (World* world = getOwner()) world->postMessage(MessageId::TerrainTagChanged, nullptr);
    }
}

void GameTerrain::onCompExit()
{
    Universe* universe = Universe::getInstance();
    universe->unsubscribeAllMessages(this);
    if (World* world = getOwner()) {
        world->unsubscribeAllMessages(this);
        // Another terrain may have been bound in the meantime; only a binding to this one is taken
        // back.
        if (world->getGameTerrain() == this) world->bindGameTerrain(nullptr);
    }
    // The bodies go back while the world's physics system is still there.
    releaseEverything();
    Node::removeFromParent();
}

// Called on exit, before a second set-up and from the destructor, so it must bear being repeated:
// a later call finds the lists empty and the cells null. The grid keeps its size here; only
// onInitTerrain changes it.
void GameTerrain::releaseEverything()
{
    for (BlockTag* tag : _blockTags) {
        // The tag may live on in other hands, so its way back to this terrain is cut before the
        // reference is given up.
        tag->setGameTerrain(nullptr);
        tag->release();
    }
    _blockTags.clear();
    while (!_blockGroups.empty()) removeBlockGroup(_blockGroups.back());
    // Newest first: each block's surface node is then the last child of the
    // surface layer, and leaves it without a search through all the others.
    for (auto cell = _blockGrid.rbegin(); cell != _blockGrid.rend(); ++cell) {
        // forceRemoveBlock is bypassed: marking cells and removing entities one at a time is
        // pointless when all go. The container still holds the blocks until clearAllEntities
        // below, so the pointers stay good through both loops.
        if (*cell) (*cell)->onExitTerrain();
        *cell = nullptr;
    }
    // Blocks that are in no cell any more (none, unless a caller placed one
    // by hand) leave as well.
    for (GameBlock* block : getAllEntities()) {
        if (block->getGameTerrain() == this) block->onExitTerrain();
    }
    clearAllEntities();
    if (_boundary) {
        _boundary->releaseAnchor();
        _boundary->removeFromParent();
        _boundary.reset();
    }
    // Marks are indices into the present grid. If a smaller one follows, a leftover such as 90
    // from a 10 x 10 map would lie beyond the 25 cells of a 5 x 5 one, and updateBlocks looks up
    // added cells without an upper check.
    _addedIndices.clear();
    _removedIndices.clear();
    _removedGrouped = false;
    _surfaceDirtyIndices.clear();
    clearGroupingChanges();
}

b2Body* GameTerrain::getAnchorBody() const
{
    return _boundary ? _boundary->getAnchorBody() : nullptr;
}

// ---- set-up ----

void GameTerrain::onInitTerrain(const Size& mapSize, const Size& tileSize)
{
    // The old content leaves while the old width, height and grid still stand, since cell indices
    // are computed from them.
    if (_isInitSize) releaseEverything();
    // Checked before the casts below, because turning a NaN, an infinity or a value too large for
    // int into an int is undefined. Zero is accepted and gives a grid without cells.
    const bool sizeOk = std::isfinite(mapSize.width) && std::isfinite(mapSize.height) && mapSize.width >= 0.0f &&
                        mapSize.height >= 0.0f && mapSize.width <= kMaxMapSide && mapSize.height <= kMaxMapSide;
    // Strictly above zero, as positions are divided by the block size to find their cell.
    const bool tileOk = std::isfinite(tileSize.width) && std::isfinite(tileSize.height) && tileSize.width > 0.0f &&
                        tileSize.height > 0.0f;
    if (!sizeOk || !tileOk) {
        logWarning("terrain: map of " + std::to_string(mapSize.width) + " x " + std::to_string(mapSize.height) +
                   " cells of " + std::to_string(tileSize.width) + " x " + std::to_string(tileSize.height) +
                   " points cannot be a grid; the terrain stays empty");
    }
    // Fractions are cut off: a width of 12.7 gives 12 columns. A bad tile size empties the map as
    // well, and with no cells every coordinate is outside it, so block creation returns null from
    // then on.
    _mapWidth = sizeOk && tileOk ? static_cast<int>(mapSize.width) : 0;
    _mapHeight = sizeOk && tileOk ? static_cast<int>(mapSize.height) : 0;
    _blockSize = tileOk ? tileSize : Size{};
    // Widened before multiplying, so the product is not formed in int. At the largest side it is
    // 4096 * 4096 = 16777216 cells.
    const auto cells = static_cast<std::size_t>(_mapWidth) * static_cast<std::size_t>(_mapHeight);
    _blockGrid.assign(cells, nullptr);
    // All the per-cell arrays share the grid's index and must always be resized together with it.
    _cellGroups.assign(cells, nullptr);
    _groupingMarks.assign(cells, 0);
    _groupingChanged.clear();
    _groupStamps.assign(cells, 0);
    _groupsInOrder = true;
    // Needs the map and block sizes assigned above.
    const Size points = getMapSizeInPoints();
    setContentSize(points);

    _boundary = Boundary::create(points);
    if (_boundary) {
        _boundary->initWithContext(getOwner());
        _boundary->onEntityCreate();
        addChild(_boundary.get());
    }
    _isInitSize = true;
}

GameDataPtr GameTerrain::loadBlockRecord(const std::string& name) const
{
    // "block" becomes "block_1" in the white world and "block_0" in the black one. A terrain
    // without a world counts as black and also gets "_0".
    const std::string id = name + (isWhite() ? "_1" : "_0");
    const Json::Value& record = DataManager::getInstance()->getBlockData(id);
    // A missing record is only reported; the data object is still made from the null value, so the
    // block itself can exist.
    if (record.isNull()) logWarning("terrain: the catalogue has no block record \"" + id + "\"; no picture");
    return GameData::create(record);
}

// ---- blocks ----

Texture2D* GameTerrain::getBlockTexture(const GameDataPtr& data)
{
    if (!data) return nullptr;
    // Compared by pointer: the shared record is recognised by being the same object, not by its
    // content.
    if (data != _blockData) {
        // Named blocks keep records of their own, but a grower or a deformer
        // makes many of one name: its picture is found once, not per block.
        const std::string name = data->getString("blockTexture", "");
        auto found = _namedBlockTextures.find(name);
        if (found != _namedBlockTextures.end()) return found->second.get();
        Texture2D* texture = data->getTexture("blockTexture");
        // A null picture is stored too, so a name without one is not looked up again for every
        // block.
        _namedBlockTextures.emplace(name, RefPtr<Texture2D>(texture));
        return texture;
    }
    // A flag rather than a null test, since null is a valid result and would otherwise repeat the
    // lookup for each block.
    if (!_isBlockTextureLoaded) {
        _blockTexture = data->getTexture("blockTexture");
        _isBlockTextureLoaded = true;
    }
    return _blockTexture.get();
}

GameBlock* GameTerrain::forceCreateBlock(const Vec2& coord)
{
    if (!isInMap(coord)) return nullptr;
    // Loaded on first use and then kept, so all plain blocks share one record and, through
    // getBlockTexture, one picture.
    if (!_blockData) _blockData = loadBlockRecord("block");
    return placeNewBlock(_blockData, coord);
}

GameBlock* GameTerrain::forceCreateBlock(const std::string& name, const Vec2& coord)
{
    // Tested before the record is loaded, so a cell outside the map costs no catalogue lookup or
    // warning.
    if (!isInMap(coord)) return nullptr;
    return placeNewBlock(loadBlockRecord(name), coord);
}

GameBlock* GameTerrain::placeNewBlock(const GameDataPtr& data, const Vec2& coord)
{
    GameBlock* block = GameBlock::create(data);
    if (!block) return nullptr;
    // The trip through the index drops fractions: in a map 10 wide, (3.7, 2.2) gives 2 * 10 + 3 =
    // 23 and comes back as (3, 2). Callers have already checked isInMap, so the index is not -1
    // here.
    block->setCoord(convertIndexToCoord(convertCoordToIndex(coord)));
    return addBlock(block) ? block : nullptr;
}

bool GameTerrain::addBlock(GameBlock* block)
{
    if (!block) return false;
    const int index = convertCoordToIndex(block->getCoord());
    if (index < 0) return false;
    auto cell = static_cast<std::size_t>(index);
    // Adding a block again to its own cell succeeds and changes nothing; without this test the
    // next line would remove it first.
    if (_blockGrid[cell] == block) return true;
    // Two blocks in one cell would leave one of them colliding unseen.
    if (_blockGrid[cell]) forceRemoveBlock(_blockGrid[cell]);
    // Cell, grouping mark and container entry are all in place before onEnterTerrain, so a block
    // that queries the terrain from there finds itself. The grid holds only a bare pointer.
    _blockGrid[cell] = block;
    markGroupingChanged(index);
    addEntity(block);
    block->onEnterTerrain(this);
    return true;
}

bool GameTerrain::addBlockAndRefresh(GameBlock* block)
{
    // A block that already sat in its cell also gets past this and is marked again; the repeats
    // are dropped in updateBlocks.
    if (!addBlock(block)) return false;
    onBlockCreated(block);
    return true;
}

void GameTerrain::onBlockCreated(GameBlock* block)
{
    // While the map loads nothing is marked, because onWorldLoadStatusChanged builds every surface
    // in one go at the end.
    if (!_isInitBlocks) return;
    _addedIndices.push_back(convertCoordToIndex(block->getCoord()));
    World* world = getOwner();
    // A duration of zero puts the new block straight into the state its world is in, without a
    // fade.
    block->runFlipAction(world ? world->isCurrent() : true, 0.0f);
}

GameBlock* GameTerrain::createBlock(const Vec2& coord, bool mirror)
{
    if (!isInMap(coord)) return nullptr;
    if (!_blockData) _blockData = loadBlockRecord("block");
    return createBlockWithRecord(_blockData, coord, mirror);
}

GameBlock* GameTerrain::createBlock(const std::string& name, const Vec2& coord, bool mirror)
{
    if (!isInMap(coord)) return nullptr;
    return createBlockWithRecord(loadBlockRecord(name), coord, mirror);
}

GameBlock* GameTerrain::createBlockWithRecord(const GameDataPtr& data, const Vec2& coord, bool mirror)
{
    GameBlock* block = placeNewBlock(data, coord);
    if (!block) return nullptr;
    onBlockCreated(block);
    // The other world loses the reverse cell in the same call, so the two grids
    // are complements again before anything else runs.
    if (mirror) {
        // Passing false keeps the other terrain from mirroring back into this one. An empty
        // reverse cell is simply left alone.
        if (GameTerrain* other = getReverseTerrain()) other->removeBlock(convertToReverseCoord(block->getCoord()), false);
    }
    return block;
}

void GameTerrain::removeBlock(GameBlock* block, bool mirror)
{
    // Ignores a block that is not, or no longer, held by this terrain. The block is read to find
    // that out, so the pointer must still be alive.
    if (!block || getEntity(block->getEntityID()) != block) return;
    if (_isInitBlocks) {
        const int index = convertCoordToIndex(block->getCoord());
        _removedIndices.push_back(index);
        // A block no group covers leaves the groups as they are: regrouping
        // would give the same rectangles.
        if (block->getCanGroup() || isIndexInGroup(index)) _removedGrouped = true;
    }
    if (mirror) {
        GameTerrain* other = getReverseTerrain();
        // Worked out before the removal below, which may destroy the block.
        const Vec2 reverse = convertToReverseCoord(block->getCoord());
        // Only an empty reverse cell is filled, so an existing block there is not replaced. Again
        // false, so the change does not bounce back.
        if (other && other->isInMap(reverse) && !other->hasTerrain(reverse)) other->createBlock(reverse, false);
    }
    forceRemoveBlock(block);
}

void GameTerrain::removeBlock(const Vec2& coord, bool mirror)
{
    if (GameBlock* block = getBlockByCoord(coord)) removeBlock(block, mirror);
}

void GameTerrain::forceRemoveBlock(GameBlock* block)
{
    if (!block || getEntity(block->getEntityID()) != block) return;
    const int index = convertCoordToIndex(block->getCoord());
    // The cell is emptied only if it really holds this block; a block whose coordinate no longer
    // matches must not evict another one.
    if (index >= 0 && _blockGrid[static_cast<std::size_t>(index)] == block) {
        _blockGrid[static_cast<std::size_t>(index)] = nullptr;
        markGroupingChanged(index);
    }
    // The container may hold the last reference.
    RefPtr<GameBlock> keep(block);
    // By now the cell is already null, so whatever the block asks of the terrain while leaving
    // sees the place as empty.
    block->onExitTerrain();
    removeEntity(block);
}

GameTerrain* GameTerrain::getReverseTerrain() const
{
    const World* world = getOwner();
    World* other = world ? world->getReverseWorld() : nullptr;
    // A world that names itself as its reverse counts as having none; otherwise mirroring would
    // act on this very grid.
    return other && other != world ? other->getGameTerrain() : nullptr;
}

// ---- tags ----

std::vector<BlockTag*>::const_iterator GameTerrain::findFirstTag(int index) const
{
    // Searching by index alone works because addresses only order tags within one cell. For a cell
    // without tags the result is the next higher tag, or the end, so callers must compare the
    // index.
    return std::lower_bound(_blockTags.begin(), _blockTags.end(), index,
                            [](const BlockTag* tag, int value) { return tag->getIndex() < value; });
}

// The list is searched by each tag's index, so a placed tag must keep its index; with another one
// the searches here and in removeBlockTag would miss it.
bool GameTerrain::addBlockTag(BlockTag* tag)
{
    if (!tag) return false;
    const int index = tag->getIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= _blockGrid.size()) return false;
    auto at = std::lower_bound(_blockTags.begin(), _blockTags.end(), tag,
                               [index](const BlockTag* held, const BlockTag* wanted) {
                                   return tagBefore(held, index, wanted);
                               });
    if (at != _blockTags.end() && *at == tag) return false;
    _blockTags.insert(at, tag);
    // One reference is held while the tag is placed, given back by removeBlockTag or
    // releaseEverything.
    tag->retain();
    tag->setGameTerrain(this);
    _isBlockTagChanged = true;
    // Only the four cells around are marked, not the tag's own.
    markNeighboursDirty(index);
    return true;
}

void GameTerrain::removeBlockTag(BlockTag* tag)
{
    if (!tag) return;
    // Copied first, as is everything needed of the tag, since the release below may destroy it.
    const int index = tag->getIndex();
    auto at = std::lower_bound(_blockTags.begin(), _blockTags.end(), tag,
                               [index](const BlockTag* held, const BlockTag* wanted) {
                                   return tagBefore(held, index, wanted);
                               });
    if (at == _blockTags.end() || *at != tag) return;
    _blockTags.erase(at);
    markNeighboursDirty(index);
    tag->release();
    _isBlockTagChanged = true;
}

void GameTerrain::refreshBlockTag(BlockTag* tag)
{
    if (!tag) return;
    const auto tags = getBlockTagSpan(convertIndexToCoord(tag->getIndex()));
    // A tag not placed here is ignored, so it neither marks cells nor triggers a notice.
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) return;
    markNeighboursDirty(tag->getIndex());
    _isBlockTagChanged = true;
}

std::span<BlockTag* const> GameTerrain::getBlockTagSpan(const Vec2& coord) const
{
    const int index = convertCoordToIndex(coord);
    if (index < 0) return {};
    auto first = findFirstTag(index);
    auto last = first;
    while (last != _blockTags.end() && (*last)->getIndex() == index) ++last;
    // The start is computed from data() because first may be the end, which must not be
    // dereferenced. With tags at cells 4, 7, 7 and 9, cell 7 gives offset 1 and length 2, and cell
    // 5 gives length 0.
    return {_blockTags.data() + (first - _blockTags.begin()), static_cast<std::size_t>(last - first)};
}

std::vector<BlockTag*> GameTerrain::getBlockTags(const Vec2& coord) const
{
    const auto tags = getBlockTagSpan(coord);
    // A copy, so a caller may add or remove tags while walking through it.
    return {tags.begin(), tags.end()};
}

// ---- marking ----

void GameTerrain::markDirty(int index)
{
    // Neighbours beyond the edge arrive as -1 and are dropped. For the corner cell 0 the left and
    // lower ones go, and only the right and upper ones are marked.
    if (index >= 0) _surfaceDirtyIndices.push_back(index);
}

void GameTerrain::markNeighboursDirty(int index)
{
    if (index < 0) return;
    const Vec2 coord = convertIndexToCoord(index);
    for (Direction side : kSides) markDirty(convertCoordToIndex(coord + getOffsetByDirection(side)));
}

// ---- the frame ----

void GameTerrain::updateBlocks()
{
    // Grouping marks alone do not count: those left by forceCreateBlock or forceRemoveBlock wait
    // for a later update that regroups.
    if (_addedIndices.empty() && _removedIndices.empty() && _surfaceDirtyIndices.empty()) return;
    bool regroup = false;
    sortUnique(_addedIndices);
    for (int index : _addedIndices) {
        markDirty(index);
        markNeighboursDirty(index);
        // The block may have been removed again in the same frame, so the cell is looked at now
        // and can be empty.
        const GameBlock* block = index >= 0 ? _blockGrid[static_cast<std::size_t>(index)] : nullptr;
        if (block && block->getCanGroup()) regroup = true;
    }
    _addedIndices.clear();
    if (!_removedIndices.empty()) {
        if (_removedGrouped) regroup = true;
        _removedGrouped = false;
        sortUnique(_removedIndices);
        // The cell itself is left out, being empty; if something was created there in the same
        // frame, it was marked among the added ones.
        for (int index : _removedIndices) markNeighboursDirty(index);
        _removedIndices.clear();
    }
    // Before the surfaces, so that updateSurface runs against the new groups.
    if (regroup) regroupChangedCells();
    // Each marked cell is rebuilt once, in ascending order.
    _surfaceWork.swap(_surfaceDirtyIndices);
    sortUnique(_surfaceWork);
    for (int index : _surfaceWork) {
        if (index < 0 || static_cast<std::size_t>(index) >= _blockGrid.size()) continue;
        if (GameBlock* block = _blockGrid[static_cast<std::size_t>(index)]) block->updateSurface();
    }
    _surfaceWork.clear();
}

void GameTerrain::runFlipActionForAllBlocks(bool show, float duration)
{
    for (GameBlock* block : _blockGrid) {
        if (block) block->runFlipAction(show, duration);
    }
    // A fade still running from an earlier flip would go on changing the opacity against the new
    // one.
    stopAllActions();
    if (duration <= 0.0f) {
        setVisible(show);
        setOpacity(show ? 255 : 0);
    } else if (show) {
        // For a flip of 2 seconds: 0.02 hidden, then 1.98 fading in. Show comes before the fade,
        // since a hidden node would not draw it.
        runAction(Sequence::create(DelayTime::create(kFlipShowDelayShare * duration), Show::create(),
                                   createFlipFadeIn(kFlipFadeShare * duration)));
    } else {
        // For 2 seconds the fade takes 1.98, and Hide then takes the node out of drawing for the
        // rest.
        runAction(Sequence::create(createFlipFadeOut(kFlipFadeShare * duration), Hide::create()));
    }
}

// ---- messages ----

void GameTerrain::onFlipWorld(GameMessage* message)
{
    const auto* flip = message ? message->getData<FlipWorldData>() : nullptr;
    if (!flip || flip->phase != 0) return;
    // Phase 0 comes before the count changes: the current world is the one
    // being left.
    World* world = getOwner();
    // The terrain on view thus gets false and fades out, while the other gets true and fades in.
    // Without a world it is hidden.
    runFlipActionForAllBlocks(world ? !world->isCurrent() : false, flip->duration);
}

void GameTerrain::onMapLoadStatusChanged(GameMessage* message)
{
    const auto* stage = message ? message->getData<LoadStageData>() : nullptr;
    World* world = getOwner();
    if (!stage || stage->stage != 1 || !world) return;
    Size size = world->getContentSize();
    // A world without a usable size falls back to the size of the grid.
    if (size.width <= 0.0f || size.height <= 0.0f) size = getMapSizeInPoints();
    setContentSize(size);
    // The half turn goes about the anchor, so it must be the middle first. In a 10 x 8 map, the
    // centre of cell (2, 1) at (2.5, 1.5) cells then lands on (7.5, 6.5), the centre of cell (7,
    // 6).
    setAnchorKeepingPlace(this, Vec2::ANCHOR_MIDDLE);
    // Drawn from the root, the world that is not current is turned half round
    // about the map centre, so that reverse cells coincide.
    if (getParent() != world) setRotation(world->isCurrent() ? 0.0f : 180.0f);
}

void GameTerrain::onWorldLoadStatusChanged(GameMessage* message)
{
    const auto* stage = message ? message->getData<LoadStageData>() : nullptr;
    if (!stage || stage->stage != 0) return;
    // All blocks are in place at this stage, so each surface is built once against its final
    // neighbours.
    for (GameBlock* block : getAllEntities()) block->updateSurface();
    // From here on, creations and removals mark their cells for updateBlocks.
    _isInitBlocks = true;
    World* world = getOwner();
    // The current world's terrain stays as it is; the other is hidden at once, with its blocks,
    // until a flip shows it.
    if (!world || world->isCurrent()) setLocalZOrder(0);
    else runFlipActionForAllBlocks(false, 0.0f);
}

} // namespace pw
