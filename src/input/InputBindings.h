// Which keyboard keys and game-controller buttons press which controller key on
// a desktop, with the defaults and the player's overrides from "input.json" in
// the settings directory (format in docs/controls.md).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/events/ControllerButton.h"
#include "engine/events/KeyCode.h"

namespace pw {

class InputBindings {
public:
    struct KeyBinding {
        KeyCode code = KeyCode::KEY_NONE;
        int key = 0;
    };
    struct ButtonBinding {
        ControllerButton button = ControllerButton::NONE;
        int key = 0;
    };

    static constexpr const char* kFileName = "input.json";
    static constexpr float kDefaultStickThreshold = 0.5f;

    // Starts with the defaults.
    InputBindings();

    void setDefaults();
    // A missing file keeps the defaults and is no fault (true). A file that is
    // not a valid bindings document (or a directory, or larger than such a
    // file may be) logs one line naming it, keeps the defaults and gives
    // false. Nothing is half applied.
    bool loadFromFile(const std::string& path);
    bool loadFromText(std::string_view json, const std::string& sourceName);

    const std::vector<KeyBinding>& getKeyBindings() const { return _keys; }
    const std::vector<ButtonBinding>& getButtonBindings() const { return _buttons; }
    // How far a stick must lean (0..1) to hold its direction.
    float getStickThreshold() const { return _stickThreshold; }

    // The names the file uses: "LEFT", "SPACE", "A".."Z", "0".."9", "F1".."F12",
    // "ESCAPE" (the back key)...; KEY_NONE / NONE for an unknown name.
    static KeyCode getKeyCodeByName(std::string_view name);
    static ControllerButton getButtonByName(std::string_view name);
    // The same names back ("" for a key or button the file cannot name).
    static std::string getKeyName(KeyCode code);
    static std::string getButtonName(ControllerButton button);

    // The first keyboard key / controller button bound to controller key
    // `key`, in binding order; KEY_NONE / NONE when it has none.
    KeyCode findKeyFor(int key) const;
    ControllerButton findButtonFor(int key) const;

private:
    // A file that leaves controller keys without any key or button is said
    // so in one line; pause gets its default keys back.
    void keepAWayToPause(const std::string& sourceName);

    std::vector<KeyBinding> _keys;
    std::vector<ButtonBinding> _buttons;
    float _stickThreshold = kDefaultStickThreshold;
};

} // namespace pw
