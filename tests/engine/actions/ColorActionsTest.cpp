// Fades and tints: a fade of no length still lands (the tips hide themselves
// with one before fading in), and blends end on their exact values.
#include "ActionTestFixture.h"

using namespace pw;
using pw::test::ActionTest;

namespace {

using ColorActionsTest = ActionTest;

TEST_F(ColorActionsTest, ZeroSecondFadesSetTheirOpacityOnTheFirstStep)
{
    RefPtr<Node> tip = makeNode();
    run(FadeOut::create(0.0f), tip.get());
    // Adding the action changes nothing yet; even a zero-length fade waits for the first step to
    // write its value.
    EXPECT_EQ(tip->getOpacity(), 255);
    step();
    EXPECT_EQ(tip->getOpacity(), 0);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(tip.get()), 0u);

    // Starts from the opacity 0 left by the fade out, so 255 can only come from this fade.
    run(FadeIn::create(0.0f), tip.get());
    step();
    EXPECT_EQ(tip->getOpacity(), 255);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(tip.get()), 0u);
}

TEST_F(ColorActionsTest, FadeToAndTintToBlendFromWhereTheNodeIs)
{
    RefPtr<Node> button = makeNode();
    button->setOpacity(255);
    button->setColor({0, 100, 200});
    run(FadeTo::create(1.0f, 55), button.get());
    run(TintTo::create(1.0f, 200, 100, 0), button.get());
    // Thirty steps are half of the second: opacity 255 + (55 - 255) / 2 = 155, red 0 to 200 and
    // blue 200 to 0 both pass 100, and green stays there.
    step(30);
    EXPECT_EQ(button->getOpacity(), 155);
    EXPECT_EQ(button->getColor(), (Color3B{100, 100, 100}));
    step(30);
    EXPECT_EQ(button->getOpacity(), 55);
    EXPECT_EQ(button->getColor(), (Color3B{200, 100, 0}));
}

TEST_F(ColorActionsTest, FadeInAndFadeOutReverseEachOther)
{
    // Reversing keeps the duration and swaps the end: 0 for a fade in, 255 for a fade out.
    FadeTo* out = FadeIn::create(0.5f)->reverse();
    EXPECT_EQ(out->getEndOpacity(), 0);
    EXPECT_EQ(out->getDuration(), 0.5);
    EXPECT_EQ(FadeOut::create(0.5f)->reverse()->getEndOpacity(), 255);
}

} // namespace
