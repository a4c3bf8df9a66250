// The game-data catalogue (data/data.json, scrambled): entity records by type
// and id, mud settings, prices, achievement ids, video addresses and the other
// tables. Loaded once while the game preloads and only read afterwards.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "data/EntityType.h"

namespace pw {

class DataManager {
public:
    static constexpr const char* kCatalogueFile = "data/data.json";
    static constexpr int kDefaultCoinPrice = 999;

    static DataManager* getInstance();

    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Clears the root, reads the catalogue (scrambled) and indexes the entity
    // arrays "block", "trigger", "character", "decoration". A missing or bad
    // file leaves the root null (logged) and every lookup gives its default.
    // Records are appended behind those already indexed: unload() first to
    // reload. False when the file could not be read.
    bool load(const std::string& path = kCatalogueFile, bool scrambled = true);
    // The same from a document already in memory (tools and tests).
    void loadFromJson(const Json::Value& root);
    void unload();
    bool getIsLoaded() const { return !_root.isNull(); }

    const Json::Value& getRoot() const { return _root; }

    // The first record of that type whose "entityID" equals id; a shared null
    // value when none. The record stays owned here: copy it into a GameData.
    const Json::Value& getEntityData(EntityType type, const std::string& id) const;
    const Json::Value& getBlockData(const std::string& id) const;
    const Json::Value& getTriggerData(const std::string& id) const;
    const Json::Value& getCharacterData(const std::string& id) const;
    // The indexed records of a type in file order (empty for an unknown type).
    const std::vector<Json::Value>& getEntityRecords(EntityType type) const;

    // root["mud"][name]; null when absent.
    const Json::Value& getMudData(const std::string& name) const;
    // root["price"][key] as an integer, or the default when missing.
    int getCoinPrice(const std::string& key, int defaultValue = kDefaultCoinPrice) const;
    // root["achievement"][key]; "" when absent.
    std::string getAchievementId(const std::string& key) const;
    // Element index-1 of root["videos"]; "" when absent.
    std::string getVideoURL(int index) const;
    std::string getVideoURL(int chapter, int level) const;

    // Members read directly by their users; null (or empty) when absent.
    const Json::Value& getAudioEntry() const;          // "audio": {"bgm": {...}, "effect": {...}}
    const Json::Value& getZoomPreset(int index) const; // element of "zoom"
    const Json::Value& getEffectLibrary() const;       // "effects"
    const Json::Value& getDynamicElements() const;     // "dynamicElements"
    const Json::Value& getSubtitle(const std::string& name) const; // "subtitles"[name]
    std::vector<std::string> getStonehengePatterns(const std::string& code) const;
    // "skinName"[index]; "" when absent.
    std::string getSkinName(int index) const;

    static int getMaxChapterIndex() { return 5; }
    static int getMaxLevelIndex() { return 8; } // levels per chapter
    // Both numbered from 1: (chapter - 1) * 8 + level, so the first level is 1.
    static int convertChapterLevelToIndex(int chapter, int level);
    static void convertIndexToChapterLevel(int index, int& chapter, int& level);
    // "map/%d_%d_black.tmx" for world 0 (black), "map/%d_%d_white.tmx" otherwise.
    static std::string getStoryMapFileName(int world, int chapter, int level);
    // Chapter 1..5, level 1..8 and both story maps exist.
    static bool canEnterLevel(int chapter, int level);
    static bool canEnterLevel(int index);

private:
    DataManager() = default;

    void indexEntityRecords();
    const Json::Value& getRootMember(const char* name) const;

    Json::Value _root;
    std::map<EntityType, std::vector<Json::Value>> _entityRecords;
};

} // namespace pw
