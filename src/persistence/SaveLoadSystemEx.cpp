// The desktop storage of the level save: the base's file operations.
#include "persistence/SaveLoadSystemEx.h"

namespace pw {

// Builds its own object instead of calling the base's create(), which would return a plain
// SaveLoadSystem without these overrides.
SaveLoadSystemEx* SaveLoadSystemEx::create()
{
    auto* system = new SaveLoadSystemEx();
    system->init();
    system->autorelease();
    return system;
}

bool SaveLoadSystemEx::init()
{
    return SaveLoadSystem::init();
}

bool SaveLoadSystemEx::checkFileExist(const std::string& path) const
{
    return SaveLoadSystem::checkFileExist(path);
}

bool SaveLoadSystemEx::removeFile(const std::string& path) const
{
    return SaveLoadSystem::removeFile(path);
}

// The qualified call bypasses virtual dispatch; without the base's name this method would call
// itself endlessly. The same holds for the other overrides.
bool SaveLoadSystemEx::readFromFile(VariantMap& map, const std::string& path) const
{
    return SaveLoadSystem::readFromFile(map, path);
}

bool SaveLoadSystemEx::writeToFile(const VariantMap& map, const std::string& path) const
{
    return SaveLoadSystem::writeToFile(map, path);
}

} // namespace pw
