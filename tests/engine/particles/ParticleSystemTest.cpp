// Particle systems as a level uses them: sparks that emit at an exact rate on
// the fixed step, stop after their duration and clear themselves away, repeat
// exactly for the same seed, and stay put or follow depending on their space.
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/assets/ImageBytes.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"
#include "engine/particles/ParticleTestSupport.h"

namespace pw {
namespace {

using namespace pw::test;

// A still particle (no speed, no spread) that lives long enough for any test.
VariantMap stillSparks(int maxParticles, double rate, double life)
{
    // Keys left out take their defaults, among them a speed of zero. A size of 4 makes each quad
    // reach 2 units to either side of its particle.
    return {{"maxParticles", maxParticles}, {"emissionRate", rate}, {"particleLifespan", life},
            {"startParticleSize", 4.0}};
}

class ParticleSystemTest : public RunningRootTest {
protected:
    // The system is stepped only once it hangs under the running root. The root keeps it alive, so
    // the returned pointer is good for as long as it stays a child, unless the test holds a
    // reference of its own.
    ParticleSystem* addSystem(const VariantMap& description)
    {
        ParticleSystem* system = ParticleSystem::createWithDictionary(description, "", "test.plist");
        root->addChild(system);
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitsAnExactCountOnTheFixedStep)
{
    struct Case {
        int maxParticles;
        double rate;
        double life;
        int frames;
        std::size_t expected;
    };
    // At 10 per second a particle is due every 60 / 10 = 6 frames, so frame 61 adds nothing to the
    // ten of frame 60. In the steady case the particles of frames 66 to 120 are alive, which is
    // ten, because the one of frame 60 ends exactly on frame 120.
    const Case cases[] = {
        {100, 10.0, 100.0, 5, 0},   // one particle every 6 frames
        {100, 10.0, 100.0, 6, 1},
        {100, 10.0, 100.0, 60, 10},
        {100, 10.0, 100.0, 61, 10},
        {100, 60.0, 100.0, 60, 60}, // one per frame
        {5, 60.0, 100.0, 60, 5},    // capped by the total
        {100, 10.0, 1.0, 120, 10},  // steady state: a one-second life holds ten
        {100, 0.0, 100.0, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + ", life " + std::to_string(c.life) + ", frames " +
                     std::to_string(c.frames));
        ParticleSystem* system = addSystem(stillSparks(c.maxParticles, c.rate, c.life));
        step(c.frames);
        EXPECT_EQ(system->getParticleCount(), c.expected);
        // The finished system leaves the tree, so it is not stepped along with those of later
        // cases.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, AFullSystemDoesNotBurstWhenRoomFreesUp)
{
    ParticleSystem* system = addSystem(stillSparks(100, 60.0, 100.0));
    step(30);
    // Lowering the total below the 30 living particles drops the surplus at once, without waiting
    // for a step.
    system->setTotalParticles(10);
    EXPECT_EQ(system->getParticleCount(), 10u);
    // For these 60 frames the system is full. The emissions that find no room must be forgotten,
    // not saved up.
    step(60);
    system->setTotalParticles(100);
    step(1);
    // One frame at 60 per second adds one particle, 10 + 1 = 11; a saved-up backlog would show as
    // a jump far beyond that.
    EXPECT_EQ(system->getParticleCount(), 11u);
}

TEST_F(ParticleSystemTest, DurationStopsEmittingThenTheSystemEmptiesAndRemovesItself)
{
    // Emission falls on frames 6, 12 and so on up to 60, and each particle lives 0.5 seconds, or
    // 30 frames.
    ParticleSystem* system = addSystem(stillSparks(100, 10.0, 0.5));
    system->setDuration(1.0f);
    system->setAutoRemoveOnFinish(true);
    // Removal from the parent drops the root's reference, and the system is still read afterwards,
    // so the test needs one of its own.
    RefPtr<ParticleSystem> held(system);

    step(60);
    EXPECT_FALSE(system->isActive());
    // Those of frames 36, 42, 48, 54 and 60 remain; the one of frame 30 ends on this very frame.
    EXPECT_EQ(system->getParticleCount(), 5u); // those of the last half second
    step(29);
    EXPECT_EQ(system->getParticleCount(), 1u); // the one emitted on frame 60
    // Having stopped emitting is not enough to be removed: the system stays in the tree while a
    // particle is alive.
    EXPECT_EQ(system->getParent(), root.get());
    // Frame 90 is 30 frames after the last emission, so the last particle ends and the removal
    // follows in the same step.
    step(1);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);

    // A reset emits again from time zero.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemTest, ItPausesWithItsNodeAndOnlyStepsWhileRunning)
{
    ParticleSystem* system = addSystem(stillSparks(100, 60.0, 100.0));
    step(10);
    system->pause();
    step(10);
    EXPECT_EQ(system->getParticleCount(), 10u);
    system->resume();
    step(10);
    // The count goes from 10 to 20, not 30: frames passed during the pause are not made up for.
    EXPECT_EQ(system->getParticleCount(), 20u);

    // This one never gets a parent, so it is never entered and the scheduler's updates leave it
    // empty.
    RefPtr<ParticleSystem> offStage(ParticleSystem::createWithDictionary(stillSparks(100, 60.0, 100.0), "", "x"));
    step(10);
    EXPECT_EQ(offStage->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles)
{
    // A life of 2 seconds give or take 1 is at least 60 frames. That is longer than the 45
    // stepped, so chance can change where particles are but not how many there are.
    VariantMap spray{{"maxParticles", 50}, {"emissionRate", 30.0}, {"particleLifespan", 2.0},
                     {"particleLifespanVariance", 1.0}, {"angle", 90.0}, {"angleVariance", 45.0},
                     {"speed", 80.0}, {"speedVariance", 30.0}, {"gravityy", -50.0},
                     {"sourcePositionVariancex", 10.0}, {"tangentialAccelVariance", 20.0}};
    auto run = [&](std::uint32_t seed) {
        ParticleSystem* system = addSystem(spray);
        // The seed has to be set before the first step, because the first particle already draws
        // random values.
        system->setRandomSeed(seed);
        step(45);
        std::vector<Vec2> positions;
        // The positions are copied out before the system is removed, as it may not outlive its
        // parent's reference.
        for (std::size_t i = 0; i < system->getParticleCount(); ++i) positions.push_back(system->getParticlePosition(i));
        system->removeFromParent();
        return positions;
    };
    std::vector<Vec2> first = run(7);
    // At 30 per second a particle is due every second frame, so 45 frames give 22.
    ASSERT_EQ(first.size(), 22u);
    // The comparison is exact, with no tolerance: the same seed and the same steps must give
    // identical floats.
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhatAParticleFollows)
{
    struct Case {
        ParticlePositionType type;
        Vec2 afterSystemMoves; // the particle in the world once the system moved by (100, 0)
        Vec2 afterParentMoves; // and once the parent then moved by (0, 50)
    };
    // The particle is born at (10, 20) in the world. FREE ignores both moves, RELATIVE ignores the
    // system's but follows the parent's 50 up, and GROUPED follows both.
    const Case cases[] = {
        {ParticlePositionType::FREE, {10.0f, 20.0f}, {10.0f, 20.0f}},
        {ParticlePositionType::RELATIVE, {10.0f, 20.0f}, {10.0f, 70.0f}},
        {ParticlePositionType::GROUPED, {110.0f, 20.0f}, {110.0f, 70.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        RefPtr<Node> parent(Node::create());
        root->addChild(parent.get());
        ParticleSystem* system = ParticleSystem::createWithDictionary(stillSparks(1, 60.0, 100.0), "", "x");
        system->setPositionType(c.type);
        system->setPosition(10.0f, 20.0f);
        parent->addChild(system);
        step(1);
        ASSERT_EQ(system->getParticleCount(), 1u);

        system->setPosition(110.0f, 20.0f);
        // Particle positions are given in the system's own space, so they are converted before
        // comparing. No step runs after the move, so the answer has to be right straight away.
        EXPECT_EQ(system->convertToWorldSpace(system->getParticlePosition(0)), c.afterSystemMoves);
        parent->setPosition(0.0f, 50.0f);
        EXPECT_EQ(system->convertToWorldSpace(system->getParticlePosition(0)), c.afterParentMoves);
        parent->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, DrawsAllItsParticlesInOneCallWithThePremultipliedBlend)
{
    ParticleSystem* system = addSystem(stillSparks(100, 60.0, 100.0));
    system->setPosition(50.0f, 50.0f);
    system->setOpacity(128);
    step(3);
    RecordingRenderQueue queue;
    root->visit(queue, AffineTransform::IDENTITY);
    ASSERT_EQ(queue.calls.size(), 1u);
    EXPECT_EQ(queue.calls[0].quads.size(), 3u);
    // Written as straight alpha, drawn as premultiplied: the colour carries the alpha.
    EXPECT_EQ(queue.calls[0].blend, BlendFunc::ALPHA_PREMULTIPLIED);
    const Quad& quad = queue.calls[0].quads[0];
    // The system is at 50 and the quad reaches 2 to each side: 48 to 52.
    EXPECT_EQ(quad.bottomLeft.position, (Vec2{48.0f, 48.0f}));
    EXPECT_EQ(quad.topRight.position, (Vec2{52.0f, 52.0f}));
    // White at opacity 128 has its colour multiplied by 128 / 255 as well, so all four channels
    // are 128.
    EXPECT_EQ(quad.bottomLeft.color, (Color4B{128, 128, 128, 128}));

    // A rotation of 90 degrees clockwise takes the top-left corner to the top-right.
    ParticleDescription turned = system->getDescription();
    // Equal start and end values keep the rotation constant over the particle's life, so its age
    // does not matter.
    turned.rotationStart = turned.rotationEnd = 90.0f;
    system->setDescription(turned);
    // The reset starts over, so the quad looked at below belongs to a particle born with the new
    // rotation.
    system->resetSystem();
    step(1);
    queue.calls.clear();
    root->visit(queue, AffineTransform::IDENTITY);
    ASSERT_EQ(queue.calls.size(), 1u);
    // The sine and cosine of a right angle are not exact in floats, hence the small tolerance.
    EXPECT_TRUE(queue.calls[0].quads[0].topLeft.position.fuzzyEquals({52.0f, 52.0f}, 1e-4f));
}

class ParticleFileTest : public RunningRootTest {
protected:
    void SetUp() override
    {
        RunningRootTest::SetUp();
        ASSERT_TRUE(scratch.isValid());
        // The search paths belong to a singleton that outlives the test, so they are saved here
        // and put back in TearDown.
        savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({scratch.path()});
        // A texture cached by an earlier test could otherwise answer for a file of the same name
        // in this scratch folder.
        TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override
    {
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setSearchPaths(savedSearchPaths);
        RunningRootTest::TearDown();
    }

    static std::string plist(const std::string& body)
    {
        // The body goes in as it is, without escaping, so callers must pass well-formed key and
        // value elements.
        return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
    }

    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(ParticleFileTest, ReadsADescriptionAndItsTextureFromItsFolder)
{
    scratch.write("fx/spark.png", makePng(16, 16));
    scratch.write("fx/sparks.plist", plist("<key>maxParticles</key><integer>30</integer>"
                                           "<key>sourcePositionx</key><real>160</real>"
                                           "<key>sourcePositiony</key><real>240</real>"
                                           "<key>textureFileName</key><string>spark.png</string>"));
    // The search path as given at launch may be relative to the working directory.
    std::error_code error;
    std::string relative = std::filesystem::relative(scratch.path(), std::filesystem::current_path(), error).string();
    ASSERT_FALSE(error);
    for (const std::string& searchPath : {scratch.path(), relative}) {
        SCOPED_TRACE(searchPath);
        FileUtils::getInstance().setSearchPaths({searchPath});
        // Without emptying the cache the second pass could get the texture of the first and prove
        // nothing about the relative path.
        TextureCache::getInstance().removeAllTextures();
        ParticleSystem* system = ParticleSystem::create("fx/sparks.plist");
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getTotalParticles(), 30);
        EXPECT_EQ(system->getPosition(), (Vec2{160.0f, 240.0f}));
        ASSERT_NE(system->getTexture(), nullptr);
        // Both passes must end at the same full path, and the picture is found in fx, beside the
        // description, not at the top of the search path.
        EXPECT_EQ(system->getTexture()->getPath(), scratch.path() + "fx/spark.png");
    }
}

TEST_F(ParticleFileTest, MissingOrMalformedFilesGiveNoSystemAndBadPicturesNoTexture)
{
    scratch.write("broken.plist", "<plist><dict><key>maxParticles</key>");
    // This one is well-formed, but its top element is an array where a description needs a
    // dictionary.
    scratch.write("array.plist", "<plist><array/></plist>");
    EXPECT_EQ(ParticleSystem::create("missing.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create("broken.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create("array.plist"), nullptr);

    scratch.write("bad_picture.plist", plist("<key>maxParticles</key><integer>5</integer>"
                                             "<key>textureImageData</key><string>H4sIAAAA!!!</string>"));
    ParticleSystem* system = ParticleSystem::create("bad_picture.plist");
    // A picture that cannot be decoded costs only the texture; the rest of the description still
    // makes a system.
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), nullptr);
}

TEST_F(ParticleFileTest, TheShippedSparkleLoadsWithItsPicture)
{
    std::string here = __FILE__;
    // The source root is whatever stands before the test's own folder in the compiled path. If
    // that folder is not found, the whole path is kept, the file below does not exist and the test
    // is skipped.
    std::string repo = here.substr(0, here.rfind("tests/engine/particles/"));
    std::string file = repo + "content/particles/demo_sparkle.plist";
    if (!FileUtils::getInstance().isFileExist(file)) GTEST_SKIP() << "no source tree at " << repo;
    ParticleSystem* system = ParticleSystem::create(file);
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 16);
    root->addChild(system);
    step(60);
    EXPECT_GT(system->getParticleCount(), 0u);
}

} // namespace
} // namespace pw
