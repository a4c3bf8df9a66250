// The checks of one section. Maps are read with the engine's reader and
// objects named the way the unit layer names their records, so a map passes
// here exactly when the game can build it.
#include "LevelCheck.h"

#include <string>
#include <utility>
#include <vector>

#include "ContentFolder.h"
#include "TerrainGrid.h"
#include "data/DataManager.h"
#include "data/SkillRules.h"
#include "data/ValueHelper.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXMapInfo.h"
#include "world/MapLimits.h"

namespace pw::level {
namespace {

// Object groups are compared with these names letter for letter, and a group with some other name
// is passed over without a problem. A misspelt "character" group therefore shows up only
// indirectly, as a section without a hero.
constexpr const char* kTerrainLayer = "terrain";
constexpr const char* kCharacterGroup = "character";
constexpr const char* kTriggerGroup = "trigger";
// The object that creates both twins, and the record it always uses
// (UnitLayer::createHero), whatever else the object says.
constexpr const char* kHeroName = "hero";
// Without this exception the prefix rule in recordOf would look for "character_hero".
constexpr const char* kHeroRecord = "character_hero_little_girl";

// A key that is absent and one that holds an empty text both come back as "", so callers need only
// one test for the two.
std::string textOf(const VariantMap& object, const char* key)
{
    auto found = object.find(key);
    return found == object.end() ? std::string() : found->second.asString();
}

// Gives, for example, object 12 "hero", or object (no id) "hero" when the map gives no id.
std::string describeObject(const VariantMap& object)
{
    const std::string id = textOf(object, "id");
    return "object " + (id.empty() ? std::string("(no id)") : id) + " \"" + textOf(object, "name") + "\"";
}

// std::to_string writes six decimals, so 0.5 arrives as "0.500000" and is cut to "0.5", while 40
// goes from "40.000000" to "40." and then "40". The point stops the stripping, which keeps the
// zeros of a number such as 100.
std::string formatNumber(float value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// info stays null until checkSection has read the map. checkScreen and checkObjects use it without
// a test, so they may run only once both maps have been read.
struct SectionMap {
    MapWorld world = MapWorld::Black;
    std::string path;
    RefPtr<TMXMapInfo> info;
};

// Compares the drawn size, tiles times tile size times root scale, with the screen. Forty tiles of
// 32 make 1280 across before the scale is applied. An exact fit is enough, but both directions
// must reach.
void checkScreen(const SectionMap& map, LevelProblems& problems)
{
    const Size tiles = map.info->getMapSize();
    const Size tile = map.info->getTileSize();
    const float width = tiles.width * tile.width * LevelCheck::kRootScale;
    const float height = tiles.height * tile.height * LevelCheck::kRootScale;
    if (width >= LevelCheck::kScreenWidth && height >= LevelCheck::kScreenHeight) return;
    problems.push_back({map.path, formatNumber(tiles.width) + " x " + formatNumber(tiles.height) + " tiles of " +
                                      formatNumber(tile.width) + " x " + formatNumber(tile.height) + " cover " +
                                      formatNumber(width) + " x " + formatNumber(height) + " at scale " +
                                      formatNumber(LevelCheck::kRootScale) + ", less than the " +
                                      formatNumber(LevelCheck::kScreenWidth) + " x " +
                                      formatNumber(LevelCheck::kScreenHeight) + " screen"});
}

// The record an object of the group builds (UnitLayer::createCharacter,
// createTrigger, createHero).
const Json::Value& recordOf(const std::string& group, const std::string& name, std::string& recordId)
{
    DataManager* data = DataManager::getInstance();
    if (group == kCharacterGroup) {
        // recordId is filled in before the lookup, so the caller can name the record it missed: an
        // object "wolf" in the character group gives "character_wolf". A null value returned means
        // there is no such record.
        recordId = name == kHeroName ? kHeroRecord : "character_" + name;
        return data->getEntityData(EntityType::Character, recordId);
    }
    // Any group but "character" ends up here, so the caller has to sort out foreign groups first.
    recordId = "trigger_" + name;
    return data->getEntityData(EntityType::Trigger, recordId);
}

// Kept as finished text because the verdict on heroes comes only after both maps have been walked.
struct HeroSeen {
    std::string path;
    std::string object;
};

void checkObjects(const SectionMap& map, bool checkRecords, std::vector<HeroSeen>& heroes, LevelProblems& problems)
{
    // Slot 0 is the character group, slot 1 the trigger group. The flags start afresh for each
    // map, since both maps of a section may have one group of each kind.
    bool seen[2] = {false, false};
    for (const auto& group : map.info->getObjectGroups()) {
        const std::string& name = group->getName();
        const int which = name == kCharacterGroup ? 0 : name == kTriggerGroup ? 1 : -1;
        if (which < 0) continue;
        // The game reads the first group of each name only.
        if (seen[which]) {
            problems.push_back({map.path, "a second \"" + name + "\" object group is never read by the game"});
            // Objects of a repeated group are left out entirely, so a hero placed there does not
            // count as the section's hero.
            continue;
        }
        seen[which] = true;
        for (const VariantValue& value : group->getObjects()) {
            const VariantMap& object = value.asValueMap();
            if (object.empty()) continue;
            const std::string objectName = textOf(object, "name");
            // Heroes are gathered before the checkRecords test, so that their number is still
            // judged when the catalogue could not be loaded.
            if (which == 0 && objectName == kHeroName) heroes.push_back({map.path, describeObject(object)});
            if (!checkRecords) continue;
            std::string recordId;
            if (recordOf(name, objectName, recordId).isNull()) {
                problems.push_back({map.path, describeObject(object) + ": no catalogue record (" + recordId + ")"});
            }
        }
    }
}

} // namespace

// Call this before checkSection, which looks up records only when _catalogueLoaded is set. The
// flag and the old data are cleared first, so a failed load cannot leave an earlier catalogue in
// use.
bool LevelCheck::loadCatalogue(LevelProblems& problems)
{
    const std::string path = _content.getPath(DataManager::kCatalogueFile);
    _catalogueLoaded = false;
    DataManager::getInstance()->unload();
    std::vector<unsigned char> bytes = FileUtils::getInstance().getDataFromFile(path);
    if (bytes.empty()) {
        problems.push_back({path, "missing or empty; object records are not checked"});
        return false;
    }
    const std::string plain(bytes.begin(), bytes.end());
    // decode works in place, so it gets a copy and the bytes as read remain for the second
    // attempt.
    std::string decoded = plain;
    ValueHelper::decode(decoded);
    // The decoded text is tried first, then the plain one; the first that parses to an object and
    // loads wins. as_const gives both pointers the same type, which the braced list needs.
    for (const std::string* text : {&std::as_const(decoded), &plain}) {
        const Json::Value root = ValueHelper::convertStringToJson(*text);
        if (!root.isObject()) continue;
        DataManager::getInstance()->loadFromJson(root);
        _catalogueLoaded = DataManager::getInstance()->getIsLoaded();
        if (_catalogueLoaded) return true;
    }
    problems.push_back({path, "neither scrambled nor plain JSON holding an object; object records are not checked"});
    return false;
}

void LevelCheck::checkSection(const SectionId& id, LevelProblems& problems) const
{
    FileUtils& files = FileUtils::getInstance();
    SectionMap maps[2] = {{MapWorld::Black, _content.getPath(id.getMapFile(MapWorld::Black)), {}},
                          {MapWorld::White, _content.getPath(id.getMapFile(MapWorld::White)), {}}};
    // A bad map does not end the loop, so one run reports the file problems of both maps.
    bool usable = true;
    for (SectionMap& map : maps) {
        if (!files.isFileExist(map.path)) {
            problems.push_back({map.path, "missing (a section is played only when both of its maps exist)"});
            usable = false;
            continue;
        }
        map.info = TMXMapInfo::create(map.path);
        if (!map.info) {
            problems.push_back({map.path, "cannot be read as a map"});
            usable = false;
            continue;
        }
        const std::string excess = MapLimits::describeExcess(*map.info);
        if (!excess.empty()) {
            problems.push_back({map.path, excess + ": the game refuses the map"});
            usable = false;
        }
    }
    // Past this point both infos are set and within the limits, which everything below relies on.
    if (!usable) return;

    // A map whose terrain is missing or of the wrong size leaves its grid as built here; the
    // isEmpty tests further down then skip the comparison.
    TerrainGrid grids[2];
    for (int i = 0; i < 2; ++i) {
        const SectionMap& map = maps[i];
        checkScreen(map, problems);
        const TMXLayerInfo* terrain = map.info->getLayer(kTerrainLayer);
        if (!terrain) {
            problems.push_back({map.path, "no \"terrain\" tile layer: its world would have no blocks"});
            continue;
        }
        if (terrain->getLayerSize() != map.info->getMapSize()) {
            problems.push_back({map.path, "the \"terrain\" layer is " + std::to_string(terrain->getColumns()) +
                                              " x " + std::to_string(terrain->getRows()) +
                                              " tiles, the map " + formatNumber(map.info->getMapSize().width) +
                                              " x " + formatNumber(map.info->getMapSize().height)});
            continue;
        }
        grids[i] = TerrainGrid::fromLayer(*terrain);
    }

    const SectionMap& black = maps[0];
    const SectionMap& white = maps[1];
    const Size blackSize = black.info->getMapSize();
    const Size whiteSize = white.info->getMapSize();
    // Cells can be paired only between maps of equal size, so a difference is reported once,
    // against the white map, and the terrain comparison is dropped.
    if (blackSize != whiteSize || black.info->getTileSize() != white.info->getTileSize()) {
        problems.push_back({white.path, formatNumber(whiteSize.width) + " x " + formatNumber(whiteSize.height) +
                                            " tiles of " + formatNumber(white.info->getTileSize().width) + " x " +
                                            formatNumber(white.info->getTileSize().height) + ", its black map " +
                                            formatNumber(blackSize.width) + " x " + formatNumber(blackSize.height) +
                                            " of " + formatNumber(black.info->getTileSize().width) + " x " +
                                            formatNumber(black.info->getTileSize().height) +
                                            " (both maps of a section have one size)"});
    } else if (!grids[0].isEmpty() && !grids[1].isEmpty()) {
        // Each white cell must be the opposite of the black cell half a turn away. On a map of 4 x
        // 3 cells, white column 0, row 0 answers to black column 3, row 2. All differing cells go
        // into one problem, with their count and the first position.
        if (auto mismatch = grids[1].compare(grids[0].getHalfTurnedComplement())) {
            problems.push_back(
                {white.path, std::to_string(mismatch->count) +
                                 " terrain cell(s) are not the complement of the black terrain turned half round, "
                                 "first at column " + std::to_string(mismatch->firstColumn) + ", row " +
                                 std::to_string(mismatch->firstRow) + " from the top (pwlevel mirror " +
                                 id.getName() + " rewrites them)"});
        }
    }

    // One list serves both maps because the limit holds for the section. The black map is walked
    // first, so its heroes come first in the list.
    std::vector<HeroSeen> heroes;
    for (const SectionMap& map : maps) checkObjects(map, _catalogueLoaded, heroes, problems);
    if (heroes.empty()) {
        problems.push_back({black.path, "section " + id.getName() +
                                            " has no \"hero\" object in its \"character\" group (one is needed, "
                                            "in one of its two maps)"});
    }
    // The clone's chapter holds one more hero, her clone.
    const std::size_t allowed = skillrules::hasClone(id.chapter) ? 2 : 1;
    // Starts at the first hero over the limit: with one allowed and two found, only index 1 is
    // reported. heroes[0] exists whenever the body runs, as allowed is at least 1.
    for (std::size_t i = allowed; i < heroes.size(); ++i) {
        problems.push_back({heroes[i].path, heroes[i].object + ": a " + (allowed == 1 ? "second" : "third") +
                                                " hero in section " + id.getName() + " (the first is " +
                                                heroes[0].object + " of " + ContentFolder::display(heroes[0].path) +
                                                (allowed == 1 ? ")" : "; a section has one clone at most)")});
    }
}

} // namespace pw::level
