// Dust under a unit standing in a scene: when the automatic move puffs come
// after enabling, which puffs are mirrored, the two landing puffs, and puffs
// that leave once played. The dust pictures are made here, not read from the
// game's content.
#include "render/DuskGenerator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/ScratchDir.h"
#include "engine/render/Sprite.h"
#include "src/render/RenderTestSupport.h"
#include "world/Unit.h"

namespace pw::test {
namespace {

class DuskGeneratorTest : public RenderSceneTest {
protected:
    void SetUp() override
    {
        RenderSceneTest::SetUp();
        // Nothing to find: the generator starts without dust of its own.
        FileUtils::getInstance().setSearchPaths({empty.path()});
        parent = Node::create();
        scene->addChild(parent);
        ground = Node::create();
        scene->addChild(ground);
        unit = Unit::create(EntityType::Decoration);
        ASSERT_NE(unit, nullptr);
        unit->setPosition(50, 20);
        parent->addChild(unit);
        dusk = DuskGenerator::create();
        unit->addComp(dusk);
        dusk->setDuskMoveAnimation(makeAnimation(3, 0.1f));
        dusk->setDuskFallAnimation(makeAnimation(2, 0.1f));
    }
    // The puffs under a node; the unit, under `parent`, is no sprite.
    static std::vector<Sprite*> puffs(const Node* under)
    {
        std::vector<Sprite*> found;
        for (Node* child : under->getChildren()) {
            if (auto* sprite = dynamic_cast<Sprite*>(child)) found.push_back(sprite);
        }
        return found;
    }

    ScratchDir empty;
    Node* parent = nullptr; // the unit's, where automatic puffs go
    Node* ground = nullptr;
    Unit* unit = nullptr;
    DuskGenerator* dusk = nullptr;
};

TEST_F(DuskGeneratorTest, AutomaticPuffsComeAQuarterIntervalAfterEnablingThenEveryInterval)
{
    // Steps of 1/32 s add up exactly: 0.125 s reaches the interval and the puff
    // comes on the step that passes it, as every later one does after 0.5 s.
    const float step = 1.0f / 32.0f;
    dusk->onCompUpdate(step);
    EXPECT_FLOAT_EQ(dusk->getDuskTimer(), 0.375f);
    dusk->setAutoMoveDuskEnable(true);
    std::vector<int> puffSteps;
    std::size_t seen = 0;
    for (int i = 1; i <= 40; ++i) {
        dusk->onCompUpdate(step);
        if (puffs(parent).size() != seen) {
            seen = puffs(parent).size();
            puffSteps.push_back(i);
        }
    }
    EXPECT_EQ(puffSteps, (std::vector<int>{5, 22, 39}));
    ASSERT_FALSE(puffs(parent).empty());
    EXPECT_EQ(puffs(parent).front()->getPosition(), (Vec2{50, 20}));

    dusk->setAutoMoveDuskEnable(false);
    dusk->onCompUpdate(step);
    EXPECT_FLOAT_EQ(dusk->getDuskTimer(), 0.375f);
}

TEST_F(DuskGeneratorTest, OnlyLeftMovesAreMirrored)
{
    const Direction directions[] = {Direction::Right, Direction::Up, Direction::Left, Direction::Down,
                                    Direction::LeftUp, Direction::LeftDown, Direction::None};
    for (Direction direction : directions) {
        SCOPED_TRACE(static_cast<int>(direction));
        ground->removeAllChildren();
        dusk->generateMoveDusk(ground, Vec2{10, 0}, direction);
        ASSERT_EQ(puffs(ground).size(), 1u);
        Sprite* puff = puffs(ground).front();
        EXPECT_FLOAT_EQ(puff->getScaleX(), direction == Direction::Left ? -0.5f : 0.5f);
        EXPECT_FLOAT_EQ(puff->getScaleY(), 0.5f);
        EXPECT_EQ(puff->getAnchorPoint(), (Vec2{0.3f, 0.2f}));
        EXPECT_TRUE(puff->isFrameDisplayed(dusk->getDuskMoveAnimation()->getFrames()[0].spriteFrame.get()));
    }
}

TEST_F(DuskGeneratorTest, LandingPuffsOneEachSideTheLeftOneMirrored)
{
    dusk->generateFallDusk(ground, Vec2{100, 10}, 16);
    const std::vector<Sprite*> both = puffs(ground);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->getPosition(), (Vec2{84, 10}));
    EXPECT_FLOAT_EQ(both[0]->getScaleX(), -0.5f);
    EXPECT_EQ(both[1]->getPosition(), (Vec2{116, 10}));
    EXPECT_FLOAT_EQ(both[1]->getScaleX(), 0.5f);
    for (Sprite* puff : both) EXPECT_EQ(puff->getAnchorPoint(), (Vec2{0.55f, 0.3f}));

    // Played once, then gone.
    frames(20);
    EXPECT_TRUE(puffs(ground).empty());
}

TEST_F(DuskGeneratorTest, WithoutAnimationsOrParentNothingPuffs)
{
    dusk->generateMoveDusk(nullptr, Vec2{}, Direction::Right);
    dusk->setDuskMoveAnimation(nullptr);
    dusk->setDuskFallAnimation(nullptr);
    dusk->generateMoveDusk(ground, Vec2{}, Direction::Right);
    dusk->generateFallDusk(ground, Vec2{}, 10);
    EXPECT_TRUE(puffs(ground).empty());
}

} // namespace
} // namespace pw::test
