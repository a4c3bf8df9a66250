// Which strings table the player gets: the locale variables in their order of
// precedence, the forms POSIX allows, and the --lang override.
#include "engine/platform/DeviceLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using test::ScopedEnv;

// The override belongs to the whole process, not to a test object, so it is cleared on both sides
// of each test. A test that stops at a failed ASSERT therefore cannot pass its language on to the
// next one.
class DeviceLocaleTest : public ::testing::Test {
protected:
    void SetUp() override { DeviceLocale::clearOverride(); }
    void TearDown() override { DeviceLocale::clearOverride(); }
};

TEST_F(DeviceLocaleTest, ReadsTheEnvironmentInOrder)
{
    // A null entry leaves that variable unset. LC_ALL decides before LC_MESSAGES, and that before
    // LANG. The encoding and the @modifier are dropped and the case is put right, so "PT_br.utf8"
    // gives "pt" and "BR". With LC_ALL at "x1" the answer is "en" although LANG holds a good
    // "fr_FR": the search ends at the first variable that is set, usable or not.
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
        // LANGUAGE comes before the locale, so a value from the machine running the test would
        // hide the three variables under test.
        ScopedEnv language("LANGUAGE", nullptr);
        ScopedEnv lcAll("LC_ALL", c.lcAll);
        ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(DeviceLocale::getLanguageCode(), c.language);
        EXPECT_EQ(DeviceLocale::getCountryCode(), c.country);
    }
}

// LANGUAGE is the player's list of languages and comes before the locale; its
// unusable entries are skipped, and the locale's language follows the list.
TEST_F(DeviceLocaleTest, LanguageListComesFirst)
{
    // LANG is "it_IT" for each row, so "it-IT" ends the list wherever LC_ALL is unset. In the last
    // row LC_ALL is set but unusable; LANG is not tried then, and "en" alone is left.
    const struct {
        const char* languageList;
        const char* lcAll;
        std::vector<std::string> wanted; // "ll" or "ll-CC", in order
    } cases[] = {
        {"fr_CA:de", "es_MX.UTF-8", {"fr-CA", "de", "es-MX"}},
        {"de", nullptr, {"de", "it-IT"}},
        {"::x1:pt_BR", nullptr, {"pt-BR", "it-IT"}},
        {"", "ja_JP.UTF-8", {"ja-JP"}},
        {"klingon", "x1", {"en"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languageList);
        ScopedEnv language("LANGUAGE", c.languageList);
        ScopedEnv lcAll("LC_ALL", c.lcAll);
        ScopedEnv lcMessages("LC_MESSAGES", nullptr);
        ScopedEnv lang("LANG", "it_IT");
        std::vector<std::string> got;
        for (const DeviceLocale::Locale& locale : DeviceLocale::getPreferredLocales()) {
            got.push_back(locale.language + (locale.country.empty() ? "" : "-" + locale.country));
        }
        EXPECT_EQ(got, c.wanted);
        // The single getters must agree with the head of the list. The hyphen is added on both
        // sides even without a country, so "de" compares as "de-".
        EXPECT_EQ(DeviceLocale::getLanguageCode() + "-" + DeviceLocale::getCountryCode(),
                  DeviceLocale::getPreferredLocales().front().language + "-" +
                      DeviceLocale::getPreferredLocales().front().country);
    }
    // An override replaces the list instead of heading it: "fr" and "de" are gone and one entry
    // remains.
    ScopedEnv language("LANGUAGE", "fr:de");
    ASSERT_TRUE(DeviceLocale::setOverride("pt-BR"));
    ASSERT_EQ(DeviceLocale::getPreferredLocales().size(), 1u);
    EXPECT_EQ(DeviceLocale::getLanguageCode(), "pt");
}

TEST_F(DeviceLocaleTest, OverrideWinsAndMalformedOnesAreRejected)
{
    ScopedEnv languageList("LANGUAGE", nullptr);
    // This locale stays hidden under the overrides and shows again once they are cleared at the
    // end.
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

    ASSERT_TRUE(DeviceLocale::setOverride("ko-KR"));
    // A refused tag must leave the earlier "ko-KR" in force. The override is stricter than the
    // environment: "ko_KR.UTF-8" would do as a LANG value but is refused here.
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
