/*
 * Implements the scene tree: who owns and draws whom, where a node sits, what opacity and colour
 * it shows, and when its schedules, actions and listeners run. A parent holds a reference to each
 * child, and structural changes go through insertChild(), detachChild() and reorderChild(), which
 * keep the child list, its sorted flag and the optional culling index in step. Setters that change
 * a node's box mark its transform dirty and tell the parent's index. Entering and leaving the
 * running tree spreads from parent to children, and visit() draws the tree with transforms built
 * up on the way down.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/ChildCulling.h"
#include "engine/core/Director.h"
#include "engine/core/RenderQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"

namespace pw {
namespace {
// Order of arrival keeps equal z-orders stable: a later add or re-order draws above.
std::uint64_t g_nextArrival = 1;
} // namespace

Node::Node()
    : _scheduler(Director::getInstance()->getScheduler()),
      _actionManager(Director::getInstance()->getActionManager()),
      _eventDispatcher(Director::getInstance()->getEventDispatcher())
{
}

Node::~Node()
{
    // Children are released without running their exit: a node is only destroyed
    // once it has left the running tree.
    for (Node* child : _children) {
        // Someone else may still hold the child, and its parent pointer must not outlive this
        // node.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    if (_userObject) _userObject->release();
    // Schedules, actions and listeners are registered under this pointer, and the update callback
    // captures it, so they go before the memory does.
    _actionManager->removeAllActionsFromTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this);
}

Node* Node::create()
{
    Node* node = new Node();
    if (node->init()) {
        // The release pool takes over the new node's first reference; a caller who wants to keep
        // the node must retain it or add it to a parent.
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init()
{
    return true;
}

// ---- tree ----------------------------------------------------------------------

void Node::addChild(Node* child)
{
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder)
{
    assert(child && "addChild: null child");
    assert(child->_parent == nullptr && "addChild: child already has a parent");
    if (!child || child->_parent) {
        logWarning("addChild: " + std::string(child ? "the node '" + child->_name + "' already has a parent"
                                                    : "no node given"));
        return;
    }
    insertChild(child, localZOrder);
    // The child is already linked, so its enter hooks can reach the parent and siblings. Its shown
    // opacity and colour are worked out afterwards if this node cascades them.
    if (_running) child->onEnter();
    if (_cascadeOpacity) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColor) child->updateDisplayedColor(_displayedColor);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder)
{
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    // A number from one shared counter: no two children tie on it, so sorting by z and then
    // arrival gives one definite order though std::sort is not stable.
    child->_orderOfArrival = g_nextArrival++;
    _children.push_back(child);
    _childrenSorted = false;
    if (_culling) _culling->add(child);
}

const std::vector<Node*>& Node::getChildren() const
{
    // Sorting is put off until someone asks, so many adds in a row cost one sort. The result is
    // the live list; adding or removing children while looping over it breaks the loop.
    sortAllChildren();
    return _children;
}

void Node::sortAllChildren() const
{
    if (_childrenSorted) return;
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenSorted = true;
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : getChildren()) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::findDescendantByName(const Node* node, std::string_view name)
{
    for (Node* child : node->getChildren()) {
        // A child is tested before its own subtree, and that subtree before the next sibling; the
        // starting node itself is not tested.
        if (child->_name == name) return child;
        if (Node* found = findDescendantByName(child, name)) return found;
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const
{
    if (name.starts_with("//")) return findDescendantByName(this, name.substr(2));
    for (Node* child : getChildren()) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

bool Node::isAncestorOf(const Node* node) const
{
    for (const Node* p = node ? node->_parent : nullptr; p; p = p->_parent) {
        if (p == this) return true;
    }
    return false;
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanupNow)
{
    if (_parent) _parent->removeChild(this, cleanupNow);
}

void Node::removeChild(Node* child, bool cleanupNow)
{
    if (!child || child->_parent != this) return;
    detachChild(child, cleanupNow);
}

void Node::detachChild(Node* child, bool cleanupNow)
{
    // Keep the child alive through its exit hooks, which may drop other references.
    child->retain();
    if (_running) child->onExit();
    if (cleanupNow) child->cleanup();
    // The exit hooks may have re-ordered or removed siblings: find it again,
    // from the back, where the newest children are and where a parent taking
    // all its children down one by one finds each at once.
    auto it = std::find(_children.rbegin(), _children.rend(), child);
    // If a hook has already taken the child out, this is skipped and just the extra reference from
    // above is dropped.
    if (it != _children.rend()) {
        // The index holds a plain pointer, so the child leaves it before the release.
        if (_culling) _culling->remove(child);
        _children.erase(std::next(it).base());
        child->_parent = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanupNow)
{
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanupNow);
}

void Node::removeChildByName(std::string_view name, bool cleanupNow)
{
    if (Node* child = getChildByName(name)) removeChild(child, cleanupNow);
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanupNow)
{
    while (!_children.empty()) {
        // The last child is read afresh each round because exit hooks may change the list. An
        // overriding removeChild() must really take the child out, or the loop does not end.
        removeChild(_children.back(), cleanupNow);
    }
}

void Node::setLocalZOrder(int z)
{
    // A parent has to re-sort and tell its culling index; without a parent the value waits for
    // addChild(child) to pick it up.
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // A new arrival number even for an unchanged z puts the child above its equals: of A and B at
    // z 0 with arrivals 1 and 2, re-ordering A gives it 3, and it draws after B.
    child->_orderOfArrival = g_nextArrival++;
    _childrenSorted = false;
    if (_culling) _culling->reordered();
}

// ---- geometry --------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    _position = position;
    boxChanged();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    _anchorPoint = anchor;
    boxChanged();
}

Vec2 Node::getAnchorPointInPoints() const
{
    // An anchor of (0.5, 0.5) on a size of 100 by 40 gives (50, 20).
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& size)
{
    _contentSize = size;
    boxChanged();
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float sx, float sy)
{
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx)
{
    _scaleX = sx;
    boxChanged();
}

void Node::setScaleY(float sy)
{
    _scaleY = sy;
    boxChanged();
}

void Node::setRotation(float degrees)
{
    _rotation = degrees;
    boxChanged();
}

const AffineTransform& Node::getNodeToParentTransform() const
{
    if (_transformDirty) {
        // Move the anchor to the origin, scale, rotate about it, then place it.
        Vec2 anchor = getAnchorPointInPoints();
        // With the anchor at (50, 20), scale 2, no rotation and position (200, 100), the corner
        // (0, 0) goes to (-50, -20), then (-100, -40), then (100, 60).
        _transform = AffineTransform::translation(-anchor.x, -anchor.y)
                         .then(AffineTransform::scaling(_scaleX, _scaleY))
                         .then(AffineTransform::rotationClockwise(_rotation))
                         .then(AffineTransform::translation(_position.x, _position.y));
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) {
        t = t.then(p->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect{Vec2::ZERO, _contentSize});
}

// ---- opacity and colour ---------------------------------------------------------

void Node::setOpacity(std::uint8_t opacity)
{
    _realOpacity = opacity;
    // A parent's opacity counts only while it cascades; otherwise 255 leaves the node's own value
    // unchanged.
    std::uint8_t parentOpacity =
        (_parent && _parent->_cascadeOpacity) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    // An own opacity of 128 under a parent's 128 gives 16384 / 255, cut to 64.
    _displayedOpacity = static_cast<std::uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacity) {
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setColor(const Color3B& color)
{
    _realColor = color;
    Color3B parentColor =
        (_parent && _parent->_cascadeColor) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    _displayedColor = {static_cast<std::uint8_t>(_realColor.r * parentColor.r / 255),
                       static_cast<std::uint8_t>(_realColor.g * parentColor.g / 255),
                       static_cast<std::uint8_t>(_realColor.b * parentColor.b / 255)};
    if (_cascadeColor) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (_cascadeOpacity == enabled) return;
    _cascadeOpacity = enabled;
    // Turning cascading off gives the children back their own opacity.
    for (Node* child : _children) child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (_cascadeColor == enabled) return;
    _cascadeColor = enabled;
    for (Node* child : _children) child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
}

// ---- user data -------------------------------------------------------------------

void Node::setUserObject(Ref* object)
{
    // Retaining first matters when the same object is set again: releasing it first could destroy
    // it.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// ---- running state ---------------------------------------------------------------

void Node::onEnter()
{
    // Set before anything else, so what enter hooks schedule starts unpaused and children they add
    // enter through addChild().
    _running = true;
    resume();
    // Copy: an enter hook may add or remove siblings.
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        // Skips children that a hook has removed, or that have already entered through addChild().
        // The copied pointers are retained, so they stay valid even then.
        if (child->_parent == this && !child->_running) child->onEnter();
        child->release();
    }
    if (_onEnterCallback) _onEnterCallback();
}

void Node::onExit()
{
    if (_onExitCallback) _onExitCallback();
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_parent == this && child->_running) child->onExit();
        child->release();
    }
    pause();
    // Cleared last: until then a child that an exit hook removes before its turn still gets its
    // onExit() from detachChild().
    _running = false;
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    _eventDispatcher->removeEventListenersForTarget(this);
    // Walks the list directly, so a cleanup() override must not add or remove its own siblings.
    for (Node* child : _children) child->cleanup();
}

void Node::pause()
{
    // A paused node still counts as running, so what is scheduled on it afterwards is not asked to
    // start paused.
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

// ---- schedules -----------------------------------------------------------------------

void Node::update(float) {}

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    // On a node that is not running this starts paused, and resume() in onEnter() sets it going.
    // The callback holds a plain this; the destructor unschedules it.
    _scheduler->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate()
{
    _scheduler->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key)
{
    _scheduler->schedule(std::move(callback), this, interval, Scheduler::kRepeatForever, 0.0f,
                         !_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key)
{
    _scheduler->schedule(std::move(callback), this, 0.0f, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key)
{
    _scheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return _scheduler->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks()
{
    _scheduler->unscheduleAllForTarget(this);
}

// ---- actions ------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    assert(action && "runAction: null action");
    if (!action) return nullptr;
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions()
{
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    _actionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return _actionManager->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

// ---- drawing -------------------------------------------------------------------------

void Node::enableChildCulling(float bucketSize, float margin)
{
    // Calling this again replaces the index with a fresh one holding the present children; later
    // ones are added by insertChild(). Children are filed by their own box, so the margin must
    // also cover grandchildren drawn outside it.
    _culling = std::make_unique<ChildCulling>(bucketSize, margin);
    for (Node* child : _children) _culling->add(child);
}

void Node::noteChildMoved(Node* child)
{
    // Called when _culling is set and the child's transform is already marked dirty, so the index
    // reads the new box.
    _culling->move(child);
}

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld)
{
    // A hidden node skips its whole subtree and keeps its earlier visit order.
    if (!_visible) return;
    AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    // The view rectangle is taken back through the inverse transform, because the index works in
    // this node's space. Both lists come sorted by z and then arrival, which the split below
    // relies on. They are live, so a draw() or visit() override must not add or remove this node's
    // children.
    const std::vector<Node*>& children =
        _culling ? _culling->childrenIn(toWorld.inverted().apply(queue.getViewRect())) : getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i) {
        children[i]->visit(queue, toWorld);
    }
    // The number is taken between the two loops, after children at z -1 and before those at 0 or
    // 5, in step with the drawing order.
    _visitOrder = queue.nextVisitOrder();
    draw(queue, toWorld);
    for (; i < children.size(); ++i) {
        children[i]->visit(queue, toWorld);
    }
}

void Node::draw(RenderQueue&, const AffineTransform&) {}

} // namespace pw
