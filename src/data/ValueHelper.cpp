/*
 * Turns variants into JSON text and back, and stores that text in files, optionally scrambled. A
 * write goes from variant to JSON value, to one compact text, to XORed bytes, to an atomic file
 * write; a read resolves the path, loads the bytes, undoes the XOR, parses, and only then hands
 * over the result. The two directions are not exact mirrors: a byte comes back as an integer and
 * an int-keyed map as a vector. Both path resolvers search in the same order, so a relative name
 * written here is found again by a later read. The only state kept between calls is two constant
 * sets of parser and writer settings.
 */
#include "data/ValueHelper.h"

#include <exception>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>

#include "data/JsonUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

// The key is a build setting (PW_SCRAMBLE_KEY in CMake) so that it can change
// per build without touching code; every file of a build shares it.
#ifndef PW_SCRAMBLE_KEY
#error "PW_SCRAMBLE_KEY must be defined by the build (six ASCII characters)"
#endif

namespace pw {
namespace {

// As a string_view the key's size leaves out the literal's terminating zero. Counting that zero
// would make the key repeat every seven bytes instead of six, and existing files would no longer
// decode.
constexpr std::string_view kScrambleKey = PW_SCRAMBLE_KEY;
static_assert(kScrambleKey.size() == 6, "PW_SCRAMBLE_KEY must be exactly six characters");

// An int-keyed map becomes an array as long as its largest key; a stray huge key
// must not make the writer allocate gigabytes.
constexpr int kMaxIntKey = 1 << 20;

Json::StreamWriterBuilder compactWriterSettings()
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["commentStyle"] = "None";
    builder["emitUTF8"] = true;
    builder["precision"] = 17; // enough for every double to read back exactly
    return builder;
}

Json::CharReaderBuilder readerSettings()
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["failIfExtra"] = true; // garbage after the value means a damaged file
    builder["stackLimit"] = 256;   // nesting depth; deeper files are rejected
    return builder;
}

// On failure out may hold a partial value, so callers must drop it. errors may be null when nobody
// wants the message. The settings are built once, while each call gets a reader of its own.
bool parseJson(std::string_view text, Json::Value& out, std::string* errors)
{
    static const Json::CharReaderBuilder builder = readerSettings();
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The library throws on some inputs (nesting past the stack limit); a file
    // must never take the game down, so that is a parse failure like any other.
    try {
        return reader->parse(text.data(), text.data() + text.size(), &out, errors);
    } catch (const std::exception& e) {
        if (errors) *errors = e.what();
        return false;
    }
}

} // namespace

// The key restarts every keyLength bytes: with six key bytes, buffer[6] is combined with key[0]
// again. A buffer must therefore be processed from its first byte in one call, because a second
// call on a later chunk would start the key over. The result is true on every path and carries no
// error information.
bool ValueHelper::xorm(unsigned char* buffer, std::size_t length, const unsigned char* key, std::size_t keyLength)
{
    if (!buffer || !key || keyLength == 0) return true;
    for (std::size_t i = 0; i < length; ++i) buffer[i] ^= key[i % keyLength];
    return true;
}

bool ValueHelper::xorm(unsigned char* buffer, std::size_t length)
{
    return xorm(buffer, length, reinterpret_cast<const unsigned char*>(kScrambleKey.data()), kScrambleKey.size());
}

bool ValueHelper::xorm(char* buffer, std::size_t length)
{
    return xorm(reinterpret_cast<unsigned char*>(buffer), length);
}

std::string_view ValueHelper::getScrambleKey()
{
    return kScrambleKey;
}

// Recurses through containers, so nested variants become nested JSON. Byte and integer share one
// JSON form, which is why the distinction is lost in a file.
Json::Value ValueHelper::convertVariantToJsonValue(const VariantValue& variant)
{
    using Type = VariantValue::Type;
    switch (variant.getType()) {
    case Type::NONE:
        return Json::Value();
    case Type::BYTE:
    case Type::INTEGER:
        return Json::Value(variant.asInt());
    case Type::FLOAT:
        return JsonUtils::floatValue(variant.asFloat());
    case Type::DOUBLE:
        return Json::Value(variant.asDouble());
    case Type::BOOLEAN:
        return Json::Value(variant.asBool());
    case Type::STRING:
        return Json::Value(variant.asString());
    case Type::VECTOR: {
        Json::Value array(Json::arrayValue);
        for (const VariantValue& element : variant.asValueVector()) array.append(convertVariantToJsonValue(element));
        return array;
    }
    case Type::MAP: {
        Json::Value object(Json::objectValue);
        for (const auto& [key, value] : variant.asValueMap()) object[key] = convertVariantToJsonValue(value);
        return object;
    }
    case Type::INT_KEY_MAP: {
        Json::Value array(Json::arrayValue);
        const VariantIntMap& map = variant.asIntKeyMap();
        int last = -1;
        // The first pass finds the largest accepted key so that the array is sized once. Keys -1,
        // 2 and 5 give one warning, last = 5 and six elements, with 0, 1, 3 and 4 null. If no key
        // is accepted, last stays -1 and the result is an empty array, not null.
        for (const auto& entry : map) {
            if (entry.first < 0 || entry.first > kMaxIntKey) {
                logWarning("json: dropped int key " + std::to_string(entry.first) + " outside 0.."
                           + std::to_string(kMaxIntKey));
                continue;
            }
            if (entry.first > last) last = entry.first;
        }
        if (last >= 0) array.resize(static_cast<Json::ArrayIndex>(last + 1)); // gaps stay null
        for (const auto& [key, value] : map) {
            // Must reject the same keys as the first pass: a negative key cast to ArrayIndex would
            // become a huge index. The warning was already given there.
            if (key < 0 || key > kMaxIntKey) continue;
            array[static_cast<Json::ArrayIndex>(key)] = convertVariantToJsonValue(value);
        }
        return array;
    }
    }
    return Json::Value();
}

// An array always becomes a vector, even one written from an int-keyed map; its gaps return as
// none elements, so each value still sits at its old key.
VariantValue ValueHelper::convertJsonToVariant(const Json::Value& json)
{
    switch (json.type()) {
    case Json::nullValue:
        return VariantValue();
    case Json::intValue:
        return VariantValue(json.asLargestInt()); // past the int range it is kept as a double
    case Json::uintValue:
        return VariantValue(json.asLargestUInt());
    case Json::realValue:
        return VariantValue(json.asDouble());
    case Json::stringValue:
        return VariantValue(json.asString());
    case Json::booleanValue:
        return VariantValue(json.asBool());
    case Json::arrayValue: {
        VariantVector vector;
        vector.reserve(json.size());
        for (const Json::Value& element : json) vector.push_back(convertJsonToVariant(element));
        return VariantValue(std::move(vector));
    }
    case Json::objectValue: {
        VariantMap map;
        for (auto it = json.begin(); it != json.end(); ++it) map.emplace(it.name(), convertJsonToVariant(*it));
        return VariantValue(std::move(map));
    }
    }
    return VariantValue();
}

std::string ValueHelper::convertJsonToString(const Json::Value& json)
{
    static const Json::StreamWriterBuilder builder = compactWriterSettings();
    std::string text = Json::writeString(builder, json);
    text += '\n';
    return text;
}

Json::Value ValueHelper::convertStringToJson(std::string_view text)
{
    Json::Value json;
    // Returns a fresh null instead of json, which a failed parse may have partly filled. The text
    // "null" gives the same result, so a caller cannot tell the two apart.
    if (!parseJson(text, json, nullptr)) return Json::Value();
    return json;
}

std::string ValueHelper::convertVariantToString(const VariantValue& variant)
{
    return convertJsonToString(convertVariantToJsonValue(variant));
}

VariantValue ValueHelper::convertStringToVariant(std::string_view text)
{
    return convertJsonToVariant(convertStringToJson(text));
}

// An absolute path skips the search and only has to exist. For a relative one, a hit in the search
// paths wins over a file of the same name in the writable directory.
std::string ValueHelper::resolveReadPath(const std::string& path)
{
    FileUtils& files = FileUtils::getInstance();
    if (path.empty()) return {};
    if (FileUtils::isAbsolutePath(path)) return files.isFileExist(path) ? path : std::string();
    std::string full = files.fullPathForFilename(path);
    if (!full.empty()) return full;
    // Files the game wrote itself live in the writable directory, which is not a
    // search path; a relative name written there must read back the same way.
    std::string writable = files.getWritablePath() + path;
    return files.isFileExist(writable) ? writable : std::string();
}

std::string ValueHelper::resolveWritePath(const std::string& path)
{
    FileUtils& files = FileUtils::getInstance();
    if (path.empty() || FileUtils::isAbsolutePath(path)) return path;
    // A name the search paths already know is overwritten where it was found. Sending it to the
    // writable directory instead would leave reads returning the old file, since they try the
    // search paths first.
    std::string full = files.fullPathForFilename(path);
    return full.empty() ? files.getWritablePath() + path : full;
}

bool ValueHelper::writeJsonToFile(const Json::Value& json, const std::string& path, bool scrambled)
{
    std::string full = resolveWritePath(path);
    if (full.empty()) {
        logWarning("json: cannot write a file with an empty name");
        return false;
    }
    std::string bytes = convertJsonToString(json);
    if (scrambled) encode(bytes);
    // The atomic write logs its own failure, naming the file.
    return FileUtils::getInstance().writeStringToFile(bytes, full);
}

bool ValueHelper::readJsonFromFile(Json::Value& json, const std::string& path, bool scrambled,
                                   const ReadLimit& limit)
{
    // A missing file is normal (first run, no save yet): false, quietly.
    std::string full = resolveReadPath(path);
    if (full.empty()) return false;
    std::vector<unsigned char> data;
    const FileReadResult read = FileUtils::getInstance().readFile(full, data, limit);
    // A file too large or unreadable has been logged by the read.
    if (read != FileReadResult::Read) return false;
    if (data.empty()) {
        logWarning("json: '" + full + "' is empty");
        return false;
    }
    // Has to come before parsing, and the flag must match the one used for writing, since nothing
    // in the file records whether it is scrambled.
    if (scrambled) decode(data.data(), data.size());
    Json::Value parsed;
    std::string errors;
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (!parseJson(text, parsed, &errors)) {
        // The parser's message can span several lines; the log gets the first. Without a line
        // break, find returns npos and substr keeps the whole message.
        std::string firstLine = errors.substr(0, errors.find('\n'));
        logWarning("json: '" + full + "' is not valid " + (scrambled ? "scrambled " : "") + "JSON: " + firstLine);
        return false;
    }
    // A file holding just null parses well but counts as a failed read, so a none variant written
    // to a file does not read back.
    if (parsed.isNull()) {
        logWarning("json: '" + full + "' holds null");
        return false;
    }
    json = std::move(parsed);
    return true;
}

bool ValueHelper::writeVariantToFile(const VariantValue& variant, const std::string& path, bool scrambled)
{
    return writeJsonToFile(convertVariantToJsonValue(variant), path, scrambled);
}

bool ValueHelper::readVariantFromFile(VariantValue& variant, const std::string& path, bool scrambled)
{
    Json::Value json;
    if (!readJsonFromFile(json, path, scrambled)) return false;
    variant = convertJsonToVariant(json);
    return true;
}

// Children are cleaned before the erase, so containers that become none are removed in the same
// pass: {a: [none, {}]} turns into {a: [none, none]}, then {a: none}, then none. A container that
// was empty from the start also becomes none.
void ValueHelper::cleanNull(VariantValue& variant)
{
    using Type = VariantValue::Type;
    switch (variant.getType()) {
    case Type::VECTOR: {
        VariantVector& vector = variant.asValueVector();
        for (VariantValue& element : vector) cleanNull(element);
        // Later elements move up, so [1, none, 2] becomes [1, 2] and positions are not kept.
        std::erase_if(vector, [](const VariantValue& v) { return v.isNull(); });
        // clear() ends the life of the container that the local reference names, so nothing may
        // use the reference afterwards. The map cases below follow the same rule.
        if (vector.empty()) variant.clear();
        break;
    }
    case Type::MAP: {
        VariantMap& map = variant.asValueMap();
        for (auto& entry : map) cleanNull(entry.second);
        std::erase_if(map, [](const auto& entry) { return entry.second.isNull(); });
        if (map.empty()) variant.clear();
        break;
    }
    case Type::INT_KEY_MAP: {
        VariantIntMap& map = variant.asIntKeyMap();
        for (auto& entry : map) cleanNull(entry.second);
        // Unlike in a vector, the remaining entries keep their keys.
        std::erase_if(map, [](const auto& entry) { return entry.second.isNull(); });
        if (map.empty()) variant.clear();
        break;
    }
    default:
        break;
    }
}

} // namespace pw
