/*
 * Makes a world's units from map properties, places them in the scene and takes them out again. A
 * create call joins the properties with a cached catalogue record, lets the current factory build
 * the unit and passes it to addUnit, which picks its parent and lists it if it is a hero. Removal
 * runs through removeUnit, either directly or from a queue of ids emptied at the start of an
 * update. The layer must be attached to its world before it creates units, since they take their
 * context from that owner.
 */
#include "world/UnitLayer.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "world/NodeAnchor.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

constexpr int kUnitLayerZOrder = 10;
constexpr int kCharacterZOrder = 5;
constexpr const char* kHeroRecord = "character_hero_little_girl";

Unit* createPlainUnit(EntityType type, World* world, const GameDataPtr& data)
{
    Unit* unit = Unit::create(type);
    if (!unit) return nullptr;
    // The world comes before the load, which needs it for tile pictures and for the world's
    // colour. A unit that fails to load is already autoreleased, so returning null does not leak
    // it.
    unit->initWithContext(world);
    if (!unit->loadWithData(data)) return nullptr;
    return unit;
}

UnitFactory& defaultFactory()
{
    // Never deleted, so the reference stays valid until the process ends.
    static auto* factory = new UnitFactory();
    return *factory;
}

UnitFactory* s_factory = nullptr;

} // namespace

Unit* UnitFactory::createCharacter(World* world, const GameDataPtr& data)
{
    return createPlainUnit(EntityType::Character, world, data);
}

Unit* UnitFactory::createHero(World* world, const GameDataPtr& data)
{
    return createPlainUnit(EntityType::Character, world, data);
}

Unit* UnitFactory::createTrigger(World* world, const GameDataPtr& data)
{
    return createPlainUnit(EntityType::Trigger, world, data);
}

void UnitFactory::pairHeroes(Unit*, Unit*, const GameDataPtr&) {}

// One factory serves all layers. It is not owned here, so it must outlive its use, and null brings
// the default one back.
void UnitLayer::setUnitFactory(UnitFactory* factory)
{
    s_factory = factory;
}

UnitFactory* UnitLayer::getUnitFactory()
{
    return s_factory ? s_factory : &defaultFactory();
}

UnitLayer* UnitLayer::create()
{
    auto* layer = new UnitLayer();
    if (!layer->Node::init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

UnitLayer::UnitLayer() : EntityContainer<Unit>(true, false) {}

UnitLayer::~UnitLayer()
{
    // The hero list holds plain pointers, so it is emptied before the units they point to go.
    _heroes.clear();
    clearAllEntities();
    clearAllComps();
    clearAllHandlers();
}

void UnitLayer::onCompAttach(World* owner)
{
    Comp<World>::onCompAttach(owner);
    GameEntity::initWithContext(owner);
    if (owner) owner->bindUnitLayer(this);
}

void UnitLayer::onCompEnter()
{
    Universe* universe = Universe::getInstance();
    // The layer hangs under the universe's root and not under its world, which is why
    // onMapLoadStatusChanged has to turn it itself.
    if (Node* root = universe->getRoot()) root->addChild(this, kUnitLayerZOrder);
    universe->subscribeMessage(this, MessageId::MapLoadStatusChanged,
                               [this](GameMessage* message) { onMapLoadStatusChanged(message); });
}

void UnitLayer::onCompExit()
{
    Universe::getInstance()->unsubscribeAllMessages(this);
    if (World* world = getOwner()) {
        // Another layer may have been bound since; that binding is left alone.
        if (world->getUnitLayer() == this) world->bindUnitLayer(nullptr);
    }
    Node::removeFromParent();
}

void UnitLayer::onCompUpdate(float dt)
{
    if (!_unitsToRemove.empty()) {
        // Swapping first means that ids queued during these removals wait for the next update
        // instead of changing the set being walked. Ids are kept rather than pointers, so a unit
        // that has gone meanwhile is simply not found, and one that this layer does not hold is
        // skipped.
        std::set<int> ids;
        ids.swap(_unitsToRemove);
        for (int id : ids) {
            auto* unit = dynamic_cast<Unit*>(GameEntity::getEntityByID(id));
            if (unit && getEntity(id) == unit) removeUnit(unit);
        }
    }
    updateAllEntities(dt);
}

namespace {

std::string nameOf(const VariantMap& properties)
{
    auto found = properties.find("name");
    return found == properties.end() ? std::string() : found->second.asString();
}

} // namespace

GameDataPtr UnitLayer::recordFor(const VariantMap& properties, const std::string& key, EntityType type)
{
    // The reference is to the map's own slot, so filling it fills the cache and later units of
    // that type and key share one record. The type number in front keeps equal keys of different
    // types apart.
    std::shared_ptr<const Json::Value>& record = _catalogueRecords[std::to_string(static_cast<int>(type)) + key];
    if (!record) record = std::make_shared<const Json::Value>(DataManager::getInstance()->getEntityData(type, key));
    // The properties are the unit's own changeable part; the shared catalogue record lies beneath
    // them and is const.
    GameDataPtr data = GameData::create(properties);
    data->loadStaticShared(record);
    return data;
}

Unit* UnitLayer::createCharacter(const VariantMap& properties)
{
    GameDataPtr data = recordFor(properties, "character_" + nameOf(properties), EntityType::Character);
    Unit* unit = getUnitFactory()->createCharacter(getOwner(), data);
    if (unit) addUnit(unit);
    return unit;
}

Unit* UnitLayer::createTrigger(const VariantMap& properties)
{
    GameDataPtr data = recordFor(properties, "trigger_" + nameOf(properties), EntityType::Trigger);
    Unit* unit = getUnitFactory()->createTrigger(getOwner(), data);
    if (unit) addUnit(unit);
    return unit;
}

Unit* UnitLayer::createHero(const VariantMap& properties)
{
    // The hero's record is fixed, whatever "name" the properties carry.
    GameDataPtr data = recordFor(properties, kHeroRecord, EntityType::Character);
    Unit* unit = getUnitFactory()->createHero(getOwner(), data);
    if (unit) {
        // Marked before addUnit, which asks isHero to decide whether the unit enters the hero
        // list.
        unit->markAsHero();
        addUnit(unit);
    }
    return unit;
}

void UnitLayer::createHeroBoth(const VariantMap& properties, Unit** first, Unit** second)
{
    World* world = getOwner();
    const bool hasBoth = properties.count("recover_pos") && properties.count("recover_pos_other");
    // The saved place of the black-world twin is "recover_pos" and of the white
    // one "recover_pos_other", whichever map holds the hero object.
    VariantMap own = properties;
    // In a white world this hero takes "recover_pos_other" and the twin keeps "recover_pos"; in a
    // black world it is the other way round.
    if (hasBoth && world && world->isWhite()) own["recover_pos"] = properties.at("recover_pos_other");
    Unit* hero = createHero(own);

    VariantMap mirrored = properties;
    const Size size = world ? world->getContentSize() : Size{};
    auto number = [&properties](const char* key) {
        auto found = properties.find(key);
        return found == properties.end() ? 0.0f : found->second.asFloat();
    };
    // The reverse world is this one turned by half a circle. In a world of 1280 by 640, a hero at
    // (100, 200) with height 80 gets a twin at (1180, 520). Pivoted at the bottom they stand at
    // heights 160 and 480, which is the same line seen from both sides.
    mirrored["x"] = VariantValue(size.width - number("x"));
    mirrored["y"] = VariantValue(size.height - number("y") + number("height"));
    if (hasBoth && world && world->isBlack()) mirrored["recover_pos"] = properties.at("recover_pos_other");

    Unit* twin = nullptr;
    World* reverse = world ? world->getReverseWorld() : nullptr;
    // Without a reverse world or its unit layer there is no twin: no pairing takes place and the
    // second result is null.
    if (UnitLayer* other = reverse ? reverse->getUnitLayer() : nullptr) {
        twin = other->createHero(mirrored);
        // The twin is made again from the hero's properties, so it is not to be recovered by
        // itself.
        if (twin) twin->setUnrecoverable();
    }
    if (hero && twin) {
        GameDataPtr data = GameData::create(properties);
        getUnitFactory()->pairHeroes(hero, twin, data);
    }
    if (first) *first = hero;
    if (second) *second = twin;
}

void UnitLayer::addUnit(Unit* unit)
{
    // A unit that is already held keeps its parent and its place in the hero list.
    if (!unit || getEntity(unit->getEntityID())) return;
    addEntity(unit);
    if (unit->getEntityType() == EntityType::Character) {
        // Set before concave, because the move to the front layer carries over the z order the
        // node has at that moment.
        unit->setLocalZOrder(kCharacterZOrder);
        unit->concave();
        // A world without its front layer (tests, a half-built world) keeps
        // its characters here instead of leaving them unparented.
        if (!unit->getParent()) addChild(unit, kCharacterZOrder);
    } else {
        if (unit->getParent() != this) {
            unit->retain();
            // The node's own removal, since the unit's override would take it out of the container
            // it has just entered.
            unit->Node::removeFromParent();
            addChild(unit);
            unit->release();
        }
        unit->raise();
    }
    if (unit->isHero()) addHero(unit);
}

void UnitLayer::removeUnit(Unit* unit)
{
    if (!unit) return;
    removeHero(unit);
    // The node's own removal: the unit's override would come back here.
    unit->Node::removeFromParent();
    // Last, because this may free the unit and the steps above still use it.
    removeEntity(unit);
}

void UnitLayer::removeUnitDelay(Unit* unit)
{
    if (unit) _unitsToRemove.insert(unit->getEntityID());
}

void UnitLayer::addHero(Unit* hero)
{
    if (hero && std::find(_heroes.begin(), _heroes.end(), hero) == _heroes.end()) _heroes.push_back(hero);
}

void UnitLayer::removeHero(Unit* hero)
{
    auto found = std::find(_heroes.begin(), _heroes.end(), hero);
    if (found != _heroes.end()) _heroes.erase(found);
}

// The front hero is stopped and goes to the back: A, B, C becomes B, C, A. Then every hero, the
// stopped one included, is set idle. With fewer than two there is nobody to change to.
void UnitLayer::changeHero()
{
    if (_heroes.size() < 2) return;
    UnitFactory* factory = getUnitFactory();
    Unit* first = _heroes.front();
    factory->stopHero(first);
    _heroes.erase(_heroes.begin());
    _heroes.push_back(first);
    for (Unit* hero : _heroes) factory->idleHero(hero);
}

void UnitLayer::saveUsedUnit(Unit* unit)
{
    // The saved data is a copy, so it remains after the unit has gone.
    if (unit) _usedUnitsData.push_back(unit->getSaveData());
}

void UnitLayer::onMapLoadStatusChanged(GameMessage* message)
{
    const auto* stage = message->getData<LoadStageData>();
    if (!stage || stage->stage != 1) return;
    World* world = getOwner();
    if (!world) return;
    setContentSize(world->getContentSize());
    // The anchor goes to the middle before the turn, so that half a circle takes (x, y) to (width
    // - x, height - y), the mirroring createHeroBoth counts on. A layer placed directly under its
    // world is not turned here.
    setAnchorKeepingPlace(this, Vec2{0.5f, 0.5f});
    if (getParent() != world) setRotation(world->isCurrent() ? 0.0f : 180.0f);
}

} // namespace pw
