// Fuzzes the catalogue (data/data.json) through the game's own load: the
// bytes are the file, as they are and scrambled, and after the load every
// lookup the game makes is asked, with the ids the file itself names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "data/CatalogueCheck.h"
#include "data/DataManager.h"
#include "data/EntityType.h"
#include "engine/base/Log.h"

namespace {

// Adds up the sizes of what the lookups return; the total means nothing in itself, but it gives
// loadOnce one value that depends on them.
std::size_t askEverything(const pw::DataManager& catalogue)
{
    std::size_t seen = 0;
    for (pw::EntityType type : {pw::EntityType::Block, pw::EntityType::Trigger, pw::EntityType::Character,
                                pw::EntityType::Decoration}) {
        for (const Json::Value& record : catalogue.getEntityRecords(type)) {
            const Json::Value& id = record["id"];
            // In JsonCpp asString throws on an array or object, so a record whose id is not a
            // string is passed over.
            if (id.isString()) seen += catalogue.getEntityData(type, id.asString()).size();
        }
        // Asked once per type even when the file has no records of that type.
        seen += catalogue.getEntityData(type, "").size();
    }
    seen += catalogue.getBlockData("block").size() + catalogue.getTriggerData("item").size();
    seen += catalogue.getCharacterData("character_hero_little_girl").size();
    seen += catalogue.getMudData("mud").size() + catalogue.getAudioEntry().size();
    // Runs from -1 to 8, so a negative index is asked as well as small ones, whatever number of
    // entries the file holds.
    for (int index = -1; index <= 8; ++index) {
        seen += catalogue.getZoomPreset(index).size() + catalogue.getSkinName(index).size();
        seen += catalogue.getVideoURL(index).size() + catalogue.getVideoURL(1, index).size();
    }
    seen += static_cast<std::size_t>(catalogue.getCoinPrice("skip"));
    seen += static_cast<std::size_t>(catalogue.getCoinPrice("recover"));
    seen += catalogue.getAchievementId("dead_times").size();
    seen += catalogue.getEffectLibrary().size() + catalogue.getDynamicElements().size();
    seen += catalogue.getSubtitle("opening").size();
    for (const char* code : {"", "1", "a", "ab"}) seen += catalogue.getStonehengePatterns(code).size();
    seen += pw::CatalogueCheck::check(catalogue.getRoot()).size();
    return seen;
}

void loadOnce(std::string_view bytes)
{
    const std::string path = pw::fuzz::scratchDir() + "data.json";
    pw::fuzz::writeFile(path, bytes);
    pw::DataManager* catalogue = pw::DataManager::getInstance();
    // The catalogue is one shared instance and loading appends to its indexed records, so without
    // this the raw pass would leak into the scrambled one, and each input into the next.
    catalogue->unload();
    catalogue->load(path, true);
    // The volatile write keeps the compiler from dropping the sum as unused.
    volatile std::size_t sink = askEverything(*catalogue);
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A static initialiser runs once per process, so the log is silenced on the first input only;
    // the comma expression just yields true.
    static const bool quiet = (pw::setLogLevel(pw::LogLevel::Silent), true);
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    loadOnce(bytes);
    // Encoded first, so that input which is readable JSON still reaches the parser after load has
    // decoded it.
    loadOnce(pw::fuzz::scrambled(bytes));
    return 0;
}
