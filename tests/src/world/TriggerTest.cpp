// Triggers: the recipe a name picks (first match), the spawners' layouts, the
// elastomer's edges, the stab's mirrored copy and a one-way door's rectangle,
// in two small worlds with physics and the game's unit factory.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "components/effects/OneSideDoorComp.h"
#include "components/switch/GravitySwitchComp.h"
#include "components/switch/SwitchComp.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidbodyComp.h"
#include "src/characters/CharacterTestSupport.h"
#include "world/DetectorComp.h"
#include "world/Trigger.h"
#include "world/TriggerComponentSeams.h"

namespace pw::test {
namespace {

// Builds triggers from map-like records in two small open worlds and checks what each recipe
// leaves behind: components, spawned items, a twin in the other world, or a door's body. A test
// fills a record, hands it to a world's unit layer, then inspects the returned trigger or searches
// the layer by name for what it spawned. Component makers can be replaced by recorders, which have
// to be registered before the trigger is built and are taken out again at tear-down.
class TriggerTest : public CharacterWorldTest {
protected:
    void SetUp() override
    {
        CharacterWorldTest::SetUp();
        // 8 x 4 cells of 64 points, open everywhere.
        const std::vector<std::string> open(4, "........");
        buildWorlds(open, open);
    }

    void TearDown() override
    {
        // Makers are registered through static calls, so one left behind would outlast the test
        // and write into a vector that is already out of scope. They go before the base class
        // takes the worlds down.
        for (const std::string& name : _seams) TriggerComponentSeams::unregisterMaker(name);
        CharacterWorldTest::TearDown();
    }

    // x and y are the centre of the rectangle, not a corner: 128 with a width of 256 covers 0 to
    // 256.
    static VariantMap object(const std::string& name, float x, float y, float width, float height)
    {
        VariantMap properties;
        properties["name"] = VariantValue(name);
        properties["x"] = VariantValue(x);
        properties["y"] = VariantValue(y);
        properties["width"] = VariantValue(width);
        properties["height"] = VariantValue(height);
        return properties;
    }

    // Returns null when the layer makes nothing or a unit that is not a Trigger, so callers assert
    // before using it. The pointer is borrowed: after the pool is cleared, the trigger lives on
    // only through the references its world holds.
    Trigger* make(World* world, const VariantMap& properties)
    {
        auto* made = dynamic_cast<Trigger*>(world->getUnitLayer()->createTrigger(properties));
        // Units and their components must leave with their worlds, as after
        // any frame of the game, not with the fixture's last release.
        ReleasePool::getInstance().clear();
        return made;
    }

    // Other kinds of unit fail the cast and are skipped. The result follows the layer's own order,
    // so tests should not rely on which item comes first.
    static std::vector<Trigger*> named(World* world, const std::string& name)
    {
        std::vector<Trigger*> found;
        for (Unit* unit : world->getUnitLayer()->getAllUnits()) {
            auto* trigger = dynamic_cast<Trigger*>(unit);
            if (trigger && trigger->getTriggerName() == name) found.push_back(trigger);
        }
        return found;
    }

    // Records every unit a seam component was asked for, without making one.
    void recordSeam(const std::string& name, std::vector<Unit*>* askedBy)
    {
        _seams.push_back(name);
        TriggerComponentSeams::registerMaker(name, [askedBy](Unit* unit, const GameDataPtr&, int) -> CompBase* {
            askedBy->push_back(unit);
            return nullptr;
        });
    }

private:
    std::vector<std::string> _seams;
};

// Needs no world, as the recipe is picked from the name alone. The pairs that matter are names
// containing one another: "deformer_switch" is a switch and not a deformer, while "gravity_switch"
// and "domino_item" keep their own recipes. Case counts, so "Stab" falls to the default, as does
// the empty name.
TEST(TriggerRecipeNameTest, FirstMatchingNameWins)
{
    const struct {
        const char* name;
        const char* recipe;
    } cases[] = {
        {"my_switch", "switch"},          {"gravity_switch", "gravity_switch"},
        {"deformer_switch", "switch"},    {"raft_switch", "switch"},
        {"deformer", "deformer"},         {"terrain_box", "terrain_box"},
        {"terrain_box_reverse", "terrain_box_reverse"},
        {"domino", "domino"},             {"domino_item", "domino_item"},
        {"schedule_block_item", "schedule_block_item"},
        {"stones", "default"},            {"", "default"},
        {"Stab", "default"},
    };
    for (const auto& c : cases) EXPECT_EQ(Trigger::getRecipeName(c.name), c.recipe) << c.name;
}

TEST_F(TriggerTest, ASwitchByNameGetsThePlainSwitchAndTheGravitySwitchItsOwn)
{
    std::vector<Unit*> shielded;
    // Registered before either trigger is made, because the recipe asks for its components while
    // the trigger is being built.
    recordSeam("AutoShieldComp", &shielded);

    Trigger* plain = make(black, object("my_switch", 96, 96, 64, 64));
    Trigger* gravity = make(black, object("gravity_switch", 224, 96, 64, 64));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(gravity, nullptr);

    // Each kind must have its own component and lack the other's, so a recipe that added both
    // would fail here.
    EXPECT_NE(plain->getComp<SwitchComp>(), nullptr);
    EXPECT_EQ(plain->getComp<GravitySwitchComp>(), nullptr);
    // Heroes and boxes press a switch: two filters.
    ASSERT_NE(plain->getComp<DetectorComp>(), nullptr);
    EXPECT_EQ(plain->getComp<DetectorComp>()->getFilters().size(), 2u);

    EXPECT_NE(gravity->getComp<GravitySwitchComp>(), nullptr);
    EXPECT_EQ(gravity->getComp<SwitchComp>(), nullptr);
    ASSERT_NE(gravity->getComp<DetectorComp>(), nullptr);
    EXPECT_EQ(gravity->getComp<DetectorComp>()->getFilters().size(), 1u);

    // Only the switch recipe ends with the shield seam.
    EXPECT_EQ(shielded, std::vector<Unit*>{plain});
}

TEST_F(TriggerTest, DominoSpawnerLaysOneItemPerTwoByTwoSquare)
{
    // The rectangle covers 0 to 256 across and 0 to 128 up, room for two squares of 128 side by
    // side, centred on x 64 and 192 at y 64.
    make(black, object("domino", 128, 64, 256, 128));
    // A set, so the order in which the items were laid does not matter.
    std::set<std::pair<float, float>> places;
    for (Trigger* item : named(black, "domino_item")) {
        places.insert({item->getData()->getFloat("x"), item->getData()->getFloat("y")});
        EXPECT_FLOAT_EQ(item->getData()->getFloat("width"), 128.0f);
        EXPECT_FALSE(item->isRecoverable());
    }
    EXPECT_EQ(places, (std::set<std::pair<float, float>>{{64, 64}, {192, 64}}));

    // Laid in the white world so the two items in the black one are not counted. 256 x 256 gives
    // two squares across and two up, four in all.
    make(white, object("domino", 128, 128, 256, 256));
    EXPECT_EQ(named(white, "domino_item").size(), 4u);
}

TEST_F(TriggerTest, ScheduleBlockSpawnerLaysOneItemPerCell)
{
    // 192 / 64 gives three cells in a single row.
    make(black, object("schedule_block", 96, 32, 192, 64));
    const std::vector<Trigger*> items = named(black, "schedule_block_item");
    ASSERT_EQ(items.size(), 3u);
    for (Trigger* item : items) {
        EXPECT_FLOAT_EQ(item->getData()->getFloat("width"), kBlock);
        EXPECT_FALSE(item->isRecoverable());
        EXPECT_NE(item->getComp<DetectorComp>(), nullptr);
    }
}

TEST_F(TriggerTest, ElastomerSpawnsFourEdgesPinnedToItsSides)
{
    make(black, object("elastomer", 256, 128, 128, 128));
    const std::vector<Trigger*> edges = named(black, "elastic_edge");
    ASSERT_EQ(edges.size(), 4u);
    const struct {
        const char* direction;
        // Each anchor is the middle of the side the edge is named after, in shares of its size:
        // "up" is half way across and at the full height.
        Vec2 anchor;
    } table[] = {{"up", {0.5f, 1.0f}}, {"down", {0.5f, 0.0f}}, {"left", {0.0f, 0.5f}}, {"right", {1.0f, 0.5f}}};
    for (const auto& row : table) {
        int matches = 0;
        for (Trigger* edge : edges) {
            if (edge->getData()->getString("direction") != row.direction) continue;
            ++matches;
            EXPECT_EQ(edge->getAnchorPoint(), row.anchor) << row.direction;
            EXPECT_FLOAT_EQ(edge->getData()->getFloat("width"), 128.0f);
            EXPECT_NE(edge->getRigidbody(), nullptr);
            EXPECT_FALSE(edge->isRecoverable());
        }
        // With four edges in total and one match for each of the four directions, no edge can have
        // a missing or repeated direction.
        EXPECT_EQ(matches, 1) << row.direction;
    }
}

TEST_F(TriggerTest, StabHasAMirroredCloneThatDoesNotCloneAgain)
{
    Trigger* stab = make(black, object("stab", 160, 96, 64, 64));
    ASSERT_NE(stab, nullptr);
    ASSERT_EQ(named(black, "stab").size(), 1u);
    const std::vector<Trigger*> clones = named(white, "stab");
    ASSERT_EQ(clones.size(), 1u);
    const Size size = black->getContentSize();
    // The mirror goes through the map's centre: in a world of 512 x 256 the stab at (160, 96) has
    // its clone at (352, 160).
    EXPECT_FLOAT_EQ(clones[0]->getData()->getFloat("x"), size.width - 160.0f);
    EXPECT_FLOAT_EQ(clones[0]->getData()->getFloat("y"), size.height - 96.0f);
    // The single stab found in the black world shows that the clone, marked by this flag, did not
    // send a copy back.
    EXPECT_TRUE(clones[0]->getData()->getBool("isClone"));
    EXPECT_FALSE(clones[0]->isRecoverable());
    EXPECT_TRUE(stab->isRecoverable());
}

TEST_F(TriggerTest, AOneWayDoorFillsItsRectangleUprightOrLyingDown)
{
    // The picture stands upright in its file, 32 x 128.
    struct Case {
        float width, height, rotation;
        Direction way;
    };
    // The first rectangle matches the picture and needs no turn; the second swaps the sides, so
    // the picture takes a quarter turn and the way changes from Left to Down.
    const Case cases[] = {{32.0f, 128.0f, 0.0f, Direction::Left}, {128.0f, 32.0f, -90.0f, Direction::Down}};
    for (const Case& c : cases) {
        VariantMap properties = object("one_side_door", 256, 128, c.width, c.height);
        properties["textureFile"] = VariantValue(picture("door.png", 32, 128));
        properties["anchor"] = VariantValue("{0.5,0.5}");
        Trigger* door = make(black, properties);
        ASSERT_NE(door, nullptr);
        ASSERT_NE(door->getModel(), nullptr);
        EXPECT_FLOAT_EQ(door->getModel()->getRotation(), c.rotation);
        // The body, the unit's size and so the door's way are the map's rectangle.
        EXPECT_NEAR(door->getCollideSize().width, c.width, 0.01f);
        EXPECT_NEAR(door->getCollideSize().height, c.height, 0.01f);
        ASSERT_NE(door->getRigidbody(), nullptr);
        const b2Fixture* fixture = door->getRigidbody()->getBody()->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        // Box2D measures in its own units, so the box is scaled by PTM_RATIO before it is compared
        // with the map's points.
        const b2AABB box = fixture->GetAABB(0);
        // The fixture's box takes in the skin Box2D keeps round a polygon.
        EXPECT_NEAR((box.upperBound.x - box.lowerBound.x) * PhysicsSystem::PTM_RATIO, c.width, 2.0f);
        EXPECT_NEAR((box.upperBound.y - box.lowerBound.y) * PhysicsSystem::PTM_RATIO, c.height, 2.0f);
        auto* comp = OneSideDoorComp::create();
        // The direction is read only after the component has joined the door, whose rectangle
        // decides it.
        door->addComp(comp);
        EXPECT_EQ(comp->getHideDirection(), c.way) << c.width << " x " << c.height;
    }
}

TEST_F(TriggerTest, ADoorLaidAsAPlatformHoldsAHeroFallingOntoIt)
{
    // Turned over, a door laid down is a platform: she falls onto it from
    // above and stays on it.
    VariantMap properties = object("one_side_door", 256, 120, 128, 16);
    properties["textureFile"] = VariantValue(picture("door.png", 32, 128));
    properties["anchor"] = VariantValue("{0.5,0.5}");
    properties["flipped"] = VariantValue(true);
    Trigger* door = make(black, properties);
    ASSERT_NE(door, nullptr);
    door->addComp(OneSideDoorComp::create());
    // She starts over the door's middle, 72 points above its top.
    Hero* hero = makeHero(black, Vec2{256, 200});
    ASSERT_NE(hero, nullptr);
    frames(90);
    // Resting on the top means y near 128; a hero who fell through would be well below it.
    EXPECT_NEAR(hero->getPosition().y, 128.0f, 2.0f);
}

} // namespace
} // namespace pw::test
