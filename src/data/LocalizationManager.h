// The player's language: picks the string table for the device's language
// and country (with fallbacks to the language and to the base table), finds
// the localized variant of any resource file, and keeps the sprites that show
// localized pictures so that they can be refreshed.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/RefPtr.h"

namespace pw {

class Sprite;

class LocalizationManager {
public:
    // Created on first use and never destroyed: the registry holds sprites,
    // which must not be released after the engine has gone at process exit.
    static LocalizationManager& getInstance();

    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    // The device's language and country (DeviceLocale, which --lang overrides).
    // Runs on the preload thread: it only reads files.
    bool initWithCurrentLanguage();
    // language "fr" and second code "CA" look in res_fr-CA/, then res_fr/,
    // then res/. False, with every text "", when no "strings.json" is found.
    bool initWithLanguage(const std::string& language, const std::string& secondCode);

    const std::string& getLanguage() const { return _language; }
    // "fr-CA", or "" when the country is not known.
    const std::string& getLocale() const { return _locale; }

    // Full path of res_<locale>/name, else res_<language>/name, else res/name
    // ("" when even that is missing). An absolute name is returned unchanged.
    std::string getLocalizedFileName(const std::string& name) const;
    // The localized file read as a scrambled data file, else as plain JSON;
    // null when it is neither (logged once, naming the file).
    Json::Value getLocalizedJsonData(const std::string& name) const;

    // The text of a key, "" when the table has no such text.
    std::string getString(const std::string& key) const;
    // The merged table (an object of texts, or null before a successful init).
    const Json::Value& getStrings() const { return _strings; }
    const std::string& getLocalizedFontName() const { return _fontName; }
    // The font named for a country in the default table, else its "default" one.
    std::string getCountryFonts(const std::string& country) const;
    // Hands the per-country fonts to the engine's FontRegistry, replacing the
    // ones this manager registered before. Main thread, after the preload.
    void registerCountryFonts();
    // The text of "chapter_<n>".
    std::string getChapterName(int chapter) const;
    // A line of the records screen, from the user data.
    std::string getRecordString(int chapter, int kind) const;

    // Shows the localized picture name on sprite and keeps the sprite (with a
    // reference) so that reloadLocalizedTextures can refresh it. Registered
    // again with the same name, the picture is loaded again only when forced.
    void setLocalizedTexture(Sprite* sprite, const std::string& name, bool force = false);
    void removeLocalizedTexture(Sprite* sprite);
    // Drops the sprites that only the registry still holds; ones on screen stay.
    void removeUnusedLocalizedTexture();
    void reloadLocalizedTextures();
    // The name a sprite is registered with, "" when it is not registered.
    std::string getLocalizedTextureName(const Sprite* sprite) const;
    std::size_t getLocalizedTextureCount() const { return _localizedSprites.size(); }

private:
    struct LocalizedSprite {
        RefPtr<Sprite> sprite;
        std::string name;
    };

    LocalizationManager() = default;
    ~LocalizationManager() = default;

    void applyLocalizedTexture(Sprite& sprite, const std::string& name) const;

    std::string _language;
    std::string _locale;
    Json::Value _strings;
    std::string _fontName;
    Json::Value _fonts;
    std::map<const Sprite*, LocalizedSprite> _localizedSprites;
    std::vector<std::string> _registeredFontCodes;
};

} // namespace pw
