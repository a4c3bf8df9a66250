// The desktop variant of the controller manager: the keyboard and any game
// controllers, through the bindings of InputBindings, heard on the engine's
// dispatcher at fixed priorities so that no scene can keep them from it.
#pragma once

#include <array>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/events/ControllerButton.h"
#include "engine/events/KeyCode.h"
#include "input/ControllerManager.h"
#include "input/InputBindings.h"

namespace pw {

class EventDispatcher;
class EventListenerController;
class EventListenerKeyboard;

class ControllerManagerDesktop : public ControllerManager {
public:
    // Before every scene-graph listener (and the dialogs' fixed ones), and never
    // stopping an event, so that screens still hear the raw keys too.
    static constexpr int kKeyboardPriority = -1000;
    static constexpr int kControllerPriority = -1000;

    // Reads the bindings from `bindingsPath` ("" = "input.json" in the writable
    // directory) and listens on `dispatcher` (null = the director's).
    static ControllerManagerDesktop* create(EventDispatcher* dispatcher = nullptr,
                                            const std::string& bindingsPath = "");
    ~ControllerManagerDesktop() override;

    bool init() override;

    const InputBindings& getBindings() const { return _bindings; }
    // A game controller is plugged in (its buttons are what the player holds).
    bool hasConnectedController() const { return !_connected.empty(); }

    // What the listeners call; public for the platform glue and tests.
    void onKey(KeyCode code, bool pressed);
    void onButton(int controllerId, ControllerButton button, bool pressed);
    void onAxis(int controllerId, ControllerAxis axis, float value);
    void onConnected(int controllerId);
    void onDisconnected(int controllerId);

protected:
    ControllerManagerDesktop(EventDispatcher* dispatcher, std::string bindingsPath);

private:
    EventDispatcher* _dispatcher = nullptr;
    std::string _bindingsPath;
    InputBindings _bindings;
    std::set<int> _connected;
    RefPtr<EventListenerKeyboard> _keyboardListener;
    RefPtr<EventListenerController> _controllerListener;
};

} // namespace pw
