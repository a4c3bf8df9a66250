#include "persistence/UserDataManagerImpl.h"

#include <filesystem>
#include <new>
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
    _fileKeptUnread = false;
    _setAsidePath.clear();
    _repairedCopyPath.clear();
    _failedSavesInARow = 0;
    _toldSavesFailing = false;
    UserDataManager::init();
}

void UserDataManagerImpl::load()
{
    bool ok = false;
    try {
        Json::Value document;
        switch (UserDataFile::read(getFilePath(), document)) {
        case UserDataFile::ReadResult::Read:
            ok = updateUserDataWithCheck(document);
            // A legal document that was only older than ours is replaced by the next
            // save, as it should be; anything else is not ours to overwrite.
            if (!ok && !isLegal(document)) setAsideUnusableFile();
            // Repair drops what it cannot read; the next save would then take
            // the only copy of it with it.
            if (ok && wasRepairedOnAccept()) copyAsideRepairedFile();
            break;
        case UserDataFile::ReadResult::Unreadable:
            setAsideUnusableFile();
            break;
        case UserDataFile::ReadResult::Missing:
            break;
        }
    } catch (const std::bad_alloc&) {
        // Nothing says the file is bad, only that it could not be taken in now:
        // it stays as it is, and nothing this session writes over it.
        ok = false;
        _fileKeptUnread = true;
        logError("user data: not enough memory to load '" + getFilePath() +
                 "'; it is kept as it is and this session's progress is not saved");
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

void UserDataManagerImpl::copyAsideRepairedFile()
{
    std::string copied = UserDataFile::copyAside(getFilePath(), getSeam().getLocalTimeString());
    if (!copied.empty()) {
        _repairedCopyPath = copied;
        return;
    }
    // Without a copy the original must not be written over.
    _fileKeptUnread = true;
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
    _lastSaveWritten = false;
    if (!isLoaded()) {
        logInfo("user data: nothing loaded yet; '" + getFilePath() + "' left as it is");
        return;
    }
    if (_fileKeptUnread) {
        if (!_toldSavesFailing) {
            _toldSavesFailing = true;
            getSeam().tellSavesFailing(getFilePath());
        }
        return;
    }
    setLastDate(getSeam().getLocalTimeString());
    setDirty(false);
    _lastSaveWritten = clearWayForSave() && UserDataFile::write(getData(), getFilePath());
    if (_lastSaveWritten) {
        _failedSavesInARow = 0;
        _toldSavesFailing = false;
    } else {
        logWarning("user data: saving '" + getFilePath() + "' failed; will try again");
        // The log alone is read by nobody while the progress of a whole
        // session is being lost.
        if (++_failedSavesInARow >= kFailuresBeforeTelling && !_toldSavesFailing) {
            _toldSavesFailing = true;
            logError("user data: saving '" + getFilePath() + "' keeps failing; the player is told");
            getSeam().tellSavesFailing(getFilePath());
        }
    }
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
