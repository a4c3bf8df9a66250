// Text on its way to and from Java: every character survives, including NUL
// and those beyond the 16-bit range, and broken input never gets through as
// broken output.
#include <gtest/gtest.h>

#include "platform/Utf16Text.h"

using namespace pw::platform;

TEST(Utf16Text, EveryCharacterSurvivesTheRoundTrip)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"user_data.dat", u"user_data.dat"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},      // NUL is one unit, not C0 80
        {"caf\xC3\xA9", u"caf\u00E9"},                              // two bytes
        {"\xE5\x85\x89", u"\u5149"},                                 // three bytes
        {"\xEF\xBF\xBF", u"\uFFFF"},                                 // last of the 16-bit range
        {"\xF0\x9D\x84\x9E", u"\U0001D11E"},                         // four bytes: a surrogate pair
        {"\xF0\x9F\x8E\xAE!", u"\U0001F3AE!"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},                         // the last character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
    EXPECT_EQ(utf8ToUtf16("\xF0\x9D\x84\x9E").size(), 2u);
}

TEST(Utf16Text, MalformedInputBecomesReplacementCharacters)
{
    const std::u16string r = u"\uFFFD";
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"\xFF", r},
        {"a\x80z", u"a" + r + u"z"},                      // stray continuation byte
        {"\xE5\x85", r + r},                              // cut short at the end
        {"\xE5\x85z", r + r + u"z"},                      // cut short before a letter, which survives
        {"\xC0\x80", r + r},                              // overlong NUL (modified UTF-8)
        {"\xE0\x80\xAF", r + r + r},                      // overlong '/'
        {"\xED\xA0\x80", r + r + r},                      // an encoded surrogate (CESU)
        {"\xF4\x90\x80\x80", r + r + r + r},              // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", r + r + r + r + r},      // five-byte form
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);

    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(utf16ToUtf8(u"\xD834"), replacement);                     // high half alone at the end
    EXPECT_EQ(utf16ToUtf8(u"\xD834x"), replacement + "x");              // high half before a letter
    EXPECT_EQ(utf16ToUtf8(u"\xDD1E\xD834"), replacement + replacement); // halves in the wrong order
}
