// The desktop controller manager: keys and pads sharing keys without pressing
// them twice, heard through a real dispatcher, and the remap file.
#include "input/ControllerManagerDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/events/EventController.h"
#include "engine/events/EventDispatcher.h"
#include "framework/MessageId.h"

namespace pw {
namespace {

using Events = std::vector<std::pair<int, int>>; // (type, key)

// Short names keep the expected lists readable. An entry is (type, key) in the order the events
// arrived, so comparing a whole list checks both the count and the order.
constexpr int P = ControllerEventType::Pressed;
constexpr int R = ControllerEventType::Released;

// Input goes in through _dispatcher as key presses or controller records, the manager turns it
// into control events, and a listener appends those to _events. A test calls makeManager itself,
// after writing its remap file if it has one, because the path is handed over when the manager is
// created.
class ControllerManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name make the folder unique, so test processes running
        // side by side do not read each other's input.json.
        _dir = std::filesystem::temp_directory_path() /
               ("pw-input-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override
    {
        // The manager stays null in a test that only loads bindings. It is released here because
        // _dispatcher, which it was created with, is a member of the fixture and still exists at
        // this point.
        if (_manager) _manager->release();
        // The overload with an error code does not throw on a file system error, so a folder that
        // cannot be removed does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    std::string path(const char* name) const { return (_dir / name).string(); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the manager or the bindings open it.
    void writeFile(const char* name, const std::string& text) const { std::ofstream(path(name)) << text; }

    void makeManager(const std::string& bindings)
    {
        _manager = ControllerManagerDesktop::create(&_dispatcher, bindings);
        ASSERT_NE(_manager, nullptr);
        // The listener keeps only plain numbers from the message, so _events can be compared and
        // cleared without regard to how long the message lives.
        _manager->subscribeMessage(this, MessageId::ControlEvent, [this](GameMessage* message) {
            const auto* data = message->getData<ControllerEventData>();
            _events.emplace_back(data->getType(), data->getKey());
        });
    }

    // Sends one button change through the dispatcher. Tests look at _events right after the call,
    // so they depend on the manager having sent its events by the time dispatchEvent returns.
    void button(int id, ControllerButton which, bool pressed)
    {
        ControllerRecord record;
        record.kind = pressed ? ControllerRecord::Kind::BUTTON_PRESSED : ControllerRecord::Kind::BUTTON_RELEASED;
        record.controllerId = id;
        record.button = which;
        EventController event(record);
        _dispatcher.dispatchEvent(event);
    }
    // Sends a new stick position, not a press. The manager has to compare it with the threshold
    // and with what the stick held before to decide which keys change.
    void axis(int id, ControllerAxis which, float value)
    {
        ControllerRecord record;
        record.kind = ControllerRecord::Kind::AXIS_MOVED;
        record.controllerId = id;
        record.axis = which;
        record.value = value;
        EventController event(record);
        _dispatcher.dispatchEvent(event);
    }
    // The record names only the pad and no button, so the releases that follow must come from what
    // the manager remembers of that pad.
    void unplug(int id)
    {
        ControllerRecord record;
        record.kind = ControllerRecord::Kind::DISCONNECTED;
        record.controllerId = id;
        EventController event(record);
        _dispatcher.dispatchEvent(event);
    }

    std::filesystem::path _dir;
    EventDispatcher _dispatcher;
    ControllerManagerDesktop* _manager = nullptr;
    Events _events;
};

TEST_F(ControllerManagerTest, KeyboardAndPadHoldingOneKeyPressAndReleaseItOnce)
{
    // This file is never written, so the manager runs on its default bindings.
    makeManager(path("none.json"));
    _dispatcher.dispatchKeyboard(KeyCode::KEY_SPACE, true);
    _dispatcher.dispatchKeyboard(KeyCode::KEY_J, true);      // a second key bound to jump
    button(7, ControllerButton::A, true);                      // and the pad's A
    // Space, J and the pad's A now hold the same key. The repeat must not count as a fourth
    // holder, or the three releases below would leave the key stuck down.
    _dispatcher.dispatchKeyboard(KeyCode::KEY_SPACE, true);  // a key repeat
    EXPECT_EQ(_events, (Events{{P, ControllerKey::A}}));
    // Two of the three holders let go. J still holds the key, so the event list must not grow and
    // isKeyHeld stays true.
    _dispatcher.dispatchKeyboard(KeyCode::KEY_SPACE, false);
    button(7, ControllerButton::A, false);
    EXPECT_EQ(_events, (Events{{P, ControllerKey::A}}));
    EXPECT_TRUE(_manager->isKeyHeld(ControllerKey::A));
    // The last holder lets go, and only now is the release sent.
    _dispatcher.dispatchKeyboard(KeyCode::KEY_J, false);
    EXPECT_EQ(_events, (Events{{P, ControllerKey::A}, {R, ControllerKey::A}}));
    // A release nobody pressed sends nothing.
    _dispatcher.dispatchKeyboard(KeyCode::KEY_J, false);
    EXPECT_EQ(_events.size(), 2u);
}

TEST_F(ControllerManagerTest, DefaultBindingsAndStickAndUnplug)
{
    makeManager(path("none.json"));
    // D gives Right, P gives Pause, the shoulder button gives PageDown and the raised stick gives
    // Up. The back key and the stick's push to the right add nothing, so six inputs make four
    // events.
    _dispatcher.dispatchKeyboard(KeyCode::KEY_D, true);
    _dispatcher.dispatchKeyboard(KeyCode::KEY_P, true);
    _dispatcher.dispatchKeyboard(KeyCode::KEY_BACK, true); // Escape stays the back key
    button(3, ControllerButton::RIGHT_SHOULDER, true);
    axis(3, ControllerAxis::LEFT_X, 0.9f); // right again: already held
    axis(3, ControllerAxis::LEFT_Y, 0.8f);
    EXPECT_EQ(_events, (Events{{P, ControllerKey::Right},
                               {P, ControllerKey::Pause},
                               {P, ControllerKey::PageDown},
                               {P, ControllerKey::Up}}));
    _events.clear();
    // Going from 0.9 to -0.9 ends the stick's hold on Right, but D still holds that key, so no
    // release is sent. Left had no holder, so it is pressed.
    axis(3, ControllerAxis::LEFT_X, -0.9f); // flicked across: right stays (keyboard), left goes down
    EXPECT_EQ(_events, (Events{{P, ControllerKey::Left}}));
    _events.clear();
    // Pad 3 still holds PageDown by its shoulder button, and Left and Up by its stick. All three
    // must be released, since no further record will come from a pad that is gone.
    unplug(3);
    // Buttons first, then the stick.
    EXPECT_EQ(_events, (Events{{R, ControllerKey::PageDown}, {R, ControllerKey::Left}, {R, ControllerKey::Up}}));
    // Unplugging drops only that pad's holds; D on the keyboard still keeps Right down.
    EXPECT_TRUE(_manager->isKeyHeld(ControllerKey::Right));
}

TEST_F(ControllerManagerTest, RemapFileReplacesOnlyTheActionsItNames)
{
    // A list replaces the whole default list of its action: "a" loses Space because it is not
    // named again. Actions left out keep their defaults, so the up arrow still means up while also
    // serving "a".
    writeFile("input.json", R"({"version": 1,
        "keyboard": {"a": ["UP", "Z"], "pause": ["ESCAPE", "F10"]},
        "controller": {"b": ["LEFT_TRIGGER"]},
        "stickThreshold": 0.25})");
    makeManager(path("input.json"));
    _dispatcher.dispatchKeyboard(KeyCode::KEY_SPACE, true); // no longer jump
    // One key bound to two actions sends two presses, Up before A.
    _dispatcher.dispatchKeyboard(KeyCode::KEY_UP_ARROW, true); // still up, now also jump
    // F10 is the second name in the "pause" list, so this also shows that names after the first
    // are bound.
    _dispatcher.dispatchKeyboard(keyCodeForFunctionKey(10), true);
    button(1, ControllerButton::B, true);          // no longer flip
    button(1, ControllerButton::LEFT_TRIGGER, true);
    // 0.3 is past the file's threshold of 0.25, so this small push already counts as Right.
    axis(1, ControllerAxis::LEFT_X, 0.3f);
    EXPECT_EQ(_events, (Events{{P, ControllerKey::Up},
                               {P, ControllerKey::A},
                               {P, ControllerKey::Pause},
                               {P, ControllerKey::B},
                               {P, ControllerKey::Right}}));
}

TEST_F(ControllerManagerTest, BadRemapFilesKeepEveryDefault)
{
    // Besides text that is not a JSON object, the list holds a wrong version, sections and lists
    // of the wrong kind, unknown action and key names, a function key F0, a number where a button
    // name belongs, and thresholds that are not a number or lie above 1.
    const char* bad[] = {
        "",
        "not json",
        "[1, 2]",
        R"({"version": 2})",
        R"({"keyboard": []})",
        R"({"keyboard": {"jump": ["SPACE"]}})",
        R"({"keyboard": {"a": "SPACE"}})",
        R"({"keyboard": {"a": ["SPACE", "NOPE"]}})",
        R"({"keyboard": {"a": ["F0"]}})",
        R"({"controller": {"a": [7]}})",
        R"({"stickThreshold": "half"})",
        R"({"stickThreshold": 1.5})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Fresh bindings for each text, so nothing one case changed can carry over into the next.
        InputBindings bindings;
        EXPECT_FALSE(bindings.loadFromText(text, "input.json"));
        const InputBindings defaults;
        ASSERT_EQ(bindings.getKeyBindings().size(), defaults.getKeyBindings().size());
        EXPECT_EQ(bindings.getButtonBindings().size(), defaults.getButtonBindings().size());
        EXPECT_FLOAT_EQ(bindings.getStickThreshold(), InputBindings::kDefaultStickThreshold);
    }
    // A missing file is no fault; a bad file still gives a working manager.
    InputBindings missing;
    // An absent file counts as success, unlike a file that is there and cannot be used.
    EXPECT_TRUE(missing.loadFromFile(path("missing.json")));
    writeFile("input.json", R"({"keyboard": {"a": ["SPACE", "NOPE"]}})");
    makeManager(path("input.json"));
    _dispatcher.dispatchKeyboard(KeyCode::KEY_SPACE, true);
    EXPECT_EQ(_events, (Events{{P, ControllerKey::A}}));
}

// A file that takes every key away, or an input.json that is a folder, is
// said so in one line naming it; the player can still pause (and so quit).
TEST_F(ControllerManagerTest, RemapFilesThatLeaveNoWayOutAreToldAndKeepPause)
{
    // An empty list is valid and takes away every binding of its action, so this file loads with
    // success and only earns a warning.
    writeFile("input.json", R"({"keyboard": {"left": [], "right": [], "up": [], "down": [], "a": [], "b": [],
                                             "x": [], "y": [], "pause": [], "enter": []},
                                "controller": {"left": [], "right": [], "up": [], "down": [], "a": [], "b": [],
                                               "x": [], "y": [], "pause": []}})");
    // The level is put back after the capture because other tests share it. At Warning, the two
    // expected lines come through whatever level was set before.
    const LogLevel level = getLogLevel();
    setLogLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    InputBindings emptied;
    EXPECT_TRUE(emptied.loadFromFile(path("input.json")));
    // Makes a folder whose own name is input.json, so the path exists but cannot be read as a
    // file.
    std::filesystem::create_directories(path("folder/input.json"));
    InputBindings folder;
    EXPECT_FALSE(folder.loadFromFile(path("folder/input.json")));
    const std::string log = testing::internal::GetCapturedStderr();
    setLogLevel(level);

    EXPECT_NE(log.find(path("input.json") + ": no key or button is left for left, right, up, down, a, b, x, y, pause"),
              std::string::npos) << log;
    EXPECT_NE(log.find(path("folder/input.json") + ": not a file"), std::string::npos) << log;
    // Each of the two loads may write one line and no more, so two line ends in all.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_EQ(folder.getKeyBindings().size(), InputBindings().getKeyBindings().size());

    makeManager(path("input.json"));
    _dispatcher.dispatchKeyboard(KeyCode::KEY_SPACE, true); // jump is gone
    // The file emptied "pause" for both devices, yet P and the pad's START still send it. P is let
    // go before START is pressed; otherwise START would join a key already held and send no second
    // press.
    _dispatcher.dispatchKeyboard(KeyCode::KEY_P, true);
    _dispatcher.dispatchKeyboard(KeyCode::KEY_P, false);
    button(1, ControllerButton::START, true);
    EXPECT_EQ(_events, (Events{{P, ControllerKey::Pause}, {R, ControllerKey::Pause}, {P, ControllerKey::Pause}}));
}

} // namespace
} // namespace pw
