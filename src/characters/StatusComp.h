// Which way a unit faces and which way its own gravity pulls: converts between
// screen directions and directions relative to that gravity, applies the gravity
// to the unit's body every frame and answers the orientation-dependent terrain
// questions (corners, occupied cells, what lies ahead, may the hero flip here).
#pragma once

#include <array>

#include "data/Direction.h"
#include "data/GameData.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

// CharacterGravityChanged, posted on the unit's own message center.
struct MessageDataGravityChanged {
    Unit* unit = nullptr;
    Direction oldDirection = Direction::Down;
    Direction newDirection = Direction::Down;
};

class StatusComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    // Facing right, gravity down.
    static StatusComp* create();
    // "facing" of the unit's status record: "left" makes the unit's normal
    // facing left, anything else right. A null record gives the defaults.
    static StatusComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);

    // Applies the unit's own gravity to its rigid body (gravity scale, or a
    // sideways force of the world gravity's strength).
    void onCompUpdate(float dt) override;

    // The facing the picture shows while the model's x scale is positive.
    virtual Direction getNormalFacing() const { return _normalFacing; }
    virtual Direction getGravityDirection() const { return _gravityDirection; }
    void setNormalFacing(Direction facing) { _normalFacing = facing; }

    // ---- facing: carried only by the sign of the model's x scale ----
    // Relative to the unit's gravity (Right or Left).
    Direction getFacingDirection() const;
    void setFacing(Direction direction);
    Direction getFacingDirectionAbsolutely() const;
    bool isFacingLeft() const { return getFacingDirection() == Direction::Left; }

    // ---- gravity frame: quarter turns from normal (down 0, right 1, up 2, left 3) ----
    int getDirectionOffset() const;
    float getDirectionAngle() const;
    // For the eight real directions; None stays None.
    Direction convertDirectionToRelative(Direction direction) const;
    Direction convertDirectionToAbsolute(Direction direction) const;
    Vec2 convertVec2ToRelative(const Vec2& v) const;
    Vec2 convertVec2ToAbsolute(const Vec2& v) const;

    bool isUpsidedown() const { return _gravityDirection == Direction::Up; }
    // Lifts or lowers the unit by almost its height, turns it, mirrors its
    // facing and posts CharacterGravityChanged. False (nothing done) for the
    // current direction or a direction that is not straight.
    bool changeGravityDirection(Direction direction);
    bool flipGravity();

    // ---- geometry, in world points ----
    // A point one point inside the collision box: an edge midpoint for a
    // straight direction, a corner for a diagonal. Absolute direction.
    Vec2 getCornerPosAbsolutely(Direction direction) const;
    // Direction relative to the gravity.
    Vec2 getCornerPos(Direction direction) const;
    // The lower front corner.
    Vec2 getFootFacingPos() const;
    // Grid cells of the four edge midpoints: right, up, left, down (absolute).
    std::array<Vec2, 4> getOccupyCoords() const;
    // The body's velocity in points per second; (0, 0) without a body.
    Vec2 getAbsoluteVelocity() const;
    Vec2 getRelativeVelocity() const;
    // 1 a wall ahead, -1 a drop ahead, 0 otherwise.
    int getHorizonAhead() const;
    // 1 the hero may flip here, 0 not here, -1 not standing on the ground.
    int canFlip() const;

private:
    Node* getFacingModel() const;

    Direction _normalFacing = Direction::Right;
    Direction _gravityDirection = Direction::Down;
    // Only for a unit whose model failed to load: with no picture to mirror,
    // the facing still has to survive a turn of gravity.
    bool _mirroredWithoutModel = false;
};

} // namespace pw
