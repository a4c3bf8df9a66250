// The easing curves against their textbook values. The in-out curves all pass
// 0.5 at half time, so the quarter point is what tells them apart.
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/EaseCurves.h"

using namespace pw;

namespace {

struct CurveCase {
    const char* name;
    std::function<float(float)> curve;
    float atQuarter;
    float atHalf;
};

TEST(EaseCurvesTest, CurvesStartAtZeroEndAtOneAndPassTheirTextbookValues)
{
    const CurveCase cases[] = {
        {"sineIn", ease::sineIn, 0.0761205f, 0.2928932f},
        {"sineOut", ease::sineOut, 0.3826834f, 0.7071068f},
        {"sineInOut", ease::sineInOut, 0.1464466f, 0.5f},
        {"circleIn", ease::circleIn, 0.0317542f, 0.1339746f},
        {"circleOut", ease::circleOut, 0.6614378f, 0.8660254f},
        {"cubicInOut", ease::cubicInOut, 0.0625f, 0.5f},
        // Below zero: the elastic curve swings back before it sets off.
        {"elasticInOut", [](float t) { return ease::elasticInOut(t, 0.3f); }, -0.0078125f, 0.5f},
        {"rateIn 2", [](float t) { return ease::rateIn(t, 2.0f); }, 0.0625f, 0.25f},
        {"rateOut 2", [](float t) { return ease::rateOut(t, 2.0f); }, 0.4375f, 0.75f},
        {"rateInOut 2", [](float t) { return ease::rateInOut(t, 2.0f); }, 0.125f, 0.5f},
        {"rateInOut 3", [](float t) { return ease::rateInOut(t, 3.0f); }, 0.0625f, 0.5f},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.curve(0.0f), 0.0f);
        EXPECT_EQ(c.curve(1.0f), 1.0f);
        EXPECT_NEAR(c.curve(0.25f), c.atQuarter, 1e-5f);
        EXPECT_NEAR(c.curve(0.5f), c.atHalf, 1e-5f);
    }
}

TEST(EaseCurvesTest, ElasticPeriodChangesTheSwingNotTheEnds)
{
    EXPECT_NE(ease::elasticInOut(0.3f, 0.3f), ease::elasticInOut(0.3f, 0.45f));
    EXPECT_EQ(ease::elasticInOut(1.0f, 0.45f), 1.0f);
    // The swing past the end mirrors the swing before the start.
    EXPECT_NEAR(ease::elasticInOut(0.75f, 0.3f), 1.0f + 0.0078125f, 1e-5f);
}

} // namespace
