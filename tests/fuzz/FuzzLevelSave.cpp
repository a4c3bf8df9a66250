// Fuzzes the level's recovery save as "--recover" meets it: the bytes are
// section 1-1-1's save, raw and scrambled; a file the reader accepts is then
// recovered into the running level, which is stepped a third of a second.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "FuzzLevel.h"
#include "engine/base/ReleasePool.h"
#include "persistence/SaveLoadSystem.h"
#include "world/Universe.h"

namespace {

std::string saveDir()
{
    return pw::fuzz::scratchDir() + "data/";
}

void clearSaveDir()
{
    // Refused files are set aside beside the save: clear them away each time.
    std::error_code ec;
    std::filesystem::remove_all(saveDir(), ec);
    std::filesystem::create_directories(saveDir(), ec);
}

// The reader alone, as the level asks before it offers a recovery.
bool accepted(std::string_view bytes, const std::string& path)
{
    clearSaveDir();
    pw::fuzz::writeFile(path, bytes);
    pw::VariantMap map;
    pw::SaveLoadSystem* reader = pw::SaveLoadSystem::create();
    const bool ok = reader->readFromFile(map, path);
    pw::ReleasePool::getInstance().clear();
    return ok;
}

void recover(std::string_view bytes, const std::string& path)
{
    clearSaveDir();
    pw::fuzz::writeFile(path, bytes);
    pw::fuzz::playLevel(true, 20);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pw::fuzz::setUpLevels("", saveDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = pw::Universe::getInstance()->getSaveLoadSystem()->getFullFileName(1, 1, 1);
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::string fromPlain = pw::fuzz::scrambled(raw);
    // Raw bytes almost never decode to an object: only the reader sees them
    // unless they do. The level is loaded only for what the reader lets in.
    for (const std::string_view bytes : {raw, std::string_view(fromPlain)}) {
        if (accepted(bytes, path)) recover(bytes, path);
    }
    return 0;
}
