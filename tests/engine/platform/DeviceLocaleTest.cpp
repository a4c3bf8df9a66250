// Which strings table the player gets: the locale variables in their order of
// precedence, the forms POSIX allows, and the --lang override.
#include "engine/platform/DeviceLocale.h"

#include <gtest/gtest.h>

#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using test::ScopedEnv;

// The override is static state shared by the whole process, so it is cleared on both sides of a
// test.
class DeviceLocaleTest : public ::testing::Test {
protected:
    void SetUp() override { DeviceLocale::clearOverride(); }
    void TearDown() override { DeviceLocale::clearOverride(); }
};

TEST_F(DeviceLocaleTest, ReadsTheEnvironmentInOrder)
{
    // In the three variables nullptr means unset and "" means set but empty. An empty country
    // means that the locale names none.
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        const char* country;
    } cases[] = {
        {nullptr, nullptr, "fr_CA.UTF-8", "fr", "CA"},
        {nullptr, nullptr, "de", "de", ""},
        {nullptr, nullptr, "C", "en", ""},
        {nullptr, nullptr, "POSIX", "en", ""},
        {nullptr, nullptr, "C.UTF-8", "en", ""},
        {nullptr, nullptr, "sr_RS@latin", "sr", "RS"},
        {nullptr, nullptr, "PT_br.utf8", "pt", "BR"},
        {nullptr, "ja_JP.UTF-8", "fr_FR.UTF-8", "ja", "JP"},
        {"es_MX.UTF-8", "ja_JP.UTF-8", "fr_FR.UTF-8", "es", "MX"},
        {"", "", "it_IT", "it", "IT"}, // empty counts as unset
        {nullptr, nullptr, nullptr, "en", ""},
        {nullptr, nullptr, "klingon", "en", ""},
        {"x1", nullptr, "fr_FR", "en", ""}, // the variable that decides is unusable
        {nullptr, nullptr, "fr-FR", "en", ""},
    };
    for (const auto& c : cases) {
        // A std::string cannot be built from a null pointer, so unset variables show as "-" in the
        // trace.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " / " + (c.lcMessages ? c.lcMessages : "-") + " / " +
                     (c.lang ? c.lang : "-"));
        // All three variables are set or unset in each row, so the locale of the machine cannot
        // leak in. The guards put the old values back at the end of the iteration.
        ScopedEnv lcAll("LC_ALL", c.lcAll);
        ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
        ScopedEnv lang("LANG", c.lang);
        // Rows in one process expect different answers, so a locale remembered from the first call
        // would fail here.
        EXPECT_EQ(DeviceLocale::getLanguageCode(), c.language);
        EXPECT_EQ(DeviceLocale::getCountryCode(), c.country);
    }
}

TEST_F(DeviceLocaleTest, OverrideWinsAndMalformedOnesAreRejected)
{
    // A locale unlike the tags below, so falling back to the environment would show as "fr".
    ScopedEnv lcAll("LC_ALL", "fr_CA.UTF-8");
    const struct {
        const char* tag;
        const char* language;
        const char* country;
    } accepted[] = {{"pt-BR", "pt", "BR"}, {"pt_BR", "pt", "BR"}, {"PT-br", "pt", "BR"}, {"de", "de", ""}};
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.tag);
        EXPECT_TRUE(DeviceLocale::setOverride(c.tag));
        EXPECT_EQ(DeviceLocale::getLanguageCode(), c.language);
        EXPECT_EQ(DeviceLocale::getCountryCode(), c.country);
    }

    // The override that has to survive: a refused tag returns false and leaves ko and KR in force
    // rather than clearing them. "ko_KR.UTF-8" is refused here, although the environment may carry
    // such an encoding suffix.
    ASSERT_TRUE(DeviceLocale::setOverride("ko-KR"));
    for (const char* bad : {"", "k", "kor", "ko-", "ko-KOR", "ko-K1", "12", "ko_KR.UTF-8", "-KR", "ko KR", "ko-KR-x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DeviceLocale::setOverride(bad));
        EXPECT_EQ(DeviceLocale::getLanguageCode(), "ko");
        EXPECT_EQ(DeviceLocale::getCountryCode(), "KR");
    }

    DeviceLocale::clearOverride();
    EXPECT_EQ(DeviceLocale::getLanguageCode(), "fr");
    EXPECT_EQ(DeviceLocale::getCountryCode(), "CA");
}

} // namespace
} // namespace pw
