// Desktop bindings: defaults, the names of keys and buttons, and the checked
// reading of the player's remap file.
#include "input/InputBindings.h"

#include <json/json.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "data/FileLimits.h"
#include "data/ValueHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "input/ControllerEventData.h"

namespace pw {

namespace {

// Holds the desktop controls as two ordered lists of pairs, a keyboard code or a pad button with
// the controller key it presses, plus a stick threshold. loadFromFile checks and reads the file
// and hands its text to loadFromText, which resets to the defaults, lets readSection edit copies
// of the lists and stores them only once the whole document has passed. keepAWayToPause runs last,
// on the stored lists. The name functions translate between the file's words and the codes, and
// the find functions return the first match, so the order of the lists and tables matters.
struct NamedKey {
    std::string_view name;
    KeyCode code;
};

// Names match exactly, case included. Letters, digits and function keys are missing here because
// getKeyCodeByName works them out. The array size must follow the entries: a larger number would
// leave entries with an empty name, which a lookup of "" would then match.
constexpr std::array<NamedKey, 23> kNamedKeys = {{
    {"ENTER", KeyCode::KEY_ENTER},         {"KP_ENTER", KeyCode::KEY_KP_ENTER},
    {"SPACE", KeyCode::KEY_SPACE},         {"TAB", KeyCode::KEY_TAB},
    {"BACKSPACE", KeyCode::KEY_BACKSPACE}, {"ESCAPE", KeyCode::KEY_BACK},
    {"DELETE", KeyCode::KEY_DELETE},       {"INSERT", KeyCode::KEY_INSERT},
    {"LEFT", KeyCode::KEY_LEFT_ARROW},     {"RIGHT", KeyCode::KEY_RIGHT_ARROW},
    {"UP", KeyCode::KEY_UP_ARROW},         {"DOWN", KeyCode::KEY_DOWN_ARROW},
    {"HOME", KeyCode::KEY_HOME},           {"END", KeyCode::KEY_END},
    {"PAGEUP", KeyCode::KEY_PAGE_UP},      {"PAGEDOWN", KeyCode::KEY_PAGE_DOWN},
    {"LSHIFT", KeyCode::KEY_LEFT_SHIFT},   {"RSHIFT", KeyCode::KEY_RIGHT_SHIFT},
    {"LCTRL", KeyCode::KEY_LEFT_CTRL},     {"RCTRL", KeyCode::KEY_RIGHT_CTRL},
    {"LALT", KeyCode::KEY_LEFT_ALT},       {"RALT", KeyCode::KEY_RIGHT_ALT},
    {"MENU", KeyCode::KEY_MENU},
}};

struct NamedButton {
    std::string_view name;
    ControllerButton button;
};

// These names are the only ones a file can use for a pad button. The size has to match the entries
// here too, or a blank entry would answer to an empty name.
constexpr std::array<NamedButton, 17> kNamedButtons = {{
    {"A", ControllerButton::A},
    {"B", ControllerButton::B},
    {"X", ControllerButton::X},
    {"Y", ControllerButton::Y},
    {"BACK", ControllerButton::BACK},
    {"GUIDE", ControllerButton::GUIDE},
    {"START", ControllerButton::START},
    {"LEFT_STICK", ControllerButton::LEFT_STICK},
    {"RIGHT_STICK", ControllerButton::RIGHT_STICK},
    {"LEFT_SHOULDER", ControllerButton::LEFT_SHOULDER},
    {"RIGHT_SHOULDER", ControllerButton::RIGHT_SHOULDER},
    {"DPAD_UP", ControllerButton::DPAD_UP},
    {"DPAD_DOWN", ControllerButton::DPAD_DOWN},
    {"DPAD_LEFT", ControllerButton::DPAD_LEFT},
    {"DPAD_RIGHT", ControllerButton::DPAD_RIGHT},
    {"LEFT_TRIGGER", ControllerButton::LEFT_TRIGGER},
    {"RIGHT_TRIGGER", ControllerButton::RIGHT_TRIGGER},
}};

using KeyList = std::vector<InputBindings::KeyBinding>;
using ButtonList = std::vector<InputBindings::ButtonBinding>;

// Each action's entry in the file replaces that action's defaults; actions the
// file leaves out keep them.
template <typename List, typename Lookup, typename None>
bool readSection(const Json::Value& section, List& list, Lookup lookup, None none, const std::string& sourceName,
                 const char* sectionName)
{
    // A section that is absent reads as null, so leaving it out and writing null both keep the
    // defaults and count as success.
    if (section.isNull()) return true;
    if (!section.isObject()) {
        logWarning(sourceName + ": '" + sectionName + "' is not an object, using the default controls");
        return false;
    }
    for (const std::string& action : section.getMemberNames()) {
        const int key = getControllerKeyByName(action);
        const Json::Value& names = section[action];
        // One bad entry fails the whole section, and the caller then drops the document. The list
        // may already be partly edited at that point, so it has to be a copy and not the live
        // bindings.
        if (!isControllerKey(key) || !names.isArray()) {
            logWarning(sourceName + ": '" + sectionName + "." + action +
                       "' is not a controller key with a list of names, using the default controls");
            return false;
        }
        // The old bindings go before the new ones are added, so an empty list leaves the action
        // with nothing. Only this action is cleared: if a file gives D to ControllerKey::A, D
        // still presses Right as well, unless the file lists Right too.
        std::erase_if(list, [key](const auto& binding) { return binding.key == key; });
        for (Json::ArrayIndex i = 0; i < names.size(); ++i) {
            // An element that is not a string takes the `none` value without a lookup, so it is
            // refused in the same way as an unknown name.
            const auto code = names[i].isString() ? lookup(names[i].asString()) : none;
            if (code == none) {
                logWarning(sourceName + ": '" + sectionName + "." + action + "' names an unknown key or button, " +
                           "using the default controls");
                return false;
            }
            // New bindings go to the end in file order. With ["Q", "E"] for one action, Q comes
            // before E, and findKeyFor reports Q.
            list.push_back({code, key});
        }
    }
    return true;
}

} // namespace

InputBindings::InputBindings()
{
    setDefaults();
}

// Assigns both lists whole, so earlier bindings disappear. Where an action has several keys, the
// one listed first is what findKeyFor returns: Left gives the left arrow, not A.
void InputBindings::setDefaults()
{
    // Escape stays the engine's back key for dialogs: pause lives on P.
    _keys = {
        {KeyCode::KEY_LEFT_ARROW, ControllerKey::Left},   {KeyCode::KEY_A, ControllerKey::Left},
        {KeyCode::KEY_RIGHT_ARROW, ControllerKey::Right}, {KeyCode::KEY_D, ControllerKey::Right},
        {KeyCode::KEY_UP_ARROW, ControllerKey::Up},       {KeyCode::KEY_W, ControllerKey::Up},
        {KeyCode::KEY_DOWN_ARROW, ControllerKey::Down},   {KeyCode::KEY_S, ControllerKey::Down},
        {KeyCode::KEY_SPACE, ControllerKey::A},           {KeyCode::KEY_J, ControllerKey::A},
        {KeyCode::KEY_K, ControllerKey::B},               {KeyCode::KEY_LEFT_SHIFT, ControllerKey::B},
        {KeyCode::KEY_RIGHT_SHIFT, ControllerKey::B},     {KeyCode::KEY_L, ControllerKey::X},
        {KeyCode::KEY_I, ControllerKey::Y},               {KeyCode::KEY_P, ControllerKey::Pause},
        {KeyCode::KEY_ENTER, ControllerKey::Enter},       {KeyCode::KEY_KP_ENTER, ControllerKey::Enter},
        {KeyCode::KEY_PAGE_UP, ControllerKey::PageUp},    {KeyCode::KEY_PAGE_DOWN, ControllerKey::PageDown},
    };
    // BACK, GUIDE, the stick clicks and the triggers press nothing by default, and no pad button
    // presses Enter. A file can still bind them by name.
    _buttons = {
        {ControllerButton::DPAD_LEFT, ControllerKey::Left},
        {ControllerButton::DPAD_RIGHT, ControllerKey::Right},
        {ControllerButton::DPAD_UP, ControllerKey::Up},
        {ControllerButton::DPAD_DOWN, ControllerKey::Down},
        {ControllerButton::A, ControllerKey::A},
        {ControllerButton::B, ControllerKey::B},
        {ControllerButton::X, ControllerKey::X},
        {ControllerButton::Y, ControllerKey::Y},
        {ControllerButton::START, ControllerKey::Pause},
        {ControllerButton::LEFT_SHOULDER, ControllerKey::PageUp},
        {ControllerButton::RIGHT_SHOULDER, ControllerKey::PageDown},
    };
    _stickThreshold = kDefaultStickThreshold;
}

bool InputBindings::loadFromFile(const std::string& path)
{
    // Resetting first means that each early return below leaves the defaults in place, even if
    // this object held another file's bindings before.
    setDefaults();
    std::error_code ec;
    // The overload with an error code reports failure instead of throwing. `ec` itself is not
    // read, because a failed query also shows in the type: anything but not_found or regular, such
    // as a directory or a path that cannot be examined, ends in the warning.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return true;
    if (status.type() != std::filesystem::file_type::regular) {
        logWarning(path + ": not a file, using the default controls");
        return false;
    }
    std::vector<unsigned char> bytes;
    if (FileUtils::getInstance().readFile(path, bytes, readLimit::kInputBindings) != FileReadResult::Read) {
        logWarning(path + ": cannot be read, using the default controls");
        return false;
    }
    // The view points into `bytes`, which lives until this call has returned.
    return loadFromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

bool InputBindings::loadFromText(std::string_view json, const std::string& sourceName)
{
    setDefaults();
    // Being const matters: reading a missing member of a const Json::Value gives null, while on a
    // non-const one it would insert the member.
    const Json::Value root = ValueHelper::convertStringToJson(json);
    if (!root.isObject()) {
        logWarning(sourceName + ": not a JSON object, using the default controls");
        return false;
    }
    const Json::Value& version = root["version"];
    if (!version.isNull() && !(version.isInt() && version.asInt() == 1)) {
        logWarning(sourceName + ": 'version' must be 1, using the default controls");
        return false;
    }

    // Work goes on in copies until everything has passed. A good "keyboard" section is therefore
    // dropped as well when "controller" or the threshold turns out to be wrong.
    KeyList keys = _keys;
    ButtonList buttons = _buttons;
    float threshold = _stickThreshold;
    // The second section is not read once the first has failed, so a bad document logs one
    // warning.
    if (!readSection(root["keyboard"], keys, getKeyCodeByName, KeyCode::KEY_NONE, sourceName, "keyboard") ||
        !readSection(root["controller"], buttons, getButtonByName, ControllerButton::NONE, sourceName,
                     "controller")) {
        return false;
    }
    const Json::Value& stick = root["stickThreshold"];
    if (!stick.isNull()) {
        // Both limits are allowed. The lower one keeps the threshold above zero: at 0 a centred
        // stick would satisfy both value <= -0 and value >= 0 in onAxis and hold two opposite
        // directions at once.
        if (!stick.isNumeric() || stick.asDouble() < 0.05 || stick.asDouble() > 0.95) {
            logWarning(sourceName + ": 'stickThreshold' must be a number from 0.05 to 0.95, using the default controls");
            return false;
        }
        threshold = static_cast<float>(stick.asDouble());
    }
    _keys = std::move(keys);
    _buttons = std::move(buttons);
    _stickThreshold = threshold;
    // This has to follow the assignments above, since it examines and extends the stored lists.
    keepAWayToPause(sourceName);
    return true;
}

// Looks for controller keys that neither list binds, names them in one warning and gives default
// bindings back to pause alone. The other keys stay unbound, as the file asked.
void InputBindings::keepAWayToPause(const std::string& sourceName)
{
    auto bound = [this](int key) {
        return std::any_of(_keys.begin(), _keys.end(), [key](const KeyBinding& b) { return b.key == key; }) ||
               std::any_of(_buttons.begin(), _buttons.end(), [key](const ButtonBinding& b) { return b.key == key; });
    };
    std::string unbound;
    // Enter, PageUp and PageDown are not checked, so a file can unbind them without a warning.
    for (int key : {ControllerKey::Left, ControllerKey::Right, ControllerKey::Up, ControllerKey::Down, ControllerKey::A,
                    ControllerKey::B, ControllerKey::X, ControllerKey::Y, ControllerKey::Pause}) {
        if (bound(key)) continue;
        if (!unbound.empty()) unbound += ", ";
        unbound += getControllerKeyName(key);
    }
    if (unbound.empty()) return;
    // Escape pauses a level and quits from the selection whatever the file
    // says; pause keeps its own keys too, so that a player who unbound
    // everything is never locked in.
    std::string kept;
    if (!bound(ControllerKey::Pause)) {
        // A fresh object supplies the default pause bindings, so they are written down only in
        // setDefaults. Its constructor loads no file and cannot lead back here.
        const InputBindings defaults;
        for (const KeyBinding& b : defaults._keys) {
            // The key is appended without checking other uses. If the file gave P to another
            // action, P then presses both.
            if (b.key == ControllerKey::Pause) _keys.push_back(b);
        }
        for (const ButtonBinding& b : defaults._buttons) {
            if (b.key == ControllerKey::Pause) _buttons.push_back(b);
        }
        kept = "; pause keeps P and START";
    }
    logWarning(sourceName + ": no key or button is left for " + unbound + kept + ", and Escape still pauses and quits");
}

// Tries a single character first, then function keys, then the table. "F" alone is therefore the
// letter.
KeyCode InputBindings::getKeyCodeByName(std::string_view name)
{
    if (name.size() == 1) {
        if (name[0] >= 'A' && name[0] <= 'Z') return keyCodeForLetter(name[0]);
        if (name[0] >= '0' && name[0] <= '9') return keyCodeForDigit(name[0] - '0');
        return KeyCode::KEY_NONE;
    }
    // "F12" is read as 1, then 1 * 10 + 2 = 12. A name of two or three characters that starts with
    // F never reaches the table, so a table entry of that shape could not be found.
    if ((name.size() == 2 || name.size() == 3) && name[0] == 'F') {
        int number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return KeyCode::KEY_NONE;
            number = number * 10 + (c - '0');
        }
        // Refuses a leading zero, so "F0" and "F05" are unknown names and "F5" is the one spelling
        // for that key.
        if (name[1] == '0') return KeyCode::KEY_NONE;
        return keyCodeForFunctionKey(number);
    }
    for (const NamedKey& entry : kNamedKeys) {
        if (entry.name == name) return entry.code;
    }
    return KeyCode::KEY_NONE;
}

ControllerButton InputBindings::getButtonByName(std::string_view name)
{
    for (const NamedButton& entry : kNamedButtons) {
        if (entry.name == name) return entry.button;
    }
    return ControllerButton::NONE;
}

// Runs the forward conversions over 26 letters, 10 digits and 12 function keys until one gives
// `code`, and only then searches the table. That keeps a second list of names from having to match
// the first.
std::string InputBindings::getKeyName(KeyCode code)
{
    if (code == KeyCode::KEY_NONE) return "";
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (keyCodeForLetter(c) == code) return std::string(1, c);
    }
    for (int digit = 0; digit <= 9; ++digit) {
        if (keyCodeForDigit(digit) == code) return std::string(1, static_cast<char>('0' + digit));
    }
    for (int number = 1; number <= 12; ++number) {
        if (keyCodeForFunctionKey(number) == code) return "F" + std::to_string(number);
    }
    for (const NamedKey& entry : kNamedKeys) {
        if (entry.code == code) return std::string(entry.name);
    }
    return "";
}

std::string InputBindings::getButtonName(ControllerButton button)
{
    if (button == ControllerButton::NONE) return "";
    for (const NamedButton& entry : kNamedButtons) {
        if (entry.button == button) return std::string(entry.name);
    }
    return "";
}

// After a remap, the first name in the file's list for that action wins, because readSection
// appends in file order.
KeyCode InputBindings::findKeyFor(int key) const
{
    for (const KeyBinding& binding : _keys) {
        if (binding.key == key) return binding.code;
    }
    return KeyCode::KEY_NONE;
}

ControllerButton InputBindings::findButtonFor(int key) const
{
    for (const ButtonBinding& binding : _buttons) {
        if (binding.key == key) return binding.button;
    }
    return ControllerButton::NONE;
}

} // namespace pw
