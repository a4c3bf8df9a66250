// One cell of a grower: empty until the grower grows, then a block rising
// into the cell from the one below. A cell something else already fills keeps
// what it has.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace pw {

class GrowerComp;

class GrowerUnit : public Ref {
public:
    // The values are compared as integers: keep them.
    enum State : int { Empty = 0, Vanishing = 1, AboutToGrow = 2, Grown = 3 };

    // Autoreleased.
    static GrowerUnit* create();

    void onCreate(GrowerComp* grower, const Vec2& coord);
    // The grower leaves: later steps of this cell do nothing.
    void onDestroy();

    // After `delay` (at once when it is none) a block grows in the cell,
    // mirrored into the other world. Nothing when already growing or grown.
    void appear(float delay);
    // After `delay` the cell's block shrinks away and leaves, mirrored.
    // Only when growing or grown.
    void disappear(float delay);

    int getState() const { return _state; }
    GrowerComp* getGrower() const { return _grower; }
    const Vec2& getCoord() const { return _coord; }

protected:
    GrowerUnit() = default;

private:
    void grow();
    void vanish();

    int _state = Empty;
    GrowerComp* _grower = nullptr;
    Vec2 _coord;
};

} // namespace pw
