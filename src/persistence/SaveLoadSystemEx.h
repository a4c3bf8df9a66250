// The level save the universe uses: every file operation goes through these
// five overrides, so that a platform whose storage differs (a sandboxed or
// cloud-backed directory) replaces them here and nowhere else. On desktop they
// are the plain file operations of the base.
#pragma once

#include "persistence/SaveLoadSystem.h"

namespace pw {

class SaveLoadSystemEx : public SaveLoadSystem {
public:
    // Initialised and handed to the release pool: retain it to keep it.
    static SaveLoadSystemEx* create();
    ~SaveLoadSystemEx() override = default;

    bool init() override;
    bool checkFileExist(const std::string& path) const override;
    bool removeFile(const std::string& path) const override;
    bool readFromFile(VariantMap& map, const std::string& path) const override;
    bool writeToFile(const VariantMap& map, const std::string& path) const override;

protected:
    SaveLoadSystemEx() = default;
};

} // namespace pw
