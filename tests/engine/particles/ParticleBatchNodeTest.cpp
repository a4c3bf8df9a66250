// Several effects with one picture drawn as one batch: one renderer call for
// the lot, scaled with the batch node, and a system with another picture kept out.
#include "engine/particles/ParticleBatchNode.h"

#include <gtest/gtest.h>

#include "engine/assets/Texture2D.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTestSupport.h"

namespace pw {
namespace {

using namespace pw::test;

// Each test builds a small tree under the running root, steps the scheduler by whole frames and
// then visits the root with a recording queue, so batching shows as the number of calls and the
// quads in each. The systems emit one particle per frame and keep them, which makes every quad
// count a product of systems and frames. Membership and blend rules are read straight from the
// batch, and the blend that is really drawn from the queue.
class ParticleBatchNodeTest : public RunningRootTest {
protected:
    void SetUp() override
    {
        RunningRootTest::SetUp();
        spark = Texture2D::createWithSize("spark.png", 16, 16);
        other = Texture2D::createWithSize("smoke.png", 16, 16);
    }

    static ParticleSystem* sparks(Texture2D* texture, float x)
    {
        ParticleSystem* system = ParticleSystem::createWithTotalParticles(50);
        system->setEmissionRate(60.0f);
        ParticleDescription d = system->getDescription();
        // A life of 100 seconds outlasts the few frames stepped here, so no particle dies and the
        // count equals the number of frames.
        d.life = 100.0f;
        d.startSize = 2.0f;
        system->setDescription(d);
        system->setTexture(texture);
        system->setPosition(x, 0.0f);
        return system;
    }

    RefPtr<Texture2D> spark;
    RefPtr<Texture2D> other;
};

TEST_F(ParticleBatchNodeTest, ThreeSystemsDrawInOneCallAndScaleWithTheBatch)
{
    ParticleBatchNode* batch = ParticleBatchNode::create(spark.get());
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), ParticleBatchNode::kDefaultCapacity);
    root->addChild(batch);
    for (float x : {10.0f, 20.0f, 30.0f}) batch->addChild(sparks(spark.get(), x));
    // This system shares the picture but not the parent: joining a batch goes by being its child,
    // so it has to come out as a second call.
    ParticleSystem* alone = sparks(spark.get(), 0.0f);
    root->addChild(alone);
    step(4);

    RecordingRenderQueue queue;
    root->visit(queue, AffineTransform::IDENTITY);
    ASSERT_EQ(queue.calls.size(), 2u); // the batch, then the system on its own
    EXPECT_EQ(queue.calls[0].texture, spark.get());
    // Three systems with one particle for each of four frames give 3 × 4 = 12 quads.
    EXPECT_EQ(queue.calls[0].quads.size(), 12u);
    EXPECT_EQ(queue.calls[1].quads.size(), 4u);
    // The first system sits at x = 10 and its particles are 2 wide, so the right edge is at 10 + 1
    // = 11 and the top at 0 + 1 = 1.
    EXPECT_EQ(queue.calls[0].quads[0].topRight.position, (Vec2{11.0f, 1.0f}));

    batch->setScale(2.0f);
    // The queue only appends, so without this the next visit would leave four calls instead of
    // two.
    queue.calls.clear();
    root->visit(queue, AffineTransform::IDENTITY);
    ASSERT_EQ(queue.calls.size(), 2u);
    EXPECT_EQ(queue.calls[0].quads.size(), 12u);
    // FREE particles keep their place in the world; their size follows the scale.
    const Quad& q = queue.calls[0].quads[0];
    EXPECT_EQ(q.topRight.position - q.bottomLeft.position, (Vec2{4.0f, 4.0f}));
}

TEST_F(ParticleBatchNodeTest, RefusesSystemsWithAnotherTextureAndOtherNodes)
{
    ParticleBatchNode* batch = ParticleBatchNode::create(spark.get(), 20);
    ParticleSystem* smoke = sparks(other.get(), 0.0f);
    batch->addChild(smoke);
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(smoke->getParent(), nullptr);

    ParticleSystem* member = sparks(spark.get(), 0.0f);
    batch->addChild(member, 3, "member");
    EXPECT_EQ(batch->getChildByName("member"), member);
    // A member may not change to another picture while it is in the batch, since one call can
    // carry only one texture; the old one stays.
    member->setTexture(other.get());
    EXPECT_EQ(member->getTexture(), spark.get());

    EXPECT_EQ(ParticleBatchNode::create(static_cast<Texture2D*>(nullptr)), nullptr);
}

TEST_F(ParticleBatchNodeTest, TheBatchTakesItsFirstSystemsBlendUnlessSet)
{
    ParticleBatchNode* batch = ParticleBatchNode::create(spark.get());
    ParticleSystem* glow = sparks(spark.get(), 0.0f);
    glow->setBlendFunc(BlendFunc::ADDITIVE);
    batch->addChild(glow);
    // The second system is not additive, and it must not replace the blend taken from the first.
    batch->addChild(sparks(spark.get(), 5.0f));
    EXPECT_EQ(batch->getBlendFunc(), BlendFunc::ADDITIVE);

    ParticleBatchNode* plain = ParticleBatchNode::create(spark.get());
    plain->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    plain->addChild(sparks(spark.get(), 0.0f));
    root->addChild(plain);
    step(1);
    RecordingRenderQueue queue;
    root->visit(queue, AffineTransform::IDENTITY);
    ASSERT_EQ(queue.calls.size(), 1u);
    EXPECT_EQ(queue.calls[0].blend, BlendFunc::ALPHA_PREMULTIPLIED);
}

} // namespace
} // namespace pw
