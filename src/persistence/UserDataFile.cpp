/*
 * Tells a missing user file from an unusable one, keeps old contents under another name and writes
 * new ones. setAside moves the file away, while copyAside leaves it in place. Both take their
 * target from freeNameFor, so a file kept earlier is not replaced, and both report failure as an
 * empty string.
 */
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
    // Only a clear not_found means Missing. A failed status query gives another type, so it goes
    // on to the read and ends as Unreadable when that fails.
    if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
    if (ValueHelper::readJsonFromFile(document, path, true, readLimit::kUserFile)) return ReadResult::Read;
    return ReadResult::Unreadable;
}

namespace {

// "<base>", else "<base>-2", "-3"...; "" when a thousand are taken.
std::string freeNameFor(const std::string& base)
{
    std::string target = base;
    std::error_code ec;
    // A name whose status cannot be read counts as taken. With base and base-2 present the loop
    // ends at base-3.
    for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n) {
        if (n > 1000) return {};
        target = base + "-" + std::to_string(n);
    }
    return target;
}

} // namespace

std::string UserDataFile::setAside(const std::string& path, const std::string& stamp)
{
    const std::string target = freeNameFor(path + ".unreadable-" + stamp);
    if (target.empty()) {
        logError("user data: cannot find a free name to set '" + path + "' aside");
        return {};
    }
    std::error_code ec;
    // On POSIX a rename replaces an existing target, hence the free name.
    fs::rename(path, target, ec);
    if (ec) {
        logError("user data: cannot set unreadable '" + path + "' aside as '" + target + "': " + ec.message());
        return {};
    }
    logWarning("user data: '" + path + "' cannot be read; set aside as '" + target + "'");
    return target;
}

std::string UserDataFile::copyAside(const std::string& path, const std::string& stamp)
{
    const std::string target = freeNameFor(path + ".repaired-" + stamp);
    std::error_code ec;
    // With an empty target no copy is tried, so ec stays clear and the log gives no reason.
    if (target.empty() || !fs::copy_file(path, target, ec) || ec) {
        logError("user data: cannot copy '" + path + "' aside before its repair is saved" +
                 (ec ? ": " + ec.message() : std::string()));
        return {};
    }
    logWarning("user data: '" + path + "' was repaired; the file as it was is kept as '" + target + "'");
    return target;
}

bool UserDataFile::write(const Json::Value& document, const std::string& path)
{
    return ValueHelper::writeJsonToFile(document, path, true);
}

} // namespace pw
