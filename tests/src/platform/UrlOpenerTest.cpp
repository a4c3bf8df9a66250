// Only a plain web address is ever handed to the system's opener, and then as
// one argument of its own: anything else is refused before any program runs.
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

namespace pw::platform {
namespace {

TEST(UrlOpenerTest, OnlyPlainWebAddressesAreOpened)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://palewayfare.example/tips/1_1_1.mp4", true},
        {"http://localhost:8080/x", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"--help", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"https://example.org/$(reboot)", true}, // one argument, no shell: nothing to expand it
        {"https://exa\xc3\xa9mple.org/", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(UrlOpener::isWebAddress(url), ok) << url;
}

TEST(UrlOpenerTest, TheSystemOpenerRefusesAnythingElseWithoutStartingAProgram)
{
    SystemUrlOpener opener;
    int answers = 0;
    bool answer = true;
    opener.open("file:///etc/passwd", [&](bool opened) {
        ++answers;
        answer = opened;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);
    // A run without a screen opens nothing at all.
    RefusingUrlOpener headless;
    headless.open("https://palewayfare.example/", [&](bool opened) { answer = opened; });
    EXPECT_FALSE(answer);
}

} // namespace
} // namespace pw::platform
