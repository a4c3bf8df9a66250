// Routes touches and keys to listeners in priority order and keeps the fingers
// that are down. The director owns one; nodes reach it through the director.
// The order rules are written up in docs/engine-input-events.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventTouch.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"

namespace pw {

class Event;
class EventController;
class EventKeyboard;
class EventListenerTouchOneByOne;
class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // ---- registration ------------------------------------------------------------
    // The dispatcher retains the listener until it is removed. A listener added
    // while an event is being dispatched takes part from the next event on.
    // The listener follows `node`: it is heard only while the node is running and
    // not paused, and it ranks by where the node is drawn (top first).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `fixedPriority` must not be 0. Negative priorities run before every
    // scene-graph listener, positive ones after them; lower runs first.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Takes effect at once: a removed listener is never called again, even later in
    // the event being dispatched; it is released when that dispatch has finished.
    void removeEventListener(EventListener* listener);
    void removeAllEventListeners();
    // For fixed-priority listeners only; used from the next event on.
    void setPriority(EventListener* listener, int fixedPriority);
    // Live listeners, including those added during the current dispatch.
    std::size_t getListenerCount() const;

    // ---- node hooks ------------------------------------------------------------------
    // The node's own pause/resume/cleanup call these. `recursive` includes the
    // whole subtree. After removal the dispatcher holds no pointer to the node.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    bool isTargetPaused(const Node* target) const;

    // ---- dispatch ----------------------------------------------------------------------
    // A disabled dispatcher delivers nothing but still keeps track of the touches.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    void dispatchEvent(Event& event);
    bool isDispatching() const { return _dispatchDepth > 0; }

    // ---- touch bookkeeping (platform back end, replays, tests) ---------------------------
    // Locations are in the design space. A begin for an id that is already down
    // cancels the old touch first; moves and ends for unknown ids are ignored.
    void handleTouchesBegin(const std::vector<TouchPoint>& points);
    void handleTouchesMove(const std::vector<TouchPoint>& points);
    void handleTouchesEnd(const std::vector<TouchPoint>& points);
    void handleTouchesCancel(const std::vector<TouchPoint>& points);
    // Cancels every finger that is down (the app going to the background).
    void cancelAllTouches();
    // The fingers down now, in the order they went down. The list does not change
    // under the caller; the Touch objects are the live ones. A touch that is being
    // ended or cancelled is already left out while its event is dispatched.
    std::vector<RefPtr<Touch>> getAllTouches() const;

    void dispatchKeyboard(KeyCode code, bool pressed);

private:
    struct Registration {
        RefPtr<EventListener> listener;
        bool removed = false;
    };
    // Who claimed a touch at its began; fixed for the life of the touch.
    struct TouchClaim {
        RefPtr<Touch> touch;
        std::vector<EventListenerTouchOneByOne*> claimants;
        bool swallowed = false;
    };
    // Scratch for one level of (possibly nested) dispatch, reused between events.
    struct DispatchFrame {
        std::vector<std::size_t> order;          // indices into _registrations
        std::vector<std::size_t> allAtOnceOrder;
        std::vector<Touch*> unswallowed;
    };
    struct InjectFrame {
        EventTouch event;
        std::vector<RefPtr<Touch>> held; // keeps the event's touches alive
    };
    struct RankEntry {
        std::size_t index;
        std::int64_t key;
        std::uint64_t arrival;
    };
    struct NodeRank {
        const Node* node;
        std::uint64_t rank;
    };
    struct RootRank {
        const Node* root;
        std::uint64_t firstArrival;
    };
    class DispatchScope;
    class InjectScope;

    void addListener(EventListener* listener, Node* node, int fixedPriority);
    Registration* findRegistration(const EventListener* listener);
    void detach(EventListener* listener);
    void removeListenersOfNode(const Node* target, std::vector<RefPtr<EventListener>>& released);
    void finishDispatch();

    bool isNodeActive(const Node* node) const;
    bool isLive(std::size_t index) const;
    void collectOrder(EventListener::Type type, std::vector<std::size_t>& order);
    void rankSceneGraph();
    bool rankSubtree(const Node* node, std::uint64_t& counter, std::size_t& found);

    void dispatchTouchEvent(EventTouch& event);
    bool dispatchTouchBegan(Touch* touch, EventTouch& event, const std::vector<std::size_t>& order);
    bool dispatchClaimedTouch(Touch* touch, EventTouch& event, const std::vector<std::size_t>& order);
    void dispatchAllAtOnce(EventTouch& event, const DispatchFrame& frame);
    void dispatchKeyboardEvent(EventKeyboard& event);
    void dispatchControllerEvent(EventController& event);
    TouchClaim* findClaim(const Touch* touch);
    void eraseClaim(const Touch* touch);

    void injectTouches(InjectFrame& frame, EventTouch::EventCode code);
    void endTouches(const std::vector<TouchPoint>& points, EventTouch::EventCode code);

    std::vector<Registration> _registrations; // in order of arrival
    std::vector<Registration> _pendingAdds;   // added during a dispatch
    std::vector<RefPtr<EventListener>> _releaseAfterDispatch;
    std::unordered_set<const Node*> _pausedTargets;
    std::vector<TouchClaim> _claims;
    std::vector<RefPtr<Touch>> _touches;
    std::uint64_t _nextArrival = 1;
    bool _enabled = true;

    std::size_t _dispatchDepth = 0;
    std::vector<std::unique_ptr<DispatchFrame>> _dispatchFrames;
    std::size_t _injectDepth = 0;
    std::vector<std::unique_ptr<InjectFrame>> _injectFrames;

    // Used only while one order is being computed, never across a handler call.
    std::vector<RankEntry> _rankFirst;
    std::vector<RankEntry> _rankScene;
    std::vector<RankEntry> _rankLast;
    std::vector<NodeRank> _nodeRanks;
    std::vector<RootRank> _rootRanks;
};

} // namespace pw
