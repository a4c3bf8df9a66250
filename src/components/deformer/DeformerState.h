// One shape of a deformer, read from its small map
// ("data/deformer_state_<name>.tmx": a "terrain" tile layer, centred on its
// middle tile, and an "icon" map property). Showing it pushes its blocks out
// of the deformer's cell into the shape's cells; dismissing it pulls them back
// in and takes them away. Both are mirrored into the other world.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace pw {

class GameBlock;
class Unit;

class DeformerState : public Ref {
public:
    // A shape map larger than this on a side is a broken file.
    static constexpr int kMaxSide = 31;

    // Autoreleased; null (logged with the owner's name and place) when the
    // map is missing, has no "terrain" layer, has an even or too large side
    // (no middle tile to centre on) or a tile of no tileset.
    static DeformerState* create(Unit* owner, const std::string& path);
    bool init(Unit* owner, const std::string& path);

    // After `delay` (at once below a millisecond) the shape's empty cells get
    // blocks, which travel out from the owner's cell over `duration`. The
    // flip is held until they have arrived.
    void show(float delay, float duration);
    // The blocks this shape placed travel back into the owner's cell over
    // `duration` and then leave.
    void dismiss(float duration);

    // The terrain cell of the owner's place.
    Vec2 getOwnerCoord() const;
    Vec2 getAbsoluteCoord(const Vec2& offset) const;

    virtual bool getIsTransforming() const { return _isTransforming; }
    virtual const std::string& getIconPath() const { return _iconPath; }
    Unit* getOwner() const { return _owner; }
    const Size& getSize() const { return _size; }
    const std::vector<Vec2>& getCells() const { return _cells; }
    const std::vector<int>& getPlacedIndices() const { return _placedIndices; }

protected:
    DeformerState() = default;

private:
    void place(float duration);
    void finishShowing();

    // The deformer's unit; the state lives inside its component.
    Unit* _owner = nullptr;
    bool _isTransforming = false;
    bool _holdsFlip = false;
    std::string _iconPath;
    Size _size;
    std::vector<Vec2> _cells;
    std::vector<int> _placedIndices;
    // The blocks behind the indices: only they are pulled back, never a block
    // something else has put into one of the cells since.
    std::vector<RefPtr<GameBlock>> _placedBlocks;
};

} // namespace pw
