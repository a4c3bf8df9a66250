// Everything the player keeps across runs (progress, pieces, statistics, coins,
// skins, one-time guides, sound settings), held as one JSON document with a
// typed getter and setter per key. Setters mark the store dirty only on a real
// change; UserDataManagerImpl writes the document to the user file.
//
// Threads: init() runs on the preload thread before anything else touches the
// store; everything else runs on the main thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include <json/value.h>

#include "persistence/UserDataDocument.h"
#include "persistence/UserDataSeam.h"

namespace pw {

class UserDataManager {
public:
    static constexpr const char* kSaveTimerKey = "regularly save";

    // The one store (a UserDataManagerImpl), created on first use and never
    // destroyed, so that its timer and the exit save never meet a dead object.
    static UserDataManager& getInstance();

    UserDataManager(const UserDataManager&) = delete;
    UserDataManager& operator=(const UserDataManager&) = delete;
    virtual ~UserDataManager();

    // ---- lifecycle -------------------------------------------------------------------
    // Empties the document and loads the user file (preload thread).
    virtual void init();
    // Application exit: stops the timer and saves, unless nothing was ever loaded.
    virtual void end();
    virtual void load() = 0;
    virtual void save() = 0;
    // Saves only when dirty; the timer and going to the background call this.
    virtual void saveSilently() = 0;
    // Saves when dirty and then uploads the file for a signed-in player.
    virtual void saveRegularly() = 0;
    virtual void afterLoad(bool ok);
    virtual void afterSave(bool ok);
    // Takes a document read from the file or the cloud when it is legal and
    // either newer than ours (by "LastDate") or the signed-in player's own copy
    // replacing someone else's. True when taken.
    virtual bool updateUserDataWithCheck(const Json::Value& document);
    virtual void showHelp() {}

    // (Re)starts the repeating save every save interval on the engine's
    // scheduler; afterLoad and afterSave call it. unscheduleSave stops it.
    void scheduleSave();
    void unscheduleSave();

    // True once the document was loaded or initialised; before that nothing is
    // ever written, so an exit during preload cannot replace the player's file.
    bool isLoaded() const { return _loaded.load(); }
    // Whether the last load took the document it read (false: the kept or a
    // new document is in use).
    bool didLastLoadSucceed() const { return _lastLoadOk; }
    bool isDirty() const { return _dirty; }
    const std::string& getFilePath() const { return _filePath; }
    float getSaveInterval() const { return _saveInterval; }
    // Never null. The store owns the seam; set it before init().
    void setSeam(std::unique_ptr<UserDataSeam> seam);
    UserDataSeam& getSeam() const { return *_seam; }

    // ---- "Configure" keys: reference to the member, getter, setter ---------------------
    Json::Value& getUserIDValue() { return configureValue(userkey::kUserId); }
    std::string getUserID() const { return configureString(userkey::kUserId, ""); }
    void setUserID(const std::string& value) { putConfigure(userkey::kUserId, value); }

    Json::Value& getLastDateValue() { return configureValue(userkey::kLastDate); }
    std::string getLastDate() const { return configureString(userkey::kLastDate, ""); }
    void setLastDate(const std::string& value) { putConfigure(userkey::kLastDate, value); }

    // 1..33 whatever the file holds; 33 means every level is finished.
    Json::Value& getCheckPointValue() { return configureValue(userkey::kCheckPoint); }
    int getCheckPoint() const;
    void setCheckPoint(int value);

    Json::Value& getBGMSilenceValue() { return configureValue(userkey::kBGMSilence); }
    bool getBGMSilence() const { return configureBool(userkey::kBGMSilence, false); }
    void setBGMSilence(bool value) { putConfigure(userkey::kBGMSilence, value); }

    Json::Value& getSESilenceValue() { return configureValue(userkey::kSESilence); }
    bool getSESilence() const { return configureBool(userkey::kSESilence, false); }
    void setSESilence(bool value) { putConfigure(userkey::kSESilence, value); }

    Json::Value& getReducedMotionValue() { return configureValue(userkey::kReducedMotion); }
    bool getReducedMotion() const { return configureBool(userkey::kReducedMotion, false); }
    void setReducedMotion(bool value) { putConfigure(userkey::kReducedMotion, value); }

    Json::Value& getAutoRecoverValue() { return configureValue(userkey::kAutoRecover); }
    bool getAutoRecover() const { return configureBool(userkey::kAutoRecover, false); }
    void setAutoRecover(bool value) { putConfigure(userkey::kAutoRecover, value); }

    // Always a skin the player owns (0 otherwise); setting one not owned is ignored.
    Json::Value& getSkinIndexValue() { return configureValue(userkey::kSkinIndex); }
    int getSkinIndex() const;
    void setSkinIndex(int value);

    Json::Value& getTodayMoreAppValue() { return configureValue(userkey::kTodayMoreApp); }
    int getTodayMoreApp() const { return configureInt(userkey::kTodayMoreApp, 0); }
    void setTodayMoreApp(int value) { putConfigure(userkey::kTodayMoreApp, value); }
    // Only the first call of a run can be true: the day changed since the last offer.
    bool checkTodayMoreApp();

    Json::Value& getTodayShareDownloadRewardValue() { return configureValue(userkey::kTodayShareDownloadReward); }
    int getTodayShareDownloadReward() const { return configureInt(userkey::kTodayShareDownloadReward, 0); }
    void setTodayShareDownloadReward(int value) { putConfigure(userkey::kTodayShareDownloadReward, value); }
    bool checkTodayShareDownloadReward();

    Json::Value& getPieceGuideValue() { return configureValue(userkey::kPieceGuide); }
    bool getPieceGuide() const { return configureBool(userkey::kPieceGuide, false); }
    void setPieceGuide(bool value) { putConfigure(userkey::kPieceGuide, value); }

    Json::Value& getGuideCoinsValue() { return configureValue(userkey::kGuideCoins); }
    bool getGuideCoins() const { return configureBool(userkey::kGuideCoins, false); }
    void setGuideCoins(bool value) { putConfigure(userkey::kGuideCoins, value); }

    Json::Value& getGuideCoinShopValue() { return configureValue(userkey::kGuideCoinShop); }
    bool getGuideCoinShop() const { return configureBool(userkey::kGuideCoinShop, false); }
    void setGuideCoinShop(bool value) { putConfigure(userkey::kGuideCoinShop, value); }

    Json::Value& getGuideSkinShopValue() { return configureValue(userkey::kGuideSkinShop); }
    bool getGuideSkinShop() const { return configureBool(userkey::kGuideSkinShop, false); }
    void setGuideSkinShop(bool value) { putConfigure(userkey::kGuideSkinShop, value); }

    Json::Value& getGuideAchievementValue() { return configureValue(userkey::kGuideAchievement); }
    bool getGuideAchievement() const { return configureBool(userkey::kGuideAchievement, false); }
    void setGuideAchievement(bool value) { putConfigure(userkey::kGuideAchievement, value); }

    Json::Value& getGuideToRateValue() { return configureValue(userkey::kGuideToRate); }
    bool getGuideToRate() const { return configureBool(userkey::kGuideToRate, false); }
    void setGuideToRate(bool value) { putConfigure(userkey::kGuideToRate, value); }

    Json::Value& getGuideToRecoverValue() { return configureValue(userkey::kGuideToRecover); }
    bool getGuideToRecover() const { return configureBool(userkey::kGuideToRecover, false); }
    void setGuideToRecover(bool value) { putConfigure(userkey::kGuideToRecover, value); }

    Json::Value& getHasSkin1Value() { return configureValue(userkey::kHasSkin[0]); }
    bool getHasSkin1() const { return hasSkin(0); }
    void setHasSkin1(bool value) { putConfigure(userkey::kHasSkin[0], value); }
    Json::Value& getHasSkin2Value() { return configureValue(userkey::kHasSkin[1]); }
    bool getHasSkin2() const { return hasSkin(1); }
    void setHasSkin2(bool value) { putConfigure(userkey::kHasSkin[1], value); }
    Json::Value& getHasSkin3Value() { return configureValue(userkey::kHasSkin[2]); }
    bool getHasSkin3() const { return hasSkin(2); }
    void setHasSkin3(bool value) { putConfigure(userkey::kHasSkin[2], value); }
    Json::Value& getHasSkin4Value() { return configureValue(userkey::kHasSkin[3]); }
    bool getHasSkin4() const { return hasSkin(3); }
    void setHasSkin4(bool value) { putConfigure(userkey::kHasSkin[3], value); }

    Json::Value& getCoinsValue() { return configureValue(userkey::kCoins); }
    // Never below zero, whatever the file holds.
    int getCoins() const;
    virtual void setCoins(int value);
    void addCoins(int n);

    Json::Value& getEnergyValue() { return configureValue(userkey::kEnergy); }
    int getEnergy() const { return configureInt(userkey::kEnergy, 8); }
    virtual void setEnergy(int value) { putConfigure(userkey::kEnergy, value); }
    void addEnergy(int n);

    // ---- per-chapter keys (chapter 1..4; other chapters read the default and
    // are never written) -----------------------------------------------------------
    Json::Value& getGuideToNextValues() { return chapterValues(userkey::kGuideToNext); }
    bool getGuideToNext(int chapter) const { return chapterBool(userkey::kGuideToNext, chapter, true); }
    void setGuideToNext(int chapter, bool value) { putChapter(userkey::kGuideToNext, chapter, value); }
    bool getCurrentGuideToNext() const { return getGuideToNext(currentChapter()); }
    void setCurrentGuideToNext(bool value) { setGuideToNext(currentChapter(), value); }

    Json::Value& getGameTimeValues() { return chapterValues(userkey::kGameTime); }
    int getGameTime(int chapter) const { return chapterInt(userkey::kGameTime, chapter); }
    void setGameTime(int chapter, int value) { putChapter(userkey::kGameTime, chapter, value); }
    int getCurrentGameTime() const { return getGameTime(currentChapter()); }
    void setCurrentGameTime(int value) { setGameTime(currentChapter(), value); }
    void addCurrentGameTime(int n);
    int getTotalGameTime() const { return chapterTotal(userkey::kGameTime); }
    int getGameTimeRecord(int chapter) const { return chapterRecord(userkey::kGameTime, chapter); }

    Json::Value& getDeadTimesValues() { return chapterValues(userkey::kDeadTimes); }
    int getDeadTimes(int chapter) const { return chapterInt(userkey::kDeadTimes, chapter); }
    virtual void setDeadTimes(int chapter, int value) { putChapter(userkey::kDeadTimes, chapter, value); }
    int getCurrentDeadTimes() const { return getDeadTimes(currentChapter()); }
    void setCurrentDeadTimes(int value) { setDeadTimes(currentChapter(), value); }
    void addCurrentDeadTimes(int n);
    int getTotalDeadTimes() const { return chapterTotal(userkey::kDeadTimes); }
    int getDeadTimesRecord(int chapter) const { return chapterRecord(userkey::kDeadTimes, chapter); }

    Json::Value& getJumpTimesValues() { return chapterValues(userkey::kJumpTimes); }
    int getJumpTimes(int chapter) const { return chapterInt(userkey::kJumpTimes, chapter); }
    void setJumpTimes(int chapter, int value) { putChapter(userkey::kJumpTimes, chapter, value); }
    int getCurrentJumpTimes() const { return getJumpTimes(currentChapter()); }
    void setCurrentJumpTimes(int value) { setJumpTimes(currentChapter(), value); }
    void addCurrentJumpTimes(int n);
    int getTotalJumpTimes() const { return chapterTotal(userkey::kJumpTimes); }
    int getJumpTimesRecord(int chapter) const { return chapterRecord(userkey::kJumpTimes, chapter); }

    Json::Value& getFlipTimesValues() { return chapterValues(userkey::kFlipTimes); }
    int getFlipTimes(int chapter) const { return chapterInt(userkey::kFlipTimes, chapter); }
    void setFlipTimes(int chapter, int value) { putChapter(userkey::kFlipTimes, chapter, value); }
    int getCurrentFlipTimes() const { return getFlipTimes(currentChapter()); }
    void setCurrentFlipTimes(int value) { setFlipTimes(currentChapter(), value); }
    void addCurrentFlipTimes(int n);
    int getTotalFlipTimes() const { return chapterTotal(userkey::kFlipTimes); }
    int getFlipTimesRecord(int chapter) const { return chapterRecord(userkey::kFlipTimes, chapter); }

    Json::Value& getFlipGravityTimesValues() { return chapterValues(userkey::kFlipGravityTimes); }
    int getFlipGravityTimes(int chapter) const { return chapterInt(userkey::kFlipGravityTimes, chapter); }
    void setFlipGravityTimes(int chapter, int value) { putChapter(userkey::kFlipGravityTimes, chapter, value); }
    int getCurrentFlipGravityTimes() const { return getFlipGravityTimes(currentChapter()); }
    void setCurrentFlipGravityTimes(int value) { setFlipGravityTimes(currentChapter(), value); }
    void addCurrentFlipGravityTimes(int n);
    int getTotalFlipGravityTimes() const { return chapterTotal(userkey::kFlipGravityTimes); }
    int getFlipGravityTimesRecord(int chapter) const { return chapterRecord(userkey::kFlipGravityTimes, chapter); }

    Json::Value& getClonedTimesValues() { return chapterValues(userkey::kClonedTimes); }
    int getClonedTimes(int chapter) const { return chapterInt(userkey::kClonedTimes, chapter); }
    void setClonedTimes(int chapter, int value) { putChapter(userkey::kClonedTimes, chapter, value); }
    int getCurrentClonedTimes() const { return getClonedTimes(currentChapter()); }
    void setCurrentClonedTimes(int value) { setClonedTimes(currentChapter(), value); }
    void addCurrentClonedTimes(int n);
    int getTotalClonedTimes() const { return chapterTotal(userkey::kClonedTimes); }
    int getClonedTimesRecord(int chapter) const { return chapterRecord(userkey::kClonedTimes, chapter); }

    Json::Value& getBlurTerrainTimesValues() { return chapterValues(userkey::kBlurTerrainTimes); }
    int getBlurTerrainTimes(int chapter) const { return chapterInt(userkey::kBlurTerrainTimes, chapter); }
    void setBlurTerrainTimes(int chapter, int value) { putChapter(userkey::kBlurTerrainTimes, chapter, value); }
    int getCurrentBlurTerrainTimes() const { return getBlurTerrainTimes(currentChapter()); }
    void setCurrentBlurTerrainTimes(int value) { setBlurTerrainTimes(currentChapter(), value); }
    void addCurrentBlurTerrainTimes(int n);
    int getTotalBlurTerrainTimes() const { return chapterTotal(userkey::kBlurTerrainTimes); }
    int getBlurTerrainTimesRecord(int chapter) const { return chapterRecord(userkey::kBlurTerrainTimes, chapter); }

    // ---- chapter-level keys, by index (1..32), by chapter and level, and for the
    // current level; anything out of range reads the default and writes nothing --------
    Json::Value& getPiecesValue(int index) { return recordValue(index, userkey::kPieces); }
    int getPieces(int index) const { return recordInt(index, userkey::kPieces, 0); }
    void setPieces(int index, int value) { putRecord(index, userkey::kPieces, value); }
    int getPieces(int chapter, int level) const { return getPieces(indexOf(chapter, level)); }
    void setPieces(int chapter, int level, int value) { setPieces(indexOf(chapter, level), value); }
    int getCurrentPieces() const { return getPieces(currentIndex()); }
    void setCurrentPieces(int value) { setPieces(currentIndex(), value); }

    Json::Value& getHasShowPanValue(int index) { return recordValue(index, userkey::kHasShowPan); }
    bool getHasShowPan(int index) const { return recordBool(index, userkey::kHasShowPan, false); }
    void setHasShowPan(int index, bool value) { putRecord(index, userkey::kHasShowPan, value); }
    bool getHasShowPan(int chapter, int level) const { return getHasShowPan(indexOf(chapter, level)); }
    void setHasShowPan(int chapter, int level, bool value) { setHasShowPan(indexOf(chapter, level), value); }
    bool getCurrentHasShowPan() const { return getHasShowPan(currentIndex()); }
    void setCurrentHasShowPan(bool value) { setHasShowPan(currentIndex(), value); }

    // The stored section, else 1 up to the check point and 0 beyond it.
    Json::Value& getSectionValue(int index) { return recordValue(index, userkey::kSection); }
    int getSection(int index) const;
    void setSection(int index, int value) { putRecord(index, userkey::kSection, value); }
    int getSection(int chapter, int level) const { return getSection(indexOf(chapter, level)); }
    void setSection(int chapter, int level, int value) { setSection(indexOf(chapter, level), value); }
    int getCurrentSection() const { return getSection(currentIndex()); }
    void setCurrentSection(int value) { setSection(currentIndex(), value); }
    void addCurrentSection(int n);

    Json::Value& getDefeatedTimesValue(int index) { return recordValue(index, userkey::kDefeatedTimes); }
    int getDefeatedTimes(int index) const { return recordInt(index, userkey::kDefeatedTimes, 0); }
    void setDefeatedTimes(int index, int value) { putRecord(index, userkey::kDefeatedTimes, value); }
    int getDefeatedTimes(int chapter, int level) const { return getDefeatedTimes(indexOf(chapter, level)); }
    void setDefeatedTimes(int chapter, int level, int value) { setDefeatedTimes(indexOf(chapter, level), value); }
    int getCurrentDefeatedTimes() const { return getDefeatedTimes(currentIndex()); }
    void setCurrentDefeatedTimes(int value) { setDefeatedTimes(currentIndex(), value); }
    void addCurrentDefeatedTimes(int n);

    // Per section (1..64) of a level.
    Json::Value& getPayVideoValue(int index, int section) { return sectionValue(index, userkey::kPayVideo, section); }
    bool getPayVideo(int index, int section) const { return sectionBool(index, userkey::kPayVideo, section); }
    void setPayVideo(int index, int section, bool value) { putSection(index, userkey::kPayVideo, section, value); }
    bool getPayVideo(int chapter, int level, int section) const
    {
        return getPayVideo(indexOf(chapter, level), section);
    }
    void setPayVideo(int chapter, int level, int section, bool value)
    {
        setPayVideo(indexOf(chapter, level), section, value);
    }
    bool getCurrentPayVideo() const { return getPayVideo(currentIndex(), getCurrentSection()); }
    void setCurrentPayVideo(bool value) { setPayVideo(currentIndex(), getCurrentSection(), value); }

    Json::Value& getRecoverTimesValue(int index, int section)
    {
        return sectionValue(index, userkey::kRecoverTimes, section);
    }
    int getRecoverTimes(int index, int section) const { return sectionInt(index, userkey::kRecoverTimes, section); }
    void setRecoverTimes(int index, int section, int value)
    {
        putSection(index, userkey::kRecoverTimes, section, value);
    }
    int getRecoverTimes(int chapter, int level, int section) const
    {
        return getRecoverTimes(indexOf(chapter, level), section);
    }
    void setRecoverTimes(int chapter, int level, int section, int value)
    {
        setRecoverTimes(indexOf(chapter, level), section, value);
    }
    int getCurrentRecoverTimes() const { return getRecoverTimes(currentIndex(), getCurrentSection()); }
    void setCurrentRecoverTimes(int value) { setRecoverTimes(currentIndex(), getCurrentSection(), value); }
    void addCurrentRecoverTimes(int n);

    // ---- a level's own records: 1 seconds played, 2 deaths, 3 jumps, 4 world
    // flips. The per-chapter adders of those four add to the current level's
    // record too. Never below zero; other kinds and indices read 0. -----------
    static constexpr int kLevelRecordKinds = 4;
    int getLevelRecord(int index, int kind) const;
    int getLevelRecord(int chapter, int level, int kind) const { return getLevelRecord(indexOf(chapter, level), kind); }

    // ---- achievements earned (kept for the local services; names outside the
    // catalogue are kept in the file and never reported) ------------------------------
    bool hasAchievement(const std::string& name) const;
    // True when the name was not there yet.
    bool addAchievement(const std::string& name);

    // ---- records ----------------------------------------------------------------------
    Json::Value& getConfigureData();
    Json::Value& getChapterLevelVector();
    // Made on first use as {"Section": index <= check point}, without making the
    // store dirty. Out of range: a scratch value that is thrown away.
    Json::Value& getChapterLevelData(int index);
    Json::Value& getChapterLevelData(int chapter, int level) { return getChapterLevelData(indexOf(chapter, level)); }
    Json::Value& getCurrentChapterLevelData() { return getChapterLevelData(currentIndex()); }
    const Json::Value& getData() const { return _data; }

    // ---- other operations ---------------------------------------------------------
    // Text for the records screen: kind 1 play time ("[h:]mm:ss"), 2 deaths,
    // 3 jumps, 4 flips, 6 gravity flips, 7 clones, 8 blur uses; chapter 0 is
    // every chapter together. Other kinds give "".
    std::string getRecordDataString(int chapter, int kind) const;
    // Seconds as the records show them: "mm:ss", with "h:" in front past an hour.
    static std::string formatPlayTime(int seconds);
    std::string getSkinName(int skin) const;
    std::string getCurrentSkinName() const { return getSkinName(getSkinIndex()); }
    bool hasSkin(int skin) const;
    // Only the ownership flag: the coins are taken by the shop.
    void buySkin(int skin);

    // Piece progress of the level being played: 1 the first, 2 the second, 3 both.
    void pickPieces(int kind);
    void loadCurrentPiecesProgress();
    void saveCurrentPiecesProgress();
    bool getFirstPiecePicked() const { return _firstPiecePicked; }
    bool getSecondPiecePicked() const { return _secondPiecePicked; }
    bool isPickAllPieces(int index) const { return getPieces(index) == 3; }
    bool isPickAllPieces(int chapter, int level) const { return isPickAllPieces(indexOf(chapter, level)); }
    bool isPickAllPiecesInChapter(int chapter) const;

    bool canUnlockChapterLevel(int chapter, int level) const;
    // Unlocks the next level in order: check point + 1 and its section 1.
    void setCheckPointNext();
    // True when the check point moved on and the new level may be entered.
    bool setCheckPointNextWithChecking();
    void resetCurrentSection() { setCurrentSection(1); }

    int getToday() const { return _seam->getToday(); }
    static bool isLegal(const Json::Value& document) { return UserDataDocument::isLegal(document); }
    static void setLegal(Json::Value& document) { UserDataDocument::setLegal(document); }

protected:
    UserDataManager();

    // Keeps a legal document that belongs to the signed-in player (or nobody);
    // otherwise starts a new one.
    void initDefaultData();
    void setFilePath(const std::string& path) { _filePath = path; }
    void setSaveInterval(float seconds) { _saveInterval = seconds; }
    void setDirty(bool dirty) { _dirty = dirty; }
    void setLoaded(bool loaded) { _loaded.store(loaded); }
    bool hasEnded() const { return _ended; }
    // The document updateUserDataWithCheck just accepted had to be repaired;
    // true until afterLoad.
    bool wasRepairedOnAccept() const { return _repairedOnAccept; }

private:
    // Configure members.
    Json::Value& configureValue(const char* key);
    const Json::Value& configureMember(std::string_view key) const;
    int configureInt(std::string_view key, int defaultValue) const;
    bool configureBool(std::string_view key, bool defaultValue) const;
    std::string configureString(std::string_view key, const std::string& defaultValue) const;
    void putConfigure(const char* key, Json::Value value);

    // Per-chapter arrays.
    bool isValidChapter(int chapter) const;
    int currentChapter() const;
    Json::Value& chapterValues(const char* key);
    const Json::Value& chapterElement(std::string_view key, int chapter) const;
    int chapterInt(std::string_view key, int chapter) const;
    bool chapterBool(std::string_view key, int chapter, bool defaultValue) const;
    void putChapter(const char* key, int chapter, Json::Value value);
    int chapterTotal(std::string_view key) const;
    int chapterRecord(std::string_view key, int chapter) const;
    void addToCurrentChapter(const char* key, int n);

    // Chapter-level records; an invalid index is -1.
    bool isValidIndex(int index) const;
    int indexOf(int chapter, int level) const;
    int currentIndex() const;
    Json::Value& scratch();
    Json::Value& recordValue(int index, const char* key);
    const Json::Value& recordMember(int index, std::string_view key) const;
    int recordInt(int index, std::string_view key, int defaultValue) const;
    bool recordBool(int index, std::string_view key, bool defaultValue) const;
    void putRecord(int index, const char* key, Json::Value value);
    Json::Value& sectionValue(int index, const char* key, int section);
    const Json::Value& sectionElement(int index, std::string_view key, int section) const;
    int sectionInt(int index, std::string_view key, int section) const;
    bool sectionBool(int index, std::string_view key, int section) const;
    void putSection(int index, const char* key, int section, Json::Value value);

    void addToCurrentLevelRecord(int kind, int n);

    // The daily checks: only the first call of a run may answer true.
    bool checkToday(bool& openThisRun, const char* key);

    Json::Value _data;
    bool _dirty = false;
    std::string _filePath;
    float _saveInterval = 0.0f;
    bool _firstPiecePicked = false;
    bool _secondPiecePicked = false;

    std::unique_ptr<UserDataSeam> _seam;
    std::atomic<bool> _loaded{false};
    bool _ended = false;
    bool _lastLoadOk = false;
    bool _moreAppOpenThisRun = true;
    bool _shareRewardOpenThisRun = true;
    // A document from outside needed repairs: write the repaired one back.
    bool _repairedOnAccept = false;
    Json::Value _scratch;
    // Work posted to the main thread checks this, so a store destroyed in
    // between (only ever in tests) is not touched.
    std::shared_ptr<int> _lifeToken = std::make_shared<int>(0);
};

} // namespace pw
