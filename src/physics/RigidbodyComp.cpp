// The rigid body of one entity. Every call that reaches the library checks what
// the library would assert on (a locked world, a foreign fixture, sizes too
// small to have an area, values that are not finite): a bad record or a call
// from a callback must cost one fixture or one move, never the process.
#include "physics/RigidbodyComp.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <numbers>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "physics/PhysicsSystem.h"

namespace pw {

namespace {

// Less than this many points across counts as no size: the library cannot
// give such a polygon an area.
constexpr float kMinExtent = 0.5f;
// A humanoid's vertices are 0.3 of its height apart; below one point the
// library would weld them and fall back to a box of its own.
constexpr float kMinHumanoidExtent = 1.0f;
// Node and body are re-synchronised only when they drift further apart.
constexpr float kSyncThreshold = 0.01f;
// Node rotations are in degrees and turn the opposite way to the library's radians, so the box
// builders negate them first: a node at 90 gives a body angle of about -1.571.
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
// An edge has no area, so the library gives it no mass whatever its density; the value only has to
// pass the check in createFixture.
constexpr float kEdgeDensity = 1.0f;

bool isFinite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool isFinite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// The minimum itself passes: a side of exactly 0.5 points counts as a size. Infinity needs the
// finite test, since it would pass the comparison; zero and negative lengths fail the comparison.
bool hasExtent(float length, float minimum) { return std::isfinite(length) && length >= minimum; }

// The type is compared as a range because a definition may carry a number cast to the enum.
// Negative damping is refused as well, since it would add speed at each step instead of taking it
// away.
bool isValidDefinition(const b2BodyDef& def)
{
    return isFinite(def.position) && std::isfinite(def.angle) && isFinite(def.linearVelocity) &&
           std::isfinite(def.angularVelocity) && std::isfinite(def.linearDamping) && def.linearDamping >= 0.0f &&
           std::isfinite(def.angularDamping) && def.angularDamping >= 0.0f && std::isfinite(def.gravityScale) &&
           def.type >= b2_staticBody && def.type <= b2_dynamicBody;
}

// Each axis is tested by itself and a drift of exactly the threshold is left alone. A NaN
// coordinate compares false, so on its own it never triggers a move.
bool differs(const Vec2& a, const Vec2& b)
{
    return std::fabs(a.x - b.x) > kSyncThreshold || std::fabs(a.y - b.y) > kSyncThreshold;
}

} // namespace

RigidbodyComp* RigidbodyComp::create(b2BodyType bodyType, const Vec2& position)
{
    b2BodyDef def;
    def.type = bodyType;
    // The definition holds metres while callers give points: (128, 64) is stored as (2, 1). A
    // position that is not finite survives the conversion and is refused by init, so the result is
    // then null.
    def.position = convertToB2Vec2(position);
    return create(def);
}

RigidbodyComp* RigidbodyComp::create(const b2BodyDef& bodyDef)
{
    auto* comp = new RigidbodyComp();
    // init fails only for an unusable definition. The component is deleted here and the caller
    // gets null, so callers have to test the result before adding it to an entity.
    if (!comp->init(bodyDef)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

RigidbodyComp* RigidbodyComp::create(const GameDataPtr& data)
{
    b2BodyDef def;
    Size sizeFactor{1.0f, 1.0f};
    if (data) {
        int type = data->getInt("bodyType", 0);
        // Tested as an integer before the cast, so a bad record costs a warning and a static body
        // instead of a failed init.
        if (type < b2_staticBody || type > b2_dynamicBody) {
            logWarning("RigidbodyComp: \"bodyType\" " + std::to_string(type) + " is not 0, 1 or 2; using static");
            type = b2_staticBody;
        }
        def.type = static_cast<b2BodyType>(type);
        sizeFactor = data->getSize("sizeFactor", sizeFactor);
        // Only values that are not finite are replaced. A zero or negative factor is kept and
        // shows up later, when the scaled sides fail the size test and no fixture is made.
        if (!std::isfinite(sizeFactor.width) || !std::isfinite(sizeFactor.height)) {
            logWarning("RigidbodyComp: \"sizeFactor\" is not finite; using (1, 1)");
            sizeFactor = Size{1.0f, 1.0f};
        }
    }
    RigidbodyComp* comp = create(def);
    if (comp) comp->setSizeFactor(sizeFactor);
    return comp;
}

RigidbodyComp::~RigidbodyComp()
{
    // Only a component deleted without leaving its entity still holds a body.
    if (_system) _system->releaseBody(this);
}

bool RigidbodyComp::init(const b2BodyDef& bodyDef)
{
    if (!isValidDefinition(bodyDef)) {
        logWarning("RigidbodyComp: body definition has a value that is not finite or out of range");
        return false;
    }
    _bodyDef = bodyDef;
    // The definition is copied whole, so a pointer the caller left in it would otherwise travel
    // into the body created from it.
    _bodyDef.userData.pointer = 0;
    // The simulation never moves a static body, so its node has to lead; the other types are moved
    // by the step and the node follows. This overwrites an earlier setSynchronizeType, so a
    // different choice has to be made after init.
    _synchronizeType =
        bodyDef.type == b2_staticBody ? SynchronizeType::NodeLeading : SynchronizeType::BodyLeading;
    return true;
}

void RigidbodyComp::onCompEnter()
{
    GameEntity* owner = getOwner();
    if (owner == nullptr) {
        logWarning("RigidbodyComp: joined something that is not an entity; no body");
        return;
    }
    // Null for an entity that is not a scene node. It still gets a body, but both synchronise
    // methods then return at once.
    _node = dynamic_cast<Node*>(owner);
    _system = owner->getPhysicsSystem();
    if (_system == nullptr) {
        logWarning("RigidbodyComp: entity " + std::to_string(owner->getEntityID()) +
                   " has no physics system; no body");
        return;
    }
    // Comes last because the system may answer with onBodyCreated during this call, so the node
    // and system pointers must already be set.
    _system->requestBody(this);
}

void RigidbodyComp::onCompUpdate(float /*dt*/)
{
    // Updates may arrive before the body exists, for instance while its creation waits for the end
    // of a step; both methods return without a body.
    switch (_synchronizeType) {
    case SynchronizeType::BodyLeading: synchronizeBodyLeading(); break;
    case SynchronizeType::NodeLeading: synchronizeNodeLeading(); break;
    case SynchronizeType::None: break;
    }
}

void RigidbodyComp::onCompExit()
{
    // The system is needed for the release, so the pointers are cleared after it. With _system
    // null, the destructor does not release a second time.
    if (_system) _system->releaseBody(this);
    _body = nullptr;
    _system = nullptr;
    _node = nullptr;
}

void RigidbodyComp::onBodyCreated(b2Body* body)
{
    // From here on the setters and getters work on the body. The definition keeps the last values
    // given before this and is no longer updated.
    _body = body;
}

void RigidbodyComp::onPhysicsSystemGone()
{
    // No release here: the system destroys its bodies itself. Clearing both pointers keeps a later
    // exit or the destructor from calling a system that is gone, and makes the setters fall back
    // to the definition.
    _body = nullptr;
    _system = nullptr;
}

// ---- units ----

Vec2 RigidbodyComp::convertToPointVector(const b2Vec2& vector)
{
    return Vec2{vector.x * PhysicsSystem::PTM_RATIO, vector.y * PhysicsSystem::PTM_RATIO};
}

b2Vec2 RigidbodyComp::convertToB2Vec2(const Vec2& point)
{
    // Example: (32, 96) points become (0.5, 1.5) metres.
    return b2Vec2(point.x * PhysicsSystem::IN_PTM_RATIO, point.y * PhysicsSystem::IN_PTM_RATIO);
}

float RigidbodyComp::multPTM(float metres)
{
    return metres * PhysicsSystem::PTM_RATIO;
}

float RigidbodyComp::divPTM(float points)
{
    return points * PhysicsSystem::IN_PTM_RATIO;
}

// ---- the body ----

b2BodyType RigidbodyComp::getBodyType() const
{
    // Falls back to the definition, so the type can be asked for before the component has entered.
    return _body ? _body->GetType() : _bodyDef.type;
}

void RigidbodyComp::setPosition(const Vec2& position)
{
    if (!isFinite(position)) return;
    if (_body == nullptr) {
        _bodyDef.position = convertToB2Vec2(position);
        return;
    }
    // A move refused during a step is dropped, not queued. With NodeLeading the next update still
    // finds node and body apart and tries again; a direct caller has to repeat it.
    if (_body->GetWorld()->IsLocked()) return;
    // SetTransform places the body at once without sweeping through the space between and leaves
    // its velocity as it was.
    _body->SetTransform(convertToB2Vec2(position), _body->GetAngle());
}

void RigidbodyComp::setRotation(float radians)
{
    if (!std::isfinite(radians)) return;
    if (_body == nullptr) {
        _bodyDef.angle = radians;
        return;
    }
    // The same lock rule as in setPosition, but nothing retries this one: the synchronise methods
    // compare positions only, so a turn asked for during a step is lost.
    if (_body->GetWorld()->IsLocked()) return;
    _body->SetTransform(_body->GetPosition(), radians);
}

void RigidbodyComp::setLinearVelocity(const Vec2& velocity)
{
    if (!isFinite(velocity)) return;
    if (_body == nullptr) {
        // Without a body there is no library call to ignore the velocity of a static one, so the
        // test is made here and the definition stays at rest.
        if (_bodyDef.type != b2_staticBody) _bodyDef.linearVelocity = convertToB2Vec2(velocity);
        return;
    }
    // The library leaves static bodies alone and wakes the body for a non-zero value.
    _body->SetLinearVelocity(convertToB2Vec2(velocity));
}

Vec2 RigidbodyComp::getPosition() const
{
    // Reading the definition when there is no body means a position set before entering can be
    // read back, apart from float rounding.
    return convertToPointVector(_body ? _body->GetPosition() : _bodyDef.position);
}

Vec2 RigidbodyComp::getLinearVelocity() const
{
    return convertToPointVector(_body ? _body->GetLinearVelocity() : _bodyDef.linearVelocity);
}

// ---- fixtures ----

b2Fixture* RigidbodyComp::getFirstFixture() const
{
    return _body ? _body->GetFixtureList() : nullptr;
}

void RigidbodyComp::setSensorForAll(bool sensor)
{
    // Without a body the list is empty and nothing happens. Unlike the filter, the flag is not
    // stored, so fixtures created later start with the value of their own definition.
    for (b2Fixture* f = getFirstFixture(); f != nullptr; f = f->GetNext()) f->SetSensor(sensor);
}

void RigidbodyComp::setFrictionForAll(float friction)
{
    if (!std::isfinite(friction) || friction < 0.0f) return;
    // Not stored either, so later fixtures keep their own friction. The library does not change
    // contacts that already exist; they keep the friction mixed when they began.
    for (b2Fixture* f = getFirstFixture(); f != nullptr; f = f->GetNext()) f->SetFriction(friction);
}

void RigidbodyComp::setMaskAndCategoryBitsForAll(std::uint16_t mask, std::uint16_t category)
{
    // Starts from the stored filter so that a group index set through setFilter survives a change
    // of the two bit masks.
    b2Filter filter = _filter;
    filter.maskBits = mask;
    filter.categoryBits = category;
    setFilter(filter);
}

void RigidbodyComp::setFilter(const b2Filter& filter)
{
    // Stored before the loop and regardless of a body, so a filter set before entering reaches the
    // fixtures through createFixture.
    _filter = filter;
    for (b2Fixture* f = getFirstFixture(); f != nullptr; f = f->GetNext()) f->SetFilterData(_filter);
}

b2Fixture* RigidbodyComp::createFixture(const b2FixtureDef& fixtureDef)
{
    // Every builder in this class ends in this method, so the body, lock and value tests here
    // cover them all. A request made too early is refused, not remembered.
    if (_body == nullptr) {
        logWarning("RigidbodyComp: a fixture was asked for before the body exists");
        return nullptr;
    }
    if (_body->GetWorld()->IsLocked()) {
        logWarning("RigidbodyComp: a fixture was asked for inside a physics step");
        return nullptr;
    }
    // The library mixes friction as the square root of the product of both values, so a negative
    // one could turn the result into NaN.
    if (fixtureDef.shape == nullptr || !std::isfinite(fixtureDef.density) || fixtureDef.density < 0.0f ||
        !std::isfinite(fixtureDef.friction) || fixtureDef.friction < 0.0f || !std::isfinite(fixtureDef.restitution)) {
        logWarning("RigidbodyComp: fixture definition without a shape or with a bad density or friction");
        return nullptr;
    }
    // The copy lets the component's filter replace whatever filter the caller put in the
    // definition. The library clones the shape, so builders can pass one that lives on their
    // stack.
    b2FixtureDef def = fixtureDef;
    def.filter = _filter;
    return _body->CreateFixture(&def);
}

b2Fixture* RigidbodyComp::createFixture(const b2Shape& shape, float density)
{
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density;
    return createFixture(def);
}

b2Fixture* RigidbodyComp::createPolygonBox(const Size& size, const Vec2& centre, float angle, float density)
{
    if (!hasExtent(size.width, kMinExtent) || !hasExtent(size.height, kMinExtent)) {
        logDebug("RigidbodyComp: a box without size is not created");
        return nullptr;
    }
    if (!isFinite(centre) || !std::isfinite(angle)) return nullptr;
    b2PolygonShape shape;
    // SetAsBox takes half sides in metres: a box of 64 x 32 points is passed as 0.5 and 0.25.
    shape.SetAsBox(divPTM(size.width * 0.5f), divPTM(size.height * 0.5f), convertToB2Vec2(centre), angle);
    return createFixture(shape, density);
}

b2Fixture* RigidbodyComp::createBox(const Size& size, const Vec2& offset, float angle, float density)
{
    // The size is used as given; sizeFactor is applied only by the builders that take a node.
    return createPolygonBox(size, offset, angle, density);
}

b2Fixture* RigidbodyComp::createBox(Node* node, float density)
{
    if (node == nullptr) return nullptr;
    Size box = node->getBoundingBox().size;
    // The bounding box is the turned picture's; the box below turns with the
    // node's angle, so a quarter turn (a one-way door laid down) must start
    // from the sides the picture had before it.
    if (std::fabs(std::fmod(std::fabs(node->getRotation()), 180.0f) - 90.0f) < 0.5f) {
        // Example: a 20 x 80 picture turned by 90 has an 80 x 20 bounding box; swapped back to 20
        // x 80, the box is turned once, by its angle, and not twice. The remainder by 180 lets 270
        // and -90 match too, within half a degree.
        std::swap(box.width, box.height);
    }
    // Scaled after the swap, so the width factor applies to the picture's own width, not to the
    // side that happens to lie flat.
    Size size{box.width * _sizeFactor.width, box.height * _sizeFactor.height};
    const Vec2& anchor = node->getAnchorPoint();
    // Moves from the anchor to the middle: with anchor (0.5, 0) and a height of 64 the centre lies
    // 32 points above the node's position. The scaled size is used, so a smaller factor shrinks
    // the box towards the anchor.
    Vec2 centre = node->getPosition() +
                  Vec2{size.width * (0.5f - anchor.x), size.height * (0.5f - anchor.y)};
    return createPolygonBox(size, centre, -node->getRotation() * kDegreesToRadians, density);
}

b2Fixture* RigidbodyComp::createBox(Node* node, const GameDataPtr& data, float density)
{
    if (node == nullptr) return nullptr;
    // A missing record or key gives 0, which the size test below refuses.
    float width = data ? data->getFloat("width", 0.0f) : 0.0f;
    float height = data ? data->getFloat("height", 0.0f) : 0.0f;
    Size size{width * _sizeFactor.width, height * _sizeFactor.height};
    // createPolygonBox would refuse these sizes too, but only with a debug line; here the cause is
    // a bad record, which deserves a warning.
    if (!hasExtent(size.width, kMinExtent) || !hasExtent(size.height, kMinExtent)) {
        logWarning("RigidbodyComp: record \"width\"/\"height\" give no usable box size");
        return nullptr;
    }
    const Vec2& anchor = node->getAnchorPoint();
    Vec2 centre = node->getPosition() +
                  Vec2{size.width * (0.5f - anchor.x), size.height * (0.5f - anchor.y)};
    return createPolygonBox(size, centre, -node->getRotation() * kDegreesToRadians, density);
}

b2Fixture* RigidbodyComp::createBevelledBox(Node* node, float bevel, float density)
{
    if (node == nullptr) return nullptr;
    const Size& box = node->getBoundingBox().size;
    const float w = box.width * _sizeFactor.width;
    const float h = box.height * _sizeFactor.height;
    if (!hasExtent(w, kMinExtent) || !hasExtent(h, kMinExtent)) {
        logDebug("RigidbodyComp: a bevelled box without size is not created");
        return nullptr;
    }
    const Vec2& anchor = node->getAnchorPoint();
    const Vec2 centre = node->getPosition() + Vec2{w * (0.5f - anchor.x), h * (0.5f - anchor.y)};
    const float angle = -node->getRotation() * kDegreesToRadians;
    // This outline does not pass through createPolygonBox, so its finite test is repeated here.
    if (!isFinite(centre) || !std::isfinite(angle)) return nullptr;
    // A quarter of the side at most keeps at least half of each face flat: with a width of 40 a
    // bevel of 16 becomes 10 and leaves 20. A negative bevel counts as 0; the corner points then
    // coincide in pairs and the library welds them into a plain box.
    const float cx = std::clamp(bevel, 0.0f, w * 0.25f);
    const float cy = std::clamp(bevel, 0.0f, h * 0.25f);
    const float x = w * 0.5f;
    const float y = h * 0.5f;
    // Counter-clockwise from the right side's lower end.
    const Vec2 outline[8] = {
        {x, -y + cy}, {x, y - cy}, {x - cx, y}, {-x + cx, y}, {-x, y - cy}, {-x, -y + cy}, {-x + cx, -y}, {x - cx, -y},
    };
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Eight is the library's default limit for the vertices of one polygon, so the outline cannot
    // take another point without raising it.
    b2Vec2 vertices[8];
    for (int i = 0; i < 8; ++i) {
        const Vec2& p = outline[i];
        // Turns the point about the box's centre and only then shifts it; the other order would
        // swing the whole box around the origin. For a quarter turn, c = 0 and s = 1 take (x, y)
        // to (-y, x).
        vertices[i] = convertToB2Vec2(centre + Vec2{p.x * c - p.y * s, p.x * s + p.y * c});
    }
    b2PolygonShape shape;
    shape.Set(vertices, 8);
    return createFixture(shape, density);
}

b2Fixture* RigidbodyComp::createHumanoid(Node* node, float density)
{
    if (node == nullptr) return nullptr;
    const Size& box = node->getBoundingBox().size;
    float w = box.width * _sizeFactor.width;
    float h = box.height * _sizeFactor.height;
    if (!hasExtent(w, kMinHumanoidExtent) || !hasExtent(h, kMinHumanoidExtent)) {
        logDebug("RigidbodyComp: a humanoid without size is not created");
        return nullptr;
    }
    const Vec2& anchor = node->getAnchorPoint();
    // The shift from anchor to middle, without the node's position: with anchor (0.5, 0) it is (0,
    // h / 2), which puts the lowest points at height 0.
    Vec2 c{w * (0.5f - anchor.x), h * (0.5f - anchor.y)};
    // Bevelled lower corners let the body slide over step edges, the upper ones
    // keep it from catching on ceilings.
    const Vec2 outline[8] = {
        {-0.25f * w, -0.5f * h}, {0.25f * w, -0.5f * h}, {0.5f * w, 0.0f},       {0.5f * w, 0.3f * h},
        {0.2f * w, 0.5f * h},    {-0.2f * w, 0.5f * h},  {-0.5f * w, 0.3f * h}, {-0.5f * w, 0.0f},
    };
    b2Vec2 vertices[8];
    // For a 40 x 100 picture the bottom runs from -10 to 10, the full width of 40 lies between the
    // middle and 30 above it, and the top runs from -8 to 8, all shifted by c.
    for (int i = 0; i < 8; ++i) vertices[i] = convertToB2Vec2(c + outline[i]);
    b2PolygonShape shape;
    shape.Set(vertices, 8);
    return createFixture(shape, density);
}

b2Fixture* RigidbodyComp::createCircle(float radius, const Vec2& centre, float density)
{
    // The diameter is what is tested, so the smallest radius accepted is 0.25 points.
    if (!hasExtent(radius * 2.0f, kMinExtent) || !isFinite(centre)) {
        logDebug("RigidbodyComp: a circle without size is not created");
        return nullptr;
    }
    b2CircleShape shape;
    shape.m_radius = divPTM(radius);
    shape.m_p = convertToB2Vec2(centre);
    return createFixture(shape, density);
}

b2Fixture* RigidbodyComp::createEdgeFixture(const Vec2& a, const Vec2& b, float density)
{
    if (!isFinite(a) || !isFinite(b) || !hasExtent(a.distance(b), kMinExtent)) {
        logDebug("RigidbodyComp: an edge without length is not created");
        return nullptr;
    }
    b2EdgeShape shape;
    // A two-sided edge collides from both sides, so the order of the end points does not matter.
    // It knows nothing of neighbouring edges.
    shape.SetTwoSided(convertToB2Vec2(a), convertToB2Vec2(b));
    return createFixture(shape, density);
}

b2Fixture* RigidbodyComp::createEdge(const Vec2& a, const Vec2& b)
{
    return createEdgeFixture(a, b, kEdgeDensity);
}

b2Fixture* RigidbodyComp::createEdge(const Vec2& a, const Vec2& b, const Vec2& /*before*/, const Vec2& /*after*/)
{
    return createEdgeFixture(a, b, kEdgeDensity);
}

bool RigidbodyComp::createEdgeBox(const Size& size, const Vec2& origin, float density)
{
    const Vec2 lowerLeft = origin;
    const Vec2 lowerRight = origin + Vec2{size.width, 0.0f};
    const Vec2 upperRight = origin + Vec2{size.width, size.height};
    const Vec2 upperLeft = origin + Vec2{0.0f, size.height};
    // Bottom, right, top, left: the order the world's boundary is built in.
    const Vec2 edges[4][2] = {
        {lowerLeft, lowerRight}, {lowerRight, upperRight}, {upperRight, upperLeft}, {upperLeft, lowerLeft}};
    // A failed edge does not stop the others, and those made stay on the body. A size of (100, 0)
    // gives the bottom and top edges but no sides, and returns false.
    bool all = true;
    for (const auto& edge : edges) {
        if (createEdgeFixture(edge[0], edge[1], density) == nullptr) all = false;
    }
    return all;
}

bool RigidbodyComp::destroyFixture(b2Fixture* fixture)
{
    // The fixture is read to find its body, so the pointer must still be alive: one that was
    // already destroyed cannot be recognised here.
    if (fixture == nullptr || _body == nullptr || fixture->GetBody() != _body) return false;
    if (_body->GetWorld()->IsLocked()) {
        logWarning("RigidbodyComp: a fixture cannot be destroyed inside a physics step");
        return false;
    }
    // Frees the fixture, so each copy of the pointer dangles afterwards. A loop that starts from
    // getFirstFixture has to fetch GetNext before destroying.
    _body->DestroyFixture(fixture);
    return true;
}

// ---- node and body ----

void RigidbodyComp::synchronizeNodeLeading()
{
    if (_body == nullptr || _node == nullptr) return;
    const Vec2& nodePosition = _node->getPosition();
    // Only the position is compared and copied; a turn of the node does not reach the body. The
    // threshold also absorbs the rounding between points and metres, so a resting body is not
    // placed anew each frame.
    if (differs(nodePosition, getPosition())) setPosition(nodePosition);
}

void RigidbodyComp::synchronizeBodyLeading()
{
    if (_body == nullptr || _node == nullptr) return;
    Vec2 bodyPosition = getPosition();
    // The node's own setter: units override setPosition to move the body too,
    // which would feed the body its own position back.
    if (differs(_node->getPosition(), bodyPosition)) _node->Node::setPosition(bodyPosition);
}

} // namespace pw
