// Fuzzes the readers of the game's scrambled JSON files: the bytes are taken as
// a scrambled file, parsed, and then read as a catalogue and as a user file
// (checked, repaired and read back), as the game does with what it finds on disk.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/CatalogueCheck.h"
#include "data/DataManager.h"
#include "data/ValueHelper.h"
#include "engine/base/Log.h"
#include "persistence/UserDataDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pw::setLogLevel(pw::LogLevel::Silent);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    pw::ValueHelper::decode(bytes);
    Json::Value json = pw::ValueHelper::convertStringToJson(bytes);

    pw::DataManager* catalogue = pw::DataManager::getInstance();
    // Records are appended to those already indexed: without this every input
    // would add to the last, and the process would grow until it is killed.
    catalogue->unload();
    catalogue->loadFromJson(json);
    std::size_t seen = pw::CatalogueCheck::check(json).size();
    seen += catalogue->getCharacterData("character_hero_little_girl").size();
    seen += static_cast<std::size_t>(catalogue->getCoinPrice("skip"));

    if (pw::UserDataDocument::isLegal(json)) {
        Json::Value document = json;
        pw::UserDataDocument::repair(document, "fuzz");
        seen += static_cast<std::size_t>(
            pw::UserDataDocument::readCheckPoint(pw::UserDataDocument::member(document, "Configure")));
    }
    std::string again = pw::ValueHelper::convertJsonToString(json);
    return seen + again.size() == static_cast<std::size_t>(-1);
}
