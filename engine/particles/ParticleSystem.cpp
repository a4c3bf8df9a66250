/*
 * Runs one particle effect from its description to its quads. Both init paths go through
 * applyDescription, which caps the total; from then on update ages the live particles, emits new
 * ones and ends or removes the system, and draw turns what is alive into quads, for its own list
 * or for a batch parent's. Stepping and drawing share _particles, an unordered vector that never
 * holds more than the description's total. All chance comes from _random, so the order and number
 * of draws in initParticle are part of what makes a replay identical.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/particles/ParticleTexture.h"
#include "engine/platform/FileUtils.h"

namespace pw {
namespace {

// Fixed 1/60 s float steps never add up to whole seconds exactly; within this,
// a due time or a due particle counts as reached, so a replay lands on the same frame.
constexpr double kDueEpsilon = 1e-4;
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// Completes two-step creation: the new system either passes its init and leaves autoreleased, or
// is deleted at once, so a caller gets null and never a half-built node.
template <typename Init>
ParticleSystem* finish(ParticleSystem* system, Init&& init)
{
    if (init(system)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

// NaN reads as 0, so a wild description can never reach an undefined cast.
float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, which truncates to
// 255, so the cast stays in range.
std::uint8_t toByte(float unit) { return static_cast<std::uint8_t>(clamp01(unit) * 255.0f + 0.5f); }

int clampTotal(int n) { return std::clamp(n, 0, ParticleDescription::kMaxParticlesCap); }

// Each channel draws its own number, so the hue varies as well as the brightness. The draws are
// separate statements to fix their order as r, g, b, a; as arguments of one function call their
// order would be unspecified. A base of 0.9 with variance 0.2 spans 0.7 to 1.1, and the part above
// 1 is cut to 1.
Color4F spread(const Color4F& base, const Color4F& variance, ParticleRandom& random)
{
    float r = clamp01(base.r + variance.r * random.minusOneToOne());
    float g = clamp01(base.g + variance.g * random.minusOneToOne());
    float b = clamp01(base.b + variance.b * random.minusOneToOne());
    float a = clamp01(base.a + variance.a * random.minusOneToOne());
    return {r, g, b, a};
}

} // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    VariantMap dictionary;
    if (!FileUtils::getInstance().readValueMapFromFile(plistFile, dictionary)) return nullptr;
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(plistFile);
    // A relative search path would be applied twice to the texture's name
    // beside the description, so that folder is named from the root.
    if (!FileUtils::isAbsolutePath(fullPath)) {
        // With an error_code, absolute() reports failure instead of throwing; the path then stays
        // relative and loading goes on.
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(fullPath, error);
        if (!error) fullPath = absolute.lexically_normal().string();
    }
    return createWithDictionary(dictionary, FileUtils::getDirectoryOf(fullPath), plistFile);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles)
{
    return finish(new ParticleSystem(), [&](ParticleSystem* s) { return s->initWithTotalParticles(numberOfParticles); });
}

ParticleSystem* ParticleSystem::createWithDictionary(const VariantMap& dictionary, const std::string& dirname,
                                                     const std::string& sourceName)
{
    return finish(new ParticleSystem(),
                  [&](ParticleSystem* s) { return s->initWithDictionary(dictionary, dirname, sourceName); });
}

// Emission rate and life both default to 0, so a system made this way emits nothing until a rate
// is set.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles)
{
    if (!Node::init()) return false;
    ParticleDescription description;
    description.maxParticles = clampTotal(numberOfParticles);
    applyDescription(description);
    return true;
}

bool ParticleSystem::initWithDictionary(const VariantMap& dictionary, const std::string& dirname,
                                        const std::string& sourceName)
{
    if (!Node::init()) return false;
    const std::string name = sourceName.empty() ? dirname + "(particle description)" : sourceName;
    ParticleDescription description = readParticleDescription(dictionary, name);
    applyDescription(description);
    // The description's source position moves the node, while _sourcePosition, the emission point
    // inside the node, stays as it was; setting both would count the offset twice.
    setPosition(description.sourcePosition);
    // A picture that cannot be loaded leaves _texture null but does not fail the init.
    _texture = loadParticleTexture(description, dirname, name);
    return true;
}

// The total is clamped here as well because setDescription and setTotalParticles pass in values
// that have not been through the reader. Lowering it cuts live particles from the back of the
// vector.
void ParticleSystem::applyDescription(const ParticleDescription& description)
{
    _description = description;
    _description.maxParticles = clampTotal(description.maxParticles);
    if (_particles.size() > static_cast<std::size_t>(_description.maxParticles)) {
        _particles.resize(static_cast<std::size_t>(_description.maxParticles));
    }
}

// The node's position, the texture and the elapsed time are left alone, so a new duration is
// measured against time already run. Emitter mode, gravity and rotationIsDir are read at every
// step and so affect live particles too; values drawn at birth, such as speed or life, do not
// change.
void ParticleSystem::setDescription(const ParticleDescription& description)
{
    applyDescription(description);
}

// ---- emission --------------------------------------------------------------------------

void ParticleSystem::stopSystem()
{
    _active = false;
    _emitOwed = 0.0;
}

// The random sequence is not restarted, so a second run differs from the first unless
// setRandomSeed is called too.
void ParticleSystem::resetSystem()
{
    _active = true;
    _elapsed = 0.0;
    _emitOwed = 0.0;
    _particles.clear();
}

void ParticleSystem::setDuration(float seconds)
{
    // NaN, infinite and negative values all mean for ever. Zero is a real duration: the first
    // update emits its share and then stops.
    _description.duration = std::isfinite(seconds) && seconds >= 0.0f ? seconds : ParticleDescription::kDurationForever;
}

void ParticleSystem::setEmissionRate(float particlesPerSecond)
{
    _description.emissionRate = std::isfinite(particlesPerSecond) ? std::max(particlesPerSecond, 0.0f) : 0.0f;
}

void ParticleSystem::setTotalParticles(int numberOfParticles)
{
    ParticleDescription description = _description;
    description.maxParticles = numberOfParticles;
    applyDescription(description);
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    if (auto* batch = dynamic_cast<ParticleBatchNode*>(getParent()); batch && batch->getTexture() != texture) {
        logWarning("particle system '" + getName() + "': a batched system keeps its batch node's texture");
        return;
    }
    _texture = texture;
}

// buildQuads has already multiplied colour by alpha, so the straight blend would apply alpha
// twice: white at alpha 0.5 over black would come out at 0.25 instead of 0.5.
BlendFunc ParticleSystem::toDrawBlend(const BlendFunc& blend)
{
    return blend == BlendFunc::ALPHA_NON_PREMULTIPLIED ? BlendFunc::ALPHA_PREMULTIPLIED : blend;
}

// ---- stepping ---------------------------------------------------------------------------

void ParticleSystem::onEnter()
{
    Node::onEnter();
    // The scheduler is joined after the base class has entered and left before it exits, so a
    // system outside the running scene keeps its particles and its clock still.
    scheduleUpdate();
}

void ParticleSystem::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // Age first, then emit: a particle emitted this step starts its life whole.
    stepParticles(dt);
    if (_active) {
        emitParticles(dt);
        _elapsed += dt;
        // Checked after emitting, so the step that reaches the duration still emits its whole
        // share, even when dt runs past the end.
        if (_description.duration >= 0.0f && _elapsed + kDueEpsilon >= _description.duration) stopSystem();
    }
    // A stopped system waits here until its last particle has aged out, and one without a parent
    // has nothing to leave.
    if (_autoRemoveOnFinish && !_active && _particles.empty() && getParent()) {
        // Held until the end of the frame: the scheduler is still running this update.
        retain();
        removeFromParent();
        autorelease();
    }
}

void ParticleSystem::emitParticles(float dt)
{
    // The fraction carries over between steps: a rate of 90 at 1/60 s owes 1.5, emits 1 and keeps
    // 0.5, then owes 2 and emits 2. When the epsilon rounds up, the debt goes slightly negative,
    // so the average rate stays right.
    _emitOwed += static_cast<double>(dt) * static_cast<double>(_description.emissionRate);
    double due = std::floor(_emitOwed + kDueEpsilon);
    if (due < 1.0) return;
    double room = static_cast<double>(_description.maxParticles) - static_cast<double>(_particles.size());
    // Limited to the free room while still a double, so even a huge rate gives a count that fits
    // the cast below. With 10 due and room for 3, 3 are emitted and all 10 are written off.
    double count = std::min(due, room);
    // What a full system cannot take is not owed later: no burst when space frees up.
    _emitOwed -= due;
    if (count <= 0.0) return;

    // The emission point is fixed at birth in the space of the position type, and spaceToLocal
    // brings it back when drawing. GROUPED needs no transform because it stays in the node's own
    // space.
    Vec2 origin = _sourcePosition;
    if (_positionType == ParticlePositionType::FREE) origin = getNodeToWorldTransform().apply(_sourcePosition);
    else if (_positionType == ParticlePositionType::RELATIVE) origin = getNodeToParentTransform().apply(_sourcePosition);

    auto n = static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < n; ++i) {
        _particles.emplace_back();
        initParticle(_particles.back(), origin);
    }
}

// Changing the order of the draws, or adding one, changes every later particle for a given seed.
// The finish size and the emitter mode decide how many draws a particle takes.
void ParticleSystem::initParticle(Particle& p, const Vec2& origin)
{
    const ParticleDescription& d = _description;
    ParticleRandom& random = _random;

    p.origin = origin;
    // A life of 2 with variance 0.5 gives 1.5 up to just under 2.5 seconds; a negative result
    // becomes 0.
    p.timeToLive = std::max(0.0f, d.life + d.lifeVariance * random.minusOneToOne());
    // A particle that is born dead still draws once; its changes stay zero.
    float perSecond = p.timeToLive > 0.0f ? 1.0f / p.timeToLive : 0.0f;

    // Braces evaluate left to right, so x is drawn before y.
    Vec2 sourceSpread{d.sourcePositionVariance.x * random.minusOneToOne(),
                      d.sourcePositionVariance.y * random.minusOneToOne()};

    p.color = spread(d.startColor, d.startColorVariance, random);
    Color4F end = spread(d.finishColor, d.finishColorVariance, random);
    // Changes are stored per second and reach the end value as the life runs out: alpha from 1 to
    // 0 over 2 seconds is -0.5 per second.
    p.deltaColor = {(end.r - p.color.r) * perSecond, (end.g - p.color.g) * perSecond,
                    (end.b - p.color.b) * perSecond, (end.a - p.color.a) * perSecond};

    p.size = std::max(0.0f, d.startSize + d.startSizeVariance * random.minusOneToOne());
    if (d.finishSize == ParticleDescription::kSizeSameAsStart) {
        p.deltaSize = 0.0f;
    } else {
        float endSize = std::max(0.0f, d.finishSize + d.finishSizeVariance * random.minusOneToOne());
        p.deltaSize = (endSize - p.size) * perSecond;
    }

    p.rotation = d.rotationStart + d.rotationStartVariance * random.minusOneToOne();
    float endRotation = d.rotationEnd + d.rotationEndVariance * random.minusOneToOne();
    p.deltaRotation = (endRotation - p.rotation) * perSecond;

    float angle = (d.angle + d.angleVariance * random.minusOneToOne()) * kDegreesToRadians;

    if (d.emitterMode == ParticleEmitterMode::GRAVITY) {
        float speed = d.speed + d.speedVariance * random.minusOneToOne();
        p.position = sourceSpread;
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAcceleration = d.radialAcceleration + d.radialAccelerationVariance * random.minusOneToOne();
        p.tangentialAcceleration =
            d.tangentialAcceleration + d.tangentialAccelerationVariance * random.minusOneToOne();
        // Counter-clockwise travel angle to our clockwise rotation.
        if (d.rotationIsDir) p.rotation = -angle / kDegreesToRadians;
    } else {
        float startRadius = d.startRadius + d.startRadiusVariance * random.minusOneToOne();
        float endRadius = d.endRadius + d.endRadiusVariance * random.minusOneToOne();
        // The source spread moves the circle's centre here, whereas in gravity mode it is the
        // starting position itself.
        p.centre = sourceSpread;
        p.angle = angle;
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * perSecond;
        p.radiansPerSecond = (d.rotatePerSecond + d.rotatePerSecondVariance * random.minusOneToOne()) * kDegreesToRadians;
        // As the design tools show it: a particle sits opposite its angle from the centre.
        p.position = p.centre + Vec2{-std::cos(p.angle), -std::sin(p.angle)} * p.radius;
    }
}

void ParticleSystem::stepParticles(float dt)
{
    const bool gravityMode = _description.emitterMode == ParticleEmitterMode::GRAVITY;
    const bool rotationIsDir = _description.rotationIsDir;
    const Vec2 gravity = _description.gravity;
    std::size_t i = 0;
    while (i < _particles.size()) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= kDueEpsilon) {
            // Order among particles does not matter to the look; swapping keeps removal O(1).
            p = _particles.back();
            _particles.pop_back();
            // The index stays put because this slot now holds the former last particle, which has
            // not been stepped yet.
            continue;
        }
        if (gravityMode) {
            Vec2 radial = p.position.getNormalized();
            // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1). Both
            // directions are relative to the emission point, since position is measured from
            // there.
            Vec2 tangential{-radial.y, radial.x};
            Vec2 acceleration = radial * p.radialAcceleration + tangential * p.tangentialAcceleration + gravity;
            // Velocity is updated before position, so this step's acceleration already moves the
            // particle; swapping the two would change every path.
            p.velocity += acceleration * dt;
            p.position += p.velocity * dt;
        } else {
            p.angle += p.radiansPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Computed afresh from angle and radius rather than added up, so rounding cannot pull
            // the particle off its circle. Angle 0 with radius 50 lies at (-50, 0) from the
            // centre.
            p.position = p.centre + Vec2{-std::cos(p.angle), -std::sin(p.angle)} * p.radius;
        }
        // Colours are not clamped here and may drift slightly past 0 or 1 by rounding; buildQuads
        // clamps them.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        if (gravityMode && rotationIsDir) {
            // A particle at rest has no direction and keeps its last rotation. Moving straight up,
            // (0, 1), gives 90 degrees and so a rotation of -90.
            if (p.velocity.x != 0.0f || p.velocity.y != 0.0f) {
                p.rotation = -std::atan2(p.velocity.y, p.velocity.x) / kDegreesToRadians;
            }
        } else {
            p.rotation += p.deltaRotation * dt;
        }
        ++i;
    }
}

// ---- drawing ---------------------------------------------------------------------------

AffineTransform ParticleSystem::spaceToLocal() const
{
    // Uses the transforms as they are now, which is what leaves particles behind: emitted at world
    // x 100, with the unrotated, unscaled system since moved to 130, an origin maps to -30 and
    // still draws at 100. Only the origin is pinned; the offset in position still turns and scales
    // with the system.
    switch (_positionType) {
    case ParticlePositionType::FREE: return getWorldToNodeTransform();
    case ParticlePositionType::RELATIVE: return getParentToNodeTransform();
    case ParticlePositionType::GROUPED: break;
    }
    return AffineTransform::IDENTITY;
}

Vec2 ParticleSystem::getParticlePosition(std::size_t index) const
{
    if (index >= _particles.size()) return Vec2::ZERO;
    const Particle& p = _particles[index];
    return spaceToLocal().apply(p.origin) + p.position;
}

// Appends without clearing, so several systems can fill one batch list; a caller that wants only
// its own quads clears first.
void ParticleSystem::buildQuads(std::vector<Quad>& out, const AffineTransform& nodeToWorld) const
{
    const AffineTransform toLocal = spaceToLocal();
    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f;
    for (const Particle& p : _particles) {
        Vec2 centre = toLocal.apply(p.origin) + p.position;
        float half = p.size * 0.5f;
        float radians = p.rotation * kDegreesToRadians;
        float cs = std::cos(radians), sn = std::sin(radians);
        // A corner (x, y) turned clockwise by the particle's rotation.
        auto corner = [&](float x, float y) {
            return nodeToWorld.apply(centre + Vec2{x * cs + y * sn, -x * sn + y * cs});
        };
        float a = clamp01(p.color.a) * opacity;
        // Node opacity goes into alpha, and alpha into each colour channel: full red at alpha 0.5,
        // untinted and opaque, becomes (128, 0, 0, 128).
        Color4B color{toByte(clamp01(p.color.r) * tr * a), toByte(clamp01(p.color.g) * tg * a),
                      toByte(clamp01(p.color.b) * tb * a), toByte(a)};
        Quad& quad = out.emplace_back();
        // The v coordinate is 1 at the bottom and 0 at the top, as the picture's rows run
        // downwards.
        quad.bottomLeft = {corner(-half, -half), color, 0.0f, 1.0f};
        quad.bottomRight = {corner(half, -half), color, 1.0f, 1.0f};
        quad.topLeft = {corner(-half, half), color, 0.0f, 0.0f};
        quad.topRight = {corner(half, half), color, 1.0f, 0.0f};
    }
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    if (!queue.isDrawing() || _particles.empty()) return;
    if (auto* batch = dynamic_cast<ParticleBatchNode*>(getParent())) {
        // Only bare quads are handed over; this system's texture and blend are not used in a
        // batch.
        buildQuads(batch->_quads, nodeToWorld);
        return;
    }
    // Clearing keeps the capacity, so the list stops allocating once it has reached its largest
    // size.
    _quads.clear();
    buildQuads(_quads, nodeToWorld);
    queue.addQuads(_texture.get(), nullptr, toDrawBlend(_description.blend), _quads.data(), _quads.size());
}

} // namespace pw
