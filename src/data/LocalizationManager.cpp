#include "data/LocalizationManager.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/FileLimits.h"
#include "data/JsonUtils.h"
#include "data/ValueHelper.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/FontRegistry.h"
#include "persistence/UserDataManager.h"

namespace pw {
namespace {

const char* const kBaseDirectory = "res";
const char* const kStringsFile = "strings.json";
const char* const kDefaultStringsFile = "default_strings.json";

// A table is read once at its border: only text members are kept, so that
// every later lookup can take a member as a string without asking (the JSON
// library asserts when an object or array is read as text).
Json::Value keepTexts(const Json::Value& table, const std::string& source)
{
    Json::Value texts(Json::objectValue);
    if (!table.isObject()) {
        // A null table passes silently here, since getLocalizedJsonData has already logged why it
        // has none.
        if (!table.isNull()) logWarning(source + ": not an object of texts, ignored");
        return texts;
    }
    std::string firstDropped;
    for (const std::string& key : table.getMemberNames()) {
        const Json::Value& value = table[key];
        if (value.isString()) texts[key] = value;
        else if (firstDropped.empty()) firstDropped = key;
    }
    if (!firstDropped.empty()) logWarning(source + ": members that are not texts ignored, first \"" + firstDropped + "\"");
    return texts;
}

bool hasText(const Json::Value& texts, const std::string& key)
{
    const Json::Value& value = JsonUtils::getMember(texts, key);
    // An empty text counts as missing, so a blank translation is filled from a more general
    // source.
    return value.isString() && !value.asString().empty();
}

// A text already there and not empty wins, so the sources are filled from the
// most specific to the most general. Overrides and "fonts" are objects and
// are skipped: the merged table holds only texts.
void fillMissingTexts(Json::Value& texts, const Json::Value& source)
{
    if (!source.isObject()) return;
    for (const std::string& key : source.getMemberNames()) {
        const Json::Value& value = source[key];
        if (value.isString() && !hasText(texts, key)) texts[key] = value;
    }
}

} // namespace

LocalizationManager& LocalizationManager::getInstance()
{
    static LocalizationManager* instance = new LocalizationManager();
    return *instance;
}

bool LocalizationManager::initWithCurrentLanguage()
{
    // The first of the player's languages the game has texts for; English
    // (the base table) counts as had. With none, the most wanted one, whose
    // missing texts fall back to the base table.
    const std::vector<DeviceLocale::Locale> locales = DeviceLocale::getPreferredLocales();
    const FileUtils& files = FileUtils::getInstance();
    for (const DeviceLocale::Locale& locale : locales) {
        const bool hasTable = locale.language == "en" ||
                              files.isFileExist(std::string(kBaseDirectory) + "_" + locale.language + "/" + kStringsFile) ||
                              (!locale.country.empty() &&
                               files.isFileExist(std::string(kBaseDirectory) + "_" + locale.language + "-" +
                                                 locale.country + "/" + kStringsFile));
        if (hasTable) return initWithLanguage(locale.language, locale.country);
    }
    return initWithLanguage(locales.front().language, locales.front().country);
}

bool LocalizationManager::initWithLanguage(const std::string& language, const std::string& secondCode)
{
    // Both fields must be set before the tables are read, since the file choice depends on them. A
    // country without a language is ignored: "" with "CA" leaves both empty, and only res/ is
    // searched.
    _language.clear();
    _locale.clear();
    if (!language.empty()) {
        _language = language;
        if (!secondCode.empty()) _locale = language + "-" + secondCode;
    }

    Json::Value strings = keepTexts(getLocalizedJsonData(kStringsFile), kStringsFile);
    // A table that kept no texts ends here as well. Texts, fonts and language are cleared so that
    // nothing of a previous language shows through; registered sprites and font codes stay.
    if (strings.empty()) {
        logWarning(std::string("no string table \"") + kStringsFile + "\" found: every text is empty");
        _language.clear();
        _locale.clear();
        _fontName.clear();
        _strings = Json::Value();
        _fonts = Json::Value();
        return false;
    }

    const Json::Value defaults = getLocalizedJsonData(kDefaultStringsFile);
    if (defaults.isObject() && !defaults.empty()) {
        // For "fr-CA" a missing key is sought in the "fr-CA" object of the defaults, then in "fr",
        // then among the top-level texts. The first text found wins, so the order of these calls
        // matters.
        fillMissingTexts(strings, JsonUtils::getMember(defaults, _locale));
        fillMissingTexts(strings, JsonUtils::getMember(defaults, _language));
        fillMissingTexts(strings, defaults);
    }
    const Json::Value& fonts = JsonUtils::getMember(defaults, "fonts");
    _fonts = fonts.isNull() ? Json::Value() : keepTexts(fonts, std::string(kDefaultStringsFile) + " \"fonts\"");
    _strings = std::move(strings);
    // Reads the merged table, so it must come after _strings is assigned.
    _fontName = getString("fontName");
    return true;
}

std::string LocalizationManager::getLocalizedFileName(const std::string& name) const
{
    if (FileUtils::isAbsolutePath(name)) return name;
    const FileUtils& files = FileUtils::getInstance();
    std::string chosen;
    if (!_locale.empty()) {
        std::string candidate = std::string(kBaseDirectory) + "_" + _locale + "/" + name;
        if (files.isFileExist(candidate)) chosen = std::move(candidate);
    }
    if (chosen.empty() && !_language.empty()) {
        std::string candidate = std::string(kBaseDirectory) + "_" + _language + "/" + name;
        if (files.isFileExist(candidate)) chosen = std::move(candidate);
    }
    // The base folder is the last resort and is taken without an existence test;
    // fullPathForFilename settles whether there is a file.
    if (chosen.empty()) chosen = std::string(kBaseDirectory) + "/" + name;
    return files.fullPathForFilename(chosen);
}

Json::Value LocalizationManager::getLocalizedJsonData(const std::string& name) const
{
    const std::string path = getLocalizedFileName(name);
    if (path.empty()) {
        logWarning("localized file \"" + name + "\" not found");
        return Json::Value();
    }
    // Tables may ship scrambled or plain. The bytes are read once and tried
    // both ways, so that a plain table is not reported as a bad scrambled one.
    // Plain text unscrambled is noise that could, by bad luck, still parse as a
    // lone number: only a container counts as a scrambled table.
    const std::vector<unsigned char> bytes = FileUtils::getInstance().getDataFromFile(path, readLimit::kStringTable);
    std::string text(bytes.begin(), bytes.end());
    ValueHelper::decode(text);
    Json::Value json = ValueHelper::convertStringToJson(text);
    if (json.isObject() || json.isArray()) return json;
    const std::string_view plain(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    json = ValueHelper::convertStringToJson(plain);
    if (json.isNull()) logWarning(path + ": neither a scrambled nor a plain JSON document");
    return json;
}

std::string LocalizationManager::getString(const std::string& key) const
{
    const Json::Value& value = JsonUtils::getMember(_strings, key);
    return value.isString() ? value.asString() : std::string();
}

std::string LocalizationManager::getCountryFonts(const std::string& country) const
{
    const Json::Value& font = JsonUtils::getMember(_fonts, country);
    if (font.isString()) return font.asString();
    const Json::Value& fallback = JsonUtils::getMember(_fonts, "default");
    return fallback.isString() ? fallback.asString() : std::string();
}

void LocalizationManager::registerCountryFonts()
{
    FontRegistry& registry = FontRegistry::getInstance();
    // Codes from the previous registration are reset first, so a country that the new table leaves
    // out does not keep its old font. This happens even when there are no fonts now.
    for (const std::string& code : _registeredFontCodes) registry.setFontForCode(code, "");
    _registeredFontCodes.clear();
    if (!_fonts.isObject()) return;
    for (const std::string& code : _fonts.getMemberNames()) {
        // "default" is the answer for every other country, which the registry
        // already gives through the label's default font.
        if (code == "default") continue;
        // asString needs no kind test here because keepTexts let only strings into _fonts.
        registry.setFontForCode(code, _fonts[code].asString());
        _registeredFontCodes.push_back(code);
    }
}

std::string LocalizationManager::getChapterName(int chapter) const
{
    return getString("chapter_" + std::to_string(chapter));
}

std::string LocalizationManager::getRecordString(int chapter, int kind) const
{
    return UserDataManager::getInstance().getRecordDataString(chapter, kind);
}

void LocalizationManager::setLocalizedTexture(Sprite* sprite, const std::string& name, bool force)
{
    if (!sprite) return;
    auto it = _localizedSprites.find(sprite);
    if (it == _localizedSprites.end()) {
        // The sprite's address is the key, and the reference held keeps that address from being
        // reused by another sprite. The entry is made before the picture is loaded and stays if
        // loading fails, so a later reload tries again.
        _localizedSprites.emplace(sprite, LocalizedSprite{RefPtr<Sprite>(sprite), name});
    } else if (it->second.name != name) {
        it->second.name = name;
    } else if (!force) {
        return;
    }
    applyLocalizedTexture(*sprite, name);
}

void LocalizationManager::applyLocalizedTexture(Sprite& sprite, const std::string& name) const
{
    const std::string path = getLocalizedFileName(name);
    if (path.empty()) {
        logWarning("localized picture \"" + name + "\" not found");
        return;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(path);
    if (!texture) return; // the cache has logged the file
    sprite.setTexture(texture);
    // The rectangle is reset to the whole picture because variants may differ in size, and the old
    // one could crop or overrun the new texture. When loading fails above, the sprite keeps the
    // picture it had.
    sprite.setTextureRect(Rect(0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                               static_cast<float>(texture->getPixelsHigh())));
}

void LocalizationManager::removeLocalizedTexture(Sprite* sprite)
{
    // An unregistered pointer erases nothing. The entry may hold the last reference, so a caller
    // without its own must not use the sprite afterwards.
    _localizedSprites.erase(sprite);
}

void LocalizationManager::removeUnusedLocalizedTexture()
{
    for (auto it = _localizedSprites.begin(); it != _localizedSprites.end();) {
        // A count of 1 is the registry's own reference. erase returns the next entry, which keeps
        // the loop valid after a removal.
        if (it->second.sprite->getReferenceCount() == 1) it = _localizedSprites.erase(it);
        else ++it;
    }
}

void LocalizationManager::reloadLocalizedTextures()
{
    // Names are resolved again with the current language, so call this after an init with a new
    // one.
    for (const auto& item : _localizedSprites) applyLocalizedTexture(*item.second.sprite, item.second.name);
}

std::string LocalizationManager::getLocalizedTextureName(const Sprite* sprite) const
{
    auto it = _localizedSprites.find(sprite);
    return it == _localizedSprites.end() ? std::string() : it->second.name;
}

} // namespace pw
