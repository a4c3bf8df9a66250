// The player's language and country as two-letter codes, for choosing the
// strings table and the fonts. Read from the environment unless the --lang
// option set an override.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pw {

class DeviceLocale {
public:
    struct Locale {
        std::string language; // lowercase, "fr"
        std::string country;  // uppercase, "CA", or ""
    };
    // The player's languages, most wanted first: the --lang override alone
    // when given; else every usable entry of LANGUAGE ("fr_CA:de"), then the
    // first of LC_ALL, LC_MESSAGES and LANG that is set and not empty (when
    // that one is malformed it adds nothing). Never empty: English when
    // nothing else is known. Read afresh on each call, so tests may change the
    // environment.
    static std::vector<Locale> getPreferredLocales();
    // The most wanted language, lowercase ("fr").
    static std::string getLanguageCode();
    // Its country, uppercase ("CA"), or "" when the locale names none.
    static std::string getCountryCode();

    // "pt-BR", "pt_BR" or "pt", any case. A malformed tag is rejected and the
    // previous setting stays.
    static bool setOverride(std::string_view tag);
    static void clearOverride();

    // Reads a tag of the form language[_-]COUNTRY into lowercase/uppercase
    // codes; false when it is not one.
    static bool parseTag(std::string_view tag, std::string& language, std::string& country);
    // Reads a POSIX locale value such as "fr_CA.UTF-8", "de", "C" or "POSIX"
    // ("C" and "POSIX" are English with no country); false when malformed.
    static bool parseEnvironmentValue(std::string_view value, std::string& language, std::string& country);
};

} // namespace pw
