// Everything a particle description file says about an effect, read from the
// property-list key layout that particle design tools write. Reading checks the
// values at the border (finite numbers, caps, known modes), so the system that
// runs the effect can trust them.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/VariantValue.h"
#include "engine/base/Vec2.h"
#include "engine/core/RenderQueue.h"

namespace pw {

enum class ParticleEmitterMode { GRAVITY = 0, RADIUS = 1 };

struct ParticleDescription {
    static constexpr int kMaxParticlesCap = 100000;
    // "duration" of -1 (any negative) emits for ever.
    static constexpr float kDurationForever = -1.0f;
    // "finishParticleSize" of -1 keeps each particle at its start size.
    static constexpr float kSizeSameAsStart = -1.0f;

    int maxParticles = 0;
    float duration = kDurationForever;
    float emissionRate = 0.0f; // particles per second
    float life = 0.0f;         // seconds
    float lifeVariance = 0.0f;
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    // Straight (not premultiplied) colour, each channel 0..1.
    Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F finishColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F finishColorVariance{0.0f, 0.0f, 0.0f, 0.0f};

    float startSize = 0.0f; // points, the side of the particle's square
    float startSizeVariance = 0.0f;
    float finishSize = kSizeSameAsStart;
    float finishSizeVariance = 0.0f;

    // The tools' canvas position of the emitter; the system takes it as its
    // node position. The variance spreads particles around the emission point.
    Vec2 sourcePosition;
    Vec2 sourcePositionVariance;

    // Degrees, clockwise on screen, as node rotation.
    float rotationStart = 0.0f;
    float rotationStartVariance = 0.0f;
    float rotationEnd = 0.0f;
    float rotationEndVariance = 0.0f;

    // Direction of emission, degrees counter-clockwise from +x (90 is up).
    float angle = 0.0f;
    float angleVariance = 0.0f;

    ParticleEmitterMode emitterMode = ParticleEmitterMode::GRAVITY;

    // Gravity mode: points per second (squared).
    Vec2 gravity;
    float speed = 0.0f;
    float speedVariance = 0.0f;
    float radialAcceleration = 0.0f;
    float radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f;
    float tangentialAccelerationVariance = 0.0f;
    bool rotationIsDir = false;

    // Radius mode: particles circle the emission point, their radius going from
    // the start radius ("maxRadius") to the end radius ("minRadius") over their life.
    float startRadius = 0.0f;
    float startRadiusVariance = 0.0f;
    float endRadius = 0.0f;
    float endRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f; // degrees
    float rotatePerSecondVariance = 0.0f;

    // As written; ParticleTexture resolves and checks them.
    std::string textureFileName;
    std::string textureImageData;
};

// Reads the keys leniently (a string "12" is 12); a missing key keeps the
// default above. A non-finite number, an out-of-range count or mode, or an
// unknown blend factor logs one line naming the key and sourceName, and keeps
// the default (maxParticles is clamped instead).
ParticleDescription readParticleDescription(const VariantMap& dict, const std::string& sourceName);

} // namespace pw
