// The recipes of the trigger kinds: picture, body and fixture, placement,
// display with the worlds, block tags and behaviour components, in the order
// each kind needs them. Components that are built later come through
// TriggerComponentSeams by class name.
#include "world/Trigger.h"

#include <algorithm>

#include "components/hazard/CheckPointComp.h"
#include "components/hazard/DangerousComp.h"
#include "components/hazard/DestinationComp.h"
#include "components/hazard/ItemComp.h"
#include "components/switch/CommonSwitchComp.h"
#include "components/switch/DeformerSwitchComp.h"
#include "components/switch/GravitySwitchComp.h"
#include "components/switch/KeySwitchComp.h"
#include "components/switch/RaftSwitchComp.h"
#include "components/switch/SwitchComp.h"
#include "physics/RigidbodyComp.h"
#include "world/BlockTag.h"
#include "world/BlockTagManager.h"
#include "world/DetectorComp.h"
#include "world/DetectorFilter.h"
#include "world/GameTerrain.h"
#include "world/TerrainQueryComp.h"
#include "world/TerrainTagComp.h"
#include "world/TriggerGeometry.h"
#include "world/UnitLayer.h"
#include "world/World.h"

namespace pw {

namespace {

using namespace trigger;


constexpr int kBlendNormal = 0;
constexpr int kBlendReverse = 1;
constexpr int kAffectOpen = 1;
constexpr int kKeyColorWhite = 7;
constexpr int kItemTypeGravity = 2;
constexpr int kItemTypeLight = 7;
constexpr float kDegreesToRadians = 0.017453292f;
// A switch's sensor stops this far inside its picture's sides. Fixtures carry
// a thin skin, so a sensor as wide as its cell touches a box resting in the
// next cell; this keeps such a box off the switch and still lets one in the
// switch's own cell press it.
constexpr float kSwitchSensorInset = 4.0f;

// The body's box around the picture; a trigger without a picture gets one of
// the record's size so that it still touches things.
b2Fixture* addBox(Trigger& trigger, const GameDataPtr& data, float density = 1.0f)
{
    RigidbodyComp* body = trigger.getRigidbody();
    if (!body) return nullptr;
    if (Node* model = trigger.getModel()) return body->createBox(model, density);
    const Size& factor = body->getSizeFactor();
    // A record of 100 by 40 with factor (0.75, 0.8) gives a box of 75 by 32. With the default
    // anchor its centre lies at (0, 16) from the pivot, so the box shrinks towards the unit's foot
    // and not towards the middle of the record's rectangle.
    const Size size{data->getFloat("width", 0.0f) * factor.width, data->getFloat("height", 0.0f) * factor.height};
    return body->createBox(size, rectCentreFromPivot(data, size), 0.0f, density);
}

// The deck of a piece that carries her (a raft, a pane of glass, a floating
// platform): its corners are cut, so that walking along a floor or a roof
// flush with the deck she slides onto it instead of catching on its edge.
constexpr float kDeckBevel = 2.0f;

b2Fixture* addDeckBox(Trigger& trigger, const GameDataPtr& data)
{
    RigidbodyComp* body = trigger.getRigidbody();
    if (!body) return nullptr;
    if (Node* model = trigger.getModel()) return body->createBevelledBox(model, kDeckBevel);
    return addBox(trigger, data);
}

// A one-way door's picture stands upright in its file; the map's rectangle
// says how the door stands. Upright, the picture is stretched to it; wider
// than tall, it is turned to lie in it (its chevrons, which point left in the
// file, then point down). The body, the unit's size and so the door's way
// follow the picture. Turning alone and exchanging the scales fills the
// rectangle only for a square picture.
void fitDoorToRect(Node* model, const GameDataPtr& data)
{
    const float width = data->getFloat("width", 0.0f);
    const float height = data->getFloat("height", 0.0f);
    const Size& picture = model ? model->getContentSize() : Size{};
    if (!(width > 0.0f && height > 0.0f && picture.width > 0.0f && picture.height > 0.0f)) return;
    if (width > height) {
        model->setRotation(-90.0f);
        model->setScaleX(height / picture.width);
        model->setScaleY(width / picture.height);
    } else {
        model->setScaleX(width / picture.width);
        model->setScaleY(height / picture.height);
    }
}

// The body's box around the picture, narrowed by `inset` on the left and right.
b2Fixture* addInsetBox(Trigger& trigger, const GameDataPtr& data, float inset)
{
    RigidbodyComp* body = trigger.getRigidbody();
    Node* model = trigger.getModel();
    if (!body || !model) return addBox(trigger, data);
    const Size& factor = body->getSizeFactor();
    const Size shown = model->getBoundingBox().size;
    Size size{shown.width * factor.width, shown.height * factor.height};
    const Vec2& anchor = model->getAnchorPoint();
    const Vec2 centre = model->getPosition() + Vec2{size.width * (0.5f - anchor.x), size.height * (0.5f - anchor.y)};
    size.width = std::max(size.width - 2.0f * inset, size.width * 0.5f);
    return body->createBox(size, centre, -model->getRotation() * kDegreesToRadians, 1.0f);
}

RigidbodyComp* loadBody(Trigger& trigger, int bodyType, const Size* sizeFactor = nullptr)
{
    RigidbodyComp* body = trigger.loadRigidbody(bodyType);
    // Has to happen before addBox, which reads the factor when the trigger has no picture. A null
    // pointer leaves the factor the body already has.
    if (body && sizeFactor) body->setSizeFactor(*sizeFactor);
    return body;
}

void makeSensors(Trigger& trigger)
{
    // The recipes call this after addBox, once the body has its fixture. A trigger without a body
    // is left alone.
    if (RigidbodyComp* body = trigger.getRigidbody()) body->setSensorForAll(true);
}

// The template tag is set before the component enters: entering places the tags.
template <typename Configure>
TerrainTagComp* addTerrainTags(Trigger& trigger, Configure configure)
{
    TerrainTagComp* tags = TerrainTagComp::create();
    if (!tags) return nullptr;
    configure(*tags->getModelTag());
    trigger.addComp(tags);
    return tags;
}

// Lets a recipe pass the result of a create() straight on: a null component is skipped, not added.
template <typename C>
void attach(Trigger& trigger, C* comp)
{
    if (comp) trigger.addComp(comp);
}

} // namespace

bool Trigger::loadDefaultFromData(const GameDataPtr& data)
{
    // Unknown names end here, with the picture taken through the tiled-map loader where the named
    // kinds use the record's texture loaders. The body is solid and static, and no behaviour
    // component is added.
    loadSpriteRenderFromTiledMap();
    loadBody(*this, kBodyStatic);
    addBox(*this, data);
    configRenderAndRigidbody(data);
    loadAutoDisplay(1);
    return true;
}

bool Trigger::loadDestinationWithData(const GameDataPtr& data)
{
    loadSpriteRenderFromData();
    setLocalZOrder(-5);
    loadBody(*this, kBodyStatic);
    addBox(*this, data);
    // A sensor reports overlaps without pushing back, so a unit can move into the destination
    // instead of stopping at its edge.
    makeSensors(*this);
    configRenderAndRigidbody(data);
    attach(*this, DestinationComp::create());
    loadAutoDisplay(0);
    addSeamComponent("AutoRaiseConcaveComp", data);
    addSeamComponent("ParticleComp", data);
    loadDetectorWithDefaultFilter(true);
    return true;
}

bool Trigger::loadRaftWithData(const GameDataPtr& data)
{
    loadSpriteRenderWithIndex("normalTextures", data->getInt("raftColor", 0));
    loadBody(*this, kBodyKinematic);
    addDeckBox(*this, data);
    configRenderAndRigidbody(data);
    loadAutoDisplay(1);
    loadDetectorWithDefaultFilter(false);
    addSeamComponent("RaftComp", data);
    return true;
}

bool Trigger::loadGravitySwitchWithData(const GameDataPtr& data)
{
    loadSpriteRenderFromData();
    const Size factor{0.75f, 0.8f};
    loadBody(*this, kBodyStatic, &factor);
    addBox(*this, data);
    makeSensors(*this);
    configRenderAndRigidbody(data);
    loadAutoDisplay(0);
    loadDetectorWithDefaultFilter(false);
    addSeamComponent("SoundEffectComp", data);
    attach(*this, GravitySwitchComp::create());
    addSeamComponent("LightEffectComp", data);
    return true;
}

bool Trigger::loadSwitchWithData(const GameDataPtr& data)
{
    const std::string& name = getTriggerName();
    if (name == "raft_switch") {
        loadSpriteRenderWithIndex("normalTextures", data->getInt("raftColor", 0));
    } else if (name == "key_switch") {
        loadSpriteRenderWithIndex("textures", data->getInt("color", 0));
    } else {
        loadSpriteRenderFromData();
    }
    RigidbodyComp* body = loadBody(*this, kBodyDynamic);
    addInsetBox(*this, data, kSwitchSensorInset);
    makeSensors(*this);
    // A switch hangs where the map put it: only what touches it counts.
    if (b2Body* physics = body ? body->getBody() : nullptr) physics->SetGravityScale(0.0f);
    configRenderAndRigidbody(data);

    // Boxes press switches too; the second filter lets them in.
    if (DetectorComp* detector = DetectorComp::create()) {
        detector->addFilter(DetectorFilter::createCharacterFilter(CharacterType::Hero, false));
        detector->addFilter(DetectorFilter::createTriggerFilter("terrain_box"));
        addComp(detector);
    }

    if (name == "common_switch") {
        attach(*this, CommonSwitchComp::create(data));
        loadAutoDisplay(1);
    } else if (name == "key_switch") {
        const int color = data->getInt("color", 0);
        attach(*this, KeySwitchComp::create(data));
        if (color != kKeyColorWhite) {
            // A key of the other world is not drawn inside this one: it
            // follows its world like the other pictures.
            loadAutoDisplay(1);
            addSeamComponent("AutoRaiseConcaveComp", data);
            addSeamComponent("LightEffectComp", data);
        }
        if (data->getBool("check", color != kKeyColorWhite)) attach(*this, CheckPointComp::create());
    } else if (name == "deformer_switch") {
        attach(*this, DeformerSwitchComp::create(data));
        loadAutoDisplay(0);
        addSeamComponent("AutoRaiseConcaveComp", data);
        addSeamComponent("LightEffectComp", data);
    } else if (name == "raft_switch") {
        attach(*this, RaftSwitchComp::create(data));
        loadAutoDisplay(1);
    } else {
        attach(*this, SwitchComp::create(data));
    }
    // Every switch clicks with its record's "soundID" (none: silent).
    addSeamComponent("SoundEffectComp", data);
    addSeamComponent("AutoShieldComp", data);
    return true;
}

bool Trigger::loadTerrainBoxWithData(const GameDataPtr& data)
{
    loadSpriteRenderFromData();
    const Size factor{0.98f, 0.98f};
    loadBody(*this, kBodyKinematic, &factor);
    addBox(*this, data, 1.25f);
    configRenderAndRigidbody(data);
    setLocalZOrder(5);
    addSeamComponent("TerrainBoxComp", data, kBlendNormal);
    loadPushable(1);
    loadAutoDisplay(1);
    addTerrainTags(*this, [](BlockTag& tag) {
        tag.setAffectType(2);
        // Only the box's tags block pushing; the twin's tags are shields with another affect type
        // and leave this setting alone.
        tag.setIsBlockPushing(true);
        tag.setIsShield(true);
    });

    // The twin in the other world: the same map object under "_reverse", which
    // mirrors itself; the box here steers it.
    World* world = getWorld();
    World* reverse = world ? world->getReverseWorld() : nullptr;
    UnitLayer* layer = reverse ? reverse->getUnitLayer() : nullptr;
    // A level without a second world is no failure: the box is complete by now and merely has no
    // twin to steer.
    if (!layer) return true;
    VariantMap properties = data->getDynamicDataCopy();
    // "terrain_box" becomes "terrain_box_reverse", which the recipe table matches whole. That
    // recipe creates no further trigger, so the pair stops at two. The position is passed on
    // unmirrored, because mirroring it here as well would put the twin back at this box's own
    // place.
    properties["name"] = VariantValue(getTriggerName() + "_reverse");
    // The controller finds the twin by entity id, passed as the maker's number. If the twin could
    // not be made, the box loads without a controller.
    if (Unit* twin = layer->createTrigger(properties)) addSeamComponent("BoxControllerComp", data, twin->getEntityID());
    return true;
}

bool Trigger::loadTerrainBoxOtherWithData(const GameDataPtr& data)
{
    if (World* world = getWorld()) {
        // In a world of 1000 by 600, a record at (200, 100) becomes (800, 500). The result is
        // written into the record itself, so it must come before configRenderAndRigidbody gets
        // that record, and running it twice on one record would restore the old place.
        const Size size = world->getContentSize();
        data->putFloat("x", size.width - data->getFloat("x", 0.0f));
        data->putFloat("y", size.height - data->getFloat("y", 0.0f));
    }
    // Re-made by its box's recipe whenever the box is.
    setUnrecoverable();
    // No body is loaded for the twin; it acts on the terrain through the tags placed below.
    loadSpriteRenderFromData();
    configRenderAndRigidbody(data);
    loadAutoDisplay(1);
    addTerrainTags(*this, [](BlockTag& tag) {
        tag.setAffectType(1);
        tag.setIsShield(true);
    });
    addSeamComponent("TerrainBoxComp", data, kBlendReverse);
    return true;
}

bool Trigger::loadDeformerWithData(const GameDataPtr& data)
{
    configRenderAndRigidbody(data);
    if (BlockTagManager* manager = BlockTagManager::create()) {
        // The template is filled in before addComp, so the affect type and the owner are already
        // there when the manager joins the trigger.
        manager->getTemplateTag()->setAffectType(2);
        manager->getTemplateTag()->setOwner(this);
        addComp(manager);
    }
    addSeamComponent("SoundEffectComp", data);
    addSeamComponent("DeformerComp", data);
    return true;
}

bool Trigger::loadStabWithData(const GameDataPtr& data)
{
    loadSpriteRenderFromData();
    const Size factor{0.93f, 0.55f};
    loadBody(*this, kBodyStatic, &factor);
    addBox(*this, data);
    loadAutoDisplay(1);
    configRenderAndRigidbody(data);
    attach(*this, DangerousComp::create());
    addTerrainTags(*this, [this](BlockTag& tag) {
        // The block under the spikes keeps its top bare (no grass through
        // them), and no one flips out of a cell with spikes in it.
        tag.setDesertBit(BlockTag::kDesertBottom);
        tag.setIsCanFlip(false);
        tag.setOwner(this);
        tag.setIsDangerous(true);
    });
    // The spikes stand in their cell: the block the map left there goes, here only.
    if (GameTerrain* terrain = getTerrain()) terrain->removeBlock(terrain->convertPosToCoord(getPosition()), false);
    addSeamComponent("HideBehideShieldComp", data, 0);
    // The clone runs this same recipe in the other world and clears its own cell there. Its
    // "isClone" mark makes its own call return null, which ends the mirroring after one step. The
    // result is ignored, so spikes without another world still load.
    cloneOnReverseWorld(data);
    return true;
}

bool Trigger::loadBlurTerrainWithData(const GameDataPtr& data)
{
    loadSpriteRenderFromData();
    setUnrecoverable();
    configRenderAndRigidbody(data);
    loadAutoDisplay(1);
    // Affect type 1: the cells count as open, and a carving twin holds its
    // own cells open against other mirrors.
    addTerrainTags(*this, [this](BlockTag& tag) {
        tag.setOwner(this);
        tag.setAffectType(kAffectOpen);
    });
    if (data->getBool("blend", false)) addSeamComponent("TerrainBoxComp", data, kBlendReverse);
    return true;
}

bool Trigger::loadStoneWithData(const GameDataPtr& data)
{
    // The recipe loads no picture, body or tags: it applies the record and leaves the rest to
    // components. The grower, stonehenge and elevator recipes follow the same pattern.
    configRenderAndRigidbody(data);
    addSeamComponent("SoundEffectComp", data);
    addSeamComponent("StoneComp", data);
    addSeamComponent("AutoRaiseConcaveComp", data);
    return true;
}

bool Trigger::loadGlassWithData(const GameDataPtr& data)
{
    loadSpriteRenderFromData();
    loadBody(*this, kBodyKinematic);
    addDeckBox(*this, data);
    configRenderAndRigidbody(data);
    loadAutoDisplay(1);
    loadDetectorWithDefaultFilter(false);
    addSeamComponent("GlassComp", data);
    return true;
}

bool Trigger::loadGrowerWithData(const GameDataPtr& data)
{
    configRenderAndRigidbody(data);
    addSeamComponent("SoundEffectComp", data);
    addSeamComponent("GrowerComp", data);
    return true;
}

bool Trigger::loadStonehengeWithData(const GameDataPtr& data)
{
    configRenderAndRigidbody(data);
    addSeamComponent("StonehengeComp", data);
    return true;
}

bool Trigger::loadStonepillarWithData(const GameDataPtr& data)
{
    loadSpriteRenderFromData();
    setUnrecoverable();
    // Kinematic, so gravity alone cannot bring the pillar down; any movement has to be given to
    // the body by code.
    loadBody(*this, kBodyKinematic);
    addBox(*this, data);
    configRenderAndRigidbody(data);
    loadDetectorWithDefaultFilter(false);
    addSeamComponent("StonePillarComp", data);
    loadAutoDisplay(1);
    return true;
}

bool Trigger::loadOneSideDoorWithData(const GameDataPtr& data)
{
    loadSpriteRenderFromData();
    fitDoorToRect(getModel(), data);
    loadBody(*this, kBodyKinematic);
    addBox(*this, data);
    configRenderAndRigidbody(data);
    loadAutoDisplay(1);
    addSeamComponent("OneSideDoorComp", data);
    return true;
}

bool Trigger::loadElevatorWithData(const GameDataPtr& data)
{
    configRenderAndRigidbody(data);
    addSeamComponent("SoundEffectComp", data);
    addSeamComponent("ElevatorComp", data);
    return true;
}

bool Trigger::loadElasticEdgeWithData(const GameDataPtr& data)
{
    const Direction direction = convertStringToDirection(data->getString("direction", ""));
    const Vec2 sizeFactor = data->getVec2("sizeFactor", Vec2{1.0f, 1.0f});
    // Picture 0 doubles as the mark for "not a side". A direction outside the four keeps 0 and
    // returns below before any body, detector or component is made, while Right takes picture 4
    // and goes on.
    int index = 0;
    switch (direction) {
    case Direction::Right: index = 4; break;
    case Direction::Up: index = 1; break;
    case Direction::Left: index = 3; break;
    case Direction::Down: index = 2; break;
    default: break;
    }
    loadSpriteRenderWithIndex("edgeTextures", index);
    // Only the four sides bounce; anything else is the elastomer's picture alone.
    if (index == 0) return true;
    setUnrecoverable();
    loadBody(*this, kBodyKinematic);
    configRenderAndRigidbody(data);
    // Takes the place of addBox, because the shape depends on which side the edge lies. A record
    // without "sizeFactor" passes (1, 1).
    loadEdgeBody(direction, sizeFactor);
    loadAutoDisplay(1);
    loadDetectorWithDefaultFilter(false);
    addSeamComponent("SoundEffectComp", data);
    addSeamComponent("ElasticEdgeComp", data);
    return true;
}

bool Trigger::loadFloatingBoxWithData(const GameDataPtr& data)
{
    loadSpriteRenderFromData();
    loadBody(*this, kBodyStatic);
    addDeckBox(*this, data);
    configRenderAndRigidbody(data);
    loadAutoDisplay(1);
    loadDetectorWithDefaultFilter(false);
    attach(*this, TerrainQueryComp::create());
    addSeamComponent("FloatingComp", data);
    return true;
}

bool Trigger::loadTipsWithData(const GameDataPtr& data)
{
    // "tipsId" picks the button's picture, number 0 when the record has none. No body is loaded
    // here.
    loadSpriteRenderWithIndex("buttonTextures", data->getInt("tipsId", 0));
    configRenderAndRigidbody(data);
    loadDetectorWithDefaultFilter(true);
    addSeamComponent("TipsComp", data);
    return true;
}

bool Trigger::loadItemWithData(const GameDataPtr& data)
{
    // "itemTextures": the skills' picture, a piece's, the gravity item's (a
    // record without the third shows the first for it).
    const int type = data->getInt("ItemType", 0);
    const int picture = type == kItemTypeLight ? 1 : type == kItemTypeGravity ? 2 : 0;
    if (!loadSpriteRenderWithIndex("itemTextures", picture) && picture == 2) loadSpriteRenderWithIndex("itemTextures", 0);
    loadBody(*this, kBodyStatic);
    addBox(*this, data);
    makeSensors(*this);
    configRenderAndRigidbody(data);
    // A piece of the other world is not drawn inside this one.
    loadAutoDisplay(1);
    loadDetectorWithDefaultFilter(false);
    if (picture == 1) {
        addSeamComponent("LightEffectComp", data);
        addSeamComponent("SoundEffectComp", data);
    }
    attach(*this, ItemComp::create(data));
    return true;
}

bool Trigger::loadAuxWithData(const GameDataPtr& data)
{
    // With no picture or body loader called, this kind consists of its two components. Unlike the
    // stone recipe it is also marked unrecoverable.
    configRenderAndRigidbody(data);
    setUnrecoverable();
    addSeamComponent("SequenceComp", data);
    addSeamComponent("AuxComp", data);
    return true;
}

} // namespace pw
