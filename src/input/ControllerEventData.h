// The abstract control event: one key of the small virtual gamepad every input
// source (touch pad, keyboard, game controller, replay) speaks, and whether it
// went down or up. Listeners get it as the payload of ControlEvent.
#pragma once

#include <string_view>

#include "data/Direction.h"

namespace pw {

namespace ControllerKey {
// The values are recorded and compared as integers: keep them. 11 is unused.
inline constexpr int Left = 0;
inline constexpr int Right = 1;
inline constexpr int Up = 2;
inline constexpr int Down = 3;
inline constexpr int A = 4;        // jump, confirm
inline constexpr int B = 5;        // flip between worlds, back in dialogs
inline constexpr int X = 6;        // blur terrain
inline constexpr int Y = 7;        // clone
inline constexpr int PageUp = 8;
inline constexpr int PageDown = 9;
inline constexpr int Enter = 10;
inline constexpr int Pause = 12;
inline constexpr int None = 13;
// One past the highest value; tables indexed by key use this size.
inline constexpr int Count = 14;
} // namespace ControllerKey

namespace ControllerEventType {
inline constexpr int Pressed = 0;
inline constexpr int Released = 1;
} // namespace ControllerEventType

class ControllerEventData {
public:
    ControllerEventData() = default;
    ControllerEventData(int type, int key) : _type(type), _key(key) {}
    virtual ~ControllerEventData() = default;

    virtual int getType() const { return _type; }
    virtual int getKey() const { return _key; }

private:
    int _type = ControllerEventType::Pressed;
    int _key = ControllerKey::None;
};

// Keys 0..3 give Left, Right, Up, Down; every other key gives None.
Direction convertKeyToDirection(int key);

// True for the keys a source may send: 0..10 and 12 (not the gap 11, not None).
bool isControllerKey(int key);
// The lower-case names replays and the remap file use: "left", "a", "pageup",
// "pause"...; "" for anything that is not a controller key.
std::string_view getControllerKeyName(int key);
// The key of such a name (exact, lower case), or None.
int getControllerKeyByName(std::string_view name);

} // namespace pw
