// Fuzzes what a level makes of the catalogue: JSON bytes that hold an object
// become the catalogue, and section 1-1-1 is entered and stepped with it, so
// every record value units, blocks and triggers read is taken into play.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <json/value.h>

#include "FuzzFiles.h"
#include "FuzzLevel.h"
#include "data/DataManager.h"
#include "data/ValueHelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pw::fuzz::setUpLevels("", pw::fuzz::scratchDir() + "data/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Json::Value root = pw::ValueHelper::convertStringToJson(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!root.isObject()) return 0;
    pw::DataManager* catalogue = pw::DataManager::getInstance();
    catalogue->unload();
    catalogue->loadFromJson(root);
    pw::fuzz::playLevel(false, 20);
    return 0;
}
