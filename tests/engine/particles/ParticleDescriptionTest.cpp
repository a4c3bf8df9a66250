// Reading a particle description the way design tools write it: keys taken
// leniently, missing keys at their defaults, and wild values stopped at the border.
#include "engine/particles/ParticleDescription.h"

#include <gtest/gtest.h>

#include <limits>

namespace pw {
namespace {

// Each test hands a map of keys to readParticleDescription and compares the fields of the
// description that comes back. The first fills many keys with mixed value types, the second passes
// an empty map to pin the defaults, and the third passes a single bad value at a time so that any
// other change in the result stands out. Nothing is shared between the tests, and no file or node
// is needed.
TEST(ParticleDescriptionTest, ReadsTheToolKeysLeniently)
{
    VariantMap dict{
        {"maxParticles", "250"}, // a string count still counts
        {"duration", 2.5},
        {"particleLifespan", 2.0},
        {"particleLifespanVariance", 0.5},
        {"emissionRate", 30},
        {"angle", 90.0},
        {"blendFuncSource", 1},
        {"blendFuncDestination", 771},
        {"startColorRed", 0.25},
        {"finishColorAlphaVariance", 0.5}, // not a key: the variance keys end in the channel
        {"finishColorVarianceAlpha", 0.75},
        {"startParticleSize", 12.0},
        {"finishParticleSize", -1.0},
        {"sourcePositionx", 160.0},
        {"sourcePositionVariancey", 7.0},
        {"emitterType", 1},
        {"maxRadius", 40.0},
        {"minRadius", 5.0},
        {"rotatePerSecond", 180.0},
        {"gravityx", -10.0},
        {"radialAccelVariance", 3.0},
        {"rotationIsDir", "true"},
        {"textureFileName", "spark.png"},
    };
    ParticleDescription d = readParticleDescription(dict, "sparks.plist");
    EXPECT_EQ(d.maxParticles, 250);
    EXPECT_FLOAT_EQ(d.duration, 2.5f);
    EXPECT_FLOAT_EQ(d.life, 2.0f);
    EXPECT_FLOAT_EQ(d.lifeVariance, 0.5f);
    EXPECT_FLOAT_EQ(d.emissionRate, 30.0f);
    EXPECT_FLOAT_EQ(d.angle, 90.0f);
    // The two factors are read as a pair: 1 with 771 is the premultiplied blend.
    EXPECT_EQ(d.blend, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_FLOAT_EQ(d.startColor.r, 0.25f);
    // Only the red channel was written, so green keeps its default of 1; channels are read one by
    // one.
    EXPECT_FLOAT_EQ(d.startColor.g, 1.0f);
    // Both spellings are in the map with different values, so 0.75 rather than 0.5 shows which one
    // was read.
    EXPECT_FLOAT_EQ(d.finishColorVariance.a, 0.75f);
    EXPECT_FLOAT_EQ(d.startSize, 12.0f);
    // A finish size of -1 is a marker for "same as the start size", not a size to clamp to zero.
    EXPECT_EQ(d.finishSize, ParticleDescription::kSizeSameAsStart);
    EXPECT_EQ(d.sourcePosition, (Vec2{160.0f, 0.0f}));
    EXPECT_EQ(d.sourcePositionVariance, (Vec2{0.0f, 7.0f}));
    EXPECT_EQ(d.emitterMode, ParticleEmitterMode::RADIUS);
    // The larger radius is where a particle starts and the smaller where it ends, here from 40 in
    // to 5.
    EXPECT_FLOAT_EQ(d.startRadius, 40.0f);
    EXPECT_FLOAT_EQ(d.endRadius, 5.0f);
    EXPECT_FLOAT_EQ(d.rotatePerSecond, 180.0f);
    // Gravity is read even though the emitter is in radius mode; the mode does not decide which
    // keys are taken.
    EXPECT_EQ(d.gravity, (Vec2{-10.0f, 0.0f}));
    EXPECT_FLOAT_EQ(d.radialAccelerationVariance, 3.0f);
    EXPECT_TRUE(d.rotationIsDir);
    EXPECT_EQ(d.textureFileName, "spark.png");
}

TEST(ParticleDescriptionTest, MissingKeysReadTheirDefaults)
{
    ParticleDescription d = readParticleDescription({}, "empty.plist");
    EXPECT_EQ(d.maxParticles, 0);
    EXPECT_EQ(d.duration, ParticleDescription::kDurationForever);
    EXPECT_EQ(d.finishSize, ParticleDescription::kSizeSameAsStart);
    EXPECT_EQ(d.emitterMode, ParticleEmitterMode::GRAVITY);
    EXPECT_EQ(d.blend, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(d.startColor, (Color4F{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(d.finishColor, (Color4F{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(d.emissionRate, 0.0f);
    EXPECT_TRUE(d.textureFileName.empty());

    // Without a rate the system is kept full: as many per second as fit in one life.
    d = readParticleDescription({{"maxParticles", 100}, {"particleLifespan", 4.0}}, "full.plist");
    // 100 particles over a life of 4 seconds make 100 / 4 = 25 per second.
    EXPECT_FLOAT_EQ(d.emissionRate, 25.0f);
}

TEST(ParticleDescriptionTest, WildValuesAreClampedOrKeepTheDefault)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Every case but the counts leaves the whole description at its defaults.
    struct Case {
        const char* key;
        VariantValue value;
        // Only the count differs between cases, so it is the one expected value stored here; the
        // other expectations are fixed in the loop.
        int maxParticles;
    };
    // Numbers out of range are either moved to the nearest limit, as with the counts, or dropped
    // for the default, as with an unknown emitter type or a blend factor that is not whole.
    const Case cases[] = {
        {"maxParticles", 5000000, ParticleDescription::kMaxParticlesCap},
        {"maxParticles", -3, 0},
        {"maxParticles", nan, 0},
        {"speed", inf, 0},
        {"speed", 1e300, 0}, // past float: would be inf
        {"duration", -7.0, 0},
        {"emitterType", 7, 0},
        {"blendFuncSource", 12345, 0},
        {"blendFuncSource", 1.5, 0},
        {"emissionRate", -5.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.asString());
        ParticleDescription d = readParticleDescription({{c.key, c.value}}, "wild.plist");
        EXPECT_EQ(d.maxParticles, c.maxParticles);
        EXPECT_EQ(d.speed, 0.0f);
        EXPECT_EQ(d.duration, ParticleDescription::kDurationForever);
        EXPECT_EQ(d.emitterMode, ParticleEmitterMode::GRAVITY);
        EXPECT_EQ(d.blend, BlendFunc::ALPHA_NON_PREMULTIPLIED);
        // No case gives a lifespan, so even the count at the cap yields a rate of zero instead of
        // a derived one.
        EXPECT_EQ(d.emissionRate, 0.0f);
    }
}

} // namespace
} // namespace pw
