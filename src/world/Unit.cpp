/*
 * Builds a unit from its data record and keeps its scene node, rigid body and recorded state in
 * step. Loading stores the record, attaches a renderer chosen by its keys, and then
 * configRenderAndRigidbody places the node, which passes position and rotation on to the body. The
 * load helpers read the stored record rather than an argument, so setData has to come first, and a
 * body has to exist before edges are added to it or the placement can reach it. Leaving goes
 * through the unit layer, so that its list of units and the scene tree change together.
 */
#include "world/Unit.h"

#include <cmath>

#include "engine/base/Log.h"
#include "physics/AABBComp.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidbodyComp.h"
#include "render/ArmatureRenderComp.h"
#include "render/DuskGenerator.h"
#include "render/IndieAnimationCache.h"
#include "render/ShaderManager.h"
#include "render/SpriteRenderComp.h"
#include "ui/NodeScale.h"
#include "world/DetectorComp.h"
#include "world/DetectorFilter.h"
#include "world/GameTerrain.h"
#include "world/MapParser.h"
#include "world/TerrainQueryComp.h"
#include "world/TriggerComponentSeams.h"
#include "world/UnitLayer.h"
#include "world/World.h"

namespace pw {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// A pushable box's overlap box reaches this far past its sides (the push's
// contact tolerance), and not at all above or below.
const Size kPushContactReach{10.0f, 0.0f};

// Turns counter-clockwise for positive radians: (1, 0) by a quarter turn gives (0, 1).
Vec2 rotateBy(const Vec2& v, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Vec2{v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

// The unit comes back autoreleased, so a caller that keeps it must retain it or hand it to an
// owner.
Unit* Unit::create(EntityType type)
{
    auto* unit = new Unit();
    if (!unit->initUnit(type)) {
        delete unit;
        return nullptr;
    }
    unit->autorelease();
    return unit;
}

Unit::Unit() = default;

Unit::~Unit()
{
    // Renderers and bodies reach back into the node while they leave.
    clearAllComps();
    clearAllHandlers();
    // Balances the retain taken in setAnimationCache.
    if (_animationCache) _animationCache->release();
}

bool Unit::initUnit(EntityType type)
{
    if (!Node::init()) return false;
    setEntityType(type);
    return true;
}

// The unit holds one reference to its cache. Setting the same cache again changes nothing, and
// null just lets go of the old one.
void Unit::setAnimationCache(IndieAnimationCache* cache)
{
    if (cache == _animationCache) return;
    if (cache) cache->retain();
    if (_animationCache) _animationCache->release();
    _animationCache = cache;
}

void Unit::setPosition(const Vec2& position)
{
    Node::setPosition(position);
    if (_rigidbody) _rigidbody->setPosition(position);
}

void Unit::setPosition3D(const Vec2& position, float /*z*/)
{
    // Our nodes are flat: depth does not draw, only x and y count.
    setPosition(position);
}

void Unit::setRotation(float degrees)
{
    Node::setRotation(degrees);
    // Node angles run clockwise in degrees and body angles counter-clockwise in radians, so 90
    // here becomes about -1.571 on the body.
    if (_rigidbody) _rigidbody->setRotation(-degrees * kDegreesToRadians);
}

void Unit::setScale(float scale)
{
    Node::setScale(scale);
}

void Unit::removeFromParent()
{
    // The layer may drop the last reference to this unit, so nothing may touch a member after
    // removeUnit returns.
    if (UnitLayer* layer = getUnitLayer()) {
        layer->removeUnit(this);
        return;
    }
    Node::removeFromParent();
}

bool Unit::isRecoverable() const
{
    // A unit without a record, or a record without the key, counts as recoverable.
    return _data ? _data->getBool("recoverable", true) : true;
}

void Unit::setUnrecoverable()
{
    // The flag lives in the record, so a call before setData is lost and the unit stays
    // recoverable.
    if (_data) _data->putBool("recoverable", false);
}

VariantValue Unit::getSaveData() const
{
    return _data ? VariantValue(_data->getDynamicDataCopy()) : VariantValue(VariantMap{});
}

bool Unit::isHero() const
{
    // The type is tested first: a trigger is no hero even when it was marked as one.
    if (getEntityType() != EntityType::Character) return false;
    return _markedHero || (_data && _data->getString("characterType") == "hero");
}

bool Unit::loadWithData(const GameDataPtr& data)
{
    if (!data) return false;
    // Kept before a picture is loaded, because loadSpriteRender and the tile lookup read _data.
    setData(data);
    if (getEntityType() == EntityType::Character) {
        // A renderer that cannot be made does not fail the load: the character stays without a
        // model and is placed by its rectangle alone.
        GameDataPtr render = data->getDataCopy("render");
        if (render && render->getString("renderType") == "armature") {
            if (ArmatureRenderComp* armature = ArmatureRenderComp::create(render)) {
                addComp(armature);
                _renderer = armature;
                _model = armature;
            }
        } else if (render) {
            if (SpriteRenderComp* sprite = SpriteRenderComp::createWithData(render)) {
                addComp(sprite);
                _renderer = sprite;
                _model = sprite;
            }
        }
    } else if (data->getInt("gid", 0) != 0) {
        // A non-zero gid wins over "textureFile", which is not tried afterwards even if the tile's
        // picture is not found.
        loadSpriteRenderFromTiledMap();
    } else if (data->hasKey("textureFile")) {
        loadSpriteRender(data->getString("textureFile"));
    }
    configRenderAndRigidbody(data);
    return true;
}

void Unit::configRenderAndRigidbody(const GameDataPtr& data)
{
    if (!data) return;
    // The swap of black and white applies in a white world, and only if the record asks for it. An
    // armature is recognised through the renderer and a sprite through the model, so the model
    // must be loaded before this runs; other kinds keep their shader.
    if (data->getBool("useShader", false) && isWhite() && _model) {
        if (GLProgram* shader = ShaderManager::getInstance()->getFlipBlackWhiteShader()) {
            if (auto* armature = dynamic_cast<ArmatureRenderComp*>(_renderer)) {
                armature->setGLProgram(shader);
            } else if (auto* sprite = dynamic_cast<Sprite*>(_model)) {
                sprite->setGLProgram(shader);
            }
        }
    }
    const float rotation = data->getFloat("rotation", 0.0f);
    setRotation(rotation);
    const Vec2 anchor = data->getVec2("anchor", Vec2{0.5f, 0.0f});
    setAnchorPoint(anchor);
    const float width = data->getFloat("width", 0.0f);
    const float height = data->getFloat("height", 0.0f);
    // The map's object rectangle is centred on (x, y); the anchor picks the pivot.
    const Vec2 offset = rotateBy(Vec2{width * (anchor.x - 0.5f), height * (anchor.y - 0.5f)},
                                 -rotation * kDegreesToRadians);
    // With width 100, height 40, anchor (0.5, 0) and no rotation the offset is (0, -20), the
    // middle of the bottom side. At 90 degrees the same side has turned to the left and the offset
    // is (-20, 0).
    setPosition(Vec2{data->getFloat("x", 0.0f), data->getFloat("y", 0.0f)} + offset);
    // The body's size factor shrinks the shown box: 64 by 64 with a factor of (1, 0.975) collides
    // as 64 by 62.4. The factor is read from the body, so loadRigidbody must run earlier. Without
    // a model the record's rectangle is taken unscaled.
    if (_model) {
        const Size box = _model->getBoundingBox().size;
        const Size factor = _rigidbody ? _rigidbody->getSizeFactor() : Size{1, 1};
        _collideSize = Size{box.width * factor.width, box.height * factor.height};
    } else {
        _collideSize = Size{width, height};
    }
    // loadRigidbody sets the same bits before its caller adds fixtures. The domino and schedule
    // items add theirs between the two calls, so this one covers them.
    if (_rigidbody) {
        _rigidbody->setMaskAndCategoryBitsForAll(generateDefaultMaskBits(getEntityType()),
                                                 generateDefaultCategoryBits(getEntityType()));
    }
}

bool Unit::loadSpriteRender(const std::string& textureName)
{
    SpriteRenderComp* sprite = SpriteRenderComp::create(textureName);
    if (!sprite) {
        logWarning("unit " + std::to_string(getEntityID()) + ": no picture \"" + textureName + "\"");
        return false;
    }
    addComp(sprite);
    _renderer = sprite;
    _model = sprite;
    const GameDataPtr& data = _data;
    // The picture is already attached, so a missing record is a success: the sprite just keeps its
    // own place and size.
    if (!data) return true;
    if (World* world = getWorld()) {
        if (MapParser* parser = world->getParser()) parser->configSpriteWithDataFlags(sprite, data);
    }
    sprite->setPosition(data->getVec2("modePos", Vec2{}));
    sprite->setRotation(data->getFloat("modelRotation", 0.0f));
    sprite->setAnchorPoint(data->getVec2("modelAnchor", Vec2{0.5f, 0.0f}));
    // The model keys replace the rectangle one side at a time: width 128, height 64 and
    // "modelHeight" 32 give a target of 128 by 32.
    Size target{data->getFloat("width", 0.0f), data->getFloat("height", 0.0f)};
    if (data->hasKey("modelWidth")) target.width = data->getFloat("modelWidth", 0.0f);
    if (data->hasKey("modelHeight")) target.height = data->getFloat("modelHeight", 0.0f);
    if (!data->getBool("modelIgnoreSize", false)) {
        scaleNodeToSize(sprite, target, data->getInt("modelScaleStrategy", 2));
    }
    return true;
}

// Unlike loadSpriteRender this applies no model keys itself and logs nothing on failure, when an
// earlier renderer and model stay in place.
bool Unit::loadSpriteRenderFromData()
{
    if (!_data) return false;
    SpriteRenderComp* sprite = SpriteRenderComp::createWithData(_data);
    if (!sprite) return false;
    addComp(sprite);
    _renderer = sprite;
    _model = sprite;
    return true;
}

bool Unit::loadSpriteRenderFromTiledMap()
{
    // The parser is reached through the world, so the unit must be bound to one before it is
    // loaded.
    World* world = getWorld();
    MapParser* parser = world ? world->getParser() : nullptr;
    if (!parser || !_data) return false;
    const std::string file = parser->getTextureFileFromDataGID(_data);
    if (file.empty()) return false;
    return loadSpriteRender(file);
}

bool Unit::loadSpriteRenderWithIndex(const std::string& name, int index)
{
    if (!_data) return false;
    const std::vector<std::string> names = _data->getStringArray(name);
    if (index < 0 || index >= static_cast<int>(names.size())) return false;
    return loadSpriteRender(names[static_cast<std::size_t>(index)]);
}

RigidbodyComp* Unit::loadRigidbody(int bodyType)
{
    // Box2D numbers static 0, kinematic 1 and dynamic 2; a number outside that range becomes
    // static.
    const int type = bodyType >= 0 && bodyType <= 2 ? bodyType : 0;
    RigidbodyComp* body = RigidbodyComp::create(static_cast<b2BodyType>(type), Vec2{});
    if (!body) return nullptr;
    if (_data) {
        const Size factor = _data->getSize("sizeFactor", Size{1, 1});
        body->setSizeFactor(factor);
    }
    body->setMaskAndCategoryBitsForAll(generateDefaultMaskBits(getEntityType()),
                                       generateDefaultCategoryBits(getEntityType()));
    addComp(body);
    // From here on setPosition and setRotation move the body as well as the node.
    _rigidbody = body;
    return body;
}

b2Fixture* Unit::loadEdgeBody(Direction direction, const Vec2& sizeFactor)
{
    if (!_rigidbody) return nullptr;
    const float width = _data ? _data->getFloat("width", 0.0f) : 0.0f;
    const float height = _data ? _data->getFloat("height", 0.0f) : 0.0f;
    // Half lengths, since the edge runs both ways from the origin: width 64 with a factor of 0.5
    // gives an edge from (-16, 0) to (16, 0). Up and down yield the same edge; the node's anchor
    // decides which side of the rectangle it lies on.
    const float halfAcross = width * sizeFactor.x * 0.5f;
    const float halfUp = height * sizeFactor.y * 0.5f;
    switch (direction) {
    case Direction::Up:
    case Direction::Down:
        return _rigidbody->createEdge(Vec2{-halfAcross, 0.0f}, Vec2{halfAcross, 0.0f});
    case Direction::Left:
    case Direction::Right:
        return _rigidbody->createEdge(Vec2{0.0f, -halfUp}, Vec2{0.0f, halfUp});
    default:
        return nullptr;
    }
}

void Unit::loadAutoDisplay(int hide)
{
    // The picture has to be loaded before this call, or no component is made.
    if (!_model) return;
    TriggerComponentSeams::makeComponent(hide != 0 ? "AutoHideComp" : "AutoShowComp", this, _data);
}

void Unit::loadPushable(int withContact)
{
    // Only exactly 1 adds the contact parts; other values leave the pushable component alone.
    if (withContact == 1) {
        if (_model) {
            // Grown sideways by the push's contact tolerance: the hero's own
            // overlap box is narrower than her body, so without it a hero
            // leaning on the box would never overlap it.
            if (AABBComp* contact = AABBComp::create(_model, kPushContactReach)) addComp(contact);
        }
        if (TerrainQueryComp* query = TerrainQueryComp::create()) addComp(query);
        if (DuskGenerator* dusk = DuskGenerator::create()) addComp(dusk);
    }
    TriggerComponentSeams::makeComponent("PushableComp", this, _data);
}

DetectorComp* Unit::loadDetectorWithDefaultFilter(bool exactHero)
{
    DetectorComp* detector = DetectorComp::create();
    if (!detector) return nullptr;
    detector->addFilter(DetectorFilter::createCharacterFilter(CharacterType::Hero, exactHero));
    addComp(detector);
    return detector;
}

void Unit::raise()
{
    UnitLayer* layer = getUnitLayer();
    if (!layer || getParent() == layer) return;
    moveToLayer(layer);
}

void Unit::concave()
{
    World* world = getWorld();
    Node* front = world ? world->getFrontLayer() : nullptr;
    if (!front || getParent() == front) return;
    moveToLayer(front);
}

void Unit::moveToLayer(Node* layer)
{
    // A change of layer at a flip is no removal: what the unit runs (a wall's
    // crumbling, a goal's turning, a lever's swing) goes on in the new layer.
    retain();
    // The retain above carries the unit through the moment without a parent. Unit's
    // removeFromParent would take it out of the unit layer altogether, and passing false keeps its
    // running actions. The local z order goes along to the new parent.
    Node::removeFromParentAndCleanup(false);
    layer->addChild(this, getLocalZOrder());
    release();
}

Rect Unit::getCollideBox() const
{
    if (!_model) return Rect{getPosition(), Size{}};
    // The model's box is in this node's space; the transform brings it into the parent's, with the
    // unit's scale and rotation.
    return getNodeToParentTransform().apply(_model->getBoundingBox());
}

Size Unit::getBoxSizeInCoord() const
{
    GameTerrain* terrain = getTerrain();
    if (!terrain) return Size{};
    const Size block = terrain->getBlockSize();
    if (block.width <= 0 || block.height <= 0) return Size{};
    // Part of a cell counts as a whole one: with blocks of 64, a size of 130 by 62.4 takes 3 by 1
    // cells.
    return Size{std::ceil(_collideSize.width / block.width), std::ceil(_collideSize.height / block.height)};
}

Vec2 Unit::getOriginInCoord() const
{
    GameTerrain* terrain = getTerrain();
    if (!terrain) return Vec2{};
    const Vec2 anchor = getAnchorPoint();
    // Steps back from the pivot to the lower-left corner. The five points added below move a
    // corner on a grid line clearly into its own cell: (128, 64) is looked up as (133, 69).
    const Vec2 corner = getPosition() - Vec2{anchor.x * _collideSize.width, anchor.y * _collideSize.height};
    return terrain->convertPosToCoord(corner + Vec2{5, 5});
}

Vec2 Unit::getModelCornerCoord(float inset) const
{
    GameTerrain* terrain = getTerrain();
    if (!terrain) return Vec2{};
    const Vec2 modelOrigin = _model ? _model->getBoundingBox().origin : Vec2{};
    // Only the position is added, so the unit's own scale and rotation do not count here as they
    // do in getCollideBox.
    return terrain->convertPosToCoord(modelOrigin + getPosition() + Vec2{inset, inset});
}

void Unit::removeFromParentDelay()
{
    // The flag is set at once, while the unit stays in the scene until the layer's next update.
    // Without a unit layer nothing is queued.
    setUnrecoverable();
    if (UnitLayer* layer = getUnitLayer()) layer->removeUnitDelay(this);
}

} // namespace pw
