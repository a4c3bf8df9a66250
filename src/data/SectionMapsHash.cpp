// The maps are found as the game finds them (the asset search path), so the
// hash is of the files a run would load.
#include "data/SectionMapsHash.h"

#include <cstdio>

#include <zlib.h>

#include "data/ChapterLevelManager.h"
#include "data/FileLimits.h"
#include "engine/platform/FileUtils.h"

namespace pw {

std::string computeSectionMapsHash(int chapter, int level, int section)
{
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    const FileUtils& files = FileUtils::getInstance();
    uLong crc = crc32(0L, Z_NULL, 0);
    for (int world = 0; world < 2; ++world) {
        const std::string name = levels.getStoryMapFileName(world, chapter, level, section);
        const std::string path = files.fullPathForFilename(name);
        if (path.empty()) return {};
        const std::string bytes = files.getStringFromFile(path, readLimit::kMap);
        if (bytes.empty()) return {};
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc & 0xffffffffUL));
    return text;
}

} // namespace pw
