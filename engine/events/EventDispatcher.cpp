/*
 * Keeps the registered listeners and the touches now down, and hands each event to the fitting
 * listeners one at a time. Touch reports become Touch objects held in an inject frame and go
 * through dispatchEvent to the one-by-one listeners, whose claims decide who hears the later moves
 * and the end; touches nobody swallowed go on to the all-at-once listeners. Walks use indexes into
 * _registrations, so while one runs, additions wait in _pendingAdds and removals are only flagged.
 * The outermost DispatchScope settles both on its way out.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/events/Event.h"
#include "engine/events/EventController.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerController.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"

namespace pw {

namespace {

// RefPtr adds a reference to the one the touch was born with, so the count goes from 1 to 2 and
// the release brings it back to 1. In the other order the release would drop it to 0 and destroy
// the touch.
RefPtr<Touch> adoptTouch(Touch* touch)
{
    RefPtr<Touch> owned(touch);
    touch->release(); // the pointer came from new with one reference of its own
    return owned;
}

bool hasTouchId(const std::vector<RefPtr<Touch>>& touches, std::intptr_t id)
{
    return std::any_of(touches.begin(), touches.end(),
                       [id](const RefPtr<Touch>& touch) { return touch->getId() == id; });
}

std::vector<RefPtr<Touch>>::iterator findTouchId(std::vector<RefPtr<Touch>>& touches, std::intptr_t id)
{
    return std::find_if(touches.begin(), touches.end(),
                        [id](const RefPtr<Touch>& touch) { return touch->getId() == id; });
}

} // namespace

// Frames are kept per nesting level because a handler may dispatch another event
// (or inject touches) while the outer dispatch still walks its own order.
class EventDispatcher::DispatchScope {
public:
    explicit DispatchScope(EventDispatcher& dispatcher) : _dispatcher(dispatcher)
    {
        auto& frames = dispatcher._dispatchFrames;
        // Depth grows by one at a time, so at most one frame is missing here. Frames sit behind
        // unique_ptr, so the pointer kept below stays good when a nested dispatch makes this
        // vector grow.
        if (frames.size() <= dispatcher._dispatchDepth) frames.push_back(std::make_unique<DispatchFrame>());
        _frame = frames[dispatcher._dispatchDepth].get();
        ++dispatcher._dispatchDepth;
    }
    ~DispatchScope()
    {
        // An inner dispatch that ends leaves the lists alone, because the outer one still walks
        // indexes into them. With two nested events the depth goes 2, 1, 0, and additions and
        // removals are applied at 0.
        if (--_dispatcher._dispatchDepth == 0) _dispatcher.finishDispatch();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

    DispatchFrame& frame() { return *_frame; }

private:
    EventDispatcher& _dispatcher;
    DispatchFrame* _frame;
};

// Holds the touches of one injected event for as long as its handlers run. The event carries bare
// pointers while held owns references, so a handler may end or cancel the same touch without
// destroying it under the caller. Frames are stacked by depth, since a handler may inject again.
class EventDispatcher::InjectScope {
public:
    explicit InjectScope(EventDispatcher& dispatcher) : _dispatcher(dispatcher)
    {
        auto& frames = dispatcher._injectFrames;
        if (frames.size() <= dispatcher._injectDepth) frames.push_back(std::make_unique<InjectFrame>());
        _frame = frames[dispatcher._injectDepth].get();
        _frame->held.clear();
        ++dispatcher._injectDepth;
    }
    ~InjectScope()
    {
        _frame->event.editTouches().clear();
        _frame->held.clear();
        --_dispatcher._injectDepth;
    }
    InjectScope(const InjectScope&) = delete;
    InjectScope& operator=(const InjectScope&) = delete;

    InjectFrame& frame() { return *_frame; }

private:
    EventDispatcher& _dispatcher;
    InjectFrame* _frame;
};

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher()
{
    _claims.clear();
    _touches.clear();
    // Listeners are released last and from a local list: a listener's handlers may
    // own nodes whose destructors call back into this dispatcher.
    std::vector<RefPtr<EventListener>> released = std::move(_releaseAfterDispatch);
    for (auto* list : {&_registrations, &_pendingAdds}) {
        for (Registration& registration : *list) {
            if (!registration.removed) detach(registration.listener.get());
            released.push_back(std::move(registration.listener));
        }
        list->clear();
    }
    _pausedTargets.clear();
}

// ---- registration -------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!node) {
        logWarning("EventDispatcher: scene-graph listener without a node; not added");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (fixedPriority == 0) {
        logWarning("EventDispatcher: fixed priority 0 belongs to the scene graph; listener not added");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority)
{
    if (!listener) {
        logWarning("EventDispatcher: null listener not added");
        return;
    }
    if (listener->_registered) {
        logWarning("EventDispatcher: listener is already registered; not added again");
        return;
    }
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    listener->_arrival = _nextArrival++;
    // During a dispatch the order being walked indexes _registrations, so it must
    // not grow; the new listener joins when the outermost dispatch ends.
    (isDispatching() ? _pendingAdds : _registrations).push_back(Registration{RefPtr<EventListener>(listener), false});
}

// Flagged entries are skipped because a listener removed and added again within one dispatch has
// two entries: the dead one in _registrations and the live one in _pendingAdds.
EventDispatcher::Registration* EventDispatcher::findRegistration(const EventListener* listener)
{
    for (auto* list : {&_registrations, &_pendingAdds}) {
        for (Registration& registration : *list) {
            if (!registration.removed && registration.listener.get() == listener) return &registration;
        }
    }
    return nullptr;
}

// Clears what marks the listener as registered and strikes it from the claims, so a touch it
// claimed reaches it no more. The claim itself stays with its swallowed flag: other listeners must
// not suddenly receive the rest of a touch whose start was withheld from them.
void EventDispatcher::detach(EventListener* listener)
{
    listener->_registered = false;
    listener->_node = nullptr;
    listener->_fixedPriority = 0;
    if (listener->_type == EventListener::Type::TouchOneByOne) {
        for (TouchClaim& claim : _claims) {
            std::erase(claim.claimants, static_cast<EventListenerTouchOneByOne*>(listener));
        }
    }
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->_registered) return;
    Registration* registration = findRegistration(listener);
    if (!registration) return;
    detach(listener);
    // Released only after the bookkeeping is consistent: the release may run a
    // destructor that comes back here.
    RefPtr<EventListener> released;
    // Flagging keeps the indexes of the running walk in place, and the extra reference keeps the
    // listener alive while one of its own handlers may still be on the stack.
    if (isDispatching()) {
        registration->removed = true;
        _releaseAfterDispatch.push_back(registration->listener);
    } else {
        released = std::move(registration->listener);
    }
    std::erase_if(_pendingAdds, [](const Registration& r) { return r.removed || !r.listener; });
    if (!isDispatching()) std::erase_if(_registrations, [](const Registration& r) { return !r.listener; });
}

void EventDispatcher::removeAllEventListeners()
{
    std::vector<RefPtr<EventListener>> released;
    for (auto* list : {&_registrations, &_pendingAdds}) {
        for (Registration& registration : *list) {
            if (registration.removed) continue;
            detach(registration.listener.get());
            registration.removed = true;
            released.push_back(registration.listener);
        }
    }
    _pendingAdds.clear();
    if (isDispatching()) {
        for (RefPtr<EventListener>& listener : released) _releaseAfterDispatch.push_back(std::move(listener));
    } else {
        _registrations.clear();
    }
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority)
{
    if (!listener || !listener->_registered) {
        logWarning("EventDispatcher: setPriority on a listener that is not registered");
        return;
    }
    if (listener->_node) {
        logWarning("EventDispatcher: setPriority on a scene-graph listener; ignored");
        return;
    }
    if (fixedPriority == 0) {
        logWarning("EventDispatcher: fixed priority 0 belongs to the scene graph; ignored");
        return;
    }
    // A walk in progress keeps the order it collected; the new value counts from the next
    // collectOrder. Changing the sign moves the listener to the other side of the scene graph, and
    // ties still follow the original arrival number.
    listener->_fixedPriority = fixedPriority;
}

std::size_t EventDispatcher::getListenerCount() const
{
    auto live = [](const Registration& r) { return !r.removed; };
    return static_cast<std::size_t>(std::count_if(_registrations.begin(), _registrations.end(), live)) +
           static_cast<std::size_t>(std::count_if(_pendingAdds.begin(), _pendingAdds.end(), live));
}

void EventDispatcher::finishDispatch()
{
    // Removed listeners die only here, after every frame that might index them is gone.
    std::vector<RefPtr<EventListener>> released = std::move(_releaseAfterDispatch);
    _releaseAfterDispatch.clear();
    // Removed entries are dropped before the pending ones are appended, and both steps finish
    // before released goes out of scope. A destructor that runs then may add or remove listeners
    // and meets lists that nothing is iterating over.
    std::erase_if(_registrations, [](const Registration& r) { return r.removed; });
    for (Registration& registration : _pendingAdds) {
        if (!registration.removed) _registrations.push_back(std::move(registration));
    }
    _pendingAdds.clear();
}

// ---- node hooks -----------------------------------------------------------------------

namespace {

// Visits the node before its children while iterating over the live child lists, so the visitor
// must not change the tree. A removal therefore collects its listeners in a vector instead of
// releasing them during the walk.
template <typename Visit>
void forSubtree(Node* node, bool recursive, const Visit& visit)
{
    visit(node);
    if (!recursive) return;
    for (Node* child : node->getChildren()) forSubtree(child, true, visit);
}

} // namespace

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    if (!target) return;
    // Marks the nodes in the subtree at this moment; one attached later is not covered by this
    // call. Marks do not count up, so two pauses are undone by one resume.
    forSubtree(target, recursive, [this](Node* node) { _pausedTargets.insert(node); });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target) return;
    forSubtree(target, recursive, [this](Node* node) { _pausedTargets.erase(node); });
}

bool EventDispatcher::isTargetPaused(const Node* target) const
{
    return _pausedTargets.contains(target);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target) return;
    std::vector<RefPtr<EventListener>> released;
    forSubtree(target, recursive, [this, &released](Node* node) { removeListenersOfNode(node, released); });
    if (isDispatching()) {
        for (RefPtr<EventListener>& listener : released) _releaseAfterDispatch.push_back(std::move(listener));
    } else {
        std::erase_if(_registrations, [](const Registration& r) { return !r.listener; });
    }
    // `released` goes out of scope last, once the lists are consistent again.
}

void EventDispatcher::removeListenersOfNode(const Node* target, std::vector<RefPtr<EventListener>>& released)
{
    // The node may be on its way out: forget the address entirely, a later node may reuse it.
    _pausedTargets.erase(target);
    for (Registration& registration : _registrations) {
        // Entries emptied earlier in this same removal wait for the erase below.
        if (registration.removed || !registration.listener || registration.listener->_node != target) continue;
        detach(registration.listener.get());
        // In a dispatch the entry must keep its place, so it is flagged and its reference copied.
        // Otherwise the listener is moved out, and the caller erases the empty entry once the
        // whole subtree is done.
        if (isDispatching()) {
            registration.removed = true;
            released.push_back(registration.listener);
        } else {
            released.push_back(std::move(registration.listener));
        }
    }
    std::erase_if(_pendingAdds, [&released, target, this](Registration& registration) {
        if (registration.listener->_node != target) return false;
        detach(registration.listener.get());
        released.push_back(std::move(registration.listener));
        return true;
    });
}

// ---- order ------------------------------------------------------------------------------

bool EventDispatcher::isNodeActive(const Node* node) const
{
    return node->isRunning() && !_pausedTargets.contains(node);
}

// Asked when an order is built and again before each call, because an earlier handler may have
// removed, disabled or paused a listener that is still in the order. A fixed-priority listener has
// no node, so just its flags matter.
bool EventDispatcher::isLive(std::size_t index) const
{
    const Registration& registration = _registrations[index];
    if (registration.removed) return false;
    const EventListener* listener = registration.listener.get();
    if (!listener->_enabled) return false;
    return listener->_node == nullptr || isNodeActive(listener->_node);
}

// Builds the order in which listeners of one type are called, as indexes that stay valid until the
// outermost dispatch ends. The three rank lists are shared scratch space; that works with nested
// dispatches because no handler runs in here and the result goes into the caller's vector.
void EventDispatcher::collectOrder(EventListener::Type type, std::vector<std::size_t>& order)
{
    order.clear();
    _rankFirst.clear();
    _rankScene.clear();
    _rankLast.clear();
    for (std::size_t i = 0; i < _registrations.size(); ++i) {
        if (!isLive(i)) continue;
        const EventListener* listener = _registrations[i].listener.get();
        if (listener->_type != type) continue;
        if (listener->_node) {
            _rankScene.push_back({i, 0, listener->_arrival});
        } else {
            // Negative priorities come before the scene graph and positive ones after it: fixed
            // values 10, -1, 3 and -5 are called as -5, -1, then the nodes, then 3 and 10.
            auto& list = listener->_fixedPriority < 0 ? _rankFirst : _rankLast;
            list.push_back({i, listener->_fixedPriority, listener->_arrival});
        }
    }
    // Lower fixed priority first; on a tie the later registration goes first, as a
    // dialog opened later is the one on top.
    auto byFixed = [](const RankEntry& a, const RankEntry& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.arrival > b.arrival;
    };
    std::sort(_rankFirst.begin(), _rankFirst.end(), byFixed);
    std::sort(_rankLast.begin(), _rankLast.end(), byFixed);
    if (!_rankScene.empty()) rankSceneGraph();

    for (const auto* list : {&_rankFirst, &_rankScene, &_rankLast}) {
        for (const RankEntry& entry : *list) order.push_back(entry.index);
    }
}

void EventDispatcher::rankSceneGraph()
{
    _nodeRanks.clear();
    _rootRanks.clear();
    for (const RankEntry& entry : _rankScene) {
        const Node* node = _registrations[entry.index].listener->_node;
        _nodeRanks.push_back({node, 0});
        const Node* root = node;
        while (root->getParent()) root = root->getParent();
        auto it = std::find_if(_rootRanks.begin(), _rootRanks.end(),
                               [root](const RootRank& r) { return r.root == root; });
        if (it == _rootRanks.end()) {
            _rootRanks.push_back({root, entry.arrival});
        } else {
            it->firstArrival = std::min(it->firstArrival, entry.arrival);
        }
    }
    auto byNode = [](const NodeRank& a, const NodeRank& b) { return std::less<const Node*>()(a.node, b.node); };
    std::sort(_nodeRanks.begin(), _nodeRanks.end(), byNode);
    // Several listeners may share a node. With duplicates left in, found could not reach the size
    // of the list and the walk would lose its early exit.
    _nodeRanks.erase(std::unique(_nodeRanks.begin(), _nodeRanks.end(),
                                 [](const NodeRank& a, const NodeRank& b) { return a.node == b.node; }),
                     _nodeRanks.end());

    // Separate trees (a scene and an overlay beside it) stack in the order their
    // first listener arrived: the later tree counts as drawn on top.
    std::sort(_rootRanks.begin(), _rootRanks.end(),
              [](const RootRank& a, const RootRank& b) { return a.firstArrival < b.firstArrival; });
    std::uint64_t counter = 0;
    std::size_t found = 0;
    for (const RootRank& root : _rootRanks) {
        if (rankSubtree(root.root, counter, found)) break;
    }

    for (RankEntry& entry : _rankScene) {
        const Node* node = _registrations[entry.index].listener->_node;
        auto it = std::lower_bound(_nodeRanks.begin(), _nodeRanks.end(), NodeRank{node, 0}, byNode);
        entry.key = static_cast<std::int64_t>(it->rank);
    }
    // Drawn last is on top and hears first; on one node the later listener goes first.
    std::sort(_rankScene.begin(), _rankScene.end(), [](const RankEntry& a, const RankEntry& b) {
        if (a.key != b.key) return a.key > b.key;
        return a.arrival > b.arrival;
    });
}

// Numbers the listeners' nodes in draw order and returns true once all are numbered, which ends
// the walk at every level of recursion. If each has a listener, a parent with children at z -1 and
// z 2 yields 1 for the first child, 2 for the parent and 3 for the second child, so the second
// child hears first.
bool EventDispatcher::rankSubtree(const Node* node, std::uint64_t& counter, std::size_t& found)
{
    // The draw order of a visit: children below zero, the node, then the rest.
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    // The loop stops at the first child at zero or above, so it counts on the negative ones being
    // listed first. The index carries on in the loop after the node.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        if (rankSubtree(children[i], counter, found)) return true;
    }
    ++counter;
    auto it = std::lower_bound(_nodeRanks.begin(), _nodeRanks.end(), node,
                               [](const NodeRank& r, const Node* n) { return std::less<const Node*>()(r.node, n); });
    if (it != _nodeRanks.end() && it->node == node) {
        it->rank = counter;
        if (++found == _nodeRanks.size()) return true; // every listener's node is ranked
    }
    for (; i < children.size(); ++i) {
        if (rankSubtree(children[i], counter, found)) return true;
    }
    return false;
}

// ---- dispatch ------------------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event& event)
{
    event.resetForDispatch();
    if (event.getType() == Event::Type::Touch) {
        auto& touchEvent = static_cast<EventTouch&>(event);
        if (_enabled) dispatchTouchEvent(touchEvent);
        // Claims end with their touch even while the dispatcher is disabled, otherwise the record
        // would keep the Touch alive. This comes after the handlers, which are found through the
        // claim.
        const auto code = touchEvent.getEventCode();
        if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
            for (const Touch* touch : touchEvent.getTouches()) eraseClaim(touch);
        }
    } else if (event.getType() == Event::Type::Keyboard) {
        if (_enabled) dispatchKeyboardEvent(static_cast<EventKeyboard&>(event));
    } else if (event.getType() == Event::Type::Controller) {
        if (_enabled) dispatchControllerEvent(static_cast<EventController&>(event));
    }
    event.setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchTouchEvent(EventTouch& event)
{
    DispatchScope scope(*this);
    DispatchFrame& frame = scope.frame();
    collectOrder(EventListener::Type::TouchOneByOne, frame.order);
    collectOrder(EventListener::Type::TouchAllAtOnce, frame.allAtOnceOrder);
    frame.unswallowed.clear();

    const bool began = event.getEventCode() == EventTouch::EventCode::BEGAN;
    // Each touch goes through the one-by-one listeners on its own. With three touches of which one
    // is swallowed, the all-at-once listeners get the other two in one call; a stop ends the loop
    // and cancels that call too.
    for (std::size_t i = 0; i < event.getTouches().size() && !event.isStopped(); ++i) {
        Touch* touch = event.getTouches()[i];
        const bool swallowed = began ? dispatchTouchBegan(touch, event, frame.order)
                                     : dispatchClaimedTouch(touch, event, frame.order);
        if (!swallowed) frame.unswallowed.push_back(touch);
    }
    if (!event.isStopped() && !frame.unswallowed.empty()) dispatchAllAtOnce(event, frame);
}

bool EventDispatcher::dispatchTouchBegan(Touch* touch, EventTouch& event, const std::vector<std::size_t>& order)
{
    eraseClaim(touch); // a Touch begins once; an old record came from an event that never ended
    for (std::size_t index : order) {
        if (!isLive(index)) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(_registrations[index].listener.get());
        if (!listener->onTouchBegan) continue;
        event.setCurrentTarget(listener->_node);
        const bool claims = listener->onTouchBegan(touch, &event);
        // A listener that removed itself inside onTouchBegan (a "tap to continue"
        // cover) hears no more of the touch, but if it swallows, the tap it used must
        // not also press what lies under it.
        const bool removed = _registrations[index].removed;
        if (claims && (!removed || listener->isSwallowTouches())) {
            TouchClaim* claim = findClaim(touch);
            // Several listeners may claim one touch as long as none swallows it: the first creates
            // the record and later ones are appended. The lookup comes after the handler because a
            // nested dispatch may have changed _claims. When a removed listener swallows, it is
            // not added as a claimant, but the record still withholds the touch later.
            if (!claim) {
                _claims.push_back(TouchClaim{RefPtr<Touch>(touch), {}, false});
                claim = &_claims.back();
            }
            if (!removed) claim->claimants.push_back(listener);
            if (listener->isSwallowTouches()) {
                claim->swallowed = true;
                return true;
            }
        }
        // Checked after the claim is stored, so a listener that claims the touch and stops the
        // event still gets the touch's moves and end.
        if (event.isStopped()) break;
    }
    return false;
}

bool EventDispatcher::dispatchClaimedTouch(Touch* touch, EventTouch& event, const std::vector<std::size_t>& order)
{
    const TouchClaim* claim = findClaim(touch);
    if (!claim) return false;
    // Copied now, because the record may be gone by the time the loop ends. An unclaimed touch
    // returned false above and goes on to the all-at-once listeners; a swallowed one is withheld
    // from them even when no claimant is left.
    const bool swallowed = claim->swallowed;
    const auto code = event.getEventCode();
    for (std::size_t index : order) {
        if (!isLive(index)) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(_registrations[index].listener.get());
        // Looked up again each time: a handler may have ended the touch or removed claimants.
        claim = findClaim(touch);
        if (!claim) break;
        if (std::find(claim->claimants.begin(), claim->claimants.end(), listener) == claim->claimants.end()) continue;
        const auto& handler = code == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                              : code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                     : listener->onTouchCancelled;
        if (!handler) continue;
        event.setCurrentTarget(listener->_node);
        handler(touch, &event);
        if (event.isStopped()) break;
    }
    return swallowed;
}

void EventDispatcher::dispatchAllAtOnce(EventTouch& event, const DispatchFrame& frame)
{
    const auto code = event.getEventCode();
    for (std::size_t index : frame.allAtOnceOrder) {
        if (event.isStopped()) break;
        if (!isLive(index)) continue;
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(_registrations[index].listener.get());
        const auto& handler = code == EventTouch::EventCode::BEGAN   ? listener->onTouchesBegan
                              : code == EventTouch::EventCode::MOVED ? listener->onTouchesMoved
                              : code == EventTouch::EventCode::ENDED ? listener->onTouchesEnded
                                                                     : listener->onTouchesCancelled;
        if (!handler) continue;
        event.setCurrentTarget(listener->_node);
        handler(frame.unswallowed, &event);
    }
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard& event)
{
    DispatchScope scope(*this);
    DispatchFrame& frame = scope.frame();
    collectOrder(EventListener::Type::Keyboard, frame.order);
    for (std::size_t index : frame.order) {
        if (event.isStopped()) break;
        if (!isLive(index)) continue;
        auto* listener = static_cast<EventListenerKeyboard*>(_registrations[index].listener.get());
        // Presses are not tied to releases. A key release walks the current order afresh, so it
        // can reach a listener that did not get the press.
        const auto& handler = event.isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
        if (!handler) continue;
        event.setCurrentTarget(listener->_node);
        handler(event.getKeyCode(), &event);
    }
}

// Controller listeners line up exactly as key listeners do.
void EventDispatcher::dispatchControllerEvent(EventController& event)
{
    DispatchScope scope(*this);
    DispatchFrame& frame = scope.frame();
    collectOrder(EventListener::Type::Controller, frame.order);
    for (std::size_t index : frame.order) {
        if (event.isStopped()) break;
        if (!isLive(index)) continue;
        auto* listener = static_cast<EventListenerController*>(_registrations[index].listener.get());
        event.setCurrentTarget(listener->_node);
        listener->deliver(event);
    }
}

// Compares the Touch object, not its id, so a new touch with a reused finger id has nothing to do
// with an old claim. The pointer returned is good until _claims next grows or shrinks.
EventDispatcher::TouchClaim* EventDispatcher::findClaim(const Touch* touch)
{
    auto it = std::find_if(_claims.begin(), _claims.end(), [touch](const TouchClaim& c) { return c.touch == touch; });
    return it == _claims.end() ? nullptr : &*it;
}

void EventDispatcher::eraseClaim(const Touch* touch)
{
    std::erase_if(_claims, [touch](const TouchClaim& c) { return c.touch == touch; });
}

// ---- touch bookkeeping -------------------------------------------------------------------

void EventDispatcher::injectTouches(InjectFrame& frame, EventTouch::EventCode code)
{
    frame.event.setEventCode(code);
    std::vector<Touch*>& touches = frame.event.editTouches();
    touches.clear();
    for (const RefPtr<Touch>& touch : frame.held) touches.push_back(touch.get());
    dispatchEvent(frame.event);
}

void EventDispatcher::handleTouchesBegin(const std::vector<TouchPoint>& points)
{
    if (points.empty()) return;
    {
        // The platform lost the end of a finger it reports down again: close the old
        // touch so that whoever claimed it hears it finish.
        InjectScope scope(*this);
        InjectFrame& frame = scope.frame();
        for (const TouchPoint& point : points) {
            auto it = findTouchId(_touches, point.id);
            if (it == _touches.end()) continue;
            // Taken out of _touches before the cancel is sent, so the new touch can use the id. If
            // id 7 is down and is reported down again, listeners get CANCELLED for the old Touch,
            // then BEGAN for a new object.
            frame.held.push_back(std::move(*it));
            _touches.erase(it);
        }
        if (!frame.held.empty()) injectTouches(frame, EventTouch::EventCode::CANCELLED);
    }
    InjectScope scope(*this);
    InjectFrame& frame = scope.frame();
    for (const TouchPoint& point : points) {
        // The same id twice in one report, or already re-added by a cancel handler.
        if (hasTouchId(frame.held, point.id) || hasTouchId(_touches, point.id)) continue;
        RefPtr<Touch> touch = adoptTouch(new Touch(point.id, point.location));
        // In the list before BEGAN goes out, so a handler that calls getAllTouches sees it. The
        // second reference in held keeps it alive if that handler cancels everything.
        _touches.push_back(touch);
        frame.held.push_back(std::move(touch));
    }
    if (!frame.held.empty()) injectTouches(frame, EventTouch::EventCode::BEGAN);
}

// Unknown ids are skipped, for example a finger whose touch was cancelled while it stayed down. An
// id listed twice is moved twice but enters the event once, so listeners get one touch at its
// latest position.
void EventDispatcher::handleTouchesMove(const std::vector<TouchPoint>& points)
{
    InjectScope scope(*this);
    InjectFrame& frame = scope.frame();
    for (const TouchPoint& point : points) {
        auto it = findTouchId(_touches, point.id);
        if (it == _touches.end()) continue;
        (*it)->moveTo(point.location);
        if (!hasTouchId(frame.held, point.id)) frame.held.push_back(*it);
    }
    if (!frame.held.empty()) injectTouches(frame, EventTouch::EventCode::MOVED);
}

void EventDispatcher::handleTouchesEnd(const std::vector<TouchPoint>& points)
{
    endTouches(points, EventTouch::EventCode::ENDED);
}

void EventDispatcher::handleTouchesCancel(const std::vector<TouchPoint>& points)
{
    endTouches(points, EventTouch::EventCode::CANCELLED);
}

// The touch leaves _touches before handlers run, so a handler that ends the same id again finds
// nothing and the end is sent once. A repeated id in points is skipped for the same reason.
void EventDispatcher::endTouches(const std::vector<TouchPoint>& points, EventTouch::EventCode code)
{
    InjectScope scope(*this);
    InjectFrame& frame = scope.frame();
    for (const TouchPoint& point : points) {
        auto it = findTouchId(_touches, point.id);
        if (it == _touches.end()) continue;
        (*it)->moveTo(point.location);
        frame.held.push_back(std::move(*it));
        _touches.erase(it);
    }
    if (!frame.held.empty()) injectTouches(frame, code);
}

// The whole list is emptied before dispatching, so touches that a handler injects meanwhile are
// new entries and survive this call.
void EventDispatcher::cancelAllTouches()
{
    if (_touches.empty()) return;
    InjectScope scope(*this);
    InjectFrame& frame = scope.frame();
    for (RefPtr<Touch>& touch : _touches) frame.held.push_back(std::move(touch));
    _touches.clear();
    injectTouches(frame, EventTouch::EventCode::CANCELLED);
}

// The copy holds a reference to each touch, so the caller can keep walking it while handlers end
// touches.
std::vector<RefPtr<Touch>> EventDispatcher::getAllTouches() const
{
    return _touches;
}

void EventDispatcher::dispatchKeyboard(KeyCode code, bool pressed)
{
    EventKeyboard event(code, pressed);
    dispatchEvent(event);
}

} // namespace pw
