// The desktop settings file: what it holds read back as written, and every
// file that cannot be used reported in one line with every default kept,
// then set aside (never overwritten) when the game writes its settings.
#include "persistence/GameSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using test::ScratchDir;

// Runs the given call and returns what it wrote to stderr. The log level is raised or lowered to
// Warning for that time only and then put back, so the result does not depend on the level set
// before.
template <typename F>
std::string loggedBy(F&& run)
{
    const LogLevel saved = getLogLevel();
    setLogLevel(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    run();
    std::string text = ::testing::internal::GetCapturedStderr();
    setLogLevel(saved);
    return text;
}

TEST(GameSettingsTest, WhatIsSavedLoadsBack)
{
    ScratchDir scratch;
    GameSettings settings;
    // load also fixes where save() will write, since save takes no path. An absent file is not an
    // error, even when its folder does not exist yet.
    ASSERT_TRUE(settings.load(scratch.path() + "config/settings.json")); // no file yet: the defaults
    EXPECT_EQ(settings.get(), GameSettings::Values{});
    // A reference into the settings object: what is assigned through it is what save() writes.
    GameSettings::Values& values = settings.edit();
    // Filled by position, so the values must follow the order in which the fields of Values are
    // declared.
    values = {1600, 900, true, 0.4f, 0.75f, 0.1f, true};
    ASSERT_TRUE(settings.save()); // makes the folder
    GameSettings again;
    ASSERT_TRUE(again.load(scratch.path() + "config/settings.json"));
    EXPECT_EQ(again.get(), values);
    // A file that names only some settings keeps the defaults of the others.
    ASSERT_TRUE(again.loadFromText(R"({"musicVolume": 0, "fullscreen": true})", "partial"));
    // Zero is a valid volume and must not be taken for a missing setting.
    EXPECT_EQ(again.get().musicVolume, 0.0f);
    EXPECT_TRUE(again.get().fullscreen);
    // This object held a width of 1600 from the load above. Getting 1280 shows that each load
    // starts from the defaults and not from the values already there.
    EXPECT_EQ(again.get().windowWidth, 1280);
    EXPECT_EQ(again.get().deadZone, GameSettings::kDefaultDeadZone);
}

TEST(GameSettingsTest, AnUnusableFileIsOneLineAndAllDefaults)
{
    // Each text is paired with a piece of the message it must cause. Limits are tested from
    // outside: a width of 100, a volume of 1.5 or -0.1, and a dead zone of 1 where 0.95 is the
    // most allowed.
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"{\"musicVolume\": 0.5,", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"version": 2})", "'version' must be 1"},
        {R"({"window": {"width": 100, "height": 720}})", "'window'"},
        {R"({"window": {"width": 1280.5, "height": 720}})", "'window'"},
        {R"({"window": "1280x720"})", "'window'"},
        {R"({"fullscreen": "yes"})", "'fullscreen' must be true or false"},
        {R"({"musicVolume": 1.5})", "'musicVolume' must be a number from 0 to 1"},
        {R"({"effectVolume": -0.1})", "'effectVolume'"},
        {R"({"deadZone": 1})", "'deadZone' must be a number from 0 to 0.95"},
        {R"({"deadZone": "0.2"})", "'deadZone'"},
        {R"({"reducedMotion": 1})", "'reducedMotion'"},
        {R"({"musicVolume": 0.2, "effectVolume": 7})", "'effectVolume'"}, // nothing half applied
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GameSettings settings;
        // Starts as true so that only the call itself can make the check below pass.
        bool ok = true;
        const std::string log = loggedBy([&] { ok = settings.loadFromText(c.text, "/cfg/settings.json"); });
        EXPECT_FALSE(ok);
        EXPECT_EQ(settings.get(), GameSettings::Values{});
        // The message must begin its fault with the name passed to loadFromText, which is just a
        // label here; no such file is read.
        EXPECT_NE(log.find("/cfg/settings.json: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.fault), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

TEST(GameSettingsTest, AnUnusableFileIsSetAsideBeforeItIsWrittenOver)
{
    ScratchDir scratch;
    // Cut off in the middle of "true", as a half-written file would be.
    const std::string broken = "{\"musicVolume\": 0.3, \"fullscreen\": tru";
    const std::string path = scratch.write("settings.json", broken);
    GameSettings settings;
    // The load fails but the object still remembers the path and can be edited and saved. The log
    // text is dropped; wrapping the call only keeps the expected warning out of the test's output.
    loggedBy([&] { EXPECT_FALSE(settings.load(path)); });
    settings.edit().fullscreen = true;
    loggedBy([&] { EXPECT_TRUE(settings.save()); });
    GameSettings again;
    ASSERT_TRUE(again.load(path));
    EXPECT_TRUE(again.get().fullscreen);
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 matches only at the start of the name, so this is a prefix test.
        // What follows "unreadable-" is left open.
        if (name.rfind("settings.json.unreadable-", 0) != 0) continue;
        ++asideCount;
        // The file set aside must hold the player's text byte for byte.
        EXPECT_EQ(FileUtils::getInstance().getStringFromFile(entry.path().string()), broken);
    }
    // Exactly one copy: the save must neither lose the broken file nor set it aside twice.
    EXPECT_EQ(asideCount, 1);
}

TEST(GameSettingsTest, AnOldBindingsFileIsAdoptedOnce)
{
    ScratchDir scratch;
    scratch.write("data/input.json", R"({"version": 1})");
    const std::string config = scratch.path() + "config/";
    FileUtils::getInstance().createDirectory(config);
    // The arguments are the old folder, the new folder and the file name. The file is taken over
    // because the new folder has none of that name yet.
    GameSettings::adoptOldFile(scratch.path() + "data/", config, "input.json");
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile(config + "input.json"), R"({"version": 1})");
    // The player's own file in the settings directory is never replaced.
    scratch.write("config/input.json", "{}");
    // Now the target exists with different content, and its "{}" must remain.
    GameSettings::adoptOldFile(scratch.path() + "data/", config, "input.json");
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile(config + "input.json"), "{}");
}

} // namespace
} // namespace pw
