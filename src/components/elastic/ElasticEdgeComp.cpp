// The bounce. Frames are counted, not seconds: the window between bounces is a
// number of updates, as the record's speeds are tuned for.
#include "components/elastic/ElasticEdgeComp.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/Character.h"
#include "components/effects/SoundEffectComp.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "framework/MessageId.h"
#include "world/DetectorChangedData.h"

namespace pw {

namespace {

// Last index of the four speeds in _velocityUp; further quick bounces stay on it.
constexpr int kLastHit = 3;

} // namespace

ElasticEdgeComp* ElasticEdgeComp::create(const GameDataPtr& data)
{
    auto* comp = new ElasticEdgeComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool ElasticEdgeComp::init(const GameDataPtr& data)
{
    // Without a record the direction stays None, for which getVelocity() gives a zero throw.
    if (!data) return true;
    _direction = convertStringToDirection(data->getString("direction", ""));
    const float m = data->getFloat("maxScale", 1.5f);
    _elasticInDuration = data->getFloat("elasticInDuration", 0.2f);
    _elasticOutDuration = data->getFloat("elasticOutDuration", 0.5f);
    switch (_direction) {
    case Direction::Right:
    case Direction::Left:
        _velocityLeftRight = data->getVec2("velocityRight", Vec2{450.0f, 900.0f});
        if (_direction == Direction::Left) _velocityLeftRight.x = -_velocityLeftRight.x;
        _maxScale = Vec2{m, 1.0f};
        break;
    case Direction::Up:
    case Direction::Down: {
        const char* keys[] = {"velocityUp1", "velocityUp2", "velocityUp3", "velocityUp4"};
        // The record holds positive speeds for both edges; a bottom edge turns 900 into -900 to
        // throw downwards.
        const float sign = _direction == Direction::Down ? -1.0f : 1.0f;
        for (std::size_t i = 0; i < _velocityUp.size(); ++i) _velocityUp[i] = sign * data->getFloat(keys[i], 900.0f);
        _maxScale = Vec2{1.0f, m};
        break;
    }
    default:
        break;
    }
    // The first bounce is never "soon".
    _count = std::numeric_limits<int>::max() / 2;
    return true;
}

ElasticEdgeComp::~ElasticEdgeComp() = default;

void ElasticEdgeComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    if (Node* model = unit->getModel()) _originScale = Vec2{model->getScaleX(), model->getScaleY()};
    // Until here _maxScale is a factor; now it becomes the scale to reach. A model at 0.8 with a
    // factor of 1.5 stretches to 1.2.
    _maxScale = Vec2{_maxScale.x * _originScale.x, _maxScale.y * _originScale.y};
    unit->subscribeMessage(this, MessageId::DetectorChanged, [this](GameMessage* message) {
        const auto* data = message->getData<DetectorChangedData>();
        // Only entering bounces. An entity that is not a Character becomes null in the cast, and
        // elastic() ignores it.
        if (data && data->event == DetectorChangedData::kEntered) elastic(dynamic_cast<Character*>(data->entity));
    });
}

void ElasticEdgeComp::onCompExit()
{
    if (Unit* unit = getOwner()) {
        unit->unsubscribeMessage(this, MessageId::DetectorChanged);
        if (Node* model = unit->getModel()) model->stopActionByTag(kElasticActionTag);
    }
}

void ElasticEdgeComp::onCompUpdate(float /*dt*/)
{
    // Stops at half the int range, so a long wait can't overflow the counter and still counts as a
    // long pause.
    if (_count < std::numeric_limits<int>::max() / 2) ++_count;
}

void ElasticEdgeComp::elastic(Character* character)
{
    if (!character) return;
    Unit* unit = getOwner();
    if (Node* model = unit ? unit->getModel() : nullptr) {
        // A bounce may come while the last stretch is still running. Stopping it and restoring the
        // scale makes each stretch start from the model's own size.
        model->stopActionByTag(kElasticActionTag);
        model->setScale(_originScale.x, _originScale.y);
        auto* stretch = Sequence::create(
            EaseElasticInOut::create(ScaleTo::create(_elasticInDuration, _maxScale.x, _maxScale.y)),
            EaseElasticInOut::create(ScaleTo::create(_elasticOutDuration, _originScale.x, _originScale.y)));
        stretch->setTag(kElasticActionTag);
        model->runAction(stretch);
    }
    // Has to come before getVelocity(), which reads the _hits value chosen here.
    hitsRefresh();
    character->forcedJump(getVelocity());
    SoundEffectComp::playOn(unit);
}

void ElasticEdgeComp::hitsRefresh()
{
    // The window comes from the speed of the previous bounce, made positive for bottom edges. At
    // 900 it is 67.5 frames: a bounce after 67 updates moves to the next speed, one after 68 goes
    // back to the first.
    const float window = std::fabs(_velocityUp[static_cast<std::size_t>(_hits)]) * kWindowFramesPerSpeed;
    if (static_cast<float>(_count) > window) _hits = 0;
    else _hits = std::min(_hits + 1, kLastHit);
    _count = 0;
}

Vec2 ElasticEdgeComp::getVelocity() const
{
    switch (_direction) {
    case Direction::Up:
    case Direction::Down:
        return Vec2{0.0f, _velocityUp[static_cast<std::size_t>(_hits)]};
    case Direction::Right:
    case Direction::Left:
        // Side edges throw the same way each time, whatever _hits says.
        return _velocityLeftRight;
    default:
        return Vec2{};
    }
}

} // namespace pw
