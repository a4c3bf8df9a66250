/*
 * Moves, scales and turns a node by writing values computed from progress. startWithTarget() reads
 * the node's state at that moment and update() works from that reading, so it has to come first,
 * and an action started again sets out from the node's new state. Values are worked out from the
 * start and not from the last step, so rounding does not build up; only MoveBy also corrects its
 * start from where the node is now. Clones carry the settings, not the readings.
 */
#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/core/Node.h"

namespace pw {
namespace {

// Progress 1 lands on the end value itself, not on a + (b - a), which can miss
// it by a rounding step.
float lerp(float a, float b, float t)
{
    // For example, from 1e8 to 1 in float, b - a rounds to -1e8 and the sum would end at 0.
    return t == 1.0f ? b : a + (b - a) * t;
}

Vec2 lerp(const Vec2& a, const Vec2& b, float t)
{
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

// The same angle in -180..180.
float normalizedDegrees(float degrees)
{
    // remainder() takes off the nearest whole number of turns: 270 becomes -90. Exactly half a
    // turn can come out as 180 or as -180.
    return std::remainder(degrees, 360.0f);
}

} // namespace

// ---- moving -----------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return autoreleased(new MoveBy(duration, delta));
}

MoveBy* MoveBy::clone() const
{
    return finishClone(new MoveBy(getDuration(), _delta));
}

MoveBy* MoveBy::reverse() const
{
    return autoreleased(new MoveBy(getDuration(), -_delta));
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void MoveBy::update(float progress)
{
    Node* target = getTarget();
    if (!target) return;
    // Whatever moved the node since our last write shifts our path with it.
    _startPosition += target->getPosition() - _previousPosition;
    // Example: by 10 from 0, halfway we write 5. Another action then puts the node at 8, so the
    // start becomes 3 and progress 1 ends at 13.
    Vec2 position = _startPosition + _delta * progress;
    target->setPosition(position);
    // Has to be the value just written, or our own movement would count as someone else's in the
    // next update.
    _previousPosition = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return autoreleased(new MoveTo(duration, position));
}

MoveTo* MoveTo::clone() const
{
    return finishClone(new MoveTo(getDuration(), _endPosition));
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target) _startPosition = target->getPosition();
}

void MoveTo::update(float progress)
{
    // Unlike in MoveBy, a position set by others between two updates is overwritten.
    if (Node* target = getTarget()) target->setPosition(lerp(_startPosition, _endPosition, progress));
}

// ---- scaling ----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo* ScaleTo::clone() const
{
    return finishClone(new ScaleTo(getDuration(), _endScaleX, _endScaleY));
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
}

void ScaleTo::update(float progress)
{
    if (Node* target = getTarget()) {
        target->setScale(lerp(_startScaleX, _endScaleX, progress), lerp(_startScaleY, _endScaleY, progress));
    }
}

ScaleBy* ScaleBy::create(float duration, float factor)
{
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}

ScaleBy* ScaleBy::clone() const
{
    return finishClone(new ScaleBy(getDuration(), _factorX, _factorY));
}

ScaleBy* ScaleBy::reverse() const
{
    if (_factorX == 0.0f || _factorY == 0.0f) return nullptr;
    return autoreleased(new ScaleBy(getDuration(), 1.0f / _factorX, 1.0f / _factorY));
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // The base call comes first because it reads the start scale. The factors are kept apart since
    // the end scale is overwritten here on each start: from 2 with factor 1.5 it becomes 3.
    _endScaleX = _startScaleX * _factorX;
    _endScaleY = _startScaleY * _factorY;
}

// ---- rotating ----------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float degrees)
{
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const
{
    return finishClone(new RotateBy(getDuration(), _degrees));
}

RotateBy* RotateBy::reverse() const
{
    return autoreleased(new RotateBy(getDuration(), -_degrees));
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target) _startRotation = target->getRotation();
}

void RotateBy::update(float progress)
{
    // The sum is not brought into a range, so 720 degrees make two full turns.
    if (Node* target = getTarget()) target->setRotation(_startRotation + _degrees * progress);
}

RotateTo* RotateTo::create(float duration, float degrees)
{
    return autoreleased(new RotateTo(duration, degrees));
}

RotateTo* RotateTo::clone() const
{
    return finishClone(new RotateTo(getDuration(), _endRotation));
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Both ends are brought into -180..180 so the turn between them is the short one;
    // a whole turn more or less draws the same.
    _startRotation = normalizedDegrees(target->getRotation());
    // From 170 to -170 the plain difference is -340, which becomes 20, the short way over 180.
    _turn = normalizedDegrees(normalizedDegrees(_endRotation) - _startRotation);
}

void RotateTo::update(float progress)
{
    Node* target = getTarget();
    if (!target) return;
    // In that example the path nears 190 while the given angle is -170, so the last step writes
    // the given one.
    target->setRotation(progress == 1.0f ? _endRotation : _startRotation + _turn * progress);
}

} // namespace pw
