/*
 * Walks a parsed catalogue once and gathers complaints instead of stopping at the first. The
 * public check makes one Checker per call, whose shared list of problems every step appends to, so
 * messages come out in walking order: blocks, triggers, characters, decorations, then the tables.
 * Entity records are checked for their id and then searched for asset names, and both paths end in
 * checkAssetName. Each step tests the JSON kind before reading a value, and an absent array or
 * table is no problem.
 */
#include "data/CatalogueCheck.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "data/EntityType.h"
#include "engine/platform/FileUtils.h"

namespace pw {
namespace {

// Keys whose string values (or arrays of strings) name asset files.
constexpr std::array<std::string_view, 12> kAssetKeys = {
    "texture",      "texturePath",   "animationFile", "textureFile",   "armaturePath", "blockTexture",
    "animationPath", "pressedTexture", "textures",     "blackTextures", "whiteTextures", "buttonTextures",
};

// Matches the whole key, case included, so "texture" does not cover "textures".
bool namesAsset(std::string_view key)
{
    for (std::string_view k : kAssetKeys) {
        if (k == key) return true;
    }
    return false;
}

class Checker {
public:
    std::vector<std::string> problems;

    // An array is judged element by element through recursion, nested arrays too, and the key
    // grows an index on the way: the second entry of "textures" is reported as "textures[1]". A
    // null or a number in the list is a problem, an empty list is not.
    void checkAssetName(const std::string& where, const std::string& key, const Json::Value& value)
    {
        if (value.isArray()) {
            for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
                checkAssetName(where, key + "[" + std::to_string(i) + "]", value[i]);
            }
            return;
        }
        if (!value.isString()) {
            problems.push_back(where + ": \"" + key + "\" should be an asset name (a string)");
            return;
        }
        // An empty name means "no picture" and is allowed.
        const std::string name = value.asString();
        if (!name.empty() && !FileUtils::isPlainRelativeName(name)) {
            problems.push_back(where + ": \"" + key + "\" '" + name + "' is not a plain relative asset name");
        }
    }

    // Walks a record and its sub-records ("render", "rigidbody", ...).
    void checkAssets(const std::string& where, const Json::Value& record)
    {
        // The asset test comes before the descent, so an object under "texture" is reported as not
        // being a string and is not walked as a sub-record. The path grows with a dot for each
        // level, as in trigger[3] "trigger_raft".render.
        for (auto it = record.begin(); it != record.end(); ++it) {
            const std::string key = it.name();
            if (namesAsset(key)) checkAssetName(where, key, *it);
            else if (it->isObject()) checkAssets(where + "." + key, *it);
        }
    }

    void checkEntityArray(const Json::Value& root, EntityType type)
    {
        const std::string& name = convertEntityTypeToString(type);
        if (!root.isMember(name)) return;
        const Json::Value& array = root[name];
        if (!array.isArray()) {
            problems.push_back("\"" + name + "\" should be an array of records");
            return;
        }
        // Ids the code builds carry the type's prefix; decorations are never looked up.
        const std::string prefix = type == EntityType::Decoration ? std::string() : name + "_";
        // Lives for one call, so ids are compared within one array and not across types.
        std::unordered_map<std::string, Json::ArrayIndex> seen;
        for (Json::ArrayIndex i = 0; i < array.size(); ++i) {
            std::string where = name + "[" + std::to_string(i) + "]";
            const Json::Value& record = array[i];
            if (!record.isObject()) {
                problems.push_back(where + ": not an object");
                continue;
            }
            const Json::Value& id = record.get("entityID", Json::Value());
            // Without a usable id the duplicate and prefix tests have nothing to work on, but the
            // asset names are still checked, so one run shows both kinds of problem.
            if (!id.isString() || id.asString().empty()) {
                problems.push_back(where + ": missing \"entityID\" (a non-empty string)");
                checkAssets(where, record);
                continue;
            }
            const std::string text = id.asString();
            where += " \"" + text + "\"";
            // emplace leaves an existing entry alone, so a third copy also points at the first
            // index, not at the second.
            auto [first, inserted] = seen.emplace(text, i);
            if (!inserted) {
                problems.push_back(where + ": duplicate \"entityID\", first at " + name + "["
                                   + std::to_string(first->second) + "]; this record can never be found");
            }
            // An id shorter than the prefix simply compares unequal. Duplicate and prefix problems
            // are independent, and one record may yield both.
            if (!prefix.empty() && text.compare(0, prefix.size(), prefix) != 0) {
                problems.push_back(where + ": \"entityID\" should start with \"" + prefix + "\"");
            }
            checkAssets(where, record);
        }
    }

    // The type must match exactly: a member present with a null value is reported, a missing one
    // is not.
    void expectKind(const Json::Value& root, const char* member, Json::ValueType kind, const char* what)
    {
        if (root.isMember(member) && root[member].type() != kind) {
            problems.push_back(std::string("\"") + member + "\" should be " + what);
        }
    }

    void checkTables(const Json::Value& root)
    {
        expectKind(root, "mud", Json::objectValue, "an object of mud records");
        expectKind(root, "price", Json::objectValue, "an object of integer prices");
        expectKind(root, "videos", Json::arrayValue, "an array of addresses");
        expectKind(root, "achievement", Json::objectValue, "an object of identifiers");
        expectKind(root, "zoom", Json::arrayValue, "an array of zoom presets");
        expectKind(root, "effects", Json::objectValue, "an object");
        expectKind(root, "dynamicElements", Json::objectValue, "an object");
        expectKind(root, "subtitles", Json::objectValue, "an object");
        expectKind(root, "stonehenge", Json::objectValue, "an object of pattern arrays");

        // get falls back to null when the member is missing, and the local reference keeps the
        // returned value alive. A table of the wrong kind was already reported above, so here it
        // is just skipped.
        const Json::Value& price = root.get("price", Json::Value());
        if (price.isObject()) {
            for (auto it = price.begin(); it != price.end(); ++it) {
                if (!it->isInt()) problems.push_back("price \"" + it.name() + "\": should be an integer");
            }
        }
        const Json::Value& mud = root.get("mud", Json::Value());
        if (mud.isObject()) {
            for (auto it = mud.begin(); it != mud.end(); ++it) {
                if (!it->isObject()) {
                    problems.push_back("mud \"" + it.name() + "\": should be an object");
                    continue;
                }
                // "path" is not among the asset keys, so it has to be named here. A mud record
                // without it passes.
                if (it->isMember("path")) checkAssetName("mud \"" + it.name() + "\"", "path", (*it)["path"]);
            }
        }
        const Json::Value& henge = root.get("stonehenge", Json::Value());
        if (henge.isObject()) {
            for (auto it = henge.begin(); it != henge.end(); ++it) {
                // The kind is settled first because only an array may be walked for its elements.
                // One bad element fails the whole pattern with a single message, and an empty
                // array passes.
                bool ok = it->isArray();
                if (ok) {
                    for (const Json::Value& p : *it) ok = ok && p.isString();
                }
                if (!ok) problems.push_back("stonehenge \"" + it.name() + "\": should be an array of strings");
            }
        }
    }
};

} // namespace

std::vector<std::string> CatalogueCheck::check(const Json::Value& root)
{
    Checker checker;
    // Member lookups need an object, so another kind of root ends the check here with this one
    // message.
    if (!root.isObject()) {
        checker.problems.push_back("the catalogue should be a JSON object");
        return checker.problems;
    }
    for (EntityType type : {EntityType::Block, EntityType::Trigger, EntityType::Character, EntityType::Decoration}) {
        checker.checkEntityArray(root, type);
    }
    checker.checkTables(root);
    return checker.problems;
}

} // namespace pw
