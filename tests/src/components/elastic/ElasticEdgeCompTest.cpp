// Elastic edges: an elastomer lays out its four edges; each side throws the
// hero its own way, a top edge harder each time she lands on it again soon
// enough and from the start after a pause; an edge that is not a side throws
// nobody.
#include "components/elastic/ElasticEdgeComp.h"

#include <gtest/gtest.h>

#include "components/elastic/ElasticComponents.h"
#include "src/components/MovingTestSupport.h"

namespace pw::test {
namespace {

class ElasticEdgeCompTest : public MovingTest {
protected:
    void SetUp() override
    {
        MovingTest::SetUp();
        registerElasticComponents();
        buildMovingWorlds(openRows(8));
    }

    static GameDataPtr edgeRecord(const char* direction, VariantMap properties = {})
    {
        properties["direction"] = VariantValue(direction);
        return GameData::create(properties);
    }
};

TEST_F(ElasticEdgeCompTest, EachSideThrowsItsOwnWay)
{
    struct Case {
        const char* direction;
        Vec2 throwOf;
    };
    const std::vector<Case> cases = {
        {"right", {450.0f, 900.0f}}, {"left", {-450.0f, 900.0f}}, {"up", {0.0f, 900.0f}},
        {"down", {0.0f, -900.0f}},   {"right_up", {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ElasticEdgeComp> edge(ElasticEdgeComp::create(edgeRecord(c.direction)));
        edge->hitsRefresh();
        EXPECT_EQ(edge->getVelocity(), c.throwOf) << c.direction;
    }
}

TEST_F(ElasticEdgeCompTest, BouncingAgainSoonThrowsHarderUntilThePauseIsTooLong)
{
    const VariantMap speeds = props({{"velocityUp1", VariantValue(900)}, {"velocityUp2", VariantValue(1000)},
                                     {"velocityUp3", VariantValue(1100)}, {"velocityUp4", VariantValue(1200)}});
    std::unique_ptr<ElasticEdgeComp> edge(ElasticEdgeComp::create(edgeRecord("up", speeds)));
    const auto bounceAfter = [&](int frames) {
        for (int i = 0; i < frames; ++i) edge->onCompUpdate(kFrame);
        edge->hitsRefresh();
        return edge->getVelocity().y;
    };
    // The first bounce, however soon after the start; then within the window
    // of each (|speed| x 0.075 frames: 67 after the first).
    EXPECT_FLOAT_EQ(bounceAfter(5), 900.0f);
    EXPECT_FLOAT_EQ(bounceAfter(60), 1000.0f);
    EXPECT_FLOAT_EQ(bounceAfter(60), 1100.0f);
    EXPECT_FLOAT_EQ(bounceAfter(60), 1200.0f);
    EXPECT_FLOAT_EQ(bounceAfter(60), 1200.0f) << "the fourth is the highest";
    EXPECT_FLOAT_EQ(bounceAfter(91), 900.0f) << "after a pause past the window it starts again";
}

TEST_F(ElasticEdgeCompTest, AnElastomerThrowsTheHeroLandingOnItUp)
{
    // One block on the ground at column 6: its top edge at 128.
    Trigger* elastomer = place("elastomer", 6, 1, 1.0f, 1.0f, props({{"anchor", VariantValue("{0.5,0.5}")}}));
    ASSERT_NE(elastomer, nullptr);
    std::vector<ElasticEdgeComp*> edges;
    for (Unit* unit : black->getUnitLayer()->getAllUnits()) {
        if (ElasticEdgeComp* edge = unit->getComp<ElasticEdgeComp>()) edges.push_back(edge);
    }
    ASSERT_EQ(edges.size(), 4u);
    Hero* hero = makeHero(black, Vec2{elastomer->getPosition().x, 160.0f});
    ASSERT_NE(hero, nullptr);
    float highest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        highest = std::max(highest, hero->getPosition().y);
    }
    // 900 a second against 1960 lifts her about 206 points over the edge.
    EXPECT_GT(highest, 128.0f + 180.0f);
    EXPECT_EQ(stateOf(hero), state(CharacterState::ForcedJump));
}

} // namespace
} // namespace pw::test
