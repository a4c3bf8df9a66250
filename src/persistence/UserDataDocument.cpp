/*
 * Reads, writes and repairs a JSON document through static functions that share no state beyond
 * one constant null. A read goes through member or element, which answer null for what is missing,
 * and then through a typed reader that turns null into the default. A write reaches its slot
 * through objectMember or arrayElement and fills it with store, which tells whether anything
 * changed. repair joins the two sides: it drops containers of the wrong kind, then stores the
 * values that readCheckPoint and readSkinIndex would give. It expects an object, so isLegal has to
 * be asked first.
 */
#include "persistence/UserDataDocument.h"

#include <algorithm>
#include <cmath>

#include "data/JsonUtils.h"
#include "engine/base/Log.h"

namespace pw {
namespace {

// One null that lives as long as the program, so the reads can return a reference even when there
// is nothing to refer to.
const Json::Value& sharedNull()
{
    static const Json::Value null;
    return null;
}

// repair walks this list and the next one, so a new array key has to be added here for its kind to
// be checked.
constexpr const char* kPerChapterKeys[] = {
    userkey::kGuideToNext, userkey::kGameTime,         userkey::kDeadTimes,   userkey::kJumpTimes,
    userkey::kFlipTimes,   userkey::kFlipGravityTimes, userkey::kClonedTimes, userkey::kBlurTerrainTimes,
};

constexpr const char* kPerSectionKeys[] = {userkey::kRecoverTimes, userkey::kPayVideo};

void logRepair(const std::string& source, const std::string& what)
{
    logWarning("user data '" + source + "': " + what);
}

} // namespace

const Json::Value& UserDataDocument::member(const Json::Value& object, std::string_view key)
{
    if (!object.isObject()) return sharedNull();
    // This find does not insert a missing key, and it takes the end of the key because a
    // string_view need not end in a zero byte.
    const Json::Value* found = object.find(key.data(), key.data() + key.size());
    return found ? *found : sharedNull();
}

const Json::Value& UserDataDocument::element(const Json::Value& array, int index)
{
    return JsonUtils::getElement(array, index);
}

int UserDataDocument::readInt(const Json::Value& value, int defaultValue)
{
    int out = defaultValue;
    return JsonUtils::toInt(value, out) ? out : defaultValue;
}

bool UserDataDocument::readBool(const Json::Value& value, bool defaultValue)
{
    bool out = defaultValue;
    return JsonUtils::toBool(value, out) ? out : defaultValue;
}

std::string UserDataDocument::readString(const Json::Value& value, const std::string& defaultValue)
{
    std::string out;
    return JsonUtils::toString(value, out) ? out : defaultValue;
}

Json::Value& UserDataDocument::objectMember(Json::Value& parent, const char* key)
{
    // JsonCpp throws when a member is asked of anything but an object or null.
    if (!parent.isObject()) parent = Json::Value(Json::objectValue);
    return parent[key];
}

Json::Value& UserDataDocument::arrayElement(Json::Value& parent, int index)
{
    if (!parent.isArray()) parent = Json::Value(Json::arrayValue);
    // A negative index lands on element 0. Index 2 on an empty array appends three nulls and
    // returns the third.
    const auto wanted = static_cast<Json::ArrayIndex>(std::max(index, 0));
    // JsonCpp keeps arrays sparse when indexed past the end; real null
    // elements keep a document equal to itself read back from the file.
    while (parent.size() <= wanted) parent.append(Json::Value());
    return parent[wanted];
}

bool UserDataDocument::store(Json::Value& slot, Json::Value value)
{
    // JsonCpp compares the type as well as the value, so 5.0 and 5 count as different and the slot
    // is replaced.
    if (slot == value) return false;
    slot = std::move(value);
    return true;
}

bool UserDataDocument::isLegal(const Json::Value& document)
{
    // The default of -1 keeps a missing or unreadable version from passing as version 0.
    return document.isObject() && readInt(member(document, userkey::kDataVersion), -1) == kDataVersion;
}

void UserDataDocument::setLegal(Json::Value& document)
{
    objectMember(document, userkey::kDataVersion) = kDataVersion;
}

// A fraction is cut off and the ends are pinned: 7.9 gives 7, 0 gives 1 and 1e12 gives 33. A
// missing value gives 1.
int UserDataDocument::readCheckPoint(const Json::Value& configure)
{
    const Json::Value& value = member(configure, userkey::kCheckPoint);
    if (value.isNumeric()) {
        // Read wide, so that a value past the int range pins to the top, not to 1.
        double wide = value.asDouble();
        // std::clamp would let a NaN through, and converting a NaN to int is undefined.
        if (std::isnan(wide)) return 1;
        return static_cast<int>(std::clamp(wide, 1.0, static_cast<double>(kLastCheckPoint)));
    }
    return std::clamp(readInt(value, 1), 1, kLastCheckPoint);
}

bool UserDataDocument::readHasSkin(const Json::Value& configure, int skin)
{
    // Guards the lookup in the array of four key names. Skin 0 counts as owned when its key is
    // missing; the others need a stored true.
    if (skin < 0 || skin >= kSkinCount) return false;
    return readBool(member(configure, userkey::kHasSkin[skin]), skin == 0);
}

int UserDataDocument::readSkinIndex(const Json::Value& configure)
{
    int skin = readInt(member(configure, userkey::kSkinIndex), 0);
    return readHasSkin(configure, skin) ? skin : 0;
}

bool UserDataDocument::repair(Json::Value& document, const std::string& source)
{
    bool changed = false;
    // Null passes because the reads treat it as missing. A value that is not null proves that
    // `parent` is an object, which removeMember requires; `value` refers into that parent and must
    // not be used after the removal.
    auto dropUnless = [&](Json::Value& parent, const char* key, bool (Json::Value::*isKind)() const,
                          const char* kind) {
        const Json::Value& value = member(parent, key);
        if (value.isNull() || (value.*isKind)()) return;
        logRepair(source, std::string("\"") + key + "\" is not " + kind + "; dropped");
        parent.removeMember(key);
        changed = true;
    };

    // The two outer containers come first, because the blocks below index into them and would
    // throw on a wrong kind.
    dropUnless(document, userkey::kConfigure, &Json::Value::isObject, "an object");
    dropUnless(document, userkey::kChapterLevel, &Json::Value::isArray, "an array");

    if (document.isMember(userkey::kConfigure)) {
        Json::Value& configure = document[userkey::kConfigure];
        for (const char* key : kPerChapterKeys) dropUnless(configure, key, &Json::Value::isArray, "an array");
        dropUnless(configure, userkey::kAchievements, &Json::Value::isArray, "an array");

        // A balance below zero would let nothing be bought ever again.
        if (readInt(member(configure, userkey::kCoins), 0) < 0) {
            logRepair(source, "\"Coins\" below zero; set to 0");
            changed |= store(configure[userkey::kCoins], 0);
        }

        // A missing check point is not added, so a document without one is not reported as
        // changed.
        if (!member(configure, userkey::kCheckPoint).isNull()) {
            int checkPoint = readCheckPoint(configure);
            if (readInt(configure[userkey::kCheckPoint], -1) != checkPoint) {
                logRepair(source, "\"CheckPoint\" out of range; set to " + std::to_string(checkPoint));
            }
            // Runs even when nothing was logged: a value that reads as the right number but has
            // another JSON type is rewritten as an int.
            changed |= store(configure[userkey::kCheckPoint], checkPoint);
        }
        if (!member(configure, userkey::kSkinIndex).isNull()) {
            // Ownership is read from the "HasSkin" keys of the same object, so an index of 7, or
            // of a skin not owned, becomes 0.
            int skin = readSkinIndex(configure);
            if (readInt(configure[userkey::kSkinIndex], -1) != skin) {
                logRepair(source, "\"SkinIndex\" names no owned skin; set to " + std::to_string(skin));
            }
            changed |= store(configure[userkey::kSkinIndex], skin);
        }
    }

    if (document.isMember(userkey::kChapterLevel)) {
        Json::Value& records = document[userkey::kChapterLevel];
        for (Json::Value& record : records) {
            // Null marks a level without a record yet, such as the gaps arrayElement fills in.
            if (record.isNull()) continue;
            if (!record.isObject()) {
                // A record that is not an object is as good as missing: it is
                // made again on first use.
                logRepair(source, "a \"ChapterLevel\" record is not an object; dropped");
                // Replaced by null and not removed, because a removal would shift the later
                // records to other levels' places.
                record = Json::Value();
                changed = true;
                continue;
            }
            for (const char* key : kPerSectionKeys) dropUnless(record, key, &Json::Value::isArray, "an array");
        }
    }
    return changed;
}

} // namespace pw
