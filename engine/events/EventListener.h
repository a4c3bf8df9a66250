// The base of every listener: its kind, an enabled flag, and where the
// dispatcher filed it (a scene-graph node, or a fixed priority). A listener is
// registered with at most one dispatcher at a time, which retains it.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace pw {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Controller };

    Type getType() const { return _type; }
    // A disabled listener stays registered and keeps its place but is skipped.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }
    // The node it follows in the scene graph, or null for a fixed-priority listener
    // (and once it has been removed).
    Node* getSceneGraphNode() const { return _node; }
    // 0 for a scene-graph listener.
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    std::uint64_t _arrival = 0;
};

} // namespace pw
