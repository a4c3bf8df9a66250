#include "engine/platform/DeviceLocale.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace pw {
namespace {

std::mutex g_overrideMutex;
bool g_hasOverride = false;
std::string g_overrideLanguage;
std::string g_overrideCountry;

// Fixed ASCII ranges, unlike std::isalpha and std::tolower, do not vary with the C locale.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char toLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char toUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool isTwoLetters(std::string_view s) { return s.size() == 2 && isAsciiLetter(s[0]) && isAsciiLetter(s[1]); }

// LANGUAGE, the player's list of languages in order of preference ("fr:de"),
// comes first, as message catalogues read it; then the locale: LC_ALL wins over
// LC_MESSAGES, which wins over LANG. An empty variable counts as unset, as the
// C library treats it; entries of LANGUAGE that are not languages are skipped.
std::vector<DeviceLocale::Locale> readEnvironment()
{
    std::vector<DeviceLocale::Locale> found;
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            DeviceLocale::Locale locale;
            if (!entry.empty() && DeviceLocale::parseEnvironmentValue(entry, locale.language, locale.country)) {
                found.push_back(std::move(locale));
            }
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        DeviceLocale::Locale locale;
        if (DeviceLocale::parseEnvironmentValue(value, locale.language, locale.country)) {
            found.push_back(std::move(locale));
        }
        break; // the variable that decides; when unusable, English
    }
    if (found.empty()) found.push_back(DeviceLocale::Locale{"en", ""});
    return found;
}

} // namespace

bool DeviceLocale::parseTag(std::string_view tag, std::string& language, std::string& country)
{
    std::string_view lang = tag;
    std::string_view ctry;
    auto sep = tag.find_first_of("-_");
    if (sep != std::string_view::npos) {
        lang = tag.substr(0, sep);
        ctry = tag.substr(sep + 1);
        // An empty country after a separator fails here, so "pt-" is rejected while "pt" passes.
        if (!isTwoLetters(ctry)) return false;
    }
    if (!isTwoLetters(lang)) return false;
    // Written only after both parts pass, so a false return leaves the caller's strings as they
    // were.
    language = {toLower(lang[0]), toLower(lang[1])};
    country = ctry.empty() ? std::string() : std::string{toUpper(ctry[0]), toUpper(ctry[1])};
    return true;
}

bool DeviceLocale::parseEnvironmentValue(std::string_view value, std::string& language, std::string& country)
{
    // language[_territory][.codeset][@modifier]
    std::string_view base = value.substr(0, value.find_first_of(".@"));
    if (base == "C" || base == "POSIX") {
        language = "en";
        country.clear();
        return true;
    }
    // parseTag would accept a hyphen, but a POSIX value separates with '_', so "fr-CA" is refused
    // here.
    if (base.find('-') != std::string_view::npos) return false;
    return parseTag(base, language, country);
}

bool DeviceLocale::setOverride(std::string_view tag)
{
    std::string language;
    std::string country;
    // Parsed into locals first, so a bad tag changes nothing and the lock covers only the store.
    if (!parseTag(tag, language, country)) return false;
    std::lock_guard lock(g_overrideMutex);
    g_hasOverride = true;
    g_overrideLanguage = std::move(language);
    g_overrideCountry = std::move(country);
    return true;
}

void DeviceLocale::clearOverride()
{
    std::lock_guard lock(g_overrideMutex);
    // The strings keep their old values, which are not read while the flag is false.
    g_hasOverride = false;
}

std::vector<DeviceLocale::Locale> DeviceLocale::getPreferredLocales()
{
    {
        std::lock_guard lock(g_overrideMutex);
        if (g_hasOverride) return {Locale{g_overrideLanguage, g_overrideCountry}};
    }
    return readEnvironment();
}

std::string DeviceLocale::getLanguageCode()
{
    return getPreferredLocales().front().language;
}

std::string DeviceLocale::getCountryCode()
{
    return getPreferredLocales().front().country;
}

} // namespace pw
