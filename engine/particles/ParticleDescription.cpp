/*
 * Turns a dictionary of named values into a ParticleDescription. A small reader looks up each key
 * and returns a fallback when it is missing or unusable; number and blend lookups log only the
 * unusable case, so one bad value costs one setting and not the whole effect. Order matters for
 * the emission rate: it may be computed from the particle limit and the lifespan, so both are read
 * before it.
 */
#include "engine/particles/ParticleDescription.h"

#include <cmath>

#include "engine/base/Log.h"

namespace pw {
namespace {

// Holds references to the dictionary and the source name, not copies, so it must not outlive
// either.
class DescriptionReader {
public:
    DescriptionReader(const VariantMap& dict, const std::string& sourceName) : _dict(dict), _source(sourceName) {}

    const VariantValue* find(const char* key) const
    {
        auto it = _dict.find(key);
        return it == _dict.end() ? nullptr : &it->second;
    }

    float number(const char* key, float fallback) const
    {
        const VariantValue* value = find(key);
        if (!value) return fallback;
        // Read as double first: a huge <real> must not turn into inf unnoticed.
        double d = value->asDouble();
        // The limit lies just under the largest float, about 3.4e38, so the cast below cannot
        // overflow: 1e39 is finite as a double but is refused here, as are NaN and infinity.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38) {
            warn(key, "is not a usable number");
            return fallback;
        }
        return static_cast<float>(d);
    }

    Vec2 vec2(const char* keyX, const char* keyY) const { return {number(keyX, 0.0f), number(keyY, 0.0f)}; }

    Color4F color(const char* prefix, float fallback) const
    {
        const std::string p = prefix;
        // The prefix "startColor" reads startColorRed, startColorGreen and so on; each channel
        // falls back on its own, so a colour may be given in part.
        return {number((p + "Red").c_str(), fallback), number((p + "Green").c_str(), fallback),
                number((p + "Blue").c_str(), fallback), number((p + "Alpha").c_str(), fallback)};
    }

    // The GL blend factors a tool can write; anything else would make GL reject the draw.
    unsigned blendFactor(const char* key, unsigned fallback) const
    {
        const VariantValue* value = find(key);
        if (!value) return fallback;
        double d = value->asDouble();
        // The range is tested before the cast because converting an out-of-range double to
        // unsigned is undefined. NaN fails both comparisons, so it too becomes 0xFFFF, which is
        // not among the known factors.
        unsigned factor = d >= 0.0 && d <= 65535.0 ? static_cast<unsigned>(d) : 0xFFFFu;
        bool known = factor == 0 || factor == 1 || (factor >= 0x0300 && factor <= 0x0308) ||
                     (factor >= 0x8001 && factor <= 0x8004);
        // Comparing back with the double refuses fractions: 770.5 is cut to 770, a known factor,
        // but 770 differs from 770.5.
        if (!known || static_cast<double>(factor) != d) {
            warn(key, "is not a GL blend factor");
            return fallback;
        }
        return factor;
    }

    void warn(const char* key, const char* what) const
    {
        logWarning("particle description '" + _source + "': key '" + key + "' " + what + ", using the default");
    }

    const std::string& source() const { return _source; }

private:
    const VariantMap& _dict;
    const std::string& _source;
};

} // namespace

ParticleDescription readParticleDescription(const VariantMap& dict, const std::string& sourceName)
{
    DescriptionReader r(dict, sourceName);
    ParticleDescription d;

    if (const VariantValue* max = r.find("maxParticles")) {
        double n = max->asDouble();
        double clamped = std::isnan(n) ? 0.0 : std::fmin(std::fmax(n, 0.0), ParticleDescription::kMaxParticlesCap);
        // NaN was turned into 0 and compares unequal to itself, so it is reported like a value out
        // of range. A fraction within the range passes without a warning and is cut off by the
        // cast below.
        if (clamped != n) {
            logWarning("particle description '" + sourceName + "': maxParticles " + max->asString() +
                       " clamped to 0.." + std::to_string(ParticleDescription::kMaxParticlesCap));
        }
        d.maxParticles = static_cast<int>(clamped);
    }
    d.duration = r.number("duration", ParticleDescription::kDurationForever);
    // Every negative duration becomes the same constant, so -5 and -0.5 both mean forever.
    if (d.duration < 0.0f) d.duration = ParticleDescription::kDurationForever;

    d.life = r.number("particleLifespan", 0.0f);
    d.lifeVariance = r.number("particleLifespanVariance", 0.0f);
    // The presence of the key decides, not its value: an explicit 0 stays 0. Without the key, 200
    // particles living 4 seconds give 50 per second, and a lifespan of 0 or less gives 0 instead
    // of a division by it.
    if (r.find("emissionRate")) {
        d.emissionRate = r.number("emissionRate", 0.0f);
    } else {
        // Tools that leave the rate out mean "keep the system full".
        d.emissionRate = d.life > 0.0f ? static_cast<float>(d.maxParticles) / d.life : 0.0f;
    }
    if (d.emissionRate < 0.0f) {
        r.warn("emissionRate", "is negative");
        d.emissionRate = 0.0f;
    }

    // The description's own defaults serve as fallbacks, so a missing or refused factor leaves
    // that half of the blend unchanged.
    d.blend.src = r.blendFactor("blendFuncSource", d.blend.src);
    d.blend.dst = r.blendFactor("blendFuncDestination", d.blend.dst);

    d.startColor = r.color("startColor", 1.0f);
    d.startColorVariance = r.color("startColorVariance", 0.0f);
    d.finishColor = r.color("finishColor", 1.0f);
    d.finishColorVariance = r.color("finishColorVariance", 0.0f);

    d.startSize = r.number("startParticleSize", 0.0f);
    d.startSizeVariance = r.number("startParticleSizeVariance", 0.0f);
    // A missing finish size is stored as a marker and not as 0, which keeps it distinct from a
    // particle that shrinks to nothing.
    d.finishSize = r.number("finishParticleSize", ParticleDescription::kSizeSameAsStart);
    d.finishSizeVariance = r.number("finishParticleSizeVariance", 0.0f);

    d.sourcePosition = r.vec2("sourcePositionx", "sourcePositiony");
    d.sourcePositionVariance = r.vec2("sourcePositionVariancex", "sourcePositionVariancey");

    d.rotationStart = r.number("rotationStart", 0.0f);
    d.rotationStartVariance = r.number("rotationStartVariance", 0.0f);
    d.rotationEnd = r.number("rotationEnd", 0.0f);
    d.rotationEndVariance = r.number("rotationEndVariance", 0.0f);

    d.angle = r.number("angle", 0.0f);
    d.angleVariance = r.number("angleVariance", 0.0f);

    if (const VariantValue* mode = r.find("emitterType")) {
        double m = mode->asDouble();
        // Only exactly 1 selects the radius mode. 0 is accepted silently and other values warn,
        // but both leave the mode as constructed.
        if (m == 1.0) d.emitterMode = ParticleEmitterMode::RADIUS;
        else if (m != 0.0) r.warn("emitterType", "is neither 0 (gravity) nor 1 (radius)");
    }

    // The gravity and radius settings are both read whatever the mode is.
    d.gravity = r.vec2("gravityx", "gravityy");
    d.speed = r.number("speed", 0.0f);
    d.speedVariance = r.number("speedVariance", 0.0f);
    d.radialAcceleration = r.number("radialAcceleration", 0.0f);
    // The two acceleration variance keys say "Accel" where the plain keys spell the word out; a
    // key that does not match exactly counts as missing and silently gives 0.
    d.radialAccelerationVariance = r.number("radialAccelVariance", 0.0f);
    d.tangentialAcceleration = r.number("tangentialAcceleration", 0.0f);
    d.tangentialAccelerationVariance = r.number("tangentialAccelVariance", 0.0f);
    if (const VariantValue* dir = r.find("rotationIsDir")) d.rotationIsDir = dir->asBool();

    // The file's maximum radius is where a particle starts and its minimum is where it ends.
    d.startRadius = r.number("maxRadius", 0.0f);
    d.startRadiusVariance = r.number("maxRadiusVariance", 0.0f);
    d.endRadius = r.number("minRadius", 0.0f);
    d.endRadiusVariance = r.number("minRadiusVariance", 0.0f);
    d.rotatePerSecond = r.number("rotatePerSecond", 0.0f);
    d.rotatePerSecondVariance = r.number("rotatePerSecondVariance", 0.0f);

    // Both strings are only copied here; no picture is loaded or decoded.
    if (const VariantValue* name = r.find("textureFileName")) d.textureFileName = name->asString();
    if (const VariantValue* data = r.find("textureImageData")) d.textureImageData = data->asString();
    return d;
}

} // namespace pw
