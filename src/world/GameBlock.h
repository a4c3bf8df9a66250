// One square block of a world's terrain: its picture in the terrain node, its
// static body with one collision edge per exposed side, and the grass and mud
// pictures dressing its exposed edges (in the world's surface layer).
#pragma once

#include <array>

#include "data/Direction.h"
#include "data/GameData.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "world/GameEntity.h"

namespace pw {

class Action;
class BoxFrameComp;
class GameTerrain;
class MudRandomer;
class Node;
class RigidbodyComp;
class Sprite;

// Only blocks of type 0 are dressed; every block the game makes is of type 0.
using BlockType = int;

class GameBlock : public GameEntity, public Ref {
public:
    // A side's decoration is the surface child with this tag plus the side.
    static constexpr int kDecorationTagBase = 1000;
    // The side's decoration state: none, or which picture rule chose it.
    static constexpr int kDecorationNone = -1;
    static constexpr int kDecorationRandom = 0;
    static constexpr int kDecorationLeftEnd = 1;
    static constexpr int kDecorationRightEnd = 2;
    static constexpr int kDecorationBothEnds = 3;
    // The grass end pieces: left end, right end, a lone block.
    static constexpr int kGrassLeftEndPicture = 4;
    static constexpr int kGrassRightEndPicture = 5;
    static constexpr int kGrassBothEndsPicture = 6;

    // Autoreleased; keeps the record. setCoord then onEnterTerrain place it.
    static GameBlock* create(const GameDataPtr& data);
    ~GameBlock() override;

    virtual bool getIsSpriteVisible() const { return _isSpriteVisible; }
    virtual const Vec2& getCoord() const { return _coord; }
    virtual void setCoord(const Vec2& coord) { _coord = coord; }
    virtual BlockType getBlockType() const { return _blockType; }
    virtual void setBlockType(BlockType type) { _blockType = type; }
    // Kept by id: the entity may go first, and then this reads null.
    virtual GameEntity* getAttachedEntity() const;
    virtual void setAttachedEntity(GameEntity* entity);
    virtual const GameDataPtr& getBlockData() const { return _blockData; }
    virtual bool getCanGroup() const { return _canGroup; }
    virtual Node* getFrontDecoration() const { return _frontDecoration.get(); }
    // Retained; it leaves its parent when the block leaves the terrain.
    virtual void setFrontDecoration(Node* decoration) { _frontDecoration = decoration; }
    virtual Node* getSurface() const { return _surface.get(); }
    virtual Sprite* getSprite() const { return _sprite.get(); }
    // Null while no side is exposed (and without a physics system).
    virtual RigidbodyComp* getRigidbody() const { return _rigidbody; }
    virtual BoxFrameComp* getBoxFrame() const { return _boxFrame; }
    // Binds to the terrain's world and moves to the cell centre; the surface
    // node comes with the first decoration. The static body (block bits) and its box frame come with
    // the first exposed side in updateSurface, and go when no side is exposed.
    virtual void onEnterTerrain(GameTerrain* terrain);
    // Surface, front decoration and sprite leave; components and handlers go.
    virtual void onExitTerrain();

    GameTerrain* getGameTerrain() const { return _terrain; }

    // The sprite's position, else the cell centre.
    Vec2 getPosition() const;
    // Sprite and surface node, where they exist.
    void setPosition(const Vec2& position);
    void setRotation(float degrees);
    void setScale(float scale);
    // The sprite runs it, the surface node a copy.
    void runAction(Action* action);
    float getRotation() const { return 0.0f; }
    float getScale() const;

    // The block of the neighbouring cell, or null.
    GameBlock* getAdjacent(Direction direction) const;
    // Clearing it rebuilds the picture at once.
    void setCanGroup(bool canGroup);
    void setSpriteVisible(bool visible);

    // Drops the sprite inside a block group; makes one outside.
    void updateSprite();
    // The picture, then per side Right, Up, Left, Down: the collision edge
    // where the side is exposed, and the side's decoration. A block left with
    // no edge gives its body back.
    void updateSurface();
    // Showing puts the sprite, the surface and its decorations at full
    // opacity at once; hiding leaves them (the terrain node fades).
    void runFlipAction(bool show, float duration);
    Vec2 getCornerRelativePos(Direction direction) const;
    Vec2 getCornerAbsolutePos(Direction direction) const;

    // ---- edges and their decoration ----
    // No block beside, or the block beside is opened by a tag.
    bool isEdgeBoundary(Direction side) const;
    bool isEdgeNeededToDecorate(Direction side) const;
    // For LeftUp and RightUp: the diagonal cell and the two cells between are
    // all empty.
    bool isCornerCliff(Direction diagonal) const;
    void addDecoration(Direction side);
    Node* getDecoration(Direction side) const;
    void removeDecoration(Direction side);
    // Every edge fixture and every decoration.
    void clearSurface();
    int getDecorationState(Direction side) const;

protected:
    GameBlock();
    bool init(const GameDataPtr& data);

private:
    static constexpr int kSideCount = 4;

    static int sideIndex(Direction side);
    MudRandomer* getRandomerOfSide(Direction side) const;
    // The static body and the box frame, made when missing; false without a
    // physics system.
    bool ensureBody();
    void releaseBody();
    bool hasEdges() const;
    // The surface node, made (and placed in the surface layer) when missing.
    Node* ensureSurface();
    void releaseSurface();

    Vec2 _coord;
    BlockType _blockType = 0;
    GameDataPtr _blockData;
    bool _canGroup = true;
    bool _isSpriteVisible = true;
    // A picture that could not be loaded is not asked for again.
    bool _isTextureMissing = false;
    GameTerrain* _terrain = nullptr;
    RefPtr<Sprite> _sprite;
    RefPtr<Node> _surface;
    RigidbodyComp* _rigidbody = nullptr;
    BoxFrameComp* _boxFrame = nullptr;
    int _attachedEntityID = -1;
    RefPtr<Node> _frontDecoration;
    std::array<int, kSideCount> _decorationStates{};
    // What the side's picture shows (its sprite frame, or its texture for a
    // picture made from a file): a new draw of the same picture keeps the old.
    std::array<RefPtr<Ref>, kSideCount> _decorationPictures;
};

} // namespace pw
