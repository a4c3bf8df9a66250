/*
 * Maps upper-cased codes to font files, with the label's default font as the fallback. Each access
 * by code goes through normalize(), so stored keys and lookups always agree; getFontForDevice()
 * tries two codes in turn.
 */
#include "engine/ui/FontRegistry.h"

#include <cctype>

#include "engine/platform/DeviceLocale.h"
#include "engine/ui/Label.h"

namespace pw {

FontRegistry& FontRegistry::getInstance()
{
    static FontRegistry instance;
    return instance;
}

std::string FontRegistry::normalize(std::string_view code)
{
    std::string out(code);
    // toupper() is undefined for negative values, which a plain char may hold.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void FontRegistry::setFontForCode(std::string_view code, const std::string& fontFile)
{
    if (fontFile.empty()) {
        _fonts.erase(normalize(code));
        return;
    }
    _fonts[normalize(code)] = fontFile;
}

void FontRegistry::clear()
{
    _fonts.clear();
}

bool FontRegistry::hasFontForCode(std::string_view code) const
{
    return _fonts.count(normalize(code)) != 0;
}

std::string FontRegistry::getFontForCode(std::string_view code) const
{
    auto it = _fonts.find(normalize(code));
    return it != _fonts.end() ? it->second : Label::getDefaultFontFile();
}

std::string FontRegistry::getFontForDevice() const
{
    std::string country = DeviceLocale::getCountryCode();
    // getFontForCode() never reports a miss, so without this check an unregistered country would
    // yield the default font and the language would never be tried.
    if (!country.empty() && hasFontForCode(country)) return getFontForCode(country);
    return getFontForCode(DeviceLocale::getLanguageCode());
}

} // namespace pw
