// The unit status: facing, the unit's own gravity and the terrain questions
// that depend on which way is down for it.
#include "characters/StatusComp.h"

#include <box2d/box2d.h>

#include <cmath>

#include "characters/Character.h"
#include "characters/MonitorComp.h"
#include "framework/MessageId.h"
#include "physics/RigidbodyComp.h"
#include "world/BlockTag.h"
#include "world/GameTerrain.h"

namespace pw {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// How far ahead a unit looks for a wall or a drop, in points.
constexpr float kHorizonDistance = 75.0f;
// A unit turned upside down is lifted by almost its height, so that it ends
// up against the ceiling it falls to rather than inside it.
constexpr float kGravityShift = 0.98f;

// Negative differences must wrap into 0..3, not stay negative.
int wrapQuarter(int value)
{
    return ((value % 4) + 4) % 4;
}

Vec2 rotateBy(const Vec2& v, float degrees)
{
    const float radians = degrees * kDegreesToRadians;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Vec2{v.x * c - v.y * s, v.x * s + v.y * c};
}

Direction rotateDirection(Direction direction, int quarters)
{
    const int value = static_cast<int>(direction);
    if (value >= 0 && value < 4) return static_cast<Direction>(wrapQuarter(value + quarters));
    if (value >= 4 && value < 8) return static_cast<Direction>(4 + wrapQuarter(value - 4 + quarters));
    return Direction::None;
}

bool isStraight(Direction direction)
{
    const int value = static_cast<int>(direction);
    return value >= 0 && value < 4;
}

} // namespace

StatusComp* StatusComp::create()
{
    return create(nullptr);
}

StatusComp* StatusComp::create(const GameDataPtr& data)
{
    auto* status = new StatusComp();
    status->init(data);
    return status;
}

bool StatusComp::init(const GameDataPtr& data)
{
    _normalFacing = Direction::Right;
    if (data && data->getString("facing", "") == "left") _normalFacing = Direction::Left;
    return true;
}

void StatusComp::onCompUpdate(float /*dt*/)
{
    Unit* unit = getOwner();
    RigidbodyComp* rigidbody = unit ? unit->getRigidbody() : nullptr;
    b2Body* body = rigidbody ? rigidbody->getBody() : nullptr;
    if (!body) return;
    switch (_gravityDirection) {
    case Direction::Down: body->SetGravityScale(1.0f); break;
    // The world's gravity is vertical, so an upturned unit simply falls upwards.
    case Direction::Up: body->SetGravityScale(-1.0f); break;
    case Direction::Left:
    case Direction::Right: {
        body->SetGravityScale(0.0f);
        if (body->GetType() != b2_dynamicBody) return;
        // Both sides of the product are already in physics units, so the
        // sideways pull has exactly the strength of the world's own gravity.
        const float gy = body->GetWorld()->GetGravity().y;
        const float ox = getOffsetByDirection(_gravityDirection).x;
        body->ApplyForceToCenter(b2Vec2(-gy * ox * body->GetMass(), 0.0f), true);
        break;
    }
    default: break;
    }
}

Node* StatusComp::getFacingModel() const
{
    Unit* unit = getOwner();
    return unit ? unit->getModel() : nullptr;
}

Direction StatusComp::getFacingDirection() const
{
    const Node* model = getFacingModel();
    const bool mirrored = model ? model->getScaleX() < 0.0f : _mirroredWithoutModel;
    return mirrored ? getAntiDirection(_normalFacing) : _normalFacing;
}

void StatusComp::setFacing(Direction direction)
{
    const bool mirrored = direction != _normalFacing;
    Node* model = getFacingModel();
    if (!model) {
        _mirroredWithoutModel = mirrored;
        return;
    }
    const float magnitude = std::fabs(model->getScaleX());
    model->setScaleX(mirrored ? -magnitude : magnitude);
}

Direction StatusComp::getFacingDirectionAbsolutely() const
{
    return convertDirectionToAbsolute(getFacingDirection());
}

int StatusComp::getDirectionOffset() const
{
    if (!isStraight(_gravityDirection)) return 0;
    return wrapQuarter(static_cast<int>(_gravityDirection) + 1);
}

float StatusComp::getDirectionAngle() const
{
    return static_cast<float>(getDirectionOffset()) * 90.0f;
}

Direction StatusComp::convertDirectionToRelative(Direction direction) const
{
    return rotateDirection(direction, -getDirectionOffset());
}

Direction StatusComp::convertDirectionToAbsolute(Direction direction) const
{
    return rotateDirection(direction, getDirectionOffset());
}

Vec2 StatusComp::convertVec2ToRelative(const Vec2& v) const
{
    return rotateBy(v, -getDirectionAngle());
}

Vec2 StatusComp::convertVec2ToAbsolute(const Vec2& v) const
{
    return rotateBy(v, getDirectionAngle());
}

bool StatusComp::changeGravityDirection(Direction direction)
{
    if (direction == _gravityDirection || !isStraight(direction)) return false;
    const Direction previous = _gravityDirection;
    _gravityDirection = direction;
    Unit* unit = getOwner();
    if (unit) {
        const float lift = kGravityShift * unit->getCollideSize().height * getOffsetByDirection(direction).y;
        unit->setPosition(unit->getPosition() + Vec2{0.0f, lift});
        unit->setRotation(-getDirectionAngle());
    }
    // The turn mirrors the picture on screen; mirroring the facing as well
    // keeps the unit looking the way it looked.
    setFacing(getAntiDirection(getFacingDirection()));
    if (unit) {
        MessageDataGravityChanged data{unit, previous, direction};
        unit->postMessage(MessageId::CharacterGravityChanged, &data);
    }
    return true;
}

bool StatusComp::flipGravity()
{
    return changeGravityDirection(getAntiDirection(_gravityDirection));
}

Vec2 StatusComp::getCornerPosAbsolutely(Direction direction) const
{
    const Unit* unit = getOwner();
    if (!unit) return Vec2{};
    const Size& size = unit->getCollideSize();
    const Node* model = unit->getModel();
    const Vec2 anchor = model ? model->getAnchorPoint() : unit->getAnchorPoint();
    const Vec2 centre = unit->getPosition() +
                        convertVec2ToAbsolute(Vec2{(0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height});
    const Vec2 offset = getOffsetByDirection(direction);
    // One point short of the edge, so that the point is inside the box.
    return centre + Vec2{offset.x * (size.width * 0.5f - 1.0f), offset.y * (size.height * 0.5f - 1.0f)};
}

Vec2 StatusComp::getCornerPos(Direction direction) const
{
    return getCornerPosAbsolutely(convertDirectionToAbsolute(direction));
}

Vec2 StatusComp::getFootFacingPos() const
{
    return getCornerPos(isFacingLeft() ? Direction::LeftDown : Direction::RightDown);
}

std::array<Vec2, 4> StatusComp::getOccupyCoords() const
{
    std::array<Vec2, 4> coords{};
    const Unit* unit = getOwner();
    const GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    if (!terrain) return coords;
    const Direction sides[4] = {Direction::Right, Direction::Up, Direction::Left, Direction::Down};
    for (std::size_t i = 0; i < coords.size(); ++i) {
        coords[i] = terrain->convertPosToCoord(getCornerPosAbsolutely(sides[i]));
    }
    return coords;
}

Vec2 StatusComp::getAbsoluteVelocity() const
{
    const Unit* unit = getOwner();
    const RigidbodyComp* rigidbody = unit ? unit->getRigidbody() : nullptr;
    return rigidbody ? rigidbody->getLinearVelocity() : Vec2{};
}

Vec2 StatusComp::getRelativeVelocity() const
{
    return convertVec2ToRelative(getAbsoluteVelocity());
}

int StatusComp::getHorizonAhead() const
{
    const Unit* unit = getOwner();
    const GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    if (!terrain) return 0;
    // Along the world's axes whatever the gravity: only upside down reverses
    // which way is up.
    const Vec2 position = unit->getPosition();
    const float ahead = getFacingDirectionAbsolutely() == Direction::Left ? -kHorizonDistance : kHorizonDistance;
    const Vec2 cell = terrain->convertPosToCoord(Vec2{position.x + ahead, position.y});
    const float up = isUpsidedown() ? -1.0f : 1.0f;

    bool wall = true;
    for (int i = 0; i <= 2 && wall; ++i) {
        wall = terrain->hasTerrain(cell + Vec2{0.0f, up * static_cast<float>(i)});
    }
    if (wall) return 1;

    if (!terrain->isInMap(cell + Vec2{0.0f, -2.0f * up})) return 0;
    for (int i = 0; i <= 2; ++i) {
        if (terrain->hasTerrain(cell - Vec2{0.0f, up * static_cast<float>(i)})) return 0;
    }
    return terrain->getBlockTagSpan(cell).empty() ? -1 : 0;
}

int StatusComp::canFlip() const
{
    const auto* character = dynamic_cast<const Character*>(getOwner());
    if (!character) return 0;
    if (!character->isOnGround()) return -1;
    const GameTerrain* terrain = character->getTerrain();
    if (!terrain) return 0;
    const Size& size = character->getCollideSize();
    const Vec2 position = character->getPosition();
    const Vec2 half = convertVec2ToAbsolute(Vec2{size.width * 0.5f, 0.0f});
    const Vec2 feet[2] = {position - half, position + half};
    for (const Vec2& foot : feet) {
        for (const BlockTag* tag : terrain->getBlockTagSpan(terrain->convertPosToCoord(foot))) {
            if (!tag->getIsCanFlip()) return 0;
        }
    }
    // After the flip she stands on the other side of this ground, inside what
    // is solid here: it must be deeper than she is tall.
    for (const Vec2& foot : feet) {
        if (!(terrain->getThicknessUnderPos(foot, isUpsidedown()) > size.height)) return 0;
    }
    return 1;
}

} // namespace pw
