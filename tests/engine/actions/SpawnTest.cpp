// Spawns: a tip fades in while it slides into place, lasting as long as its
// longest part, and the whole tip effect (hide, come in, wait, go out, remove)
// takes exactly the sum of its parts.
#include "ActionTestFixture.h"

using namespace pw;
using pw::test::ActionTest;

namespace {

using SpawnTest = ActionTest;

TEST_F(SpawnTest, LastsAsLongAsItsLongestChild)
{
    RefPtr<Node> tip = makeNode();
    tip->setOpacity(0);
    int calls = 0;
    Spawn* enter = Spawn::create(FadeIn::create(0.5f), MoveBy::create(1.0f, {60.0f, 0.0f}),
                                 CallFunc::create([&] { ++calls; }));
    EXPECT_DOUBLE_EQ(enter->getDuration(), 1.0);
    run(enter, tip.get());
    step();
    EXPECT_EQ(calls, 1);
    step(29);
    EXPECT_EQ(tip->getOpacity(), 255);
    EXPECT_NEAR(tip->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(stepsUntilIdle(tip.get()), 30);
    EXPECT_EQ(tip->getPositionX(), 60.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SpawnTest, TipEffectTakesTheSumOfItsParts)
{
    RefPtr<Node> layer = makeNode();
    RefPtr<Node> tip = makeNode();
    layer->addChild(tip.get());
    const Vec2 in{0.0f, 20.0f};
    const Vec2 out{0.0f, 30.0f};
    run(Sequence::create(FadeOut::create(0.0f),
                         Spawn::create(FadeIn::create(0.5f), MoveBy::create(0.5f, in)),
                         DelayTime::create(1.0f),
                         Spawn::create(FadeOut::create(0.5f), MoveBy::create(0.5f, out)),
                         RemoveSelf::create()),
        tip.get());
    step();
    EXPECT_LT(tip->getOpacity(), 20); // hidden at once, then a frame of fading in
    step(29);
    EXPECT_EQ(tip->getOpacity(), 255);
    EXPECT_EQ(tip->getParent(), layer.get());
    EXPECT_EQ(stepsUntilIdle(tip.get()), 90); // 2 s in all
    EXPECT_EQ(tip->getOpacity(), 0);
    EXPECT_TRUE(tip->getPosition().fuzzyEquals(in + out, 1e-4f));
    EXPECT_EQ(tip->getParent(), nullptr);
}

TEST_F(SpawnTest, ReverseLetsTheShorterChildrenStartLate)
{
    RefPtr<Node> node = makeNode();
    Spawn* there = Spawn::create(MoveBy::create(1.0f, {60.0f, 0.0f}), MoveBy::create(0.5f, {0.0f, 30.0f}));
    Spawn* back = there->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->getDuration(), 1.0);
    run(Sequence::create(there, back), node.get());
    step(90); // halfway back: the short move has not begun its way back yet
    EXPECT_TRUE(node->getPosition().fuzzyEquals({30.0f, 30.0f}, 1e-3f));
    step(30);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({0.0f, 0.0f}, 1e-3f));
}

} // namespace
