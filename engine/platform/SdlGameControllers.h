// Game controllers as an input source for the SDL back end. ControllerTranslator
// holds the rules (dead zone, left stick as d-pad, triggers as buttons, releasing
// what is held when a pad is pulled out) on plain values; SdlGameControllers is
// the thin SDL layer that opens the pads and feeds the translator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/events/ControllerButton.h"
#include "engine/events/EventController.h"

union SDL_Event;
struct _SDL_GameController;

namespace pw {

class EventDispatcher;

// Shapes a raw axis value (−1..1) by a dead zone: inside it (|value| <= deadZone)
// reads 0; outside, the rest of the travel is stretched to 0..1 so that leaving
// the dead zone does not jump. The sign is kept.
float applyDeadZone(float value, float deadZone);

// SDL's numbers into ours; anything we do not use comes back as NONE.
ControllerButton controllerButtonFromSdl(int sdlButton);
ControllerAxis controllerAxisFromSdl(int sdlAxis);
// SDL's raw axis (−32768..32767, triggers 0..32767) as −1..1 / 0..1. SDL's stick
// y is down-positive; ours is up-positive, so LEFT_Y and RIGHT_Y are flipped here.
float axisValueFromSdl(ControllerAxis axis, int raw);

// What the game hears from the controllers, from what the platform reports. Every
// call appends the resulting records to `out`, in the order they must be heard.
class ControllerTranslator {
public:
    // Synthesised buttons (left stick as d-pad, triggers as buttons) go down past
    // kPressAt and up below kReleaseBelow, on the value after the dead zone; the gap
    // keeps a stick resting near the threshold from chattering.
    static constexpr float kPressAt = 0.5f;
    static constexpr float kReleaseBelow = 0.3f;
    static constexpr float kDefaultDeadZone = 0.25f;

    // Clamped to 0..0.95 (a dead zone of the whole travel would never move).
    void setDeadZone(float deadZone);
    float getDeadZone() const { return _deadZone; }
    // On by default; when off, the left stick only moves its axes.
    void setStickAsDpad(bool enabled) { _stickAsDpad = enabled; }
    bool isStickAsDpad() const { return _stickAsDpad; }

    // A controller already known (or not known, for disconnect) gives nothing.
    void connect(int controllerId, std::vector<ControllerRecord>& out);
    // Every button still down is released and every axis off centre returns to 0
    // before DISCONNECTED, so the game never keeps a stuck direction.
    void disconnect(int controllerId, std::vector<ControllerRecord>& out);
    // Reports for controllers that are not connected are ignored.
    void button(int controllerId, ControllerButton button, bool pressed, std::vector<ControllerRecord>& out);
    // `value` is −1..1 (triggers 0..1) with y up, before the dead zone. AXIS_MOVED
    // comes only when the shaped value changes, then any synthesised buttons.
    void axis(int controllerId, ControllerAxis axis, float value, std::vector<ControllerRecord>& out);
    // Forgets every controller without reporting anything (shutting down).
    void clear() { _pads.clear(); }

    bool isConnected(int controllerId) const { return findPad(controllerId) != nullptr; }
    // Down by its own switch or by a stick or trigger standing in for it.
    bool isButtonHeld(int controllerId, ControllerButton button) const;
    // After the dead zone; 0 for an unknown controller.
    float getAxisValue(int controllerId, ControllerAxis axis) const;
    std::size_t getControllerCount() const { return _pads.size(); }

private:
    // A d-pad direction can be held by the pad's own d-pad and by the left stick at
    // once; it goes up only when neither holds it.
    static constexpr std::uint8_t kHeldBySwitch = 1;
    static constexpr std::uint8_t kHeldByAxis = 2;

    struct Pad {
        int id = 0;
        std::array<std::uint8_t, kControllerButtonCount> heldBy{};
        std::array<float, kControllerAxisCount> axes{};
    };

    Pad* findPad(int controllerId);
    const Pad* findPad(int controllerId) const;
    void hold(Pad& pad, ControllerButton button, std::uint8_t source, bool down, std::vector<ControllerRecord>& out);
    // One direction of a synthesised button: `along` is the value in its direction.
    void follow(Pad& pad, ControllerButton button, float along, std::vector<ControllerRecord>& out);
    // A stick axis as two opposite directions.
    void followPair(Pad& pad, ControllerButton positive, ControllerButton negative, float value,
                    std::vector<ControllerRecord>& out);

    std::vector<Pad> _pads;
    float _deadZone = kDefaultDeadZone;
    bool _stickAsDpad = true;
};

// Owned by the SDL back end: start at window creation, handleEvent for every
// polled event, stop at shutdown. Everything the game hears goes through the
// event dispatcher as EventController events.
class SdlGameControllers {
public:
    SdlGameControllers() = default;
    ~SdlGameControllers();
    SdlGameControllers(const SdlGameControllers&) = delete;
    SdlGameControllers& operator=(const SdlGameControllers&) = delete;

    // Starts SDL's controller support if the caller has not, adds the mappings in
    // `mappingFile` (a resource name or an absolute path; "" for none; a missing or
    // bad file logs one line and the built-in mappings remain) and opens every pad
    // already plugged in. Their CONNECTED events go out with the next handleEvent.
    // False only when SDL's controller support cannot start.
    bool start(const std::string& mappingFile);
    // Closes every pad, reporting nothing. Call it before SDL_Quit; after it, the
    // pads are only forgotten (SDL has freed them).
    void stop();
    bool isStarted() const { return _started; }
    // More mappings after start (the player's own list, which wins over the
    // game's for the same controller); the same rules as start's file.
    void addMappings(const std::string& mappingFile) { if (_started) loadMappings(mappingFile); }

    // True when `event` was a controller event (used or ignored); the caller's
    // own handling can then skip it.
    bool handleEvent(const SDL_Event& event, EventDispatcher& dispatcher);

    void setDeadZone(float deadZone) { _translator.setDeadZone(deadZone); }
    float getDeadZone() const { return _translator.getDeadZone(); }
    void setStickAsDpad(bool enabled) { _translator.setStickAsDpad(enabled); }
    // What is held right now, for code that polls rather than listens.
    const ControllerTranslator& getTranslator() const { return _translator; }
    std::size_t getOpenCount() const { return _open.size(); }

private:
    struct OpenPad {
        int instanceId;
        _SDL_GameController* handle;
    };

    void loadMappings(const std::string& mappingFile);
    void openDevice(int deviceIndex);
    void closeInstance(int instanceId);
    void deliver(EventDispatcher& dispatcher);

    ControllerTranslator _translator;
    std::vector<OpenPad> _open;
    std::vector<ControllerRecord> _queue;      // waiting to be dispatched
    std::vector<ControllerRecord> _delivering; // being dispatched now
    bool _started = false;
    bool _ownsSubsystem = false;
    bool _isDelivering = false;
};

} // namespace pw
