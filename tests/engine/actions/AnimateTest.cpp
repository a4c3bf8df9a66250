// Frame animation on a sprite: frames change on the exact step their delay says,
// loops repeat, and the original frame comes back when asked for.
#include "ActionTestFixture.h"

#include "engine/actions/Animate.h"
#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/Sprite.h"

namespace pw::test {
namespace {

class AnimateTest : public ActionTest {
protected:
    void SetUp() override
    {
        sheet = Texture2D::createWithSize("walk.png", 64, 16);
        for (int i = 0; i < 4; ++i) frames.emplace_back(SpriteFrame::create(sheet.get(), Rect{16.0f * i, 0, 16, 16}));
        still = SpriteFrame::create(sheet.get(), Rect{0, 0, 8, 8});
        sprite = Sprite::createWithSpriteFrame(still.get());
    }
    // Which of `frames` the sprite shows, -1 for none of them.
    int shown() const
    {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i].get())) return static_cast<int>(i);
        }
        return -1;
    }
    Animation* animation(std::vector<float> units, float delay, unsigned loops, bool restore)
    {
        std::vector<AnimationFrame> list;
        for (std::size_t i = 0; i < units.size(); ++i) list.push_back({frames[i], units[i]});
        Animation* a = Animation::create(list, delay, loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    RefPtr<Texture2D> sheet;
    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<SpriteFrame> still;
    RefPtr<Sprite> sprite;
};

} // namespace

TEST_F(AnimateTest, FramesChangeOnTheStepTheirDelaySays)
{
    // 0.1 s per unit; the second frame holds two units.
    run(Animate::create(animation({1, 2, 1}, 0.1f, 1, false)), sprite.get());
    std::vector<int> seen;
    for (int i = 0; i < 24; ++i) {
        step();
        seen.push_back(shown());
    }
    // Frame 0 from the first step, frame 1 at 0.1 s (step 6), frame 2 at 0.3 s (step 18).
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[4], 0);
    EXPECT_EQ(seen[5], 1);
    EXPECT_EQ(seen[16], 1);
    EXPECT_EQ(seen[17], 2);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(sprite.get()), 0u); // 0.4 s: done on step 24
    EXPECT_EQ(shown(), 2); // no restore: the last frame stays
}

TEST_F(AnimateTest, LoopsAndRestoreOriginalFrame)
{
    run(Animate::create(animation({1, 1}, 0.1f, 3, true)), sprite.get());
    EXPECT_EQ(stepsUntilIdle(sprite.get()), 36); // 3 loops of 0.2 s
    EXPECT_TRUE(sprite->isFrameDisplayed(still.get()));

    // Stopped half way, it restores too.
    run(Animate::create(animation({1, 1}, 0.1f, 3, true)), sprite.get());
    step(8);
    EXPECT_EQ(shown(), 1);
    sprite->stopAllActions();
    EXPECT_TRUE(sprite->isFrameDisplayed(still.get()));
}

TEST_F(AnimateTest, ForeverAndOnANonSprite)
{
    Animate* forever = Animate::create(animation({1, 1}, 0.1f, 1, false));
    run(RepeatForever::create(forever), sprite.get());
    step(13);
    EXPECT_EQ(shown(), 0); // the second pass started on step 12
    step(6);
    EXPECT_EQ(shown(), 1);

    RefPtr<Node> plain = makeNode();
    run(Animate::create(animation({1}, 0.1f, 1, false)), plain.get());
    step(10); // nothing to show on, and nothing breaks
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

} // namespace pw::test
