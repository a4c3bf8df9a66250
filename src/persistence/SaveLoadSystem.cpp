// The level save: what a check point captures, how the capture becomes a
// scrambled per-section file and back, and the rebuild of a level from it.
// Everything read from the file is checked here, before a map reader sees it.
#include "persistence/SaveLoadSystem.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "app/LocalClock.h"
#include "data/ChapterLevelManager.h"
#include "data/FileLimits.h"
#include "data/SkillRules.h"
#include "data/ValueHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "world/MapLimits.h"
#include "world/MapParser.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"

namespace pw {

namespace {

// A missing entry passes, since getReoverData later answers an empty map for it. An entry that is
// there must be a map, so the asValueMap calls that follow this check meet the right type.
bool isMapOrAbsent(const VariantMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() || found->second.getType() == VariantValue::Type::MAP;
}

// The shape the map readers expect: each world's entry an object whose
// "character" and "trigger" lists hold objects only.
bool hasExpectedShape(const VariantMap& data, std::string& reason)
{
    for (const char* key : {SaveLoadSystem::kBlackUnits, SaveLoadSystem::kWhiteUnits, SaveLoadSystem::kUniverse}) {
        if (!isMapOrAbsent(data, key)) {
            reason = std::string("\"") + key + "\" is not an object";
            return false;
        }
    }
    // One world is enough, and an empty object counts as present. A file with only the universe
    // entry stops here.
    if (!data.count(SaveLoadSystem::kBlackUnits) && !data.count(SaveLoadSystem::kWhiteUnits)) {
        reason = "it holds no units";
        return false;
    }
    for (const char* world : {SaveLoadSystem::kBlackUnits, SaveLoadSystem::kWhiteUnits}) {
        auto units = data.find(world);
        if (units == data.end()) continue;
        std::size_t records = 0;
        for (const char* group : {"character", "trigger"}) {
            // The first loop has already shown that this entry is a map, so only the two lists
            // inside it still need their types checked.
            const VariantMap& groups = units->second.asValueMap();
            auto list = groups.find(group);
            if (list == groups.end()) continue;
            if (list->second.getType() != VariantValue::Type::VECTOR) {
                reason = std::string("\"") + world + "\"." + group + " is not a list";
                return false;
            }
            for (const VariantValue& record : list->second.asValueVector()) {
                if (record.getType() != VariantValue::Type::MAP) {
                    reason = std::string("\"") + world + "\"." + group + " holds a record that is not an object";
                    return false;
                }
            }
            // Both lists add to one sum, so the limit holds for a world's characters and triggers
            // together, while the other world starts again from zero.
            records += list->second.asValueVector().size();
        }
        // No map may hold more units than this, so no save of one may either.
        if (records > MapLimits::kMaxObjects) {
            reason = std::string("\"") + world + "\" holds " + std::to_string(records) + " units, more than the " +
                     std::to_string(MapLimits::kMaxObjects) + " a map may hold";
            return false;
        }
    }
    return true;
}

// Hero records over both worlds: the hero is saved once, with both of her
// places, and her clone (in the clone's chapter) once more.
std::size_t countHeroRecords(const VariantMap& capture)
{
    // A capture taken in memory has not been through hasExpectedShape, so a missing world or a
    // missing "character" list is passed over here and adds nothing to the count.
    std::size_t heroes = 0;
    for (const char* world : {SaveLoadSystem::kBlackUnits, SaveLoadSystem::kWhiteUnits}) {
        auto units = capture.find(world);
        if (units == capture.end() || units->second.getType() != VariantValue::Type::MAP) continue;
        auto characters = units->second.asValueMap().find("character");
        if (characters == units->second.asValueMap().end()) continue;
        for (const VariantValue& record : characters->second.asValueVector()) {
            auto name = record.asValueMap().find("name");
            if (name != record.asValueMap().end() && name->second.asString() == "hero") ++heroes;
        }
    }
    return heroes;
}

// A missing flag reads as false, so a save that lacks the key is taken as not having that skill.
bool flagOf(const VariantMap& map, const char* key)
{
    auto found = map.find(key);
    return found != map.end() && found->second.asBool();
}

// A skill state the section cannot have: a clone or a blur in a chapter
// without that skill, a blur record that is not one, or a blur outside the
// map. Empty when the state is possible.
std::string findImpossibleSkillState(const VariantMap& universe, int chapter, const Size& mapSize)
{
    const std::string where = " in chapter " + std::to_string(chapter);
    // Either flag is enough to refuse: "isCloned" tells of a swap already made, "canClone" of a
    // skill the chapter does not offer.
    if (!skillrules::hasClone(chapter) && (flagOf(universe, "isCloned") || flagOf(universe, "canClone"))) {
        return "holds a clone" + where + ", which has none";
    }
    if (!skillrules::hasBlur(chapter) && flagOf(universe, "canBlur")) return "holds the blur" + where + ", which has none";
    auto blur = universe.find("blurData");
    if (blur == universe.end()) return {};
    if (blur->second.getType() != VariantValue::Type::MAP) return "holds a \"blurData\" that is not an object";
    const VariantMap& record = blur->second.asValueMap();
    // A record without a set "hasBlur" is accepted in every chapter and its position is not looked
    // at, since there is no blur to place.
    if (!flagOf(record, "hasBlur")) return {};
    if (!skillrules::hasBlur(chapter)) return "holds a blur" + where + ", which has none";
    // A missing coordinate becomes NaN, and NaN fails each comparison below. A record with
    // "hasBlur" and "pos_x" 10 but no "pos_y" is therefore refused, not placed at 0.
    auto number = [&record](const char* key) {
        auto found = record.find(key);
        return found == record.end() ? std::nanf("") : found->second.asFloat();
    };
    // Both edges of the map belong to it: on a map 960 wide, x = 960 passes and x = 961 is
    // refused.
    const float x = number("pos_x");
    const float y = number("pos_y");
    // Written as the comparisons that a NaN fails.
    if (!(x >= 0.0f && x <= mapSize.width && y >= 0.0f && y <= mapSize.height)) {
        return "holds a blur outside the map";
    }
    return {};
}

// A hero in either world is enough. A missing world or layer counts as one without a hero.
bool hasHero(Universe& universe)
{
    for (World* world : {universe.getBlackWorld(), universe.getWhiteWorld()}) {
        UnitLayer* layer = world ? world->getUnitLayer() : nullptr;
        if (layer && layer->getHero()) return true;
    }
    return false;
}

// A saved trigger placed by a map (it carries the map object's "id") whose
// object that map no longer has, as "object 7 \"raft\" of the black map"; empty
// when every saved object is still on its map. A save from before a map was
// changed would otherwise bring back a piece the level has lost.
std::string findObjectNoLongerMapped(const Universe& universe, const SaveLoadSystem& saves)
{
    const std::pair<World*, const char*> worlds[] = {{universe.getBlackWorld(), SaveLoadSystem::kBlackUnits},
                                                     {universe.getWhiteWorld(), SaveLoadSystem::kWhiteUnits}};
    for (const auto& [world, key] : worlds) {
        MapParser* parser = world ? world->getParser() : nullptr;
        if (!parser) continue;
        // Id and name are looked up as a pair. If the save holds object 7 "raft" and the map now
        // has 7 as "door", the raft counts as gone even though the id is still in use.
        const std::set<std::pair<std::string, std::string>> objects = parser->getTriggerObjectKeys();
        // getReoverData returns a copy, so it is held in a local that outlives the iterators and
        // references taken from it below.
        const VariantMap units = saves.getReoverData(key);
        auto triggers = units.find("trigger");
        if (triggers == units.end()) continue;
        for (const VariantValue& record : triggers->second.asValueVector()) {
            const VariantMap& properties = record.asValueMap();
            auto id = properties.find("id");
            // A trigger without an "id" was not placed by the map, so there is no map object to
            // compare it with.
            if (id == properties.end()) continue;
            auto name = properties.find("name");
            const std::string named = name == properties.end() ? std::string() : name->second.asString();
            if (!objects.count({id->second.asString(), named})) {
                return "object " + id->second.asString() + " \"" + named + "\" of the " +
                       (world->isBlack() ? "black" : "white") + " map";
            }
        }
    }
    return {};
}

// Clears both layers whatever put the units there, so it serves a refusal before the rebuild as
// well as one halfway through it.
void removeAllUnits(Universe& universe)
{
    for (World* world : {universe.getBlackWorld(), universe.getWhiteWorld()}) {
        UnitLayer* layer = world ? world->getUnitLayer() : nullptr;
        if (!layer) continue;
        for (Unit* unit : layer->getAllUnits()) layer->removeUnit(unit);
    }
}

} // namespace

SaveLoadSystem* SaveLoadSystem::create()
{
    auto* system = new SaveLoadSystem();
    system->init();
    system->autorelease();
    return system;
}

SaveLoadSystem::~SaveLoadSystem() = default;

bool SaveLoadSystem::init()
{
    return true;
}

std::string SaveLoadSystem::getSaveDirectory() const
{
    return FileUtils::getInstance().getWritablePath();
}

bool SaveLoadSystem::checkFileExist(const std::string& path) const
{
    return FileUtils::getInstance().isFileExist(path);
}

bool SaveLoadSystem::removeFile(const std::string& path) const
{
    return FileUtils::getInstance().removeFile(path);
}

// The steps run from cheap to costly: read within the size limit, unscramble in place, parse,
// convert, check the shape. Each failure returns before `map` is touched, so a caller that must
// not keep old content has to clear it first, as readChapterLevelSection does.
bool SaveLoadSystem::readFromFile(VariantMap& map, const std::string& path) const
{
    std::vector<unsigned char> data;
    switch (FileUtils::getInstance().readFile(path, data, readLimit::kLevelSave)) {
    case FileReadResult::Read: break;
    // There is no file to rename in this case, so it is only logged; the other failures set the
    // file aside.
    case FileReadResult::Missing:
        logWarning("level save: '" + path + "' cannot be opened; the level starts from its maps");
        return false;
    case FileReadResult::TooLarge: setAside(path, "is larger than a level save may be"); return false;
    case FileReadResult::Failed: setAside(path, "cannot be read"); return false;
    }
    std::string bytes(data.begin(), data.end());
    data = {};
    ValueHelper::decode(bytes);
    const Json::Value json = ValueHelper::convertStringToJson(bytes);
    if (!json.isObject()) {
        setAside(path, json.isNull() ? "is not a level save (truncated or not scrambled with this build's key)"
                                     : "does not hold an object");
        return false;
    }
    VariantValue decoded = ValueHelper::convertJsonToVariant(json);
    std::string reason;
    // The shape is checked on the local value, before the move below, so that a refused file
    // leaves nothing of itself in `map`.
    if (!hasExpectedShape(decoded.asValueMap(), reason)) {
        setAside(path, "is refused: " + reason);
        return false;
    }
    map = std::move(decoded.asValueMap());
    return true;
}

bool SaveLoadSystem::writeToFile(const VariantMap& map, const std::string& path) const
{
    // Nulls are cleaned from a copy, because the capture passed in may still be used for a
    // recovery in memory.
    VariantValue copy(map);
    ValueHelper::cleanNull(copy);
    // A capture that cleans down to nothing is still written as an object, so
    // that reading it back refuses it for its content and not as garbage.
    if (copy.isNull()) copy = VariantValue(VariantMap{});
    return ValueHelper::writeVariantToFile(copy, path, true);
}

std::string SaveLoadSystem::getFullFileName(int chapter, int level, int section) const
{
    std::string directory = getSaveDirectory();
    // The separator is added only where it is missing: "/data" and "/data/" both give
    // "/data/c_l_s.sav". An empty directory gives a bare relative name, not one at the root.
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory + ChapterLevelManager::getSectionName(chapter, level, section) + ".sav";
}

// Asks through the virtual checkFileExist, so a subclass that replaces the file operations is
// honoured here; the remove, write and read functions below rely on the same rule.
bool SaveLoadSystem::hasChapterLevelSectionSav(int chapter, int level, int section) const
{
    return checkFileExist(getFullFileName(chapter, level, section));
}

bool SaveLoadSystem::removeChapterLevelSectionSav(int chapter, int level, int section) const
{
    return removeFile(getFullFileName(chapter, level, section));
}

// Writes the capture held in memory and takes no new one, so saveData has to come first. Without a
// capture it returns false and leaves a file already there as it was.
bool SaveLoadSystem::writeChapterLevelSection(int chapter, int level, int section) const
{
    if (!hasBackup()) return false;
    VariantMap content = *_recoverData;
    // The name is stamped on the copy just before writing. It replaces a name that came in with a
    // file read earlier, and readChapterLevelSection compares it when the file is read back.
    content[kSection] = VariantValue(ChapterLevelManager::getSectionName(chapter, level, section));
    return writeToFile(content, getFullFileName(chapter, level, section));
}

// Fills the capture from the file of one section. When the file does not exist, the capture in
// memory stays as it is; once reading has begun, each failure leaves it empty, so hasBackup
// answers false.
bool SaveLoadSystem::readChapterLevelSection(int chapter, int level, int section)
{
    const std::string path = getFullFileName(chapter, level, section);
    if (!checkFileExist(path)) return false;
    if (!_recoverData) _recoverData = std::make_unique<VariantMap>();
    // readFromFile does not touch the map when it fails. Without this line an older capture would
    // survive the failure and be taken for the content of this file.
    _recoverData->clear();
    if (!readFromFile(*_recoverData, path)) return false;
    // Files of older builds carry no section; a wrong one means a copied file.
    auto owner = _recoverData->find(kSection);
    const std::string expected = ChapterLevelManager::getSectionName(chapter, level, section);
    if (owner != _recoverData->end() && owner->second.asString() != expected) {
        // The message is built before the capture is cleared, because `owner` points into it.
        setAside(path, "belongs to section " + owner->second.asString() + ", not " + expected);
        _recoverData->clear();
        return false;
    }
    return true;
}

bool SaveLoadSystem::hasCurrentSaveFile() const
{
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    return hasChapterLevelSectionSav(levels.getCurrentChapter(), levels.getCurrentLevel(), levels.getCurrentSection());
}

bool SaveLoadSystem::removeCurrentSaveFile() const
{
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    return removeChapterLevelSectionSav(levels.getCurrentChapter(), levels.getCurrentLevel(),
                                        levels.getCurrentSection());
}

// Needs a capture in memory, as writeChapterLevelSection does, and writes under the section that
// is current at the time of the call, not the one current when the capture was taken.
bool SaveLoadSystem::writeCurrentSaveFile() const
{
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    return writeChapterLevelSection(levels.getCurrentChapter(), levels.getCurrentLevel(), levels.getCurrentSection());
}

bool SaveLoadSystem::readCurrentSaveFile()
{
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    return readChapterLevelSection(levels.getCurrentChapter(), levels.getCurrentLevel(), levels.getCurrentSection());
}

// Returns a copy, so changing the result does not change the capture. With no capture or no such
// key the result is an empty map, which callers can search without a check.
VariantMap SaveLoadSystem::getReoverData(const std::string& key) const
{
    if (!_recoverData) return {};
    auto found = _recoverData->find(key);
    if (found == _recoverData->end()) return {};
    return found->second.asValueMap();
}

// Works in memory only: a file appears when one of the write functions is called. Each call
// replaces the three entries whole, so a later check point overwrites the earlier one.
bool SaveLoadSystem::saveData(const Universe& universe)
{
    if (!_recoverData) _recoverData = std::make_unique<VariantMap>();
    // A world without a parser gives an empty map and not a skipped entry, so the units of an
    // earlier capture cannot stay behind under its key.
    auto unitsOf = [](World* world) {
        MapParser* parser = world ? world->getParser() : nullptr;
        return parser ? parser->getUnitsSaveData() : VariantMap{};
    };
    (*_recoverData)[kBlackUnits] = VariantValue(unitsOf(universe.getBlackWorld()));
    (*_recoverData)[kWhiteUnits] = VariantValue(unitsOf(universe.getWhiteWorld()));
    (*_recoverData)[kUniverse] = VariantValue(universe.getUniverseData());
    return true;
}

// Takes the capture in memory before the file, checks what can be judged from the data alone,
// loads the units, checks what came back, and loads the universe's state last. Returning false
// without a readable file leaves both worlds untouched.
bool SaveLoadSystem::recoverData(Universe& universe)
{
    // Noted before the read, because a successful read fills the capture and hasBackup would then
    // answer true.
    const bool fromFile = !hasBackup();
    if (fromFile && !readCurrentSaveFile()) return false;
    // Only a capture just read from the file is compared with the maps. No unit has been loaded
    // yet, so this refusal has nothing to undo in the worlds.
    if (fromFile) {
        const std::string missing = findObjectNoLongerMapped(universe, *this);
        if (!missing.empty()) {
            const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
            setAside(getFullFileName(levels.getCurrentChapter(), levels.getCurrentLevel(), levels.getCurrentSection()),
                     "holds " + missing + ", which that map no longer has");
            cleanDatas();
            return false;
        }
    }
    World* black = universe.getBlackWorld();
    World* white = universe.getWhiteWorld();
    const int chapter = ChapterLevelManager::getInstance().getCurrentChapter();
    const std::string impossible =
        findImpossibleSkillState(getUniverseData(), chapter, black ? black->getContentSize() : Size{});
    if (!impossible.empty()) return refuseRecovery(universe, impossible);
    const std::size_t heroRecords = countHeroRecords(getReoverDatas());
    // The hero has one record even though she stands in both worlds, so two records are possible
    // only where a clone exists. In a chapter without one, two hero records would bring back a
    // duplicate and are refused.
    const std::size_t allowed = skillrules::hasClone(chapter) ? 2 : 1;
    if (heroRecords > allowed) {
        return refuseRecovery(universe, "holds " + std::to_string(heroRecords) + " heroes, and a section of chapter " +
                                            std::to_string(chapter) + " has " + (allowed == 1 ? "one" : "one and her clone"));
    }
    if (black && black->getParser()) black->getParser()->loadUnitsFromData(getBlackUnitsData());
    if (white && white->getParser()) white->getParser()->loadUnitsFromData(getWhiteUnitsData());
    // Asks the unit layers and not the records, since a hero record in the data does not prove
    // that a hero was built from it.
    if (!hasHero(universe)) return refuseRecovery(universe, "brings back no hero");
    UnitLayer* heroes = black ? black->getUnitLayer() : nullptr;
    // A swap needs two heroes to swap between. Only the black layer is counted, and a missing
    // layer is refused as well.
    if (flagOf(getUniverseData(), "isCloned") && (!heroes || heroes->getHeroes().size() < 2)) {
        return refuseRecovery(universe, "holds a clone swap but brings back one hero");
    }
    // Comes after the last check, so a refusal has only units to remove and no universe state to
    // put back.
    universe.loadUniverseData(getUniverseData());
    _checkPointBuffer.reset();
    // The capture itself is kept, so hasBackup stays true and the next recovery rebuilds from
    // memory without reading the file.
    return true;
}

// Returns false in every case, so that recoverData can hand the result straight on. `reason` has
// to be a phrase that follows a subject, such as "brings back no hero", because both messages put
// it after one.
bool SaveLoadSystem::refuseRecovery(Universe& universe, const std::string& reason)
{
    // Half a level is worse than a fresh one: undo, and keep the file for a
    // look rather than offering it again.
    removeAllUnits(universe);
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    const std::string path =
        getFullFileName(levels.getCurrentChapter(), levels.getCurrentLevel(), levels.getCurrentSection());
    // The file of the current section is set aside even when the refused capture came from memory.
    // With no file on disk there is only the log line to write.
    if (checkFileExist(path)) setAside(path, reason);
    else logWarning("level save: the capture in memory " + reason + "; the level starts from its maps");
    // Were the capture kept, hasBackup would stay true and the next recoverData would try the same
    // refused data again.
    cleanDatas();
    return false;
}

bool SaveLoadSystem::putSaveData(const std::string& key, const VariantMap& map)
{
    if (!_checkPointBuffer) return false;
    (*_checkPointBuffer)[key] = VariantValue(map);
    return true;
}

// Drops what is in memory and leaves the files alone, so a later recovery turns to the current
// section's file if there is one.
void SaveLoadSystem::cleanDatas()
{
    _checkPointBuffer.reset();
    _recoverData.reset();
}

void SaveLoadSystem::setAside(const std::string& path, const std::string& reason) const
{
    const std::string base = path + ".unreadable-" + LocalClock::getLocalTimeString();
    std::string target = base;
    FileUtils& files = FileUtils::getInstance();
    // A name already taken is skipped, since a rename may replace an existing file. The names
    // tried are the base, then "-2", "-3" and so on to "-1000"; if that one is taken too, n is
    // 1001 and the search gives up.
    for (int n = 2; files.isFileExist(target) || files.isDirectoryExist(target); ++n) {
        if (n > 1000) {
            logError("level save: '" + path + "' " + reason + "; no free name to set it aside, left in place");
            return;
        }
        target = base + "-" + std::to_string(n);
    }
    // A failed rename leaves the save under its own name, so hasCurrentSaveFile still finds it and
    // the next attempt reads it again.
    if (!files.renameFile(path, target)) {
        logError("level save: '" + path + "' " + reason + "; it could not be set aside, left in place");
        return;
    }
    logWarning("level save: '" + path + "' " + reason + "; set aside as '" + target +
               "', the level starts from its maps");
}

} // namespace pw
