// One side of an elastomer (a bouncy block): touching it throws the hero away
// with a forced jump while its picture stretches and springs back. A top or
// bottom edge throws her harder each time she lands on it again soon enough:
// "velocityUp1" to "velocityUp4", back to the first after a pause.
#pragma once

#include <array>

#include "data/Direction.h"
#include "data/GameData.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class Character;

class ElasticEdgeComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    // A bounce counts as "soon" within |velocityUp[hits]| x this many frames
    // of the one before.
    static constexpr float kWindowFramesPerSpeed = 0.075f;
    // Tag of the stretch running on the model.
    static constexpr int kElasticActionTag = 126;

    // "direction" and, by it, "velocityRight" ({450,900}, x negated for a
    // left edge), "velocityUp1" to "velocityUp4" (900 each, negated for a
    // bottom edge) and "maxScale" (1.5) along the edge's axis;
    // "elasticInDuration" (0.2) and "elasticOutDuration" (0.5).
    static ElasticEdgeComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);
    ~ElasticEdgeComp() override;

    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    Direction getDirection() const { return _direction; }
    const Vec2& getVelocityLeftRight() const { return _velocityLeftRight; }
    int getHits() const { return _hits; }
    // The throw of the current bounce.
    Vec2 getVelocity() const;

    // Stretches the picture, counts the bounce and throws `character` (nothing
    // for none).
    void elastic(Character* character);
    void hitsRefresh();

protected:
    ElasticEdgeComp() = default;

private:
    Direction _direction = Direction::None;
    Vec2 _velocityLeftRight;
    std::array<float, 4> _velocityUp{};
    int _hits = 0;
    int _count = 0;
    Vec2 _originScale{1.0f, 1.0f};
    Vec2 _maxScale{1.0f, 1.0f};
    float _elasticInDuration = 0.2f;
    float _elasticOutDuration = 0.5f;
};

} // namespace pw
