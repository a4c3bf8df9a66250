// A particle effect: emits particles at a rate while active, moves them in
// gravity or radius mode, fades and sizes them over their life, and draws all of
// them as one batch of quads. Stepping is deterministic for a given seed, so a
// replayed level shows the same sparks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/VariantValue.h"
#include "engine/core/Node.h"
#include "engine/core/RenderQueue.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/particles/ParticleRandom.h"

namespace pw {

class Texture2D;

// Which space a particle lives in once emitted.
enum class ParticlePositionType {
    FREE = 0,     // the world: later moves of the system or its parents leave it behind
    RELATIVE = 1, // the parent's space: it follows the parent, not the system
    GROUPED = 2,  // the system's own space: it moves with the system
};

class ParticleSystem : public Node {
public:
    static constexpr std::uint32_t kDefaultRandomSeed = 0x5EEDu;

    // Null when the file is missing or not a property list (the file reader logs
    // one line naming it).
    static ParticleSystem* create(const std::string& plistFile);
    // No texture and the defaults of an empty description, with room for n.
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);
    // dirname ends in '/' (or is empty) and is where the texture is looked for first;
    // sourceName only names the description in log lines.
    static ParticleSystem* createWithDictionary(const VariantMap& dictionary, const std::string& dirname,
                                                const std::string& sourceName = "");
    ~ParticleSystem() override;

    // Also places the system at the description's source position, where the
    // design tool showed it; the game usually moves it afterwards.
    bool initWithDictionary(const VariantMap& dictionary, const std::string& dirname,
                            const std::string& sourceName = "");
    bool initWithTotalParticles(int numberOfParticles);

    // ---- emission ------------------------------------------------------------------
    // Stops emitting; live particles live out their life.
    void stopSystem();
    // Drops every particle and emits again from time zero.
    void resetSystem();
    bool isActive() const { return _active; }
    bool isFull() const { return _particles.size() >= static_cast<std::size_t>(_description.maxParticles); }
    std::size_t getParticleCount() const { return _particles.size(); }

    // Seconds from the start (or the last reset) after which emission stops;
    // negative emits for ever.
    void setDuration(float seconds);
    float getDuration() const { return _description.duration; }
    void setEmissionRate(float particlesPerSecond);
    float getEmissionRate() const { return _description.emissionRate; }
    // Clamped to 0..100000; particles beyond a lowered total are dropped.
    void setTotalParticles(int numberOfParticles);
    int getTotalParticles() const { return _description.maxParticles; }
    // Once inactive and empty, the system removes itself from its parent.
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // Takes effect for particles emitted from now on.
    void setPositionType(ParticlePositionType type) { _positionType = type; }
    ParticlePositionType getPositionType() const { return _positionType; }
    // The emission point in the system's own space; (0, 0) unless set.
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }

    // Restarts the random sequence; the same seed and steps give the same particles.
    void setRandomSeed(std::uint32_t seed) { _random.setSeed(seed); }

    // Every tunable at once; the total and blend included, the texture names not.
    const ParticleDescription& getDescription() const { return _description; }
    void setDescription(const ParticleDescription& description);

    // ---- looks ---------------------------------------------------------------------------
    Texture2D* getTexture() const { return _texture.get(); }
    // Refused (logged) inside a batch node of another texture.
    void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return _description.blend; }
    void setBlendFunc(const BlendFunc& blend) { _description.blend = blend; }
    // Every picture and vertex colour here is premultiplied, so the straight
    // alpha blend is drawn as its premultiplied form; others draw as set.
    static BlendFunc toDrawBlend(const BlendFunc& blend);

    // The centre of a live particle in the system's own space, as it would be
    // drawn now; (0, 0) past the last particle.
    Vec2 getParticlePosition(std::size_t index) const;

    // ---- node hooks -----------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // One addQuads call for all live particles; inside a batch node the quads
    // go to the batch instead.
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem();

private:
    struct Particle {
        Vec2 origin;   // the emission point, in the space of the position type
        Vec2 position; // from the emission point, in the system's space
        Color4F color;
        Color4F deltaColor;
        float size = 0.0f;
        float deltaSize = 0.0f;
        float rotation = 0.0f;
        float deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        // gravity mode
        Vec2 velocity;
        float radialAcceleration = 0.0f;
        float tangentialAcceleration = 0.0f;
        // radius mode
        Vec2 centre; // the source spread, which the circle is drawn around
        float angle = 0.0f;            // radians
        float radiansPerSecond = 0.0f;
        float radius = 0.0f;
        float deltaRadius = 0.0f;
    };

    void applyDescription(const ParticleDescription& description);
    void emitParticles(float dt);
    void initParticle(Particle& particle, const Vec2& origin);
    void stepParticles(float dt);
    // The transform from the position type's space into the system's own space.
    AffineTransform spaceToLocal() const;
    void buildQuads(std::vector<Quad>& out, const AffineTransform& nodeToWorld) const;

    ParticleDescription _description;
    ParticlePositionType _positionType = ParticlePositionType::FREE;
    Vec2 _sourcePosition;
    RefPtr<Texture2D> _texture;
    ParticleRandom _random{kDefaultRandomSeed};

    std::vector<Particle> _particles;
    std::vector<Quad> _quads; // reused every frame
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    double _elapsed = 0.0;
    double _emitOwed = 0.0; // particles due but not yet emitted, fraction included
};

} // namespace pw
