// The base of the events the dispatcher hands to listeners. Events live on the
// stack of whoever dispatches them; a handler may stop the event so that no
// listener after it sees it.
#pragma once

namespace pw {

class Node;

class Event {
public:
    enum class Type { Touch, Keyboard, Controller };

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    Type getType() const { return _type; }
    // No listener after the current one receives this event (for a touch event:
    // none of its touches, and no all-at-once listener).
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the scene-graph listener being called; null for fixed priority.
    Node* getCurrentTarget() const { return _currentTarget; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    void setCurrentTarget(Node* node) { _currentTarget = node; }
    void resetForDispatch()
    {
        _stopped = false;
        _currentTarget = nullptr;
    }

    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

} // namespace pw
