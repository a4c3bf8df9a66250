// The player's progress as the game sees it: values from a file pinned to what
// can be used as indices, accessors that refuse what lies out of range, levels
// unlocked in order, the cloud copy rules, daily checks and the statistics.
#include <string>

#include "src/persistence/UserDataTestSupport.h"

namespace pw::test {
namespace {

using UserDataManagerTest = UserDataTest;

// Puts a UserDataManagerImpl through its public calls on a scratch directory. init() loads the
// document, setters and getters work on it, and isDirty() tells a real change from none until
// save() clears it. Tests that need a prepared file write it before init(), and table tests that
// load a document build a new store per case, so no state carries over. A level is named by one
// index or by chapter and level, with index = (chapter - 1) * 8 + level, so chapter 2, level 3 is
// 11. The current level lives in the ChapterLevelManager singleton, which the fixture resets after
// each test.
TEST_F(UserDataManagerTest, IndexValuesFromTheFileArePinnedAndWrittenBack)
{
    struct Case {
        const char* name;
        Json::Value checkPoint;
        int expected;
    };
    // Check points run from 1 to 33. 2000000000 fits an int and must still be cut to 33; 1e300
    // does not fit, so the range has to be applied before any conversion to int. Text that is no
    // number and an object both fall back to 1.
    const Case checkPoints[] = {
        {"zero", 0, 1},          {"negative", -5, 1},        {"huge", 2000000000, 33},
        {"past int", 1e300, 33}, {"text", "abc", 1},         {"numeric text", "12", 12},
        {"in range", 12, 12},    {"finished game", 33, 33},  {"object", Json::Value(Json::objectValue), 1},
    };
    for (const Case& c : checkPoints) {
        SCOPED_TRACE(c.name);
        writeDocument(documentWith("CheckPoint", c.checkPoint));
        RecordingSeam* caseSeam = nullptr;
        auto caseStore = makeStore(caseSeam);
        caseStore->init();
        EXPECT_EQ(caseStore->getCheckPoint(), c.expected);
        // The document itself has to hold the pinned value as an integer. JSON text never equals a
        // JSON integer, so "12" left in place would fail here even though getCheckPoint() gives
        // 12.
        EXPECT_EQ(caseStore->getConfigureData()["CheckPoint"], Json::Value(c.expected));
        caseStore->save();
    }

    struct SkinCase {
        const char* name;
        int skinIndex;
        bool ownsThirdSkin;
        int expected;
    };
    // Indices count from 0 and the ownership flags from 1, so index 2 needs HasSkin3. Index 7
    // falls back to 0, not to the last skin, unlike the check point, which goes to the nearer end
    // of its range.
    const SkinCase skins[] = {
        {"owned", 2, true, 2}, {"not owned", 2, false, 0}, {"past the last", 7, true, 0}, {"negative", -1, true, 0},
    };
    for (const SkinCase& c : skins) {
        SCOPED_TRACE(c.name);
        Json::Value document = documentWith("SkinIndex", c.skinIndex);
        document["Configure"]["HasSkin3"] = c.ownsThirdSkin;
        writeDocument(document);
        RecordingSeam* caseSeam = nullptr;
        auto caseStore = makeStore(caseSeam);
        caseStore->init();
        EXPECT_EQ(caseStore->getSkinIndex(), c.expected);
        // Pinning counts as a change, so that the corrected value reaches the file: 7 read as 0
        // leaves the store dirty, while an owned 2 is kept and does not.
        EXPECT_EQ(caseStore->isDirty(), c.expected != c.skinIndex);
    }
}

// The two setters differ: a check point out of range is moved to the nearer end, 1000000 to 33 and
// -3 to 1, whereas a skin that is not owned is refused and the index stays at 0.
TEST_F(UserDataManagerTest, SettersRefuseValuesThatCannotBeIndices)
{
    store->init();
    store->setCheckPoint(1000000);
    EXPECT_EQ(store->getCheckPoint(), 33);
    store->setCheckPoint(-3);
    EXPECT_EQ(store->getCheckPoint(), 1);
    store->setSkinIndex(3); // not bought
    EXPECT_EQ(store->getSkinIndex(), 0);
    store->buySkin(3);
    store->setSkinIndex(3);
    EXPECT_EQ(store->getSkinIndex(), 3);
}

TEST_F(UserDataManagerTest, OutOfRangeAccessorsChangeNothing)
{
    store->init();
    // Clears the dirty flag, so that isDirty() at the end judges nothing but the refused calls.
    store->save();
    const Json::Value before = store->getData();

    // Chapters run from 1 to 4, so 0 and 5 are the nearest numbers outside.
    store->setDeadTimes(0, 5);
    store->setDeadTimes(5, 5);
    store->setGuideToNext(-1, false);
    store->setSection(0, 2);
    // 33 is a valid check point but no level, since the last level has index 32.
    store->setSection(33, 2);
    store->setPieces(1, 9, 3); // level 9 of chapter 1 is not chapter 2's first level
    store->setPieces(0, 1, 3);
    store->setRecoverTimes(1, 0, 4);
    // The second number is the section; 65 is refused just like 0 above.
    store->setRecoverTimes(1, 65, 4);
    store->setPayVideo(1, -2, true);
    // This call and the next return something that can be written through, so for a bad index they
    // must hand out a value that is not part of the document.
    store->getChapterLevelData(99)["Section"] = 5;
    store->getSectionValue(-1) = 5;
    // No current level is chosen yet (chapter 0, level 0).
    store->addCurrentSection(1);
    store->addCurrentDefeatedTimes(1);
    store->addCurrentRecoverTimes(1);
    store->addCurrentJumpTimes(1);
    store->setCurrentPieces(3);

    // Comparing the whole text also catches an empty record that a refused call might have created
    // on the way.
    EXPECT_EQ(text(store->getData()), text(before));
    EXPECT_FALSE(store->isDirty());
    EXPECT_EQ(store->getDeadTimes(5), 0);
    EXPECT_EQ(store->getSection(33), 0);
    // Unchecked, setPieces(1, 9, 3) would come to index (1 - 1) * 8 + 9 = 9, which is chapter 2,
    // level 1. Reading that record shows the call did not spill into it.
    EXPECT_EQ(store->getPieces(2, 1), 0);
    EXPECT_EQ(store->getRecoverTimes(1, 65), 0);
    EXPECT_EQ(store->getCurrentSection(), 0);
}

TEST_F(UserDataManagerTest, SettingTheSameValueIsNotAChange)
{
    store->init();
    store->setCoins(10);
    store->setSection(3, 1, 2);
    store->setFlipTimes(2, 6);
    store->save();
    store->setCoins(10);
    store->setSection(3, 1, 2);
    store->setFlipTimes(2, 6);
    store->addCoins(0);
    EXPECT_FALSE(store->isDirty());
    // 10 - 4 = 6. The last amount sent to the coin views has to agree with the stored one.
    store->addCoins(-4);
    EXPECT_TRUE(store->isDirty());
    EXPECT_EQ(store->getCoins(), 6);
    EXPECT_EQ(seam->coinsShown.back(), 6);
}

TEST_F(UserDataManagerTest, LevelsUnlockInOrder)
{
    store->init();
    EXPECT_EQ(store->getSection(1), 1);
    EXPECT_EQ(store->getSection(2), 0);

    // Chapter 1, level 5 (index 5) opens exactly when the check point reaches it.
    store->setCheckPoint(4);
    EXPECT_EQ(store->getSection(1, 5), 0);
    EXPECT_TRUE(store->setCheckPointNextWithChecking());
    EXPECT_EQ(store->getCheckPoint(), 5);
    EXPECT_EQ(store->getSection(1, 5), 1);
    EXPECT_EQ(store->getChapterLevelData(5)["Section"], Json::Value(1));

    // A record made on first use holds only the lock state and is no change.
    store->save();
    // A locked level is stored as the boolean false, though getSection() reports 0, and an opened
    // one as the integer 1. Level 9 is still locked because the check point is 5.
    EXPECT_EQ(store->getChapterLevelData(9)["Section"], Json::Value(false));
    EXPECT_FALSE(store->isDirty());

    // On to the end: index 32 is the last level, 33 means the game is finished.
    int moves = 0;
    while (store->setCheckPointNextWithChecking()) ++moves;
    // From 5 to 33 there are 28 moves; the call at 33 returns false and ends the loop.
    EXPECT_EQ(moves, 28);
    EXPECT_EQ(store->getCheckPoint(), 33);
    EXPECT_EQ(store->getSection(4, 8), 1);
}

TEST_F(UserDataManagerTest, CurrentLevelAccessorsFollowTheChosenLevel)
{
    store->init();
    // Index 11 is chapter 2, level 3, the level chosen next. Unlocking it puts its section at 1,
    // so adding 1 below gives 2.
    store->setCheckPoint(11);
    ChapterLevelManager::getInstance().setCurrentChapterLevel(2, 3);
    store->addCurrentSection(1);
    store->pickPieces(2);
    store->saveCurrentPiecesProgress();
    // Counted for the current section, which is 2 by now, so both recoveries are found under
    // section 2 of level 11.
    store->addCurrentRecoverTimes(2);
    store->addCurrentDeadTimes(1);
    EXPECT_EQ(store->getSection(11), 2);
    EXPECT_EQ(store->getPieces(11), 2);
    EXPECT_EQ(store->getRecoverTimes(11, 2), 2);
    EXPECT_EQ(store->getDeadTimes(2), 1);

    // The record already holds 2. This 1 must join it, not replace it, or the level would not
    // count as fully picked.
    store->pickPieces(1);
    store->saveCurrentPiecesProgress();
    EXPECT_TRUE(store->isPickAllPieces(2, 3));
    store->loadCurrentPiecesProgress();
    EXPECT_TRUE(store->getFirstPiecePicked());
    EXPECT_TRUE(store->getSecondPiecePicked());
    store->resetCurrentSection();
    EXPECT_EQ(store->getCurrentSection(), 1);
}

TEST_F(UserDataManagerTest, CloudCopyRules)
{
    auto copy = [](const char* uid, const char* lastDate) {
        Json::Value document = documentWith("UID", uid);
        document["Configure"]["LastDate"] = lastDate;
        // 99 coins mark the incoming copy, as the local store has 0.
        document["Configure"]["Coins"] = 99;
        return document;
    };
    struct Case {
        const char* name;
        const char* signedIn;
        Json::Value incoming;
        bool taken;
    };
    // The local data belongs to ann. A copy with the same owner must be strictly newer, by as
    // little as one second. Another owner's copy is also taken when newer, or at any age if it
    // belongs to the player now signed in, as with bob. Without data_version even a newer copy is
    // refused.
    const Case cases[] = {
        {"same owner, newer", "ann", copy("ann", "20240314150927"), true},
        {"same owner, same date", "ann", copy("ann", "20240314150926"), false},
        {"same owner, older", "ann", copy("ann", "20230101000000"), false},
        {"signed-in player's own copy, older", "bob", copy("bob", "20000101000000"), true},
        {"someone else's copy, older", "ann", copy("eve", "20000101000000"), false},
        {"someone else's copy, newer", "ann", copy("eve", "20250101000000"), true},
        {"no data_version", "ann", [] {
             Json::Value d;
             d["Configure"]["UID"] = "ann";
             d["Configure"]["LastDate"] = "20990101000000";
             return d;
         }(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSeam* caseSeam = nullptr;
        auto caseStore = makeStore(caseSeam);
        caseSeam->userId = "ann";
        caseStore->init();
        caseStore->save(); // owner "ann", LastDate 20240314150926
        // Changed after the save, so that in bob's case the local owner and the signed-in player
        // differ.
        caseSeam->userId = c.signedIn;
        EXPECT_EQ(caseStore->updateUserDataWithCheck(c.incoming), c.taken);
        EXPECT_EQ(caseStore->getCoins(), c.taken ? 99 : 0);
        if (c.taken) {
            // A copy that is taken becomes the signed-in player's: eve's newer one ends up under
            // ann.
            EXPECT_EQ(caseStore->getUserID(), c.signedIn);
        }
    }
}

TEST_F(UserDataManagerTest, DailyChecksAnswerOncePerRunAndDay)
{
    store->init();
    // A new player was offered the other apps today already, and a first
    // answer of false holds for the whole run, even past midnight.
    EXPECT_FALSE(store->checkTodayMoreApp());
    seam->today += 1;
    EXPECT_FALSE(store->checkTodayMoreApp());

    // With yesterday as the last reward day the first check says yes and records today. The second
    // check says no although the day has moved on, because the run has had its yes.
    store->setTodayShareDownloadReward(seam->today - 1);
    EXPECT_TRUE(store->checkTodayShareDownloadReward());
    EXPECT_EQ(store->getTodayShareDownloadReward(), seam->today);
    seam->today += 1;
    EXPECT_FALSE(store->checkTodayShareDownloadReward());
}

TEST_F(UserDataManagerTest, TenthDeathEarnsTheAchievementOnce)
{
    store->init();
    // Deaths add up over the chapters: 6 here and 3 in chapter 3 make 9, one short. The fourth
    // makes 10 and reports; the fifth makes 11 and must not report again.
    store->setDeadTimes(1, 6);
    ChapterLevelManager::getInstance().setCurrentChapterLevel(3, 1);
    for (int i = 0; i < 3; ++i) store->addCurrentDeadTimes(1);
    EXPECT_TRUE(seam->achievements.empty());
    store->addCurrentDeadTimes(1);
    store->setDeadTimes(3, 4); // the same value again: no new death
    store->addCurrentDeadTimes(1);
    EXPECT_EQ(seam->achievements, std::vector<std::string>{"dead_times"});
    EXPECT_EQ(store->getTotalDeadTimes(), 11);
}

TEST_F(UserDataManagerTest, RecordsScreenTexts)
{
    store->init();
    store->setGameTime(1, 59);
    store->setGameTime(2, 3725);
    store->setFlipTimes(1, 3);
    store->setFlipTimes(4, 4);
    struct Case {
        int chapter;
        int kind;
        const char* text;
    };
    // Kind 1 is the game time, kind 4 the flips, and chapter 0 the sum over the chapters. 3725 s
    // is 1:02:05, and 59 + 3725 = 3784 s is 1:03:04. Hours appear when there are some; a kind
    // without a text gives an empty string.
    const Case cases[] = {
        {1, 1, "00:59"}, {2, 1, "1:02:05"}, {0, 1, "1:03:04"}, {3, 1, "00:00"},
        {0, 4, "7"},     {4, 4, "4"},       {1, 5, ""},        {1, 9, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store->getRecordDataString(c.chapter, c.kind), c.text) << c.chapter << "/" << c.kind;
    }
}

TEST_F(UserDataManagerTest, MalformedContainersReadAsDefaults)
{
    Json::Value document;
    document["data_version"] = 0;
    document["Configure"]["DeadTimes"] = "lots";
    document["Configure"]["Coins"] = Json::Value(Json::arrayValue);
    document["Configure"]["UID"] = 12;
    // Records count from 0 and levels from 1, so [0] is level 1 and [1] is level 2.
    document["ChapterLevel"][0] = "not a record";
    document["ChapterLevel"][1]["RecoverTimes"] = 5;
    document["ChapterLevel"][1]["Section"] = "2";
    writeDocument(document);
    seam->userId = "12";
    store->init();
    EXPECT_EQ(store->getDeadTimes(1), 0);
    EXPECT_EQ(store->getCoins(), 0);
    EXPECT_EQ(store->getSection(1), 1);
    EXPECT_EQ(store->getSection(2), 2);
    EXPECT_EQ(store->getRecoverTimes(2, 1), 0);
    // Reading past bad data is not enough: the writes below must replace the number 5 and the text
    // "lots" with containers that can hold counts. Section "2" reads as 2, so the recovery lands
    // in section 2.
    ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 2);
    store->addCurrentRecoverTimes(1);
    store->setDeadTimes(1, 2);
    EXPECT_EQ(store->getRecoverTimes(2, 2), 1);
    EXPECT_EQ(store->getDeadTimes(1), 2);

    // Not an object at all: refused as a whole.
    EXPECT_FALSE(store->updateUserDataWithCheck(Json::Value("text")));
}

} // namespace
} // namespace pw::test
