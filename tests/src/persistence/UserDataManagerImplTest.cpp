// The user file on disk: what a first start writes, what survives a save and a
// load, what happens to a file the game cannot read, an exit before loading,
// a failed write, and the 30-second save timer.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/FileLimits.h"
#include "engine/platform/AtomicWrite.h"
#include "src/persistence/UserDataTestSupport.h"

namespace pw::test {
namespace {

using UserDataFileTest = UserDataTest;

TEST_F(UserDataFileTest, FirstStartGivesANewPlayerAndTheTimerWritesIt)
{
    // The store starts on an empty folder. Its seam stands in for the time, the user id, the
    // sound, the coin display and the uploads, and records what the store asks of it.
    store->init();
    EXPECT_TRUE(store->isLoaded());
    EXPECT_EQ(store->getCheckPoint(), 1);
    EXPECT_EQ(store->getCoins(), 0);
    EXPECT_TRUE(store->hasSkin(0));
    EXPECT_EQ(store->getSkinIndex(), 0);
    EXPECT_FALSE(store->getBGMSilence());
    EXPECT_FALSE(store->getSESilence());
    EXPECT_TRUE(store->getAutoRecover());
    EXPECT_TRUE(store->getGuideToRate());
    EXPECT_FALSE(store->getGuideToNext(4));
    EXPECT_TRUE(store->getGuideToNext(3));
    EXPECT_EQ(store->getTodayMoreApp(), seam->today);
    // The new player exists only in memory so far. The dirty flag is what makes the timer write
    // the file.
    EXPECT_TRUE(store->isDirty());

    // The first frame applies the sound settings and shows the balance; the
    // timer then writes the new player's file after 30 seconds of frames.
    runFrames(1);
    EXPECT_EQ(seam->soundApplied, 1);
    EXPECT_EQ(seam->coinsShown, std::vector<int>{0});
    // After 1 + 1799 = 1800 frames there is still no file, and the write comes on frame 1801. This
    // first wait is one frame longer than the later intervals of 1800.
    runFrames(1799);
    EXPECT_FALSE(fileExists());
    runFrames(1);
    ASSERT_TRUE(fileExists());
    EXPECT_FALSE(store->isDirty());
}

TEST_F(UserDataFileTest, TimerSavesEveryThirtySecondsOnlyWhenSomethingChanged)
{
    store->init();
    runFrames(1801);
    ASSERT_TRUE(fileExists());

    // Nothing changed: a whole interval passes without a write.
    std::filesystem::remove(filePath);
    runFrames(1800);
    EXPECT_FALSE(fileExists());

    store->setCoins(5);
    // The idle interval has just ended, so the change waits for a new full one: 1799 frames
    // without a write, then one more. The timer therefore starts again even when there was nothing
    // to save.
    runFrames(1799);
    EXPECT_FALSE(fileExists());
    runFrames(1);
    ASSERT_TRUE(fileExists());

    RecordingSeam* otherSeam = nullptr;
    // A second store reads from disk with its own seam, so the value cannot come from the memory
    // of the first.
    auto reader = makeStore(otherSeam);
    reader->init();
    EXPECT_EQ(reader->getCoins(), 5);
}

TEST_F(UserDataFileTest, WholeDocumentSurvivesSaveAndLoad)
{
    seam->userId = "player-7";
    store->init();
    // Set before the calls on the current level, so that their counts are kept under chapter 2,
    // level 3.
    ChapterLevelManager::getInstance().setCurrentChapterLevel(2, 3);
    store->setCheckPoint(12);
    store->setBGMSilence(true);
    store->setCoins(250);
    store->setEnergy(3);
    store->buySkin(2);
    store->setSkinIndex(2);
    store->setGuideCoinShop(true);
    store->setTodayShareDownloadReward(44990);
    store->setGuideToNext(1, false);
    store->addCurrentGameTime(3725);
    store->addCurrentDeadTimes(4);
    store->setJumpTimes(4, 17);
    store->setPieces(1, 3);
    store->setCurrentHasShowPan(true);
    // Set before the counters that follow, which are read back below under chapter 2, level 3,
    // section 2.
    store->setCurrentSection(2);
    store->addCurrentDefeatedTimes(2);
    store->addCurrentRecoverTimes(1);
    store->setCurrentPayVideo(true);
    store->save();
    ASSERT_FALSE(store->isDirty());

    // Scrambled on disk: the key names are not readable, but decoding gives
    // the compact text and its line feed.
    std::string bytes = fileBytes();
    EXPECT_EQ(bytes.find("Configure"), std::string::npos);
    ValueHelper::decode(bytes);
    EXPECT_EQ(bytes.back(), '\n');
    // The whole decoded file is compared, line feed included, so a key that is written but not
    // held in memory would show as well.
    EXPECT_EQ(bytes, text(store->getData()));

    RecordingSeam* otherSeam = nullptr;
    auto reader = makeStore(otherSeam);
    // The user id is given before init(), as for the first store, so both load under the same
    // player.
    otherSeam->userId = "player-7";
    reader->init();
    EXPECT_EQ(text(reader->getData()), text(store->getData()));
    // Loading alone must not count as a change, or the timer would write the file again for
    // nothing.
    EXPECT_FALSE(reader->isDirty());
    EXPECT_EQ(reader->getSkinIndex(), 2);
    EXPECT_EQ(reader->getGameTime(2), 3725);
    EXPECT_EQ(reader->getRecoverTimes(2, 3, 2), 1);
    EXPECT_TRUE(reader->getPayVideo(2, 3, 2));
    EXPECT_EQ(reader->getLastDate(), seam->now);
}

struct UnusableFile {
    const char* name;
    std::string bytes;
};

std::string scrambled(std::string text)
{
    // Encoding works in place, so the parameter is a copy and the caller's text stays plain.
    ValueHelper::encode(text);
    return text;
}

TEST_F(UserDataFileTest, UnusableFileIsSetAsideWholeAndANewOneIsWritten)
{
    const std::string good = scrambled("{\"Configure\":{\"CheckPoint\":9,\"Coins\":40},\"data_version\":0}\n");
    // The plain text is correct JSON and still refused, because the file must be scrambled. The
    // last three decode and parse but fail on content: no version, version 3, and an array where
    // an object belongs.
    const UnusableFile cases[] = {
        {"garbage", std::string("\x01\x9f\xff not json at all", 20)},
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"plain text, not scrambled", "{\"Configure\":{\"Coins\":40},\"data_version\":0}\n"},
        {"no data_version", scrambled("{\"Configure\":{\"Coins\":40}}\n")},
        {"other data_version", scrambled("{\"Configure\":{\"Coins\":40},\"data_version\":3}\n")},
        {"not an object", scrambled("[1,2,3]\n")},
    };
    for (const UnusableFile& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for this case keeps names apart that are built from the same fixed
        // time. It is declared before the store, so the store is destroyed first.
        ScratchDir caseDir;
        FileUtils::getInstance().setWritablePath(caseDir.path());
        const std::string path = caseDir.write(UserDataFile::kFileName, c.bytes);
        RecordingSeam* caseSeam = nullptr;
        auto caseStore = makeStore(caseSeam);
        caseStore->init();

        // Default values, even where the refused text holds 40 coins that could be read: nothing
        // is taken over from such a file.
        EXPECT_EQ(caseStore->getCheckPoint(), 1);
        EXPECT_EQ(caseStore->getCoins(), 0);
        const std::string aside = path + ".unreadable-" + caseSeam->now;
        EXPECT_EQ(caseStore->getSetAsidePath(), aside);
        EXPECT_EQ(ScratchDir::read(aside), c.bytes);
        // The file was moved and not copied, so the path stays empty until the next save.
        EXPECT_FALSE(std::filesystem::exists(path));

        caseStore->save();
        Json::Value fresh;
        ASSERT_TRUE(ValueHelper::readJsonFromFile(fresh, path));
        EXPECT_EQ(text(fresh), text(caseStore->getData()));
        // Read again after the save, which must leave the old bytes alone.
        EXPECT_EQ(ScratchDir::read(aside), c.bytes);
    }
}

// A legal file that needs repair loses what repair drops; before the repaired
// document is saved over it, the file as it was is copied aside.
TEST_F(UserDataFileTest, ARepairedFileIsCopiedAsideBeforeTheRepairIsSaved)
{
    Json::Value document = documentWith("Coins", 40);
    document["ChapterLevel"]["1_1"]["Pieces"] = 3; // an object, not the list of records
    writeDocument(document);
    const std::string original = fileBytes();
    store->init();
    EXPECT_EQ(store->getCoins(), 40);
    const std::string copy = filePath + ".repaired-" + seam->now;
    EXPECT_EQ(store->getRepairedCopyPath(), copy);
    EXPECT_EQ(ScratchDir::read(copy), original);

    store->save();
    EXPECT_NE(fileBytes(), original);
    EXPECT_EQ(ScratchDir::read(copy), original);
    // A second load finds nothing to repair and copies nothing.
    RecordingSeam* otherSeam = nullptr;
    auto reader = makeStore(otherSeam);
    reader->init();
    EXPECT_TRUE(reader->getRepairedCopyPath().empty());
    EXPECT_EQ(reader->getCoins(), 40);
}

// A huge user file costs nothing: refused by its size, never read, set aside.
TEST_F(UserDataFileTest, AFileLargerThanAUserFileMayBeIsSetAsideUnread)
{
    std::string padded = ValueHelper::convertJsonToString(documentWith("Coins", 40));
    padded.append(readLimit::kUserFile.bytes, ' ');
    ValueHelper::encode(padded);
    dir.write(UserDataFile::kFileName, padded);
    store->init();
    EXPECT_EQ(store->getCoins(), 0);
    ASSERT_FALSE(store->getSetAsidePath().empty());
    EXPECT_EQ(std::filesystem::file_size(store->getSetAsidePath()), padded.size());
}

// Out of memory while loading says nothing about the file: it stays, and
// this session writes nothing over it (the player is told).
TEST_F(UserDataFileTest, RunningOutOfMemoryInTheLoadKeepsTheFileUntouched)
{
    writeDocument(documentWith("Coins", 40));
    const std::string original = fileBytes();
    seam->outOfMemoryOnUserId = 1;
    store->init();
    EXPECT_TRUE(store->isLoaded());
    EXPECT_TRUE(store->getSetAsidePath().empty());
    store->setCoins(7);
    store->save();
    store->end();
    EXPECT_EQ(fileBytes(), original);
    EXPECT_EQ(seam->savesFailing, std::vector<std::string>{filePath});
}

TEST_F(UserDataFileTest, SetAsideNeverReplacesAnEarlierSetAsideFile)
{
    dir.write(UserDataFile::kFileName, "second bad file");
    // Uses the name the store would choose at this time, so the name is already taken and the
    // store has to add "-2".
    const std::string earlier = dir.write(std::string(UserDataFile::kFileName) + ".unreadable-" + seam->now,
                                          "first bad file");
    store->init();
    EXPECT_EQ(store->getSetAsidePath(), earlier + "-2");
    EXPECT_EQ(ScratchDir::read(earlier), "first bad file");
    EXPECT_EQ(ScratchDir::read(earlier + "-2"), "second bad file");
}

TEST_F(UserDataFileTest, ExitBeforeTheDocumentIsLoadedWritesNothing)
{
    // No file yet: the exit must not create an empty one.
    store->end();
    EXPECT_FALSE(fileExists());

    // A player's file: neither an exit nor a stray save replaces it.
    writeDocument(documentWith("Coins", 70));
    const std::string before = fileBytes();
    RecordingSeam* otherSeam = nullptr;
    auto early = makeStore(otherSeam);
    // This store never had init() called, so the four calls that could write must leave the
    // player's 70 coins alone.
    early->save();
    early->saveSilently();
    early->saveRegularly();
    early->end();
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(UserDataFileTest, FailedWriteKeepsTheOldFileAndStaysDirty)
{
    store->init();
    store->setCoins(1);
    store->save();
    const std::string before = fileBytes();

    store->setCoins(2);
    // The fault is a setting outside the store and would also hit the timer's save below, so it is
    // switched off right after this one.
    setAtomicWriteFaultForTesting(AtomicWriteFault::AfterPartialWrite);
    store->save();
    setAtomicWriteFaultForTesting(AtomicWriteFault::None);
    // A failed save leaves the change marked as unsaved, which is what lets the timer try again.
    EXPECT_TRUE(store->isDirty());
    EXPECT_EQ(fileBytes(), before);

    // The timer tries again and this time it works.
    runFrames(1801);
    EXPECT_FALSE(store->isDirty());
    RecordingSeam* otherSeam = nullptr;
    auto reader = makeStore(otherSeam);
    reader->init();
    EXPECT_EQ(reader->getCoins(), 2);
}

// A full disk fails every save of the session: the log says so each time, and
// the player is told once, when the retry fails too.
TEST_F(UserDataFileTest, SavesThatKeepFailingAreToldToThePlayerOnce)
{
    store->init();
    store->setCoins(1);
    setAtomicWriteFaultForTesting(AtomicWriteFault::AfterPartialWrite);
    store->save();
    EXPECT_TRUE(seam->savesFailing.empty());
    for (int retry = 0; retry < 3; ++retry) {
        store->setCoins(2 + retry);
        store->save();
    }
    EXPECT_EQ(seam->savesFailing, std::vector<std::string>{filePath});

    // Once saves work again, a later run of failures is told again.
    setAtomicWriteFaultForTesting(AtomicWriteFault::None);
    store->save();
    EXPECT_FALSE(store->isDirty());
    setAtomicWriteFaultForTesting(AtomicWriteFault::AfterPartialWrite);
    store->setCoins(9);
    store->save();
    store->save();
    setAtomicWriteFaultForTesting(AtomicWriteFault::None);
    EXPECT_EQ(seam->savesFailing.size(), 2u);
}

TEST_F(UserDataFileTest, ReadOnlyDirectoryKeepsTheOldFile)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    store->init();
    store->setCoins(1);
    store->save();
    const std::string before = fileBytes();

    namespace fs = std::filesystem;
    // Without write permission on the folder no file can be created or renamed in it, though an
    // existing file could still be overwritten in place. The unchanged bytes show that a save does
    // not do that.
    fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::remove);
    store->setCoins(2);
    store->save();
    // Given back before the checks, so that the folder can be cleaned up even if one of them
    // fails.
    fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(store->isDirty());
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(UserDataFileTest, UnusableFileThatCannotBeMovedIsNeverOverwritten)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    dir.write(UserDataFile::kFileName, "bad bytes");
    namespace fs = std::filesystem;
    fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::remove);
    // The bad file can be neither read nor moved aside. The store starts with a new player but
    // must hold back its saves while the file is in the way.
    store->init();
    store->save();
    EXPECT_TRUE(store->isDirty());
    EXPECT_EQ(fileBytes(), "bad bytes");

    // Once the directory is writable again the file goes aside and the save lands.
    fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::add);
    // This save first repeats the move that failed during init() and then writes, so both files
    // exist afterwards.
    store->save();
    EXPECT_FALSE(store->isDirty());
    EXPECT_EQ(ScratchDir::read(filePath + ".unreadable-" + seam->now), "bad bytes");
}

TEST_F(UserDataFileTest, RegularSaveUploadsOnlyForASignedInPlayer)
{
    store->init();
    store->setCoins(3);
    store->saveRegularly();
    // The change is saved, but without a user id there is no one to upload it for.
    EXPECT_TRUE(seam->uploads.empty());

    seam->userId = "player-7";
    // A new change is needed, because the save before it left nothing to write and an unchanged
    // store does not upload.
    store->setCoins(4);
    store->saveRegularly();
    EXPECT_EQ(seam->uploads, std::vector<std::string>{filePath});
    store->saveRegularly(); // nothing changed: no save, no upload
    EXPECT_EQ(seam->uploads.size(), 1u);
}

// What the shop, the records and the local achievements read from a file a
// player edited: numbers past sense pinned, unknown names kept but unused, and
// every other value of the file kept.
TEST_F(UserDataFileTest, ImpossibleCoinsSkinsRecordsAndAchievementsAreReadLeniently)
{
    Json::Value document = documentWith("Coins", -250);
    document["Configure"]["SkinIndex"] = 7;
    document["Configure"]["HasSkin9"] = true;
    document["Configure"]["Achievements"] = Json::Value(Json::arrayValue);
    document["Configure"]["Achievements"].append("dead_times");
    document["Configure"]["Achievements"].append("not_in_the_catalogue");
    document["Configure"]["Achievements"].append(12);
    document["Configure"]["DeadTimes"] = Json::Value(Json::arrayValue);
    document["Configure"]["DeadTimes"].append(-3);
    document["Configure"]["BGM_silence"] = true;
    Json::Value& record = document["ChapterLevel"][0];
    record["Section"] = 1;
    record["Pieces"] = 3;
    record["GameTime"] = -40;
    record["JumpTimes"] = "nine";
    record["FlipTimes"] = 1e12;
    writeDocument(document);
    store->init();

    EXPECT_EQ(store->getCoins(), 0);
    EXPECT_EQ(store->getSkinIndex(), 0);
    EXPECT_FALSE(store->hasSkin(9));
    EXPECT_EQ(store->getDeadTimes(1), 0);
    EXPECT_EQ(store->getLevelRecord(1, 1), 0);
    EXPECT_EQ(store->getLevelRecord(1, 3), 0);
    EXPECT_EQ(store->getLevelRecord(1, 4), 0);
    EXPECT_TRUE(store->hasAchievement("dead_times"));
    // The rest of the file is as it was.
    EXPECT_TRUE(store->getBGMSilence());
    EXPECT_EQ(store->getPieces(1), 3);
    // A purchase after it starts from the pinned balance, not from below zero.
    store->addCoins(30);
    EXPECT_EQ(store->getCoins(), 30);
    store->save();
    const Json::Value written = store->getData();
    EXPECT_EQ(written["Configure"]["Achievements"].size(), 3u) << "unknown entries are kept";
}

// A level's own records grow with the per-chapter statistics and survive the file.
TEST_F(UserDataFileTest, ALevelsRecordsAddUpAndAreKept)
{
    store->init();
    ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 3);
    store->addCurrentGameTime(50);
    store->addCurrentGameTime(20);
    store->addCurrentDeadTimes(2);
    store->addCurrentJumpTimes(9);
    store->addCurrentFlipTimes(4);
    store->save();
    RecordingSeam* otherSeam = nullptr;
    auto reader = makeStore(otherSeam);
    reader->init();
    const int expected[] = {70, 2, 9, 4};
    for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(reader->getLevelRecord(1, 3, kind), expected[kind - 1]) << kind;
    EXPECT_EQ(reader->getLevelRecord(1, 2, 1), 0);
    EXPECT_EQ(reader->getDeadTimes(1), 2) << "the chapter's statistics too";
}

} // namespace
} // namespace pw::test
