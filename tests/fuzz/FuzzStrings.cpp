// Fuzzes the string tables a language switch reads: the bytes up to the first
// NUL are the country table, the rest the default table (overrides, fonts),
// each raw and scrambled, and every text and font is then asked for.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "data/LocalizationManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// Sums the lengths of whatever the getters return, so each string is really read; the total means
// nothing in itself.
std::size_t askEverything(pw::LocalizationManager& strings)
{
    std::size_t seen = strings.getLocalizedFontName().size() + strings.getLanguage().size();
    const Json::Value& table = strings.getStrings();
    // JsonCpp's getMemberNames accepts only an object or null, and the fuzzed table may be another
    // kind of value.
    if (table.isObject()) {
        for (const std::string& key : table.getMemberNames()) seen += strings.getString(key).size();
    }
    for (int chapter = -1; chapter <= 6; ++chapter) seen += strings.getChapterName(chapter).size();
    for (const char* country : {"CA", "FR", "default", "", "fonts"}) seen += strings.getCountryFonts(country).size();
    seen += strings.getString("").size() + strings.getString("fonts").size();
    strings.registerCountryFonts();
    return seen;
}

void readTables(std::string_view country, std::string_view defaults)
{
    const std::string& dir = pw::fuzz::scratchDir();
    pw::fuzz::writeFile(dir + "res_fr-CA/strings.json", country);
    pw::fuzz::writeFile(dir + "res/default_strings.json", defaults);
    pw::LocalizationManager& strings = pw::LocalizationManager::getInstance();
    // The manager is a singleton, so both files must be on disk before this call, and each round
    // starts over the tables of the one before.
    strings.initWithLanguage("fr", "CA");
    // The volatile store keeps the optimizer from dropping the sum and the reads behind it.
    volatile std::size_t sink = askEverything(strings);
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pw::setLogLevel(pw::LogLevel::Silent);
    pw::FileUtils::getInstance().setSearchPaths({pw::fuzz::scratchDir()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    // With "ab", NUL, "cd" the split is 2 and the tables are "ab" and "cd". Without a NUL, find
    // gives npos, substr takes the whole input as the country table and the default table is
    // empty.
    const std::string_view country = bytes.substr(0, split);
    const std::string_view defaults = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
    readTables(country, defaults);
    readTables(pw::fuzz::scrambled(country), pw::fuzz::scrambled(defaults));
    return 0;
}
