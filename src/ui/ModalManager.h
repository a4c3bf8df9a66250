// The stack of modal nodes that are on a running scene, bottom first, and the
// two input hooks (keyboard at fixed priority -10, ControlEvent at priority -10)
// that hand input to the top of it before any screen hears it.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"

namespace pw {

class ControllerEventData;
class ControllerManager;
class EventListenerKeyboard;
class ModalNode;

class ModalManager {
public:
    static constexpr int kListenerPriority = -10;

    // Each node is retained while it is on the stack. Never destroyed: a node
    // left on it at process exit must not be released after the engine is gone.
    static std::vector<RefPtr<ModalNode>>& s_modalStack;
    // The control event being dispatched, else null.
    static ControllerEventData* s_controlData;
    static RefPtr<EventListenerKeyboard> s_swallowKeyListener;
    // The controller manager turns a key into a control event before this
    // manager hears the key: a Return that arrived as the pad's Enter is not
    // answered again on its own release.
    static bool s_controlEnterSeen;
    static bool s_enterFromControl;

    // Pushes on top; null is ignored.
    static void registerModalNode(ModalNode* node);
    // Drops the first occurrence; a node not on the stack changes nothing.
    static void unregisterModalNode(ModalNode* node);
    static bool isOnStack(const ModalNode* node);
    // From the top down, the first node that swallows, else null.
    static ModalNode* getCurrentModal();
    // From the top down every node reacts until one swallows (then true).
    static bool onModalReact(int code);
    static void lazyLoadModalListener();

    // The application controller's controller manager; while it has none (tests,
    // tools), one of our own, so that dialogs always have a place to listen.
    static ControllerManager* getControllerManager();
};

} // namespace pw
