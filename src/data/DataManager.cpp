/*
 * Holds the parsed catalogue and answers lookups in it. load() reads a file and hands the document
 * to loadFromJson(), which keeps it as the root and copies the records of four entity arrays into
 * one vector per type. Entity lookups scan those vectors, while the other tables are looked up in
 * the root on each call. A lookup that finds nothing gives a shared null, an empty value or the
 * caller's default. The static functions at the end convert between chapters, levels and map names
 * without touching the catalogue.
 */
#include "data/DataManager.h"

#include <cstdio>

#include "data/FileLimits.h"
#include "data/JsonUtils.h"
#include "data/ValueHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw {
namespace {

// Lookups return references, so a miss needs a null value that outlives the call.
const Json::Value& sharedNull()
{
    static const Json::Value null;
    return null;
}

const std::vector<Json::Value>& noRecords()
{
    static const std::vector<Json::Value> none;
    return none;
}

// The entity arrays in the order they are indexed.
constexpr EntityType kIndexedTypes[] = {EntityType::Block, EntityType::Trigger, EntityType::Character,
                                        EntityType::Decoration};

} // namespace

DataManager* DataManager::getInstance()
{
    // Holds only JSON values: destroying it at exit touches no other singleton.
    static DataManager instance;
    return &instance;
}

bool DataManager::load(const std::string& path, bool scrambled)
{
    // Cleared before reading, so that after a failed read getIsLoaded() does not still report the
    // previous document.
    _root = Json::Value();
    Json::Value root;
    if (!ValueHelper::readJsonFromFile(root, path, scrambled, readLimit::kCatalogue)) {
        logWarning("catalogue: cannot read '" + path + "'; every record uses its defaults");
        return false;
    }
    loadFromJson(root);
    // Not simply true: a file that parses but has no object at its top leaves the root null, and
    // the caller gets false for it too.
    return getIsLoaded();
}

void DataManager::loadFromJson(const Json::Value& root)
{
    _root = Json::Value();
    // Every lookup below expects an object at the top; anything else would make
    // the JSON library throw on the first member access.
    if (!root.isObject()) {
        logWarning("catalogue: the document is not an object; ignored");
        return;
    }
    _root = root;
    indexEntityRecords();
}

void DataManager::indexEntityRecords()
{
    for (EntityType type : kIndexedTypes) {
        const std::string& name = convertEntityTypeToString(type);
        const Json::Value& array = JsonUtils::getMember(_root, name);
        // A missing array is normal and passes silently; one of the wrong type is logged.
        if (array.isNull()) continue;
        if (!array.isArray()) {
            logWarning("catalogue: \"" + name + "\" is not an array; no " + name + " records");
            continue;
        }
        // Made only when the array exists, so a type without one has no map entry and
        // getEntityRecords() falls back to noRecords().
        std::vector<Json::Value>& records = _entityRecords[type];
        for (Json::ArrayIndex i = 0; i < array.size(); ++i) {
            const Json::Value& record = array[i];
            if (!record.isObject()) {
                logWarning("catalogue: " + name + "[" + std::to_string(i) + "] is not an object; skipped");
                continue;
            }
            // Skipped elements leave no gap: from [A, 5, B] the vector holds A and B, so B is at 1
            // here but at 2 in the file.
            records.push_back(record);
        }
    }
}

void DataManager::unload()
{
    // References handed out by earlier lookups are dead after this.
    _entityRecords.clear();
    _root = Json::Value();
}

const Json::Value& DataManager::getEntityData(EntityType type, const std::string& id) const
{
    auto it = _entityRecords.find(type);
    if (it == _entityRecords.end()) return sharedNull();
    for (const Json::Value& record : it->second) {
        const Json::Value& entityID = JsonUtils::getMember(record, "entityID");
        // Only text ids match: a record with the number 12 is not found under "12". With duplicate
        // ids the first record hides the later ones.
        if (entityID.isString() && entityID.asString() == id) return record;
    }
    return sharedNull();
}

const Json::Value& DataManager::getBlockData(const std::string& id) const
{
    return getEntityData(EntityType::Block, id);
}

const Json::Value& DataManager::getTriggerData(const std::string& id) const
{
    return getEntityData(EntityType::Trigger, id);
}

const Json::Value& DataManager::getCharacterData(const std::string& id) const
{
    return getEntityData(EntityType::Character, id);
}

const std::vector<Json::Value>& DataManager::getEntityRecords(EntityType type) const
{
    auto it = _entityRecords.find(type);
    return it == _entityRecords.end() ? noRecords() : it->second;
}

const Json::Value& DataManager::getRootMember(const char* name) const
{
    return JsonUtils::getMember(_root, name);
}

const Json::Value& DataManager::getMudData(const std::string& name) const
{
    return JsonUtils::getMember(getRootMember("mud"), name);
}

int DataManager::getCoinPrice(const std::string& key, int defaultValue) const
{
    return JsonUtils::getInt(getRootMember("price"), key, defaultValue);
}

std::string DataManager::getAchievementId(const std::string& key) const
{
    return JsonUtils::getString(getRootMember("achievement"), key);
}

std::string DataManager::getVideoURL(int index) const
{
    std::string url;
    // Videos count from 1, so index 1 reads element 0. Through the overload below, chapter 2,
    // level 3 is index 11 and reads element 10.
    JsonUtils::toString(JsonUtils::getElement(getRootMember("videos"), index - 1), url);
    return url;
}

std::string DataManager::getVideoURL(int chapter, int level) const
{
    return getVideoURL(convertChapterLevelToIndex(chapter, level));
}

const Json::Value& DataManager::getAudioEntry() const
{
    return getRootMember("audio");
}

const Json::Value& DataManager::getZoomPreset(int index) const
{
    return JsonUtils::getElement(getRootMember("zoom"), index);
}

const Json::Value& DataManager::getEffectLibrary() const
{
    return getRootMember("effects");
}

const Json::Value& DataManager::getDynamicElements() const
{
    return getRootMember("dynamicElements");
}

const Json::Value& DataManager::getSubtitle(const std::string& name) const
{
    return JsonUtils::getMember(getRootMember("subtitles"), name);
}

std::vector<std::string> DataManager::getStonehengePatterns(const std::string& code) const
{
    std::vector<std::string> patterns;
    const Json::Value& list = JsonUtils::getMember(getRootMember("stonehenge"), code);
    if (!list.isArray()) return patterns;
    for (const Json::Value& pattern : list) {
        // Entries that are not strings are dropped, so positions in the result can differ from
        // those in the file.
        if (pattern.isString()) patterns.push_back(pattern.asString());
    }
    return patterns;
}

std::string DataManager::getSkinName(int index) const
{
    std::string name;
    // Skins count from 0, unlike videos.
    JsonUtils::toString(JsonUtils::getElement(getRootMember("skinName"), index), name);
    return name;
}

int DataManager::convertChapterLevelToIndex(int chapter, int level)
{
    // Nothing is clamped: chapter 1, level 9 gives 9, the same index as chapter 2, level 1.
    return (chapter - 1) * getMaxLevelIndex() + level;
}

void DataManager::convertIndexToChapterLevel(int index, int& chapter, int& level)
{
    // Subtracting 1 first keeps the last level in its own chapter: index 8 gives 7 / 8 + 1 = 1 and
    // 7 % 8 + 1 = 8, while index 9 gives chapter 2, level 1.
    chapter = (index - 1) / getMaxLevelIndex() + 1;
    level = (index - 1) % getMaxLevelIndex() + 1;
}

std::string DataManager::getStoryMapFileName(int world, int chapter, int level)
{
    char name[64];
    // Two ints of at most 11 characters each make a name of at most 37, so the buffer never cuts
    // it.
    std::snprintf(name, sizeof name, world == 0 ? "map/%d_%d_black.tmx" : "map/%d_%d_white.tmx", chapter, level);
    return name;
}

bool DataManager::canEnterLevel(int chapter, int level)
{
    // The range test comes first, so that no file is looked for under an impossible number.
    if (chapter < 1 || chapter > getMaxChapterIndex() || level < 1 || level > getMaxLevelIndex()) return false;
    FileUtils& files = FileUtils::getInstance();
    return files.isFileExist(getStoryMapFileName(0, chapter, level))
        && files.isFileExist(getStoryMapFileName(1, chapter, level));
}

bool DataManager::canEnterLevel(int index)
{
    int chapter = 0;
    int level = 0;
    convertIndexToChapterLevel(index, chapter, level);
    // Index 0 converts to chapter 1, level 0, since integer division rounds toward zero; the first
    // test turns it away before the level is looked at.
    return index >= 1 && canEnterLevel(chapter, level);
}

} // namespace pw
