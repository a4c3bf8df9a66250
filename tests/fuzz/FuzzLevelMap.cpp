// Fuzzes the game's side of a map: the bytes are section 1-1-1's black map
// (beside the shipped white one), and the level is entered and stepped, so the
// terrain, objects and properties the game reads into units are all used.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "FuzzLevel.h"

namespace {

std::string mapsDir()
{
    return pw::fuzz::scratchDir() + "maps/";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The map names its pictures relative to itself (tiles/..., ../res/...):
    // the same folders beside the fuzzed map find the shipped ones.
    std::error_code ec;
    const std::string content = pw::fuzz::contentDir();
    std::filesystem::create_directories(mapsDir() + "map", ec);
    std::filesystem::create_directory_symlink(content + "map/tiles", mapsDir() + "map/tiles", ec);
    std::filesystem::create_directory_symlink(content + "res", mapsDir() + "res", ec);
    pw::fuzz::setUpLevels(mapsDir(), pw::fuzz::scratchDir() + "data/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pw::fuzz::writeFile(mapsDir() + "map/1_1_1_black.tmx", std::string_view(reinterpret_cast<const char*>(data), size));
    pw::fuzz::playLevel(false, 20);
    return 0;
}
