#include "persistence/UserDataFile.h"

#include <filesystem>
#include <system_error>

#include "data/FileLimits.h"
#include "data/ValueHelper.h"
#include "engine/base/Log.h"

namespace pw {

namespace fs = std::filesystem;

UserDataFile::ReadResult UserDataFile::read(const std::string& path, Json::Value& document)
{
    std::error_code ec;
    // A broken symlink or a directory in the file's place counts as a file we
    // cannot use: it must not be taken for a first start and written over.
    fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
    if (ValueHelper::readJsonFromFile(document, path, true, readLimit::kUserFile)) return ReadResult::Read;
    return ReadResult::Unreadable;
}

std::string UserDataFile::setAside(const std::string& path, const std::string& stamp)
{
    const std::string base = path + ".unreadable-" + stamp;
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n) {
        if (n > 1000) {
            logError("user data: cannot find a free name to set '" + path + "' aside");
            return {};
        }
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        logError("user data: cannot set unreadable '" + path + "' aside as '" + target + "': " + ec.message());
        return {};
    }
    logWarning("user data: '" + path + "' cannot be read; set aside as '" + target + "'");
    return target;
}

bool UserDataFile::write(const Json::Value& document, const std::string& path)
{
    return ValueHelper::writeJsonToFile(document, path, true);
}

} // namespace pw
