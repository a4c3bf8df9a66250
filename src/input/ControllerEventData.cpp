// Key numbering, names and the key-to-direction mapping of control events.
#include "input/ControllerEventData.h"

#include <array>

namespace pw {

namespace {

// Indexed by key; the gap (11) and None have no name.
constexpr std::array<std::string_view, ControllerKey::Count> kKeyNames = {
    "left", "right", "up", "down", "a", "b", "x", "y", "pageup", "pagedown", "enter", "", "pause", "",
};

} // namespace

Direction convertKeyToDirection(int key)
{
    switch (key) {
    case ControllerKey::Left: return Direction::Left;
    case ControllerKey::Right: return Direction::Right;
    case ControllerKey::Up: return Direction::Up;
    case ControllerKey::Down: return Direction::Down;
    default: return Direction::None;
    }
}

bool isControllerKey(int key)
{
    // The bounds tests must come first, since they guard the index. Key 11 is in range but has an
    // empty name, so it gives false.
    return key >= 0 && key < ControllerKey::Count && !kKeyNames[static_cast<std::size_t>(key)].empty();
}

std::string_view getControllerKeyName(int key)
{
    if (key < 0 || key >= ControllerKey::Count) return {};
    return kKeyNames[static_cast<std::size_t>(key)];
}

int getControllerKeyByName(std::string_view name)
{
    // Without this test an empty name would match the gap in the table and return 11, which is no
    // key.
    if (name.empty()) return ControllerKey::None;
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        // The position in the table is the key itself: "pause" is found at index 12, which is
        // ControllerKey::Pause.
        if (kKeyNames[i] == name) return static_cast<int>(i);
    }
    return ControllerKey::None;
}

} // namespace pw
