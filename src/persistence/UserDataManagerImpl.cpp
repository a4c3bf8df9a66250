/*
 * Keeps the user data document on disk in step with the one in memory without writing over a file
 * it could not use. init() settles the path and clears the blocked state, load() sorts the file
 * into read, unreadable or missing, and save() writes only once something is loaded and the path
 * is clear. load() and save() share _unusableFileInWay: a failed move in one blocks the other
 * until a retry works.
 */
#include "persistence/UserDataManagerImpl.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "persistence/UserDataFile.h"

namespace pw {

UserDataManager& UserDataManager::getInstance()
{
    // Allocated once and not deleted, so code that runs during static destruction can still reach
    // the store.
    static UserDataManagerImpl* instance = new UserDataManagerImpl();
    return *instance;
}

UserDataManagerImpl::UserDataManagerImpl()
{
    // The path is taken at init(): asking for the writable directory creates
    // it, and the --data-dir option may not have set it yet.
    setSaveInterval(kSaveInterval);
}

void UserDataManagerImpl::useWritablePath()
{
    // Absolute, so that reads and writes never wander through the search paths.
    std::error_code ec;
    std::filesystem::path path = FileUtils::getInstance().getWritablePath() + UserDataFile::kFileName;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    setFilePath(ec ? path.string() : absolute.string());
}

void UserDataManagerImpl::init()
{
    useWritablePath();
    _unusableFileInWay = false;
    _setAsidePath.clear();
    UserDataManager::init();
}

void UserDataManagerImpl::load()
{
    Json::Value document;
    bool ok = false;
    switch (UserDataFile::read(getFilePath(), document)) {
    case UserDataFile::ReadResult::Read:
        ok = updateUserDataWithCheck(document);
        // A legal document that was only older than ours is replaced by the next
        // save, as it should be; anything else is not ours to overwrite.
        if (!ok && !isLegal(document)) setAsideUnusableFile();
        break;
    case UserDataFile::ReadResult::Unreadable:
        setAsideUnusableFile();
        break;
    // ok stays false, but nothing is set aside because no file is at risk.
    case UserDataFile::ReadResult::Missing:
        break;
    }
    afterLoad(ok);
}

void UserDataManagerImpl::setAsideUnusableFile()
{
    std::string moved = UserDataFile::setAside(getFilePath(), getSeam().getLocalTimeString());
    _unusableFileInWay = moved.empty();
    // A failed move keeps the path of an earlier file that was set aside.
    if (!moved.empty()) _setAsidePath = moved;
}

bool UserDataManagerImpl::clearWayForSave()
{
    if (!_unusableFileInWay) return true;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as in the way. A
    // failed query does not give not_found either, and falls through to another attempt at moving
    // the file.
    if (std::filesystem::symlink_status(getFilePath(), ec).type() == std::filesystem::file_type::not_found) {
        _unusableFileInWay = false;
        return true;
    }
    setAsideUnusableFile();
    if (_unusableFileInWay) logWarning("user data: not saved; '" + getFilePath() + "' is still in the way");
    return !_unusableFileInWay;
}

void UserDataManagerImpl::save()
{
    // Reset before the early return, or saveRegularly() could upload on the strength of an earlier
    // save.
    _lastSaveWritten = false;
    if (!isLoaded()) {
        logInfo("user data: nothing loaded yet; '" + getFilePath() + "' left as it is");
        return;
    }
    setLastDate(getSeam().getLocalTimeString());
    setDirty(false);
    // The write is skipped while the path is blocked, and afterSave() is told of a failure in both
    // cases.
    _lastSaveWritten = clearWayForSave() && UserDataFile::write(getData(), getFilePath());
    if (!_lastSaveWritten) logWarning("user data: saving '" + getFilePath() + "' failed; will try again");
    afterSave(_lastSaveWritten);
}

void UserDataManagerImpl::saveSilently()
{
    if (isDirty()) save();
}

void UserDataManagerImpl::saveRegularly()
{
    if (!isDirty()) return;
    save();
    if (_lastSaveWritten && !getSeam().getPlatformUserId().empty()) getSeam().uploadUserFile(getFilePath());
}

void UserDataManagerImpl::setCoins(int value)
{
    UserDataManager::setCoins(value);
    // Reads the balance back, so the counters show what the base class holds even if that differs
    // from value.
    getSeam().updateCoinsViews(getCoins());
}

void UserDataManagerImpl::setEnergy(int value)
{
    UserDataManager::setEnergy(value);
    getSeam().updateEnergyViews(getEnergy());
}

void UserDataManagerImpl::setDeadTimes(int chapter, int value)
{
    const int before = getDeadTimes(chapter);
    UserDataManager::setDeadTimes(chapter, value);
    // Comparing the stored counts stops a repeated set from reporting again: with the total at 10,
    // setting a chapter from 3 to 3 sends nothing.
    if (getDeadTimes(chapter) != before && getTotalDeadTimes() == 10) getSeam().reportAchievement("dead_times");
}

} // namespace pw
