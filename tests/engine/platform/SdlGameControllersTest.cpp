// Game controllers: the dead zone, SDL's axes turned y-up, the left stick and the
// triggers standing in for buttons, and a pad pulled out while held. The rules run
// on plain values; one test drives a virtual SDL pad from end to end.
#include "engine/platform/SdlGameControllers.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/ReleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerController.h"
#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Records as short lines: "+DPAD_UP", "-A", "LEFT_Y 0.50", "connected", ...
std::string buttonName(ControllerButton button)
{
    // Indexed by the enum's numeric value, so the names must stand in the enum's order. A button
    // added to the enum needs its name at the same place, or the lookup shifts or reads past the
    // end.
    static const char* const names[] = {"NONE",          "A",          "B",           "X",
                                        "Y",             "BACK",       "GUIDE",       "START",
                                        "LEFT_STICK",    "RIGHT_STICK", "LEFT_SHOULDER", "RIGHT_SHOULDER",
                                        "DPAD_UP",       "DPAD_DOWN",  "DPAD_LEFT",   "DPAD_RIGHT",
                                        "LEFT_TRIGGER",  "RIGHT_TRIGGER"};
    return names[static_cast<int>(button)];
}

std::string axisName(ControllerAxis axis)
{
    // The same rule as for the buttons: one name for each enum value, in the enum's order.
    static const char* const names[] = {"NONE",    "LEFT_X",       "LEFT_Y",       "RIGHT_X",
                                        "RIGHT_Y", "TRIGGER_LEFT", "TRIGGER_RIGHT"};
    return names[static_cast<int>(axis)];
}

std::string describe(const ControllerRecord& record)
{
    using Kind = ControllerRecord::Kind;
    // There is no default case, so a compiler that checks enum switches can point out a new kind.
    // The "?" below covers a value outside the enum.
    switch (record.kind) {
    case Kind::CONNECTED: return "connected";
    case Kind::DISCONNECTED: return "disconnected";
    case Kind::BUTTON_PRESSED: return "+" + buttonName(record.button);
    case Kind::BUTTON_RELEASED: return "-" + buttonName(record.button);
    case Kind::AXIS_MOVED: {
        char text[48];
        // Two decimals hide float rounding in the expected lines. A negative zero would print as
        // "-0.00", so an axis coming to rest has to give plain zero.
        std::snprintf(text, sizeof text, "%s %.2f", axisName(record.axis).c_str(), static_cast<double>(record.value));
        return text;
    }
    }
    return "?";
}

std::vector<std::string> describe(const std::vector<ControllerRecord>& records)
{
    std::vector<std::string> lines;
    for (const ControllerRecord& record : records) lines.push_back(describe(record));
    return lines;
}

TEST(ControllerDeadZoneTest, InsideIsZeroOutsideIsStretchedWithoutAJump)
{
    struct Case {
        float in, deadZone, out;
    };
    // The rows fit (|in| - deadZone) / (1 - deadZone) with the sign of the input kept. For 0.625
    // and 0.25 that is 0.375 / 0.75 = 0.5; for 0.96 and 0.95 it is 0.01 / 0.05 = 0.2. An input
    // exactly on the edge still gives 0.
    const Case cases[] = {
        {0.0f, 0.25f, 0.0f},     {0.2f, 0.25f, 0.0f},  {-0.25f, 0.25f, 0.0f}, // resting pads drift this much
        {0.26f, 0.25f, 0.01f / 0.75f},                                       // just outside: near 0, not 0.26
        {0.625f, 0.25f, 0.5f},   {-0.625f, 0.25f, -0.5f},
        {1.0f, 0.25f, 1.0f},     {-1.0f, 0.25f, -1.0f}, {1.5f, 0.25f, 1.0f}, // out of range is clamped
        {0.3f, 0.0f, 0.3f},      {0.96f, 0.95f, 0.2f},
    };
    for (const Case& c : cases) {
        // The tolerance is looser than for the raw axes below, because subtracting two close
        // floats and dividing by a small number such as 0.05 enlarges the rounding error.
        EXPECT_NEAR(applyDeadZone(c.in, c.deadZone), c.out, 1e-5f) << c.in << " with dead zone " << c.deadZone;
    }
}

TEST(ControllerAxisFromSdlTest, SticksReadYUpAndTriggersZeroToOne)
{
    struct Case {
        ControllerAxis axis;
        int raw;
        float out;
    };
    // The divisor is 32767, but SDL's range reaches -32768, which would come out slightly below -1
    // and so has to be limited. RIGHT_Y at 16384 gives about -0.50002, not exactly -0.5. A trigger
    // has no negative side, so -100 reads as 0.
    const Case cases[] = {
        {ControllerAxis::LEFT_X, 32767, 1.0f},         {ControllerAxis::LEFT_X, -32768, -1.0f},
        {ControllerAxis::LEFT_Y, -32768, 1.0f},        // SDL: stick pushed up is negative
        {ControllerAxis::LEFT_Y, 32767, -1.0f},        {ControllerAxis::RIGHT_Y, 16384, -16384.0f / 32767.0f},
        {ControllerAxis::RIGHT_X, 0, 0.0f},            {ControllerAxis::TRIGGER_RIGHT, 32767, 1.0f},
        {ControllerAxis::TRIGGER_LEFT, -100, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(axisValueFromSdl(c.axis, c.raw), c.out, 1e-6f) << axisName(c.axis) << " raw " << c.raw;
    }
    EXPECT_EQ(controllerAxisFromSdl(SDL_CONTROLLER_AXIS_LEFTY), ControllerAxis::LEFT_Y);
    EXPECT_EQ(controllerButtonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_LEFT), ControllerButton::DPAD_LEFT);
    // A button that SDL knows but the game has no name for becomes NONE.
    EXPECT_EQ(controllerButtonFromSdl(SDL_CONTROLLER_BUTTON_PADDLE1), ControllerButton::NONE);
}

// One pad plugged in; `out` is emptied before each step so a test reads step by step.
class ControllerTranslatorTest : public ::testing::Test {
protected:
    // Connecting adds a "connected" record to out, which stick and press clear away before their
    // own step.
    void SetUp() override { translator.connect(kPad, out); }

    std::vector<std::string> stick(ControllerAxis axis, float value)
    {
        // The translator appends to out and does not empty it, so without this the records of
        // earlier steps would be returned again.
        out.clear();
        translator.axis(kPad, axis, value, out);
        return describe(out);
    }

    std::vector<std::string> press(ControllerButton button, bool down)
    {
        out.clear();
        translator.button(kPad, button, down, out);
        return describe(out);
    }

    static constexpr int kPad = 7;
    ControllerTranslator translator;
    std::vector<ControllerRecord> out;
};

TEST_F(ControllerTranslatorTest, AxisMovesOnlyWhenTheShapedValueChanges)
{
    EXPECT_THAT(stick(ControllerAxis::RIGHT_X, 0.1f), IsEmpty()); // drift inside the dead zone
    EXPECT_THAT(stick(ControllerAxis::RIGHT_X, -0.2f), IsEmpty());
    // No dead zone is set in this test, so the default applies: (0.625 - 0.25) / 0.75 = 0.5 shows
    // that it is 0.25.
    EXPECT_THAT(stick(ControllerAxis::RIGHT_X, 0.625f), ElementsAre("RIGHT_X 0.50"));
    EXPECT_THAT(stick(ControllerAxis::RIGHT_X, 0.625f), IsEmpty());
    // Coming back into the dead zone is reported once as 0, so a listener learns that the stick is
    // at rest. The raw 0.1 is not passed on.
    EXPECT_THAT(stick(ControllerAxis::RIGHT_X, 0.1f), ElementsAre("RIGHT_X 0.00"));
    EXPECT_FLOAT_EQ(translator.getAxisValue(kPad, ControllerAxis::RIGHT_X), 0.0f);
}

TEST_F(ControllerTranslatorTest, LeftStickAndTriggersActAsButtonsWithHysteresis)
{
    translator.setDeadZone(0.0f); // so the steps read in the thresholds' own numbers
    struct Step {
        ControllerAxis axis;
        float value;
        std::vector<std::string> heard;
    };
    // Each row starts from the state the row before it left, so the order matters. A press needs
    // more than 0.5. The stick is still held at 0.35 and let go at 0.29, the trigger is held at
    // 0.4 and let go at 0.2. This gap keeps a value trembling around one half from pressing again
    // and again. Within a step the axis record comes before the buttons it causes.
    const std::vector<Step> steps = {
        {ControllerAxis::LEFT_X, 0.45f, {"LEFT_X 0.45"}},
        {ControllerAxis::LEFT_X, 0.5f, {"LEFT_X 0.50"}}, // "past" half: exactly half is not enough
        {ControllerAxis::LEFT_X, 0.55f, {"LEFT_X 0.55", "+DPAD_RIGHT"}},
        {ControllerAxis::LEFT_X, 0.35f, {"LEFT_X 0.35"}}, // between the thresholds: still held
        {ControllerAxis::LEFT_X, 0.45f, {"LEFT_X 0.45"}}, // and not pressed again
        {ControllerAxis::LEFT_X, 0.29f, {"LEFT_X 0.29", "-DPAD_RIGHT"}},
        {ControllerAxis::LEFT_X, 0.45f, {"LEFT_X 0.45"}},
        {ControllerAxis::LEFT_X, -0.6f, {"LEFT_X -0.60", "+DPAD_LEFT"}},
        // Flicked across in one report: the old side goes up before the new one goes down.
        {ControllerAxis::LEFT_X, 0.9f, {"LEFT_X 0.90", "-DPAD_LEFT", "+DPAD_RIGHT"}},
        {ControllerAxis::LEFT_Y, 0.7f, {"LEFT_Y 0.70", "+DPAD_UP"}}, // y up: up is positive
        {ControllerAxis::LEFT_Y, -0.7f, {"LEFT_Y -0.70", "-DPAD_UP", "+DPAD_DOWN"}},
        {ControllerAxis::RIGHT_Y, 0.9f, {"RIGHT_Y 0.90"}}, // only the left stick is a d-pad
        {ControllerAxis::TRIGGER_LEFT, 0.6f, {"TRIGGER_LEFT 0.60", "+LEFT_TRIGGER"}},
        {ControllerAxis::TRIGGER_LEFT, 0.4f, {"TRIGGER_LEFT 0.40"}},
        {ControllerAxis::TRIGGER_LEFT, 0.2f, {"TRIGGER_LEFT 0.20", "-LEFT_TRIGGER"}},
        {ControllerAxis::TRIGGER_RIGHT, 1.0f, {"TRIGGER_RIGHT 1.00", "+RIGHT_TRIGGER"}},
    };
    for (const Step& step : steps) {
        EXPECT_THAT(stick(step.axis, step.value), ElementsAreArray(step.heard))
            << axisName(step.axis) << " to " << step.value;
    }

    // With the stick off as a d-pad, it only moves its axis.
    translator.setStickAsDpad(false);
    // At -0.6 the table above expected "+DPAD_LEFT"; here -0.9 gives the axis record alone.
    EXPECT_THAT(stick(ControllerAxis::LEFT_X, -0.9f), ElementsAre("LEFT_X -0.90"));
}

TEST_F(ControllerTranslatorTest, DpadHeldByStickAndSwitchGoesUpWhenBothLetGo)
{
    translator.setDeadZone(0.0f);
    // The switch and the stick are two separate holders of one button. It goes down with the first
    // holder and up when the last one lets go, so a listener hears one press and one release.
    EXPECT_THAT(press(ControllerButton::DPAD_RIGHT, true), ElementsAre("+DPAD_RIGHT"));
    EXPECT_THAT(stick(ControllerAxis::LEFT_X, 0.9f), ElementsAre("LEFT_X 0.90")); // already down
    EXPECT_THAT(press(ControllerButton::DPAD_RIGHT, false), IsEmpty());         // the stick still holds it
    EXPECT_TRUE(translator.isButtonHeld(kPad, ControllerButton::DPAD_RIGHT));
    EXPECT_THAT(stick(ControllerAxis::LEFT_X, 0.0f), ElementsAre("LEFT_X 0.00", "-DPAD_RIGHT"));
    EXPECT_THAT(press(ControllerButton::A, true), ElementsAre("+A"));
    EXPECT_THAT(press(ControllerButton::A, true), IsEmpty()); // a repeated report is not a second press
}

TEST_F(ControllerTranslatorTest, PullingThePadOutReleasesEverythingFirst)
{
    // Four buttons held in three ways: B and DPAD_DOWN by switches, DPAD_LEFT by the stick and
    // RIGHT_TRIGGER by its axis.
    press(ControllerButton::B, true);
    press(ControllerButton::DPAD_DOWN, true);
    stick(ControllerAxis::LEFT_X, -1.0f); // the hero running left
    stick(ControllerAxis::TRIGGER_RIGHT, 1.0f);

    out.clear();
    translator.disconnect(kPad, out);
    // Held buttons are released first, then the moved axes return to 0, and "disconnected" comes
    // last. A listener that just follows the records thus ends with nothing held, without special
    // handling for the removal.
    EXPECT_THAT(describe(out), ElementsAre("-B", "-DPAD_DOWN", "-DPAD_LEFT", "-RIGHT_TRIGGER", "LEFT_X 0.00",
                                           "TRIGGER_RIGHT 0.00", "disconnected"));
    EXPECT_FALSE(translator.isConnected(kPad));

    // Late reports of the pad that is gone, and a second removal, say nothing.
    EXPECT_THAT(press(ControllerButton::B, false), IsEmpty());
    out.clear();
    // These three calls share one cleared list: the second removal adds nothing, the first connect
    // adds one record, and connecting a pad that is already there adds nothing.
    translator.disconnect(kPad, out);
    translator.connect(kPad, out);
    translator.connect(kPad, out);
    EXPECT_THAT(describe(out), ElementsAre("connected"));
    // The pad comes back under the same id, and nothing of its earlier state may still be held.
    EXPECT_FALSE(translator.isButtonHeld(kPad, ControllerButton::B));
}

// ---- SDL ---------------------------------------------------------------------------------

class SdlGameControllersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        dispatcher.removeAllEventListeners();
        auto* listener = EventListenerController::create();
        listener->onConnected = [this](int id, Event*) { heard.push_back("connected " + std::to_string(id)); };
        listener->onDisconnected = [this](int id, Event*) { heard.push_back("disconnected " + std::to_string(id)); };
        // The pad's id is dropped from button and axis lines, since one pad is in use here; the
        // connection lines keep it, and the virtual pad test reads it from there.
        listener->onButtonPressed = [this](int, ControllerButton b, Event*) { heard.push_back("+" + buttonName(b)); };
        listener->onButtonReleased = [this](int, ControllerButton b, Event*) { heard.push_back("-" + buttonName(b)); };
        listener->onAxisMoved = [this](int, ControllerAxis axis, float value, Event*) {
            // Only the sign is kept. Exact values are tested on the translator above, so these
            // lines do not depend on scaling or the dead zone.
            heard.push_back(axisName(axis) + (value > 0 ? " +" : value < 0 ? " -" : " 0"));
        };
        dispatcher.addEventListenerWithFixedPriority(listener, 1);
    }

    void TearDown() override
    {
        // The controllers stop while the dispatcher and its listener still exist. The listener's
        // callbacks capture this fixture, so it is taken out before the fixture goes, and the
        // release pool is cleared last.
        controllers.stop();
        dispatcher.removeAllEventListeners();
        ReleasePool::getInstance().clear();
    }

    void pump()
    {
        SDL_Event event;
        // SDL gathers device changes here and puts them in its queue. Nothing reaches heard until
        // this function runs, so tests call it after each change to the pad.
        SDL_PumpEvents();
        while (SDL_PollEvent(&event)) controllers.handleEvent(event, dispatcher);
    }

    test::ScratchDir scratch;
    EventDispatcher dispatcher;
    SdlGameControllers controllers;
    std::vector<std::string> heard;
};

TEST_F(SdlGameControllersTest, MappingFilesAreReadOrSkippedWithoutStopping)
{
    SDL_Event keyEvent{};
    keyEvent.type = SDL_KEYDOWN;
    // The return value tells the caller whether the event was for the controllers. A false leaves
    // a key event to whoever else handles input.
    EXPECT_FALSE(controllers.handleEvent(keyEvent, dispatcher)); // not started: nothing is ours

    // A pad of our own making, then a file that is not a mapping list at all.
    const std::string good = scratch.write(
        "pads.txt", "# test pad\n03000000ab1200003412000000000000,Test Pad,a:b0,b:b1,leftx:a0,lefty:a1,"
                    "platform:Linux,\nnot a mapping line\n");
    // The file mixes a comment, one usable mapping and a line that is no mapping; the bad line
    // must not make the start fail.
    ASSERT_TRUE(controllers.start(good));
    // Asking SDL by the pad's GUID shows that the mapping really reached it. This has to happen
    // before stop. SDL hands over a string that the caller must free with SDL_free.
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString("03000000ab1200003412000000000000"));
    EXPECT_NE(mapping, nullptr);
    SDL_free(mapping);
    EXPECT_FALSE(controllers.handleEvent(keyEvent, dispatcher)); // keys are the back end's
    controllers.stop();

    // The length 7 keeps the zero bytes in the file. Neither junk nor a missing file may stop the
    // controllers from starting, because pads can work without extra mappings.
    EXPECT_TRUE(controllers.start(scratch.write("junk.txt", std::string("\x89PNG\0\0\x1a", 7))));
    controllers.stop();
    EXPECT_TRUE(controllers.start(scratch.path() + "missing.txt"));
    controllers.stop();

    // Every pad line in the game's own list is one SDL accepts.
    const auto shipped =
        std::filesystem::path(__FILE__).parent_path() / "../../../content/config/gamecontrollerdb.txt";
    const std::string text = test::ScratchDir::read(shipped.string());
    // read gives "" for a missing file, so a build without the content tree skips the rest; the
    // checks above have already run.
    if (text.empty()) GTEST_SKIP() << "content/config/gamecontrollerdb.txt is not beside the tests";
    // Started without a mapping file, so the lines are handed to SDL one by one below and a
    // refused one can be named.
    ASSERT_TRUE(controllers.start(""));
    std::size_t start = 0;
    int lines = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a line break. It then ends at the end of the text, and start
        // moves past the size, which ends the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        ++lines;
        // SDL returns 1 for a new mapping, 0 for an updated one and -1 for an error, so a pad that
        // is already known is fine.
        EXPECT_GE(SDL_GameControllerAddMapping(line.c_str()), 0) << line << ": " << SDL_GetError();
    }
    // Without this, a list holding nothing but comments would pass with no line checked.
    EXPECT_GT(lines, 0);
}

TEST_F(SdlGameControllersTest, VirtualPadFromPlugInToPullOut)
{
    ASSERT_TRUE(controllers.start(""));
    // The pad has as many axes and buttons as SDL's controller enums, so their constants can serve
    // as indexes in the setters below.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "SDL cannot make a virtual controller here: " << SDL_GetError();
    // The device is detached before skipping, because it belongs to SDL and not to the fixture.
    if (!SDL_IsGameController(device)) {
        SDL_JoystickDetachVirtual(device);
        GTEST_SKIP() << "SDL does not treat its virtual joystick as a game controller here";
    }
    pump();
    // These are assertions because the next lines index heard[0] and parse it.
    ASSERT_EQ(controllers.getOpenCount(), 1U);
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].rfind("connected ", 0), 0U);
    // "connected " is 10 characters long, so the number starts at index 10. It is SDL's instance
    // id of the opened pad, which is not the same thing as the device index in device.
    const int id = std::stoi(heard[0].substr(10));

    // Our own handle on the same pad, to move its sticks and buttons.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(pad, nullptr);
    heard.clear();
    // The setters report nothing themselves; both changes come out together at the next pump.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed up, in SDL's terms
    pump();
    // Compared without order, since the button and the axis change between the same two pumps. The
    // raw -32768 arrives as a positive LEFT_Y and also presses DPAD_UP, so the sign flip and the
    // stick's d-pad role hold from end to end.
    EXPECT_THAT(heard, ::testing::UnorderedElementsAre("+A", "LEFT_Y +", "+DPAD_UP"));
    EXPECT_TRUE(controllers.getTranslator().isButtonHeld(id, ControllerButton::DPAD_UP));

    heard.clear();
    // Detaching takes the device index, while the line expected below carries the instance id.
    SDL_JoystickDetachVirtual(device);
    pump();
    ASSERT_FALSE(heard.empty());
    // The disconnection has to be the last line, which puts the releases of A and DPAD_UP before
    // it. Further lines, such as the axis returning to rest, are allowed.
    EXPECT_EQ(heard.back(), "disconnected " + std::to_string(id));
    EXPECT_THAT(heard, ::testing::Contains("-A"));
    EXPECT_THAT(heard, ::testing::Contains("-DPAD_UP"));
    EXPECT_EQ(controllers.getOpenCount(), 0U);
}

} // namespace
} // namespace pw
