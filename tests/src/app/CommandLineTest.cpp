// The command line: what each option sets, and that every bad use is refused
// with a message naming the option.
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"

using namespace pw::app;

TEST(CommandLine, OptionsAreRead)
{
    // Giving --assets twice adds to the list instead of replacing it. The two roots must come back
    // in the order typed, mods before base, because order decides which root wins.
    ParseResult r = parseCommandLine({"--headless", "--frames", "600", "--assets", "mods", "--assets", "base",
                                      "--data-dir", "/tmp/pw", "--lang", "pt-BR", "--level", "2_10_3",
                                      "--dump-state", "s.json", "--config-dir", "cfg", "--fullscreen",
                                      "--window", "1920x1080", "--timing", "t.json"});
    // This has to be an ASSERT: the lines below dereference options, which is empty when parsing
    // fails. The parser's own message is printed in that case.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->frames, 600u);
    EXPECT_EQ(r.options->assetDirs, (std::vector<std::string>{"mods", "base"}));
    EXPECT_EQ(r.options->dataDir, "/tmp/pw");
    EXPECT_EQ(r.options->language, "pt-BR");
    // 2_10_3 splits into chapter 2, level 10, section 3. The two-digit level shows that the parts
    // are read as whole numbers and not as single characters.
    EXPECT_EQ(r.options->levelChapter, 2);
    EXPECT_EQ(r.options->levelLevel, 10);
    EXPECT_EQ(r.options->levelSection, 3);
    EXPECT_EQ(r.options->dumpStateFile, "s.json");
    EXPECT_EQ(r.options->configDir, "cfg");
    EXPECT_TRUE(r.options->fullscreen);
    EXPECT_EQ(r.options->windowWidth, 1920);
    EXPECT_EQ(r.options->windowHeight, 1080);
    EXPECT_EQ(r.options->timingFile, "t.json");

    // --screenshot-at is accepted only together with --screenshot; the table in the next test has
    // it refused alone.
    ParseResult shots = parseCommandLine({"--screenshot", "x.png", "--screenshot-at", "300,40,300", "--reduced-motion"});
    ASSERT_TRUE(shots.options) << shots.error;
    // The frame list is kept as typed, neither sorted nor stripped of repeats, so 300,40,300 gives
    // three entries.
    EXPECT_EQ(shots.options->screenshotFrames, (std::vector<std::uint64_t>{300, 40, 300}));
    EXPECT_TRUE(shots.options->reducedMotion);

    // An empty command line is valid and leaves the defaults. A frames value of 0 can only mean
    // that no count was given, since an explicit --frames 0 is refused.
    ParseResult none = parseCommandLine({});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->headless);
    EXPECT_EQ(none.options->frames, 0u);
    EXPECT_FALSE(none.options->fullscreen);
    EXPECT_EQ(none.options->windowWidth, 0);
}

TEST(CommandLine, BadUseNamesTheOption)
{
    struct Case {
        std::vector<std::string> args;
        // Text that the error must contain: usually the option, but for a stray argument it is the
        // argument itself, as with extra.
        std::string named;
    };
    const Case cases[] = {
        {{"--no-such-option"}, "--no-such-option"},
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "99999999999999999999999"}, "--frames"},
        {{"--frames", "1e3"}, "--frames"},
        {{"--lang", "eng"}, "--lang"},
        {{"--lang", "p1"}, "--lang"},
        {{"--data-dir"}, "--data-dir"},
        {{"--assets", ""}, "--assets"},
        {{"--headless", "extra"}, "extra"},
        {{"--level"}, "--level"},
        {{"--level", "1_1"}, "--level"},
        {{"--level", "1_1_1_1"}, "--level"},
        {{"--level", "1_0_1"}, "--level"},
        {{"--level", "1_-1_1"}, "--level"},
        {{"--level", "1__1"}, "--level"},
        {{"--level", "a_1_1"}, "--level"},
        {{"--dump-state"}, "--dump-state"},
        {{"--timing"}, "--timing"},
        {{"--timing", ""}, "--timing"},
        {{"--config-dir"}, "--config-dir"},
        {{"--window"}, "--window"},
        {{"--window", "1280"}, "--window"},
        {{"--window", "1280x"}, "--window"},
        {{"--window", "x720"}, "--window"},
        {{"--window", "1280X720"}, "--window"},
        {{"--window", "-1280x720"}, "--window"},
        {{"--window", "1280x720x2"}, "--window"},
        {{"--window", "100x100"}, "--window"},   // smaller than any screen the game lays out
        {{"--window", "99999x720"}, "--window"}, // past the settings' limit
        {{"--screenshot-at", "40"}, "--screenshot"}, // names its pictures after --screenshot's file
        {{"--screenshot", "x.png", "--screenshot-at"}, "--screenshot-at"},
        {{"--screenshot", "x.png", "--screenshot-at", "40,,90"}, "--screenshot-at"},
        {{"--screenshot", "x.png", "--screenshot-at", "0"}, "--screenshot-at"},
        {{"--screenshot", "x.png", "--screenshot-at", "40,"}, "--screenshot-at"},
    };
    for (const Case& c : cases) {
        ParseResult r = parseCommandLine(c.args);
        // Failures are labelled with the first argument, so a case needs at least one.
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_NE(r.error.find(c.named), std::string::npos) << r.error;
        // The message must stay on a single line.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(CommandLine, EarlierAssetRootsWinOutright)
{
    // Each root yields three paths in turn: itself, res/ and animation/. A closing slash is added
    // to /mods but not doubled on /game/assets/. All of the first root's paths precede any of the
    // second's.
    EXPECT_EQ(searchPathsForRoots({"/mods", "/game/assets/"}),
              (std::vector<std::string>{"/mods/", "/mods/res/", "/mods/animation/", "/game/assets/",
                                        "/game/assets/res/", "/game/assets/animation/"}));
}
