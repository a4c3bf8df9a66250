// A world's terrain: the grid of blocks that forms its ground and walls, the
// cell and position arithmetic, the block tags and groups, and the once-per-frame
// rebuild of collision edges and edge dressing for the cells that changed.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "data/Direction.h"
#include "data/GameData.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/VariantValue.h"
#include "engine/base/Vec2.h"
#include "engine/core/Node.h"
#include "framework/Comp.h"
#include "world/EntityContainer.h"
#include "world/GameBlock.h"
#include "world/GameEntity.h"

class b2Body;

namespace pw {

class BlockGroup;
class BlockTag;
class Boundary;
struct GameMessage;
class MapParser;
class MudRandomer;
class Texture2D;
class World;

class GameTerrain : public Node, public GameEntity, public Comp<World>, public EntityContainer<GameBlock> {
    PW_COMP_RTTI(Comp<World>)
public:
    // Groups draw over the block sprites, whose z-order is their cell index.
    static constexpr int kBlockGroupZOrder = 19900;
    // The layers of a world's many small pieces (block sprites and groups,
    // edge dressing, decorations) visit only the pieces near the screen, filed
    // in squares of four cells of 64 points: a screen spans some six by four.
    static constexpr float kCullingBucket = 256.0f;

    // Autoreleased; a world adds it as a component.
    static GameTerrain* create();
    ~GameTerrain() override;

    // Binds to the world.
    void onCompAttach(World* owner) override;
    // Joins the universe's root (when there is one) at z 0, makes the mud
    // generators and subscribes to the flip and the load stages.
    void onCompEnter() override;
    // updateBlocks, then the tag notice.
    void onCompUpdate(float dt) override;
    // Unsubscribes, leaves its parent and lets every block, group and tag go.
    void onCompExit() override;

    // ---- sizes ----
    int getMapWidth() const { return _mapWidth; }
    int getMapHeight() const { return _mapHeight; }
    const Size& getBlockSize() const { return _blockSize; }
    // The map in points.
    Size getMapSizeInPoints() const;
    const GameDataPtr& getBlockData() const { return _blockData; }
    // The record's "blockTexture"; the shared record's picture is looked up
    // once for all blocks. Null when there is none.
    Texture2D* getBlockTexture(const GameDataPtr& data);
    bool getIsInitBlocks() const { return _isInitBlocks; }
    bool getIsInitSize() const { return _isInitSize; }
    bool getIsBlockTagChanged() const { return _isBlockTagChanged; }
    // Cells marked since the last update, whose edges and pictures the next
    // update rebuilds.
    bool hasPendingChanges() const
    {
        return !_addedIndices.empty() || !_removedIndices.empty() || !_surfaceDirtyIndices.empty();
    }
    Boundary* getBoundary() const { return _boundary.get(); }
    MudRandomer* getGrassMudRandomer() const { return _grassMudRandomer.get(); }
    MudRandomer* getSideMudRandomer() const { return _sideMudRandomer.get(); }
    MudRandomer* getBottomMudRandomer() const { return _bottomMudRandomer.get(); }
    // The terrain's fixed static body, for joints that pin something to the
    // terrain itself. Null before onInitTerrain or without a physics system.
    b2Body* getAnchorBody() const;

    // ---- coordinates ----
    // On the truncated values: 0 <= x < W and 0 <= y < H.
    bool isInMap(const Vec2& coord) const;
    // Both ends included: the map's far corner is in the map.
    bool isPosInMap(const Vec2& pos) const;
    // y * W + x; -1 outside the map (so that no neighbour index wraps into
    // the next row).
    int convertCoordToIndex(const Vec2& coord) const;
    Vec2 convertIndexToCoord(int index) const;
    // The cell centre.
    Vec2 convertCoordToPos(const Vec2& coord) const;
    // Divides by the block size and truncates toward zero: -0.5 block widths
    // is still column 0.
    Vec2 convertPosToCoord(const Vec2& pos) const;
    Vec2 convertToReverseCoord(const Vec2& coord) const;
    Vec2 convertToReverseOrigin(const Vec2& pos) const;
    Vec2 getCornerOffset(Direction direction) const;
    Vec2 getBlockCornerPos(const Vec2& coord, Direction direction) const;

    // ---- blocks ----
    GameBlock* getBlockByCoord(const Vec2& coord) const;
    GameBlock* getBlockByPos(const Vec2& pos) const;
    GameBlock* getBlockByID(int id) const { return getEntity(id); }
    bool hasTerrain(const Vec2& coord) const { return getBlockByCoord(coord) != nullptr; }
    bool hasTerrainByPos(const Vec2& pos) const { return getBlockByPos(pos) != nullptr; }
    // In creation order.
    std::vector<GameBlock*> getAllBlocks() const { return getAllEntities(); }
    // The rectangle spanned by the two cells (either order), corners
    // included: rows from the lower y up, each from the lower x.
    std::vector<GameBlock*> getBlocksInArea(const Vec2& coordA, const Vec2& coordB) const;
    std::vector<GameBlock*> getBlocksInAreaByPos(const Vec2& posA, const Vec2& posB) const;

    // ---- changing blocks ----
    // Every block joins a cell through addBlock and leaves it through
    // forceRemoveBlock (where its body and edges are made and dropped); the
    // operations below only decide what is marked and mirrored around them.
    // Once the blocks are loaded a creation marks its cell for the next
    // update and shows the block as its world is shown. With `mirror` the
    // other world loses the block of the reverse cell. Null outside the map.
    GameBlock* createBlock(const Vec2& coord, bool mirror);
    // With the record "<name>_<0 black, 1 white>" instead of the shared one.
    GameBlock* createBlock(const std::string& name, const Vec2& coord, bool mirror);
    // With `mirror` the other world gains a block in the reverse cell when
    // that cell is empty.
    void removeBlock(GameBlock* block, bool mirror);
    void removeBlock(const Vec2& coord, bool mirror);
    // Without marking and without mirroring.
    GameBlock* forceCreateBlock(const Vec2& coord);
    GameBlock* forceCreateBlock(const std::string& name, const Vec2& coord);
    void forceRemoveBlock(GameBlock* block);
    // Puts the block into its cell; a block already there leaves first.
    // False for a null block or a cell outside the map.
    bool addBlock(GameBlock* block);
    bool addBlockAndRefresh(GameBlock* block);

    // ---- tags ----
    // Refused (false) for null, a tag already here or a cell outside the map.
    bool addBlockTag(BlockTag* tag);
    void removeBlockTag(BlockTag* tag);
    // After a placed tag's settings changed: its neighbours are rebuilt and
    // the change is announced, as for a new tag.
    void refreshBlockTag(BlockTag* tag);
    std::vector<BlockTag*> getBlockTags(const Vec2& coord) const;
    // The same without a copy; valid until the tags change.
    std::span<BlockTag* const> getBlockTagSpan(const Vec2& coord) const;
    std::vector<BlockTag*> getBlockTagsInArea(const Vec2& coordA, const Vec2& coordB) const;
    std::size_t getBlockTagCount() const { return _blockTags.size(); }

    // ---- groups ----
    // Covers every groupable block anew, greedily: bottom rows first, each
    // rectangle as wide, then as tall, as it can be. The parser is only passed
    // along; grouping needs nothing of it.
    void parseBlockGroups(MapParser* parser);
    // By hand: the next regrouping is then a whole one.
    void addBlockGroup(BlockGroup* group);
    void removeBlockGroup(BlockGroup* group);
    void updateAllBlockGroups(float dt);
    bool isCoordInGroup(const Vec2& coord) const;
    bool isIndexInGroup(int index) const;
    // The group covering the cell, or null.
    BlockGroup* getGroupAtIndex(int index) const;
    // In the order of their bottom-left cells.
    const std::vector<BlockGroup*>& getBlockGroups() const { return _blockGroups; }
    // Whether the cell's block may be grouped changed (a block came, went or
    // was kept out of groups): the next regrouping looks there.
    void markGroupingChanged(int index);

    // ---- queries ----
    // Open at pos + (0, distance) and solid (or beyond the map's bottom or
    // top) at pos - (0, distance); upside down the other way round.
    bool isPosGround(const Vec2& pos, float distance, bool upsideDown) const;
    // The height of the blocks under the point, counted down from the cell
    // below it until the other world has a block, or a solid tag, in the
    // reverse cell.
    float getThicknessUnderPos(const Vec2& pos, bool upsideDown) const;

    // ---- life cycle ----
    // From the map parser: the grid, the node size and the boundary.
    void onInitTerrain(const Size& mapSize, const Size& tileSize);
    // Applies the cells marked since the last update: regrouping, then each
    // marked cell's surface once, in ascending order.
    void updateBlocks();
    // Every block's flip, and the terrain fades out (hide) or in (show).
    void runFlipActionForAllBlocks(bool show, float duration);
    // "mapSize" and "blockSize" as "{w,h}", and "blocks": the rows from the
    // top, '#' for a block and '.' for an empty cell.
    VariantMap serialize() const;

    void onFlipWorld(GameMessage* message);
    void onMapLoadStatusChanged(GameMessage* message);
    void onWorldLoadStatusChanged(GameMessage* message);

protected:
    GameTerrain() = default;

private:
    GameTerrain* getReverseTerrain() const;
    // The record "<name>_<0 black, 1 white>" of the catalogue.
    GameDataPtr loadBlockRecord(const std::string& name) const;
    GameBlock* placeNewBlock(const GameDataPtr& data, const Vec2& coord);
    GameBlock* createBlockWithRecord(const GameDataPtr& data, const Vec2& coord, bool mirror);
    void onBlockCreated(GameBlock* block);
    // The four neighbours of a cell that lie in the map.
    void markNeighboursDirty(int index);
    void markDirty(int index);
    // Grouped blocks lose their sprite and the others get one back.
    void refreshBlockSprites();
    void refreshBlockSprite(int index);
    // Appends the cell unless its mark is set, and sets it: the changed cells
    // between regroupings, the cells whose sprites a regrouping looks at
    // within it.
    void markCellOnce(int index, std::vector<int>& cells);
    // The groups made again where grouping changed since the last time, with
    // the same rectangles a whole parseBlockGroups would give (see
    // GameTerrainGroups.cpp); a whole one after groups were placed by hand.
    void regroupChangedCells();
    void clearGroupingChanges();
    // The group's cells take it (or lose it); one reference is kept while it
    // is placed.
    void placeGroup(BlockGroup* group);
    void unplaceGroup(BlockGroup* group);
    int groupStartIndex(const BlockGroup* group) const;
    int groupLastIndex(const BlockGroup* group) const;
    void releaseEverything();
    // The first tag of the cell, by index then address.
    std::vector<BlockTag*>::const_iterator findFirstTag(int index) const;

    int _mapWidth = 0;
    int _mapHeight = 0;
    Size _blockSize;
    GameDataPtr _blockData;
    RefPtr<Texture2D> _blockTexture;
    bool _isBlockTextureLoaded = false;
    // The pictures of named block records, by their "blockTexture".
    std::map<std::string, RefPtr<Texture2D>> _namedBlockTextures;
    std::vector<GameBlock*> _blockGrid;
    std::vector<BlockTag*> _blockTags;
    // Cell indices; sorted and made unique when they are used, so marking
    // never allocates once the storage has grown.
    std::vector<int> _addedIndices;
    std::vector<int> _removedIndices;
    // Whether a block among them was grouped or groupable.
    bool _removedGrouped = false;
    std::vector<int> _surfaceDirtyIndices;
    std::vector<int> _surfaceWork;
    std::vector<BlockGroup*> _blockGroups;
    // By cell: the group covering it, or null.
    std::vector<BlockGroup*> _cellGroups;
    // Cells whose grouping may have changed since the last regrouping, once
    // each (the marks by cell).
    std::vector<int> _groupingChanged;
    std::vector<char> _groupingMarks;
    // A regrouping's scratch, kept so that it does not allocate each time.
    std::vector<int> _groupingWork;
    std::vector<int> _spriteCells;
    std::vector<BlockGroup*> _groupsMade;
    std::vector<BlockGroup*> _groupsDropped;
    std::vector<BlockGroup*> _groupsFresh;
    // By cell: the regrouping pass that took it into a group.
    std::vector<std::uint32_t> _groupStamps;
    std::uint32_t _groupPass = 0;
    // False once groups were added or removed by hand: the order of
    // _blockGroups and the greedy cover no longer hold.
    bool _groupsInOrder = true;
    RefPtr<Boundary> _boundary;
    RefPtr<MudRandomer> _grassMudRandomer;
    RefPtr<MudRandomer> _sideMudRandomer;
    RefPtr<MudRandomer> _bottomMudRandomer;
    bool _isInitSize = false;
    bool _isInitBlocks = false;
    bool _isBlockTagChanged = false;
};

} // namespace pw
