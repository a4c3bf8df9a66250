// Which font file shows the text of a language or country: scripts the default
// font lacks get their own file, registered under a two-letter code. Every code
// without an entry uses the default label font.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pw {

class FontRegistry {
public:
    static FontRegistry& getInstance();

    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // Codes compare without regard to case ("cn" and "CN" are one entry). An
    // empty file removes the entry.
    void setFontForCode(std::string_view code, const std::string& fontFile);
    void clear();
    // The registered file, else Label::getDefaultFontFile().
    std::string getFontForCode(std::string_view code) const;
    bool hasFontForCode(std::string_view code) const;
    // The device's country first, then its language (DeviceLocale).
    std::string getFontForDevice() const;

private:
    FontRegistry() = default;
    static std::string normalize(std::string_view code);

    std::map<std::string, std::string> _fonts;
};

} // namespace pw
