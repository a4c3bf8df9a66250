/*
 * Turns the text of an armature file into ArmatureFileContent, or refuses the whole file with a
 * list of problems. ArmatureFileReader::read tests size and nesting, lets jsoncpp build a value
 * tree, and has Parser walk it from the root through armatures, bones and displays to movements,
 * tracks and key frames. Most errors skip only the faulty part, so one run can report several, and
 * the error count decides at the end whether the content is handed out. Bones are read before
 * movements, because tracks store bone indices and key frames take their default display from the
 * bone.
 */
#include "engine/armature/ArmatureFileReader.h"

#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <memory>
#include <unordered_set>

#include "engine/platform/FileUtils.h"

namespace pw {

// The warning flag leaves no trace in this text, so a caller that must tell warnings from errors
// has to look at the flag itself.
std::string ArmatureProblem::describe() const
{
    std::string text;
    if (line > 0) text += "line " + std::to_string(line) + ": ";
    if (!place.empty()) text += place + ": ";
    text += message;
    return text;
}

namespace {

// These bounds hold for both signs. The coordinate limit also serves for rotation.
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxScale = 1e4;
constexpr double kMaxPivot = 1e3;
constexpr int kMaxZOrder = 1000000;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// "%g" keeps limits short in messages: 10000 stays "10000" and 1e6 becomes "1e+06". Its output
// fits the buffer for every double.
std::string numberText(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// jsoncpp throws past its own nesting limit, so deep input is refused before
// it gets there. Brackets inside strings do not count.
bool nestingWithin(std::string_view text, int limit)
{
    // With a limit of 2, "[[1]]" passes and "[[[1]]]" fails at the third bracket. Whether the
    // brackets match in kind is left to the JSON parser.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and expose the
            // brackets after it to the count.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// "* Line 3, Column 7\n  Syntax error: ..." becomes line 3 and the message.
void splitParseError(const std::string& errors, int& line, std::string& message)
{
    // These defaults stand when the error text has another shape than expected.
    line = 0;
    message = "not valid JSON";
    const std::string marker = "Line ";
    std::size_t at = errors.find(marker);
    if (at != std::string::npos) {
        std::size_t i = at + marker.size();
        int n = 0;
        // The bound on n stops the loop after nine digits at the latest, so n stays at or below
        // 999999999 and cannot overflow an int.
        while (i < errors.size() && errors[i] >= '0' && errors[i] <= '9' && n < 100000000) {
            n = n * 10 + (errors[i] - '0');
            ++i;
        }
        line = n;
    }
    std::size_t eol = errors.find('\n');
    if (eol != std::string::npos) {
        std::size_t start = errors.find_first_not_of(' ', eol + 1);
        std::size_t end = errors.find('\n', eol + 1);
        // A blank second line makes start equal to end and keeps the default message. Without a
        // closing newline end is npos, the largest value, so the test holds and substr takes the
        // rest.
        if (start != std::string::npos && start < end) {
            message = "not valid JSON: " + errors.substr(start, end == std::string::npos ? end : end - start);
        }
    }
}

// Borrows the text, the source name and the problem list, which must all outlive it. The error
// count only rises, so each text needs a Parser of its own.
class Parser {
public:
    Parser(std::string_view text, const std::string& sourceName, std::vector<ArmatureProblem>* problems)
        : _text(text), _sourceName(sourceName), _problems(problems)
    {
    }

    bool hasErrors() const { return _errors > 0; }

    // Counts the error even when there is no list or the list is full, so hasErrors() never
    // depends on what was recorded.
    void fail(const Json::Value* at, const std::string& place, const std::string& message)
    {
        ++_errors;
        report(at, place, message, false);
    }
    void warn(const Json::Value* at, const std::string& place, const std::string& message)
    {
        report(at, place, message, true);
    }
    // For failures met before a value tree exists, when there is no JSON value to take a line
    // from.
    void failAtLine(int line, const std::string& message)
    {
        ++_errors;
        if (_problems && _problems->size() < ArmatureFileReader::kMaxProblems) {
            _problems->push_back({line, "", message, false});
        }
    }

    void parseRoot(const Json::Value& root, ArmatureFileContent& out);

private:
    int lineOf(const Json::Value* at) const
    {
        if (!at) return 0;
        const std::ptrdiff_t offset = at->getOffsetStart();
        if (offset < 0 || static_cast<std::size_t>(offset) > _text.size()) return 0;
        int line = 1;
        for (std::size_t i = 0; i < static_cast<std::size_t>(offset); ++i) {
            if (_text[i] == '\n') ++line;
        }
        return line;
    }

    void report(const Json::Value* at, const std::string& place, const std::string& message, bool warning)
    {
        // Tested before lineOf is called, because that walks the text from its start. A problem
        // that will not be kept costs no such walk.
        if (!_problems || _problems->size() >= ArmatureFileReader::kMaxProblems) return;
        _problems->push_back({lineOf(at), place, message, warning});
    }

    // Keys the format does not know are reported as warnings: almost always a
    // mistyped name whose value would silently take its default.
    void checkKeys(const Json::Value& object, std::initializer_list<const char*> known, const std::string& place)
    {
        // The callers have made sure that the value is an object, which getMemberNames needs.
        for (const std::string& key : object.getMemberNames()) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (!found) warn(&object[key], place, "unknown key " + quoted(key));
        }
    }

    // The rule shared by the read functions: an absent optional key returns true and leaves out
    // alone, so the default already in it stands. False means that a problem was reported, and out
    // is written only once the value has passed its tests.
    bool readNumber(const Json::Value& object, const char* key, double min, double max, float& out,
                    const std::string& place)
    {
        if (!object.isMember(key)) return true;
        const Json::Value& v = object[key];
        if (!v.isNumeric()) {
            fail(&v, place, quoted(key) + " must be a number");
            return false;
        }
        const double d = v.asDouble();
        // The finite test is needed beside the range, since NaN compares false with both bounds
        // and would slip through.
        if (!std::isfinite(d) || d < min || d > max) {
            fail(&v, place, quoted(key) + " must be between " + numberText(min) + " and " + numberText(max));
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    bool readInt(const Json::Value& object, const char* key, int min, int max, int& out, const std::string& place)
    {
        if (!object.isMember(key)) return true;
        const Json::Value& v = object[key];
        if (!v.isNumeric()) {
            fail(&v, place, quoted(key) + " must be a whole number");
            return false;
        }
        // isInt comes first because asInt throws on a value that does not fit an int. jsoncpp
        // counts 3.0 as an int, so it passes here while 3.5 is refused.
        if (!v.isInt() || v.asInt() < min || v.asInt() > max) {
            fail(&v, place, quoted(key) + " must be a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max));
            return false;
        }
        out = v.asInt();
        return true;
    }

    bool readBool(const Json::Value& object, const char* key, bool& out, const std::string& place)
    {
        if (!object.isMember(key)) return true;
        // Nothing is converted: 0, 1 and "true" are refused.
        const Json::Value& v = object[key];
        if (!v.isBool()) {
            fail(&v, place, quoted(key) + " must be true or false");
            return false;
        }
        out = v.asBool();
        return true;
    }

    // Names are short, printable labels; empty only where `allowEmpty`.
    bool readName(const Json::Value& object, const char* key, bool required, bool allowEmpty, std::string& out,
                  const std::string& place)
    {
        // An absent name is a failure only when it is required. Otherwise the call succeeds and
        // out keeps what it had.
        if (!object.isMember(key)) {
            if (required) fail(&object, place, "missing " + quoted(key));
            return !required;
        }
        const Json::Value& v = object[key];
        if (!v.isString()) {
            fail(&v, place, quoted(key) + " must be a string");
            return false;
        }
        std::string s = v.asString();
        // size() counts bytes, so a name with non-ASCII letters reaches the limit sooner.
        if (s.size() > ArmatureFileReader::kMaxNameLength) {
            fail(&v, place, quoted(key) + " is longer than " + std::to_string(ArmatureFileReader::kMaxNameLength) +
                                " characters");
            return false;
        }
        if (s.empty() && !allowEmpty) {
            fail(&v, place, quoted(key) + " must not be empty");
            return false;
        }
        out = std::move(s);
        return true;
    }

    bool readEasing(const Json::Value& object, TweenEasing& out, const std::string& place)
    {
        // Without the key, out keeps what the caller put there, which for a key frame is the
        // easing of its movement.
        if (!object.isMember("tweenEasing")) return true;
        const Json::Value& v = object["tweenEasing"];
        if (!v.isString() || !tweenEasingFromName(v.asString(), out)) {
            // The list in this message is written by hand and has to be kept in step with the
            // names tweenEasingFromName accepts.
            fail(&v, place,
                 "\"tweenEasing\" must be one of none, linear, sineIn, sineOut, sineInOut, quadIn, quadOut, "
                 "quadInOut, cubicIn, cubicOut, cubicInOut");
            return false;
        }
        return true;
    }

    // Null means that there is nothing to iterate. For a required key a problem has then been
    // reported; for an optional one the key may simply be absent. An empty array is returned as it
    // is, and callers that need entries test for that themselves. The pointer leads into the JSON
    // tree and lasts only as long as the tree.
    const Json::Value* arrayMember(const Json::Value& object, const char* key, bool required, std::size_t maxSize,
                                   const std::string& place)
    {
        if (!object.isMember(key)) {
            if (required) fail(&object, place, "missing " + quoted(key));
            return nullptr;
        }
        const Json::Value& v = object[key];
        if (!v.isArray()) {
            fail(&v, place, quoted(key) + " must be an array");
            return nullptr;
        }
        if (v.size() > maxSize) {
            fail(&v, place, quoted(key) + " has more than " + std::to_string(maxSize) + " entries");
            return nullptr;
        }
        return &v;
    }

    void parseSheets(const Json::Value& root, ArmatureFileContent& out);
    std::shared_ptr<ArmatureData> parseArmature(const Json::Value& a, int index);
    bool parseBone(const Json::Value& b, Json::ArrayIndex index, const std::string& armaturePlace,
                   ArmatureData& armature);
    void parseDisplay(const Json::Value& d, const std::string& place, BoneData& bone);
    void linkBones(const std::vector<const Json::Value*>& boneValues, const std::string& place,
                   ArmatureData& armature);
    void parseMovement(const Json::Value& m, Json::ArrayIndex index, const std::string& armaturePlace,
                       ArmatureData& armature);
    void parseTrack(const Json::Value& t, Json::ArrayIndex index, const std::string& movementPlace,
                    const ArmatureData& armature, MovementData& movement);
    void parseKeyFrame(const Json::Value& k, const std::string& place, const BoneData* bone,
                       const MovementData& movement, MovementBoneData& track);

    // The same text the JSON tree was parsed from, as lineOf applies the tree's offsets to it.
    std::string_view _text;
    const std::string& _sourceName;
    // May be null: errors are then counted but not recorded.
    std::vector<ArmatureProblem>* _problems;
    int _errors = 0;
};

void Parser::parseRoot(const Json::Value& root, ArmatureFileContent& out)
{
    if (!root.isObject()) {
        fail(&root, "", "the file must be a JSON object");
        return;
    }
    checkKeys(root, {"version", "sheets", "armatures"}, "");
    // A file without a version is accepted. A wrong one is an error, yet the walk goes on so that
    // the rest is checked too.
    if (root.isMember("version")) {
        const Json::Value& v = root["version"];
        if (!v.isInt() || v.asInt() != 1) fail(&v, "", "\"version\" must be 1");
    }
    parseSheets(root, out);

    const Json::Value* armatures =
        arrayMember(root, "armatures", true, static_cast<std::size_t>(ArmatureFileReader::kMaxArmatures), "");
    if (!armatures) return;
    if (armatures->empty()) fail(armatures, "", "\"armatures\" is empty");
    std::unordered_set<std::string> names;
    for (Json::ArrayIndex i = 0; i < armatures->size(); ++i) {
        std::shared_ptr<ArmatureData> armature = parseArmature((*armatures)[i], static_cast<int>(i));
        // Null means that parseArmature has already reported why.
        if (!armature) continue;
        // The duplicate is found only after its full parse, so the problems inside it are reported
        // as well before it is dropped.
        if (!names.insert(armature->name).second) {
            fail(&(*armatures)[i], "armature " + quoted(armature->name), "a second armature of that name");
            continue;
        }
        out.armatures.push_back(std::move(armature));
    }
}

void Parser::parseSheets(const Json::Value& root, ArmatureFileContent& out)
{
    const Json::Value* sheets =
        arrayMember(root, "sheets", false, static_cast<std::size_t>(ArmatureFileReader::kMaxSheets), "");
    if (!sheets) return;
    for (Json::ArrayIndex i = 0; i < sheets->size(); ++i) {
        const Json::Value& s = (*sheets)[i];
        const std::string place = "sheets[" + std::to_string(i) + "]";
        if (!s.isString()) {
            fail(&s, place, "a sheet must be a file name");
            continue;
        }
        const std::string name = s.asString();
        // A name in a file may only point below the file's own folder.
        if (!FileUtils::isPlainRelativeName(name) || name.size() > ArmatureFileReader::kMaxNameLength) {
            fail(&s, place, "sheet " + quoted(name) + " must be a plain relative file name");
            continue;
        }
        bool seen = false;
        // A repeated sheet adds nothing new, so it is dropped with a warning and out.sheets keeps
        // each name once, in file order.
        for (const std::string& earlier : out.sheets) seen = seen || earlier == name;
        if (seen) {
            warn(&s, place, "sheet " + quoted(name) + " is named twice");
            continue;
        }
        out.sheets.push_back(name);
    }
}

// Null comes back only when the armature has no usable name or bone list. Smaller errors still
// yield an armature, so that its other parts and its name can be checked; the error count keeps it
// from reaching the game.
std::shared_ptr<ArmatureData> Parser::parseArmature(const Json::Value& a, int index)
{
    std::string place = "armatures[" + std::to_string(index) + "]";
    if (!a.isObject()) {
        fail(&a, place, "an armature must be an object");
        return nullptr;
    }
    auto armature = std::make_shared<ArmatureData>();
    armature->sourceFile = _sourceName;
    if (!readName(a, "name", true, false, armature->name, place)) return nullptr;
    // From here on problems name the armature itself, where the earlier ones could only give its
    // position, such as armatures[0].
    place = "armature " + quoted(armature->name);
    armature->animation.name = armature->name;
    checkKeys(a, {"name", "bones", "movements"}, place);

    const Json::Value* bones =
        arrayMember(a, "bones", true, static_cast<std::size_t>(ArmatureFileReader::kMaxBones), place);
    if (!bones) return nullptr;
    if (bones->empty()) fail(bones, place, "\"bones\" is empty");
    std::vector<const Json::Value*> boneValues; // beside armature->bones, for the lines of problems
    for (Json::ArrayIndex i = 0; i < bones->size(); ++i) {
        // Only an accepted bone adds its JSON value, which keeps boneValues[i] and
        // armature->bones[i] the same bone. linkBones indexes both with one number.
        if (parseBone((*bones)[i], i, place, *armature)) boneValues.push_back(&(*bones)[i]);
    }
    // Has to wait until all bones are read, since a bone may name a parent that comes later in the
    // file. Movements are read even if linking fails, as tracks need only the bone indices.
    linkBones(boneValues, place, *armature);

    if (const Json::Value* movements = arrayMember(
            a, "movements", false, static_cast<std::size_t>(ArmatureFileReader::kMaxMovements), place)) {
        for (Json::ArrayIndex i = 0; i < movements->size(); ++i) {
            parseMovement((*movements)[i], i, place, *armature);
        }
    }
    return armature;
}

// Returns true exactly when a bone was appended. A bad number or parent name does not prevent
// that: the bone keeps the default for that field, so children and tracks that name it do not
// cause further problems.
bool Parser::parseBone(const Json::Value& b, Json::ArrayIndex index, const std::string& armaturePlace,
                       ArmatureData& armature)
{
    const std::string indexPlace = armaturePlace + ", bones[" + std::to_string(index) + "]";
    if (!b.isObject()) {
        fail(&b, indexPlace, "a bone must be an object");
        return false;
    }
    BoneData bone;
    if (!readName(b, "name", true, false, bone.name, indexPlace)) return false;
    const std::string place = armaturePlace + ", bone " + quoted(bone.name);
    checkKeys(b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "z", "display", "displays"}, place);
    readName(b, "parent", false, true, bone.parentName, place);
    readNumber(b, "x", -kMaxCoordinate, kMaxCoordinate, bone.x, place);
    readNumber(b, "y", -kMaxCoordinate, kMaxCoordinate, bone.y, place);
    readNumber(b, "rotation", -kMaxCoordinate, kMaxCoordinate, bone.rotation, place);
    readNumber(b, "scaleX", -kMaxScale, kMaxScale, bone.scaleX, place);
    readNumber(b, "scaleY", -kMaxScale, kMaxScale, bone.scaleY, place);
    readInt(b, "z", -kMaxZOrder, kMaxZOrder, bone.zOrder, place);
    if (const Json::Value* displays =
            arrayMember(b, "displays", false, static_cast<std::size_t>(ArmatureFileReader::kMaxDisplays), place)) {
        for (Json::ArrayIndex i = 0; i < displays->size(); ++i) {
            parseDisplay((*displays)[i], place + ", displays[" + std::to_string(i) + "]", bone);
        }
    }
    // Needs the displays to be read first. With three displays the index may run from -1 to 2 and
    // starts at 0; with none, -1 is both the default and the only value allowed.
    const int lastDisplay = static_cast<int>(bone.displays.size()) - 1;
    bone.displayIndex = bone.displays.empty() ? -1 : 0;
    readInt(b, "display", -1, lastDisplay, bone.displayIndex, place);

    const int boneIndex = static_cast<int>(armature.bones.size());
    // The index is the size before the append, so it fits only if push_back follows. On a
    // duplicate, emplace changes nothing and the name keeps leading to the first bone.
    if (!armature.boneIndexByName.emplace(bone.name, boneIndex).second) {
        fail(&b, place, "a second bone of that name");
        return false;
    }
    armature.bones.push_back(std::move(bone));
    return true;
}

void Parser::parseDisplay(const Json::Value& d, const std::string& place, BoneData& bone)
{
    if (!d.isObject()) {
        fail(&d, place, "a display must be an object");
        return;
    }
    checkKeys(d, {"frame", "file", "pivot"}, place);
    DisplayData display;
    const bool hasFrame = d.isMember("frame");
    const bool hasFile = d.isMember("file");
    // Equal flags mean both keys or neither, and each of these is refused.
    if (hasFrame == hasFile) {
        fail(&d, place, "a display names either a \"frame\" or a \"file\"");
        return;
    }
    if (hasFrame) {
        if (!readName(d, "frame", true, false, display.name, place)) return;
    } else {
        // Set only for files; a sprite frame keeps the source a new DisplayData starts with.
        display.source = DisplayData::Source::File;
        if (!readName(d, "file", true, false, display.name, place)) return;
        if (!FileUtils::isPlainRelativeName(display.name)) {
            fail(&d["file"], place, "file " + quoted(display.name) + " must be a plain relative file name");
            return;
        }
    }
    if (d.isMember("pivot")) {
        const Json::Value& p = d["pivot"];
        // The order of the tests matters: the shape is settled before p[0] and p[1] are looked at,
        // and isNumeric comes before asDouble, which throws on a string. Values outside 0 to 1 are
        // allowed and put the pivot outside the picture.
        if (!p.isArray() || p.size() != 2 || !p[0].isNumeric() || !p[1].isNumeric() ||
            !std::isfinite(p[0].asDouble()) || !std::isfinite(p[1].asDouble()) ||
            std::fabs(p[0].asDouble()) > kMaxPivot || std::fabs(p[1].asDouble()) > kMaxPivot) {
            fail(&p, place, "\"pivot\" must be [x, y], two numbers (fractions of the picture)");
            return;
        }
        display.pivot = Vec2(static_cast<float>(p[0].asDouble()), static_cast<float>(p[1].asDouble()));
    }
    bone.displays.push_back(std::move(display));
}

// Resolves parent names and orders the bones parents first, refusing unknown
// parents and cycles (a cycle would make the pose recurse for ever).
void Parser::linkBones(const std::vector<const Json::Value*>& boneValues, const std::string& place,
                       ArmatureData& armature)
{
    const std::size_t count = armature.bones.size();
    bool linked = true;
    for (std::size_t i = 0; i < count; ++i) {
        BoneData& bone = armature.bones[i];
        // A root keeps the parent index a new BoneData starts with. That has to be negative, since
        // the walk below ends there.
        if (bone.parentName.empty()) continue;
        bone.parent = armature.getBoneIndex(bone.parentName);
        // Goes on to the next bone after a failure, so that every unknown parent is reported in
        // one run.
        if (bone.parent < 0) {
            fail(boneValues[i], place + ", bone " + quoted(bone.name),
                 "parent " + quoted(bone.parentName) + " is not a bone of this armature");
            linked = false;
        }
    }
    if (!linked) return;

    // 0 unvisited, 1 on the current walk up, 2 ordered.
    std::vector<int> state(count, 0);
    // The bones on the current walk, child first. Take hand (0) with parent arm (1), whose parent
    // is body (2): the walk from 0 gathers 0, 1, 2 and stops at the root, and the reversed chain
    // gives the order 2, 1, 0. The walks from 1 and 2 then find state 2 at once and add nothing.
    std::vector<int> chain;
    armature.updateOrder.reserve(count);
    for (std::size_t start = 0; start < count; ++start) {
        chain.clear();
        int b = static_cast<int>(start);
        while (b >= 0 && state[static_cast<std::size_t>(b)] == 0) {
            state[static_cast<std::size_t>(b)] = 1;
            chain.push_back(b);
            b = armature.bones[static_cast<std::size_t>(b)].parent;
        }
        // A walk can end in three ways: past a root, at a bone already ordered, or at a bone of
        // this same walk, and only the last is a cycle. If bones 0 and 1 are each other's parent,
        // the walk from 0 marks both and comes back to 0 in state 1.
        if (b >= 0 && state[static_cast<std::size_t>(b)] == 1) {
            const BoneData& looped = armature.bones[static_cast<std::size_t>(b)];
            fail(boneValues[static_cast<std::size_t>(b)], place + ", bone " + quoted(looped.name),
                 "the bone is its own ancestor (its parents form a cycle)");
            // Throws away the chains ordered so far, so updateOrder is either complete or empty.
            armature.updateOrder.clear();
            return;
        }
        // Reversed, because a parent must stand before its children. Whatever the top of the chain
        // hangs from is already in the order.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            state[static_cast<std::size_t>(*it)] = 2;
            armature.updateOrder.push_back(*it);
        }
    }
}

void Parser::parseMovement(const Json::Value& m, Json::ArrayIndex index, const std::string& armaturePlace,
                           ArmatureData& armature)
{
    const std::string indexPlace = armaturePlace + ", movements[" + std::to_string(index) + "]";
    if (!m.isObject()) {
        fail(&m, indexPlace, "a movement must be an object");
        return;
    }
    MovementData movement;
    if (!readName(m, "name", true, false, movement.name, indexPlace)) return;
    const std::string place = armaturePlace + ", movement " + quoted(movement.name);
    checkKeys(m, {"name", "duration", "loop", "durationTo", "tweenEasing", "speed", "frameRate", "bones"}, place);
    // Needs its own test, since readInt takes an absent key for success.
    if (!m.isMember("duration")) {
        fail(&m, place, "missing \"duration\"");
        return;
    }
    // A movement without a valid duration is given up here, because the duration bounds both the
    // number of key frames and their frame numbers.
    if (!readInt(m, "duration", 1, ArmatureFileReader::kMaxFrames, movement.duration, place)) return;
    readBool(m, "loop", movement.loop, place);
    readInt(m, "durationTo", 0, ArmatureFileReader::kMaxFrames, movement.durationTo, place);
    readEasing(m, movement.easing, place);
    // The range lets 0 through, so it is refused here. The test looks at the stored float, which
    // also catches a tiny value such as 1e-60 that becomes 0 when narrowed.
    if (readNumber(m, "speed", 0.0, 1000.0, movement.speedScale, place) && !(movement.speedScale > 0.0f)) {
        fail(&m["speed"], place, "\"speed\" must be above 0");
    }
    if (readNumber(m, "frameRate", 0.0, ArmatureFileReader::kMaxFrameRate, movement.frameRate, place) &&
        !(movement.frameRate > 0.0f)) {
        fail(&m["frameRate"], place, "\"frameRate\" must be above 0");
    }

    // One slot for each bone, -1 meaning no track. Must be sized before parseTrack, which indexes
    // it by bone.
    movement.trackOfBone.assign(armature.bones.size(), -1);
    if (const Json::Value* tracks =
            arrayMember(m, "bones", false, static_cast<std::size_t>(ArmatureFileReader::kMaxBones), place)) {
        for (Json::ArrayIndex i = 0; i < tracks->size(); ++i) {
            parseTrack((*tracks)[i], i, place, armature, movement);
        }
    }
    // Tested last, so that the tracks of a duplicate are checked too before it is dropped.
    if (armature.animation.getMovementIndex(movement.name) >= 0) {
        fail(&m, place, "a second movement of that name");
        return;
    }
    armature.animation.movements.push_back(std::move(movement));
}

void Parser::parseTrack(const Json::Value& t, Json::ArrayIndex index, const std::string& movementPlace,
                        const ArmatureData& armature, MovementData& movement)
{
    const std::string indexPlace = movementPlace + ", bones[" + std::to_string(index) + "]";
    if (!t.isObject()) {
        fail(&t, indexPlace, "a movement bone must be an object");
        return;
    }
    MovementBoneData track;
    if (!readName(t, "name", true, false, track.boneName, indexPlace)) return;
    const std::string place = movementPlace + ", bone " + quoted(track.boneName);
    checkKeys(t, {"name", "frames"}, place);
    track.bone = armature.getBoneIndex(track.boneName);
    if (track.bone < 0) {
        fail(&t["name"], place, "no bone of that name in the armature");
        return;
    }
    // A bone may have one track in a movement, as trackOfBone has room for a single index.
    if (movement.trackOfBone[static_cast<std::size_t>(track.bone)] >= 0) {
        fail(&t, place, "the bone has a second frame list in this movement");
        return;
    }
    // Frames run from 0 to duration inclusive and none may repeat, so a duration of 10 allows at
    // most 11 entries.
    const Json::Value* frames =
        arrayMember(t, "frames", true, static_cast<std::size_t>(movement.duration) + 1, place);
    if (!frames) return;
    if (frames->empty()) {
        fail(frames, place, "\"frames\" is empty");
        return;
    }
    // The pointer stays valid because the armature is const here and its bones cannot be moved by
    // growth.
    const BoneData* bone = &armature.bones[static_cast<std::size_t>(track.bone)];
    track.frames.reserve(frames->size());
    for (Json::ArrayIndex i = 0; i < frames->size(); ++i) {
        parseKeyFrame((*frames)[i], place + ", frames[" + std::to_string(i) + "]", bone, movement, track);
    }
    // The size before the append is the index of the new track: for bone 4 and two tracks stored
    // so far, trackOfBone[4] becomes 2. Written only now, so a track refused above leaves its slot
    // at -1.
    movement.trackOfBone[static_cast<std::size_t>(track.bone)] = static_cast<int>(movement.bones.size());
    movement.bones.push_back(std::move(track));
}

void Parser::parseKeyFrame(const Json::Value& k, const std::string& place, const BoneData* bone,
                           const MovementData& movement, MovementBoneData& track)
{
    if (!k.isObject()) {
        fail(&k, place, "a key frame must be an object");
        return;
    }
    checkKeys(k,
              {"frame", "x", "y", "rotation", "scaleX", "scaleY", "opacity", "display", "tweenEasing", "event"},
              place);
    KeyFrameData key;
    // Defaults come from the movement and the bone, not from the key before: a key without
    // "display" goes back to the bone's own display even if the previous key changed it.
    // parseMovement therefore reads the easing before the tracks.
    key.easing = movement.easing;
    key.displayIndex = bone->displayIndex;
    if (!k.isMember("frame")) {
        fail(&k, place, "missing \"frame\"");
        return;
    }
    if (!readInt(k, "frame", 0, movement.duration, key.frame, place)) return;
    // Keeps the frames of a track strictly rising. After frame 5, both another 5 and a 3 are
    // refused; the comparison is with the last key accepted.
    if (!track.frames.empty() && key.frame <= track.frames.back().frame) {
        fail(&k["frame"], place,
             "frame " + std::to_string(key.frame) + " does not come after frame " +
                 std::to_string(track.frames.back().frame));
        return;
    }
    bool ok = readNumber(k, "x", -kMaxCoordinate, kMaxCoordinate, key.x, place);
    // "&& ok" stands last on purpose: the read runs even after an earlier failure, so all bad
    // fields of a key are reported. With ok in front, the first failure would hide the others.
    ok = readNumber(k, "y", -kMaxCoordinate, kMaxCoordinate, key.y, place) && ok;
    ok = readNumber(k, "rotation", -kMaxCoordinate, kMaxCoordinate, key.rotation, place) && ok;
    ok = readNumber(k, "scaleX", -kMaxScale, kMaxScale, key.scaleX, place) && ok;
    ok = readNumber(k, "scaleY", -kMaxScale, kMaxScale, key.scaleY, place) && ok;
    int opacity = 255;
    ok = readInt(k, "opacity", 0, 255, opacity, place) && ok;
    key.opacity = static_cast<float>(opacity);
    // The same range as for the bone's own display, with -1 allowed.
    ok = readInt(k, "display", -1, static_cast<int>(bone->displays.size()) - 1, key.displayIndex, place) && ok;
    ok = readEasing(k, key.easing, place) && ok;
    // An event may be left out, but an empty name is an error.
    ok = readName(k, "event", false, false, key.event, place) && ok;
    if (ok) track.frames.push_back(std::move(key));
}

} // namespace

bool ArmatureFileReader::read(std::string_view text, const std::string& sourceName, ArmatureFileContent& out,
                              std::vector<ArmatureProblem>* problems)
{
    // Cleared first, so every failing return leaves out empty and not with the content of an
    // earlier read.
    out = ArmatureFileContent{};
    Parser parser(text, sourceName, problems);
    // The size is tested before the two steps that go through the text. Shifting by 20 turns bytes
    // into MiB for the message.
    if (text.size() > kMaxFileBytes) {
        parser.failAtLine(0, "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
        return false;
    }
    if (!nestingWithin(text, kMaxNesting)) {
        parser.failAtLine(0, "brackets nest deeper than " + std::to_string(kMaxNesting) + " levels");
        return false;
    }

    Json::CharReaderBuilder builder;
    // Strict mode refuses comments, trailing commas, repeated keys and text after the root value.
    // It replaces the settings as a whole, so the two below have to be set after it.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    // Set well above kMaxNesting, so that nestingWithin refuses deep input before jsoncpp reaches
    // its own limit and throws.
    builder.settings_["stackLimit"] = kMaxNesting * 4;
    builder.settings_["skipBom"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    bool parsed = false;
    // The nesting check keeps jsoncpp from throwing; this is the last guard
    // should some other input make it throw anyway.
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& e) {
        errors = std::string("* Line 0\n  ") + e.what() + "\n";
        parsed = false;
    }
    if (!parsed) {
        int line = 0;
        std::string message;
        splitParseError(errors, line, message);
        parser.failAtLine(line, message);
        return false;
    }

    // Filled apart from out and moved there only when no error was counted, so a caller never sees
    // a half-checked file. Warnings do not count, and the read can succeed with some in the list.
    ArmatureFileContent content;
    parser.parseRoot(root, content);
    if (parser.hasErrors()) return false;
    out = std::move(content);
    return true;
}

} // namespace pw
