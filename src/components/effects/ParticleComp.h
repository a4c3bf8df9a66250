// A particle emitter on a unit (the destination's sparkle): made from the
// record's "particle" sub-record, paused and resumed with the game.
#pragma once

#include "engine/base/RefPtr.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class ParticleBatchNode;
class ParticleSystem;

class ParticleComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static constexpr int kCapacity = 500;

    static ParticleComp* create();
    bool init() { return true; }
    ~ParticleComp() override;

    // "particle": "path" (the stem of path.plist and path.png), "emitterPosition"
    // ({0,0}), "emitterType" (0 free, 1 relative, 2 grouped), "particleScale"
    // (0.5), "particleZOrder" (0). No path or no files: no emitter, one line.
    void onCompEnter() override;
    // Stops the emitter unless its batch has left the scene already.
    void onCompExit() override;

    // Null once the emitter's batch node has left the scene.
    ParticleSystem* getParticleEmitter() const;
    void stopEmitter();
    void restartEmitter();

protected:
    ParticleComp() = default;

private:
    RefPtr<ParticleSystem> _particleEmitter;
    RefPtr<ParticleBatchNode> _batch;
    bool _subscribed = false;
};

} // namespace pw
