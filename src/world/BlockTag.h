// A mark on one terrain cell: it can open the cell's block to its neighbours
// (their facing edges collide, and may be dressed), keep a neighbour's facing
// edge bare, and tell units the cell is solid, shielded, dangerous or pushing.
#pragma once

#include "data/Direction.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace pw {

class GameTerrain;
class Unit;

class BlockTag : public Ref {
public:
    // Bits of desertBit: the side of the tagged cell across which a
    // neighbouring block's edge stays bare.
    static constexpr int kDesertLeft = 1;
    static constexpr int kDesertRight = 2;
    static constexpr int kDesertTop = 4;
    static constexpr int kDesertBottom = 8;

    // A template tag for no cell (index -1); autoreleased.
    static BlockTag* create();
    // A tag for the cell of `coord` / of `index` on that terrain; a cell outside
    // the map gets index -1 and is refused by the terrain. Autoreleased.
    static BlockTag* create(GameTerrain* terrain, const Vec2& coord);
    static BlockTag* create(GameTerrain* terrain, int index);

    ~BlockTag() override = default;

    virtual GameTerrain* getGameTerrain() const { return _gameTerrain; }
    virtual int getIndex() const { return _index; }
    virtual int getDesertBit() const { return _desertBit; }
    virtual void setDesertBit(int bits) { _desertBit = bits; }
    virtual bool getIsCanFlip() const { return _isCanFlip; }
    virtual void setIsCanFlip(bool flag) { _isCanFlip = flag; }
    virtual bool getIsSolid() const { return _isSolid; }
    virtual void setIsSolid(bool flag) { _isSolid = flag; }
    // 0 normal; otherwise the block on the cell counts as open for its
    // neighbours, and with 2 their facing edges are also dressed.
    virtual int getAffectType() const { return _affectType; }
    virtual void setAffectType(int type) { _affectType = type; }
    virtual bool getIsShield() const { return _isShield; }
    virtual void setIsShield(bool flag) { _isShield = flag; }
    // Not owned: the unit that placed the tag takes it away before it goes.
    virtual Unit* getOwner() const { return _owner; }
    virtual void setOwner(Unit* owner) { _owner = owner; }
    virtual bool getIsBlockPushing() const { return _isBlockPushing; }
    virtual void setIsBlockPushing(bool flag) { _isBlockPushing = flag; }
    virtual bool getIsDangerous() const { return _isDangerous; }
    virtual void setIsDangerous(bool flag) { _isDangerous = flag; }

    // Copies every setting (not the cell or the terrain); nothing for null.
    void config(const BlockTag* other);
    // The same object.
    bool isEqual(const BlockTag* other) const { return other == this; }
    // Whether desertBit has the bit of that side (Right, Up, Left, Down only).
    bool isEdgeDesert(Direction direction) const;

private:
    friend class GameTerrain;

    BlockTag() = default;
    // The terrain forgets itself in the tags it still holds when it goes.
    void setGameTerrain(GameTerrain* terrain) { _gameTerrain = terrain; }

    int _index = -1;
    GameTerrain* _gameTerrain = nullptr;
    int _desertBit = 0;
    bool _isCanFlip = true;
    bool _isSolid = false;
    int _affectType = 0;
    bool _isShield = false;
    bool _isBlockPushing = false;
    bool _isDangerous = false;
    Unit* _owner = nullptr;
};

} // namespace pw
