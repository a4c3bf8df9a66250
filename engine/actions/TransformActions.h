// Tweens of a node's place, scale and rotation. Every "To" action ends exactly on
// its end value; MoveBy adds to whatever else moves the node at the same time,
// so that two moves running together sum.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace pw {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    const Vec2& getDelta() const { return _delta; }

protected:
    MoveBy(double duration, const Vec2& delta) : ActionInterval(duration), _delta(delta) {}

private:
    Vec2 _delta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    MoveTo(double duration, const Vec2& position) : ActionInterval(duration), _endPosition(position) {}

private:
    Vec2 _endPosition;
    Vec2 _startPosition;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    ScaleTo(double duration, float scaleX, float scaleY)
        : ActionInterval(duration), _endScaleX(scaleX), _endScaleY(scaleY) {}

    float _startScaleX = 1.0f;
    float _startScaleY = 1.0f;
    float _endScaleX;
    float _endScaleY;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    // Null when a factor is 0 (there is no way back from scale 0).
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy(double duration, float factorX, float factorY)
        : ScaleTo(duration, factorX, factorY), _factorX(factorX), _factorY(factorY) {}

private:
    float _factorX;
    float _factorY;
};

// Degrees, clockwise, added to the rotation the node has when the action starts.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    RotateBy(double duration, float degrees) : ActionInterval(duration), _degrees(degrees) {}

private:
    float _degrees;
    float _startRotation = 0.0f;
};

// Turns the shorter way round (at most 180°) and ends on exactly the given angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    RotateTo(double duration, float degrees) : ActionInterval(duration), _endRotation(degrees) {}

private:
    float _endRotation;
    float _startRotation = 0.0f;
    float _turn = 0.0f;
};

} // namespace pw
