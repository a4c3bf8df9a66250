// Variant <-> JSON conversion and the one file layout every persistent game file
// uses: compact JSON text plus a line feed, XOR-scrambled as a whole with the
// build's key unless a caller asks for plain text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <json/value.h>

#include "engine/base/VariantValue.h"
#include "engine/platform/ReadLimit.h"

namespace pw {

class ValueHelper {
public:
    // Repeating-key XOR in place: byte i ^= key[i % keyLength]. Applying it twice
    // with the same key restores the buffer. An empty buffer or key is left as is.
    static bool xorm(unsigned char* buffer, std::size_t length, const unsigned char* key,
                     std::size_t keyLength);
    // The same with the game's fixed key (a build setting).
    static bool xorm(unsigned char* buffer, std::size_t length);
    static bool xorm(char* buffer, std::size_t length);
    static bool encode(unsigned char* buffer, std::size_t length) { return xorm(buffer, length); }
    static bool decode(unsigned char* buffer, std::size_t length) { return xorm(buffer, length); }
    static bool encode(std::string& bytes) { return xorm(bytes.data(), bytes.size()); }
    static bool decode(std::string& bytes) { return xorm(bytes.data(), bytes.size()); }
    // The game's key; files written with one key read back only with the same.
    static std::string_view getScrambleKey();

    // none -> null; byte/int -> int; float/double -> real; bool; string; vector
    // -> array; map -> object; int-keyed map -> array indexed by key (gaps null,
    // negative keys dropped).
    static Json::Value convertVariantToJsonValue(const VariantValue& variant);
    // null -> none; integers -> int (or double when past the int range); real ->
    // double; string; bool; array -> vector; object -> map.
    static VariantValue convertJsonToVariant(const Json::Value& json);

    // Compact text with one trailing line feed, exactly the file's content.
    static std::string convertJsonToString(const Json::Value& json);
    // A null value when the text does not parse.
    static Json::Value convertStringToJson(std::string_view text);
    static std::string convertVariantToString(const VariantValue& variant);
    static VariantValue convertStringToVariant(std::string_view text);

    // Relative paths resolve through the search paths; a relative name found
    // nowhere is a file in the writable directory. Writes are atomic: on failure
    // the old file stays, one line is logged and the result is false.
    static bool writeJsonToFile(const Json::Value& json, const std::string& path, bool scrambled = true);
    // The target is assigned only on success (file read, parsed, not null).
    // A file beyond the limit of its kind is refused before it is read.
    static bool readJsonFromFile(Json::Value& json, const std::string& path, bool scrambled = true,
                                 const ReadLimit& limit = readLimit::kAnyFile);
    static bool writeVariantToFile(const VariantValue& variant, const std::string& path,
                                   bool scrambled = true);
    static bool readVariantFromFile(VariantValue& variant, const std::string& path, bool scrambled = true);

    // Removes none values from vectors and maps, depth first; a container left
    // empty becomes none itself, so it vanishes from its parent.
    static void cleanNull(VariantValue& variant);

    // Where a relative name is read from / written to (see above); "" when a read
    // finds nothing.
    static std::string resolveReadPath(const std::string& path);
    static std::string resolveWritePath(const std::string& path);
};

} // namespace pw
