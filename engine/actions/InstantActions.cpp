/*
 * Actions that do their whole work in a single update. startWithTarget arms the action, the first
 * advance runs update once, and further advances do nothing until it is started again. Subclasses
 * put their effect in update and ignore its progress argument.
 */
#include "engine/actions/InstantActions.h"

#include "engine/core/Node.h"

namespace pw {

ActionInstant* ActionInstant::reverse() const
{
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    // Lets the same action take effect again each time it is restarted.
    _done = false;
}

// The elapsed time is ignored, so even a step of 0 s triggers the action.
void ActionInstant::advance(double)
{
    if (_done) return;
    // Done first: the update may run user code that asks about this action.
    _done = true;
    update(1.0f);
}

// ---- callbacks ---------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> callback)
{
    auto* action = new CallFunc();
    action->_callback = std::move(callback);
    return autoreleased(action);
}

CallFunc* CallFunc::createWithTarget(std::function<void(Node*)> callback)
{
    auto* action = new CallFunc();
    action->_targetCallback = std::move(callback);
    return autoreleased(action);
}

// Copies the function objects, so state captured by value is separate in the copy, while captured
// pointers and references still lead to the same objects.
CallFunc* CallFunc::clone() const
{
    auto* copy = new CallFunc();
    copy->_callback = _callback;
    copy->_targetCallback = _targetCallback;
    return finishClone(copy);
}

// A callback cannot be undone, so the reverse simply calls it again.
CallFunc* CallFunc::reverse() const
{
    return clone();
}

void CallFunc::update(float)
{
    Node* target = getTarget();
    // The tests matter because calling an empty std::function throws; an action created with one
    // does nothing.
    if (_callback) _callback();
    else if (_targetCallback) _targetCallback(target);
}

// ---- visibility ----------------------------------------------------------------------

Show* Show::create()
{
    return autoreleased(new Show());
}

Show* Show::clone() const
{
    return finishClone(new Show());
}

ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float)
{
    if (Node* target = getTarget()) target->setVisible(true);
}

Hide* Hide::create()
{
    return autoreleased(new Hide());
}

Hide* Hide::clone() const
{
    return finishClone(new Hide());
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float)
{
    if (Node* target = getTarget()) target->setVisible(false);
}

// ---- removal and placing ---------------------------------------------------------------

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return autoreleased(new RemoveSelf(cleanup));
}

RemoveSelf* RemoveSelf::clone() const
{
    return finishClone(new RemoveSelf(_cleanup));
}

// Removal may drop the last reference to the node, so nothing may touch the target after this
// call.
void RemoveSelf::update(float)
{
    if (Node* target = getTarget()) target->removeFromParentAndCleanup(_cleanup);
}

Place* Place::create(const Vec2& position)
{
    return autoreleased(new Place(position));
}

Place* Place::clone() const
{
    return finishClone(new Place(_position));
}

void Place::update(float)
{
    if (Node* target = getTarget()) target->setPosition(_position);
}

} // namespace pw
