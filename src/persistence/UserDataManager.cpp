/*
 * Holds the player's progress as one JSON tree in _data and turns typed reads and writes into
 * lookups in it. A start runs init, then load, and afterLoad settles which document is used before
 * it posts the first save timer to the main thread. Getters go through const lookups with a
 * default, setters through the put methods, which raise _dirty when Doc::store reports a change.
 * Chapters, levels and sections count from 1 and are stored from element 0; an unknown chapter and
 * level pair becomes index -1, which the record methods refuse. Pieces picked during play stay in
 * two flags until saveCurrentPiecesProgress stores them.
 */
#include "persistence/UserDataManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "data/ChapterLevelManager.h"
#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace pw {
namespace {

using Doc = UserDataDocument;

// The adders widen to 64 bits before they add and come back through here, so 2147483647 + 5 stays
// 2147483647 where an int sum would overflow.
int saturate(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

ChapterLevelManager& levels()
{
    return ChapterLevelManager::getInstance();
}

} // namespace

UserDataManager::UserDataManager() : _seam(std::make_unique<UserDataSeam>()) {}

UserDataManager::~UserDataManager()
{
    // The timer's callback holds a bare this, so it must be gone before the object is.
    unscheduleSave();
}

void UserDataManager::setSeam(std::unique_ptr<UserDataSeam> seam)
{
    // A null seam brings back the default one, as _seam is dereferenced without a test.
    _seam = seam ? std::move(seam) : std::make_unique<UserDataSeam>();
}

// ---- lifecycle ---------------------------------------------------------------------

void UserDataManager::init()
{
    // Cleared before the document is emptied; afterLoad raises it again once a document is in
    // place.
    _loaded.store(false);
    _ended = false;
    _dirty = false;
    _firstPiecePicked = false;
    _secondPiecePicked = false;
    // A start is a new run: each daily offer may come once in it.
    _moreAppOpenThisRun = true;
    _shareRewardOpenThisRun = true;
    _data = Json::Value();
    load();
}

void UserDataManager::end()
{
    unscheduleSave();
    // No timer may come back after the exit save.
    _ended = true;
    save();
}

void UserDataManager::afterLoad(bool ok)
{
    _lastLoadOk = ok;
    // The setters in here raise _dirty themselves, but the next line assigns it afresh. A document
    // taken without repair therefore starts clean, and a refused load always leads to a save.
    if (!ok) initDefaultData();
    _dirty = !ok || _repairedOnAccept;
    _repairedOnAccept = false;
    _loaded.store(true);
    // Comes after _dirty was assigned, so that switching the option on in a file that had it off
    // still counts as a change.
    setAutoRecover(true);

    // The audio, the counters on screen and the scheduler belong to the main
    // thread, and init() runs on the preload thread.
    std::weak_ptr<int> alive = _lifeToken;
    // The values are read when the task runs, not when it is posted. The token is tested first
    // because the captured this may be dangling by then.
    Director::getInstance()->getScheduler()->runOnMainThread([this, alive] {
        if (alive.expired()) return;
        _seam->applySoundSettings(getBGMSilence(), getSESilence());
        _seam->updateCoinsViews(getCoins());
        _seam->updateEnergyViews(getEnergy());
        scheduleSave();
    });
}

void UserDataManager::afterSave(bool ok)
{
    // A failed write stays dirty, so that the next tick tries again.
    if (!ok) _dirty = true;
    scheduleSave();
}

bool UserDataManager::updateUserDataWithCheck(const Json::Value& document)
{
    // With no document of our own yet, as right after init, being legal is enough; the owner and
    // date tests below apply only when there is something to lose.
    if (document.empty() || !Doc::isLegal(document)) return false;
    const std::string platformId = _seam->getPlatformUserId();
    if (!_data.empty()) {
        const Json::Value& incoming = Doc::member(document, userkey::kConfigure);
        const std::string currentId = getUserID();
        const std::string incomingId = Doc::readString(Doc::member(incoming, userkey::kUserId), "");
        // Another owner's copy replaces ours regardless of dates only when it is
        // the signed-in player's own; anything else must be newer.
        bool takeOver = !currentId.empty() && currentId != incomingId && !incomingId.empty() &&
                        incomingId == platformId;
        // Suppose ours belongs to A and B is signed in: B's copy is taken even if it is older,
        // while one from C must have a later date.
        if (!takeOver) {
            const std::string incomingDate = Doc::readString(Doc::member(incoming, userkey::kLastDate), "");
            // Plain string order, so it follows time only as long as dates are written with the
            // larger units first and in fixed widths. An equal date is refused, and so is a
            // missing one.
            if (!(incomingDate > getLastDate())) return false;
        }
    }
    // Repairs work on a copy; _data is replaced only when that copy is finished.
    Json::Value accepted = document;
    _repairedOnAccept = Doc::repair(accepted, _filePath);
    _data = std::move(accepted);
    // Whatever id the document came with, from here on it belongs to the signed-in player.
    setUserID(platformId);
    return true;
}

void UserDataManager::initDefaultData()
{
    const std::string platformId = _seam->getPlatformUserId();
    // A legal document without an owner is adopted and one with the same owner is kept, both with
    // their progress. Any other is dropped below and a new one begun.
    if (Doc::isLegal(_data)) {
        const std::string currentId = getUserID();
        if (currentId.empty()) {
            setUserID(platformId);
            return;
        }
        if (currentId == platformId) return;
    }
    _data = Json::Value();
    setGuideToRate(true);
    setLegal(_data);
    // The last chapter has no next one to guide to.
    setGuideToNext(levels().getMaxChapter(), false);
    setUserID(platformId);
    // Storing today makes checkToday refuse the offer until a later day, so a new player does not
    // get it at once.
    setTodayMoreApp(getToday());
    // The default, written out so that a new player's file says where they stand.
    setCheckPoint(1);
}

void UserDataManager::scheduleSave()
{
    // An interval of 0 passes, while -1 sets no timer. The negated test also turns NaN away. After
    // end() nothing is scheduled, even when the exit save reaches afterSave.
    if (_ended || !(_saveInterval > -0.001f)) return;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Removing the old timer first keeps a single one under this key and starts the interval over.
    scheduler->unschedule(kSaveTimerKey, this);
    scheduler->schedule([this](float) { saveSilently(); }, this, _saveInterval, false, kSaveTimerKey);
}

void UserDataManager::unscheduleSave()
{
    Director::getInstance()->getScheduler()->unschedule(kSaveTimerKey, this);
}

// ---- "Configure" ---------------------------------------------------------------------

Json::Value& UserDataManager::configureValue(const char* key)
{
    // Writing through the returned reference does not raise _dirty; a change made that way is not
    // seen by a save that looks at the flag. putConfigure does both.
    return Doc::objectMember(Doc::objectMember(_data, userkey::kConfigure), key);
}

const Json::Value& UserDataManager::configureMember(std::string_view key) const
{
    return Doc::member(Doc::member(_data, userkey::kConfigure), key);
}

int UserDataManager::configureInt(std::string_view key, int defaultValue) const
{
    return Doc::readInt(configureMember(key), defaultValue);
}

bool UserDataManager::configureBool(std::string_view key, bool defaultValue) const
{
    return Doc::readBool(configureMember(key), defaultValue);
}

std::string UserDataManager::configureString(std::string_view key, const std::string& defaultValue) const
{
    return Doc::readString(configureMember(key), defaultValue);
}

void UserDataManager::putConfigure(const char* key, Json::Value value)
{
    if (Doc::store(configureValue(key), std::move(value))) _dirty = true;
}

int UserDataManager::getCheckPoint() const
{
    return Doc::readCheckPoint(Doc::member(_data, userkey::kConfigure));
}

void UserDataManager::setCheckPoint(int value)
{
    // Both ends are pinned: 0 becomes 1, and 40 becomes the last check point.
    int pinned = std::clamp(value, 1, UserDataDocument::kLastCheckPoint);
    if (pinned != value) logWarning("user data: check point " + std::to_string(value) + " out of range; set to " +
                                    std::to_string(pinned));
    putConfigure(userkey::kCheckPoint, pinned);
}

int UserDataManager::getSkinIndex() const
{
    return Doc::readSkinIndex(Doc::member(_data, userkey::kConfigure));
}

void UserDataManager::setSkinIndex(int value)
{
    // getSkinIndex promises an owned skin, so ownership has to be stored with buySkin before the
    // skin is selected.
    if (!hasSkin(value)) {
        logWarning("user data: skin " + std::to_string(value) + " is not owned; \"SkinIndex\" unchanged");
        return;
    }
    putConfigure(userkey::kSkinIndex, value);
}

bool UserDataManager::checkToday(bool& openThisRun, const char* key)
{
    if (!openThisRun) return false;
    // Closed before the date is looked at, so a refusal uses up the run's one chance too.
    openThisRun = false;
    const int today = getToday();
    // With 7 stored, day 7 is refused and day 8 is accepted and stored. A clock set back to day 6
    // is refused as well.
    if (configureInt(key, 0) >= today) return false;
    putConfigure(key, today);
    return true;
}

bool UserDataManager::checkTodayMoreApp()
{
    return checkToday(_moreAppOpenThisRun, userkey::kTodayMoreApp);
}

bool UserDataManager::checkTodayShareDownloadReward()
{
    return checkToday(_shareRewardOpenThisRun, userkey::kTodayShareDownloadReward);
}

int UserDataManager::getCoins() const
{
    return std::max(0, configureInt(userkey::kCoins, 0));
}

void UserDataManager::setCoins(int value)
{
    putConfigure(userkey::kCoins, std::max(0, value));
}

void UserDataManager::addCoins(int n)
{
    // Spending more than there is ends at zero: 10 coins and n = -25 give -15, which setCoins
    // stores as 0.
    if (n != 0) setCoins(saturate(std::int64_t{getCoins()} + n));
}

void UserDataManager::addEnergy(int n)
{
    // Starts from getEnergy, whose default is 8: with nothing stored, adding 2 passes 10 to
    // setEnergy.
    if (n != 0) setEnergy(saturate(std::int64_t{getEnergy()} + n));
}

// ---- per chapter ---------------------------------------------------------------------

bool UserDataManager::isValidChapter(int chapter) const
{
    return chapter >= 1 && chapter <= levels().getMaxChapter();
}

int UserDataManager::currentChapter() const
{
    return levels().getCurrentChapter();
}

Json::Value& UserDataManager::chapterValues(const char* key)
{
    Json::Value& values = configureValue(key);
    // A value of the wrong type is replaced by an empty array and its content is lost; the
    // elements could not be addressed otherwise.
    if (!values.isArray()) values = Json::Value(Json::arrayValue);
    return values;
}

const Json::Value& UserDataManager::chapterElement(std::string_view key, int chapter) const
{
    return Doc::element(configureMember(key), chapter - 1);
}

int UserDataManager::chapterInt(std::string_view key, int chapter) const
{
    // Every per-chapter number is a count: a hand-edited negative one reads 0.
    return std::max(0, Doc::readInt(chapterElement(key, chapter), 0));
}

bool UserDataManager::chapterBool(std::string_view key, int chapter, bool defaultValue) const
{
    return Doc::readBool(chapterElement(key, chapter), defaultValue);
}

void UserDataManager::putChapter(const char* key, int chapter, Json::Value value)
{
    if (!isValidChapter(chapter)) return;
    // Compare before growing the array, so that an unchanged value adds nothing.
    if (chapterElement(key, chapter) == value && !value.isNull()) return;
    if (Doc::store(Doc::arrayElement(chapterValues(key), chapter - 1), std::move(value))) _dirty = true;
}

int UserDataManager::chapterTotal(std::string_view key) const
{
    // Summed in 64 bits, as two chapters of 2000000000 already exceed an int; the result is then
    // pinned to the int range.
    std::int64_t total = 0;
    for (int chapter = 1; chapter <= levels().getMaxChapter(); ++chapter) total += chapterInt(key, chapter);
    return saturate(total);
}

int UserDataManager::chapterRecord(std::string_view key, int chapter) const
{
    return chapter == 0 ? chapterTotal(key) : chapterInt(key, chapter);
}

void UserDataManager::addToCurrentChapter(const char* key, int n)
{
    if (n == 0) return;
    const int chapter = currentChapter();
    // chapterInt has already lifted a negative stored count to 0, so a stored -5 plus 3 gives 3,
    // not -2. Outside a valid chapter putChapter drops the result.
    putChapter(key, chapter, saturate(std::int64_t{chapterInt(key, chapter)} + n));
}

void UserDataManager::addCurrentGameTime(int n)
{
    addToCurrentChapter(userkey::kGameTime, n);
    addToCurrentLevelRecord(1, n);
}

void UserDataManager::addCurrentDeadTimes(int n)
{
    // Through the setter, which may report the death achievement.
    if (n != 0) setCurrentDeadTimes(saturate(std::int64_t{getCurrentDeadTimes()} + n));
    addToCurrentLevelRecord(2, n);
}

void UserDataManager::addCurrentJumpTimes(int n)
{
    addToCurrentChapter(userkey::kJumpTimes, n);
    addToCurrentLevelRecord(3, n);
}

void UserDataManager::addCurrentFlipTimes(int n)
{
    addToCurrentChapter(userkey::kFlipTimes, n);
    addToCurrentLevelRecord(4, n);
}

int UserDataManager::getLevelRecord(int index, int kind) const
{
    // The kind is tested before it is used as a subscript, since kind 0 would read in front of the
    // key table.
    if (kind < 1 || kind > kLevelRecordKinds) return 0;
    return std::max(0, recordInt(index, userkey::kLevelRecordKeys[kind - 1], 0));
}

void UserDataManager::addToCurrentLevelRecord(int kind, int n)
{
    if (n == 0 || kind < 1 || kind > kLevelRecordKinds) return;
    const int index = currentIndex();
    // When the current level is not a valid one the index is -1: the read gives 0 and putRecord
    // ignores the write.
    putRecord(index, userkey::kLevelRecordKeys[kind - 1], saturate(std::int64_t{getLevelRecord(index, kind)} + n));
}

void UserDataManager::addCurrentFlipGravityTimes(int n)
{
    // Kept per chapter only, as are clones and blur uses; the level records know just the four
    // kinds above.
    addToCurrentChapter(userkey::kFlipGravityTimes, n);
}

void UserDataManager::addCurrentClonedTimes(int n)
{
    addToCurrentChapter(userkey::kClonedTimes, n);
}

void UserDataManager::addCurrentBlurTerrainTimes(int n)
{
    addToCurrentChapter(userkey::kBlurTerrainTimes, n);
}

// ---- chapter-level records -------------------------------------------------------------

bool UserDataManager::isValidIndex(int index) const
{
    // The -1 from indexOf fails here, which is how an unknown level ends in default reads and
    // ignored writes.
    return index >= 1 && index <= levels().getMaxChapterLevelIndex();
}

int UserDataManager::indexOf(int chapter, int level) const
{
    // Level 9 of chapter 1 must not land on chapter 2's first level.
    if (!isValidChapter(chapter) || level < 1 || level > levels().getMaxLevel()) return -1;
    return levels().convertChapterLevelToIndex(chapter, level);
}

int UserDataManager::currentIndex() const
{
    return indexOf(levels().getCurrentChapter(), levels().getCurrentLevel());
}

Json::Value& UserDataManager::scratch()
{
    // All refused lookups share this one object, and each call empties it. A reference from an
    // earlier refused lookup therefore loses what was written through it.
    _scratch = Json::Value();
    return _scratch;
}

Json::Value& UserDataManager::getConfigureData()
{
    return Doc::objectMember(_data, userkey::kConfigure);
}

Json::Value& UserDataManager::getChapterLevelVector()
{
    Json::Value& records = Doc::objectMember(_data, userkey::kChapterLevel);
    if (!records.isArray()) records = Json::Value(Json::arrayValue);
    return records;
}

Json::Value& UserDataManager::getChapterLevelData(int index)
{
    if (!isValidIndex(index)) return scratch();
    Json::Value& record = Doc::arrayElement(getChapterLevelVector(), index - 1);
    if (!record.isObject()) {
        // Made as the level's lock state only; not a change worth a save.
        record = Json::Value(Json::objectValue);
        // With check point 5, level 5 gets true and level 6 false. The entry is fixed at this
        // moment and does not follow the check point later, so unlocking a level has to write it.
        record[userkey::kSection] = index <= getCheckPoint();
    }
    return record;
}

Json::Value& UserDataManager::recordValue(int index, const char* key)
{
    if (!isValidIndex(index)) return scratch();
    // The record is made first, so even a store that changes nothing leaves the level with its
    // lock state.
    return Doc::objectMember(getChapterLevelData(index), key);
}

const Json::Value& UserDataManager::recordMember(int index, std::string_view key) const
{
    // Readers get a shared null instead of the scratch value, so they stay const and end in the
    // caller's default.
    if (!isValidIndex(index)) return Json::Value::nullSingleton();
    return Doc::member(Doc::element(Doc::member(_data, userkey::kChapterLevel), index - 1), key);
}

int UserDataManager::recordInt(int index, std::string_view key, int defaultValue) const
{
    return Doc::readInt(recordMember(index, key), defaultValue);
}

bool UserDataManager::recordBool(int index, std::string_view key, bool defaultValue) const
{
    return Doc::readBool(recordMember(index, key), defaultValue);
}

void UserDataManager::putRecord(int index, const char* key, Json::Value value)
{
    if (!isValidIndex(index)) return;
    if (Doc::store(recordValue(index, key), std::move(value))) _dirty = true;
}

Json::Value& UserDataManager::sectionValue(int index, const char* key, int section)
{
    // The upper bound also limits how far a section number can grow the array.
    if (!isValidIndex(index) || section < 1 || section > UserDataDocument::kMaxSection) return scratch();
    Json::Value& values = recordValue(index, key);
    if (!values.isArray()) values = Json::Value(Json::arrayValue);
    return Doc::arrayElement(values, section - 1);
}

const Json::Value& UserDataManager::sectionElement(int index, std::string_view key, int section) const
{
    // The index needs no test here, as recordMember makes it.
    if (section < 1 || section > UserDataDocument::kMaxSection) return Json::Value::nullSingleton();
    return Doc::element(recordMember(index, key), section - 1);
}

int UserDataManager::sectionInt(int index, std::string_view key, int section) const
{
    return Doc::readInt(sectionElement(index, key, section), 0);
}

bool UserDataManager::sectionBool(int index, std::string_view key, int section) const
{
    return Doc::readBool(sectionElement(index, key, section), false);
}

void UserDataManager::putSection(int index, const char* key, int section, Json::Value value)
{
    if (!isValidIndex(index) || section < 1 || section > UserDataDocument::kMaxSection) return;
    // Compared through the const lookup first, because sectionValue below would already create the
    // record and lengthen its array.
    if (sectionElement(index, key, section) == value && !value.isNull()) return;
    if (Doc::store(sectionValue(index, key, section), std::move(value))) _dirty = true;
}

int UserDataManager::getSection(int index) const
{
    // Without this test an index of -1 would lie below the check point and read as an open level
    // with section 1.
    if (!isValidIndex(index)) return 0;
    return recordInt(index, userkey::kSection, index <= getCheckPoint() ? 1 : 0);
}

void UserDataManager::addCurrentSection(int n)
{
    // The pay video and recover counts of the current level are looked up by this section, so
    // after the change they refer to another element.
    if (n != 0) setCurrentSection(saturate(std::int64_t{getCurrentSection()} + n));
}

void UserDataManager::addCurrentDefeatedTimes(int n)
{
    if (n != 0) setCurrentDefeatedTimes(saturate(std::int64_t{getCurrentDefeatedTimes()} + n));
}

void UserDataManager::addCurrentRecoverTimes(int n)
{
    // On a level whose section is still 0 this reads 0 and stores nothing, since sections start at
    // 1.
    if (n != 0) setCurrentRecoverTimes(saturate(std::int64_t{getCurrentRecoverTimes()} + n));
}

// ---- other operations -------------------------------------------------------------------

std::string UserDataManager::getRecordDataString(int chapter, int kind) const
{
    int value = 0;
    switch (kind) {
    // Play time is the one record shown as a clock and returns directly; the others fall through
    // to the plain number below.
    case 1: return formatPlayTime(getGameTimeRecord(chapter));
    case 2: value = getDeadTimesRecord(chapter); break;
    case 3: value = getJumpTimesRecord(chapter); break;
    case 4: value = getFlipTimesRecord(chapter); break;
    case 6: value = getFlipGravityTimesRecord(chapter); break;
    case 7: value = getClonedTimesRecord(chapter); break;
    case 8: value = getBlurTerrainTimesRecord(chapter); break;
    // Kind 5 has no record and ends here like an unknown one.
    default: return {};
    }
    return std::to_string(value);
}

std::string UserDataManager::formatPlayTime(int seconds)
{
    seconds = std::max(seconds, 0);
    const int hours = seconds / 3600;
    char text[32];
    if (hours > 0) {
        // 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds, so "1:02:05"; 125 seconds
        // take the other branch as "02:05". The largest int gives "596523:14:07", well within the
        // buffer.
        std::snprintf(text, sizeof text, "%d:%02d:%02d", hours, seconds % 3600 / 60, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    }
    return text;
}

std::string UserDataManager::getSkinName(int skin) const
{
    return DataManager::getInstance()->getSkinName(skin);
}

bool UserDataManager::hasAchievement(const std::string& name) const
{
    // JsonCpp walks a null value as an empty one, so a file without achievements simply finds
    // nothing. The type is tested first because asString throws on an array or object.
    for (const Json::Value& earned : Doc::member(Doc::member(_data, userkey::kConfigure), userkey::kAchievements)) {
        if (earned.isString() && earned.asString() == name) return true;
    }
    return false;
}

bool UserDataManager::addAchievement(const std::string& name)
{
    // Refusing a known name keeps every name added here unique, and the false result tells the
    // caller that nothing new was earned.
    if (name.empty() || hasAchievement(name)) return false;
    Json::Value& earned = configureValue(userkey::kAchievements);
    if (!earned.isArray()) earned = Json::Value(Json::arrayValue);
    earned.append(name);
    // The append goes around putConfigure, so the flag is raised by hand.
    _dirty = true;
    return true;
}

bool UserDataManager::hasSkin(int skin) const
{
    return Doc::readHasSkin(Doc::member(_data, userkey::kConfigure), skin);
}

void UserDataManager::buySkin(int skin)
{
    // Skins count from 0, unlike chapters and levels: skin 0 is the one getHasSkin1 asks for. The
    // range test guards the key table.
    if (skin >= 0 && skin < UserDataDocument::kSkinCount) putConfigure(userkey::kHasSkin[skin], true);
}

void UserDataManager::pickPieces(int kind)
{
    // The stored number is a sum of 1 for the first piece and 2 for the second, so 3 means both.
    // Flags are only raised here, and 0 leaves them as they are.
    switch (kind) {
    case 1: _firstPiecePicked = true; break;
    case 2: _secondPiecePicked = true; break;
    case 3:
        _firstPiecePicked = true;
        _secondPiecePicked = true;
        break;
    default: break;
    }
}

void UserDataManager::loadCurrentPiecesProgress()
{
    // pickPieces cannot lower a flag, so pieces from the level played before would otherwise carry
    // over.
    _firstPiecePicked = false;
    _secondPiecePicked = false;
    pickPieces(getCurrentPieces());
}

void UserDataManager::saveCurrentPiecesProgress()
{
    // Replaces the stored number instead of merging with it. Unless loadCurrentPiecesProgress ran
    // for this level, picking only the second piece would store 2 over an earlier 1.
    setCurrentPieces((_firstPiecePicked ? 1 : 0) + (_secondPiecePicked ? 2 : 0));
}

bool UserDataManager::isPickAllPiecesInChapter(int chapter) const
{
    if (!isValidChapter(chapter)) return false;
    for (int level = 1; level <= levels().getMaxLevel(); ++level) {
        // One level short of 3 settles the answer; a level without a record reads 0 and fails too.
        if (!isPickAllPieces(chapter, level)) return false;
    }
    return true;
}

bool UserDataManager::canUnlockChapterLevel(int /*chapter*/, int /*level*/) const
{
    return true;
}

void UserDataManager::setCheckPointNext()
{
    // Limited here so that a call at the last check point stays put without the out-of-range
    // warning of setCheckPoint.
    setCheckPoint(std::min(getCheckPoint() + 1, UserDataDocument::kLastCheckPoint));
    // Past the last level there is no record to open.
    setSection(getCheckPoint(), 1);
}

bool UserDataManager::setCheckPointNextWithChecking()
{
    const int before = getCheckPoint();
    setCheckPointNext();
    const int after = getCheckPoint();
    // At the last check point nothing moves, so a repeated finish of the final level reports no
    // unlock.
    if (after == before) return false;
    int chapter = 0;
    int level = 0;
    levels().convertIndexToChapterLevel(after, chapter, level);
    return canUnlockChapterLevel(chapter, level);
}

} // namespace pw
