// Units and the unit layer on bare worlds: placement from a record, where each
// kind of unit is parented, delayed removal, the hero list, and the mirrored
// twin of the hero object, and a change of layer that keeps what a unit runs.
#include <gtest/gtest.h>

#include "engine/actions/Repeat.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/ReleasePool.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"

namespace pw {
namespace {

class UnitLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Universe::getInstance()->resetForTesting();
        for (WorldType type : {WorldType::Black, WorldType::White}) {
            World* world = World::createBare(type);
            world->setFrontLayer(Node::create());
            world->addComp(UnitLayer::create());
            Universe::getInstance()->setWorld(type, world);
        }
        black = Universe::getInstance()->getBlackWorld();
        layer = black->getUnitLayer();
    }
    void TearDown() override
    {
        Universe::getInstance()->resetForTesting();
        ReleasePool::getInstance().clear();
    }

    static VariantMap object(const char* name, float x, float y)
    {
        VariantMap map;
        map["name"] = VariantValue(name);
        map["x"] = VariantValue(x);
        map["y"] = VariantValue(y);
        map["width"] = VariantValue(64.0f);
        map["height"] = VariantValue(32.0f);
        return map;
    }

    World* black = nullptr;
    UnitLayer* layer = nullptr;
};

TEST_F(UnitLayerTest, UnitsArePlacedByTheirAnchorAndParentedByKind)
{
    Unit* trigger = layer->createTrigger(object("nothing_known", 100, 200));
    ASSERT_NE(trigger, nullptr);
    // Middle-bottom anchor: the rectangle centred on (x, y) stands on its foot.
    EXPECT_FLOAT_EQ(trigger->getPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(trigger->getPosition().y, 184.0f);
    EXPECT_EQ(trigger->getParent(), layer);
    EXPECT_EQ(trigger->getEntityType(), EntityType::Trigger);

    Unit* monster = layer->createCharacter(object("nobody", 10, 10));
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->getParent(), black->getFrontLayer());
    EXPECT_EQ(monster->getLocalZOrder(), 5);
    EXPECT_EQ(layer->getHero(), nullptr);
    EXPECT_EQ(layer->getAllUnits().size(), 2u);
}

TEST_F(UnitLayerTest, AUnitChangingLayersKeepsWhatItRuns)
{
    // A flip moves a unit between its world's unit layer and front layer: a
    // stone wall crumbling by a scheduled step, a goal turning by an action,
    // the pictures of its children shrinking, must all go on.
    Unit* unit = layer->createTrigger(object("a", 0, 0));
    ASSERT_NE(unit, nullptr);
    Node* picture = Node::create();
    unit->addChild(picture);
    unit->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    picture->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    unit->schedule([](float) {}, 0.2f, "step");
    for (int turn = 0; turn < 2; ++turn) {
        unit->concave();
        ASSERT_EQ(unit->getParent(), black->getFrontLayer());
        unit->raise();
        ASSERT_EQ(unit->getParent(), layer);
    }
    EXPECT_EQ(unit->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(picture->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(unit->isScheduled("step"));
}

TEST_F(UnitLayerTest, DelayedRemovalHappensOnceAtTheNextUpdate)
{
    Unit* unit = layer->createTrigger(object("a", 0, 0));
    const int id = unit->getEntityID();
    unit->removeFromParentDelay();
    layer->removeUnitDelay(unit);
    EXPECT_EQ(layer->getEntity(id), unit);
    EXPECT_FALSE(unit->isRecoverable()); // a save will not bring it back
    layer->onCompUpdate(1.0f / 60.0f);
    EXPECT_EQ(layer->getEntity(id), nullptr);
    ReleasePool::getInstance().clear(); // the frame's end lets go of the last reference
    EXPECT_EQ(GameEntity::getEntityByID(id), nullptr);
    layer->onCompUpdate(1.0f / 60.0f); // nothing left to remove, nothing breaks
    EXPECT_TRUE(layer->getAllUnits().empty());

    // Removing through the node goes through the layer once, not round again.
    Unit* other = layer->createTrigger(object("b", 0, 0));
    other->removeFromParent();
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_TRUE(layer->getAllUnits().empty());
}

TEST_F(UnitLayerTest, TheHeroObjectMakesAMirroredTwinInTheOtherWorld)
{
    VariantMap hero = object("hero", 100, 50);
    hero["height"] = VariantValue(64.0f);
    hero["recover_pos"] = VariantValue("{1,2}");
    hero["recover_pos_other"] = VariantValue("{3,4}");
    Unit* first = nullptr;
    Unit* second = nullptr;
    // The mirror is taken through a 1280 x 720 world.
    struct SizedFactory : UnitFactory {
        VariantMap last;
        Unit* createHero(World* world, const GameDataPtr& data) override
        {
            last = data->getDynamicDataCopy();
            return UnitFactory::createHero(world, data);
        }
    } factory;
    UnitLayer::setUnitFactory(&factory);
    black->setContentSize(Size{1280, 720});
    layer->createHeroBoth(hero, &first, &second);
    UnitLayer::setUnitFactory(nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(layer->getHero(), first);
    World* white = Universe::getInstance()->getWhiteWorld();
    EXPECT_EQ(white->getUnitLayer()->getHero(), second);
    // Reflected through the centre with y measured to the top: (1180, 734),
    // then stood on its foot like any unit.
    EXPECT_FLOAT_EQ(second->getPosition().x, 1180.0f);
    EXPECT_FLOAT_EQ(second->getPosition().y, 734.0f - 32.0f);
    EXPECT_TRUE(first->isRecoverable());
    EXPECT_FALSE(second->isRecoverable());
    // The white twin keeps the white world's saved place.
    EXPECT_EQ(factory.last.at("recover_pos").asString(), "{3,4}");
    EXPECT_EQ(first->getData()->getString("recover_pos"), "{1,2}");

    layer->changeHero(); // one hero per world: nothing changes
    EXPECT_EQ(layer->getHero(), first);
}

} // namespace
} // namespace pw
