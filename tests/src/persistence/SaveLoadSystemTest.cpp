// The level save on section 1-1-1 with real heroes: a check-point capture that
// survives the file, a recovery that puts the hero back where she was saved,
// bad files refused and set aside, and the file's life when leaving a level.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "characters/CharacterFactory.h"
#include "data/FileLimits.h"
#include "data/GameData.h"
#include "data/ValueHelper.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "framework/MessageId.h"
#include "persistence/SaveLoadSystem.h"
#include "src/world/LevelFixture.h"
#include "world/MapLimits.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

// Returns the whole file unchanged, without any translation of line ends. A file that cannot be
// opened gives an empty string.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes the folder if needed and replaces any earlier content, so the cases below can all be
// written to the same path.
void writeBytes(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Works on its own copy, because encode changes the text in place. Hand-written JSON has to pass
// through here to look like a real save.
std::string scrambled(std::string text)
{
    ValueHelper::encode(text);
    return text;
}

// Files beside the save that a refusal moved it to.
std::vector<std::string> setAsideBeside(const std::string& path)
{
    // A folder that does not exist sets the error code and ends the loop at once, so the list is
    // then empty.
    std::vector<std::string> found;
    const std::string prefix = fs::path(path).filename().string() + ".unreadable-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

// Gives null while the black world or its unit layer is not there, so tests assert on the result
// before using it.
Unit* blackHero(Universe* universe)
{
    World* black = universe->getBlackWorld();
    return black && black->getUnitLayer() ? black->getUnitLayer()->getHero() : nullptr;
}

// A test starts section 1-1-1, moves the hero and makes a capture, lets it be written to the file,
// ends the level and starts it again with or without a recovery. The capture, the recovery flag
// and the running level all live in the one Universe, so each test must begin and end with them
// cleared.
class SaveLoadSystemTest : public test::LevelFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first. The character factory must be in place before a level
        // starts, so that the units are built as real characters, and cleanDatas drops any capture
        // an earlier test left.
        LevelFixture::SetUp();
        CharacterFactory::install();
        saves()->cleanDatas();
    }

    void TearDown() override
    {
        saves()->cleanDatas();
        LevelFixture::TearDown();
        // The factory is set through a static function and would outlast this test, so it is taken
        // out again.
        UnitLayer::setUnitFactory(nullptr);
    }

    // Fetched through the singleton at each call, so no test holds on to a pointer of its own.
    static SaveLoadSystem* saves() { return Universe::getInstance()->getSaveLoadSystem(); }
    static std::string savePath() { return saves()->getFullFileName(1, 1, 1); }

    // Ends the running level the way leaving it does, without the save hooks.
    static void endLevel()
    {
        // Clears the level but keeps the Universe object: tests go on to call willRecover through
        // the pointer they already have.
        Universe::getInstance()->resetForTesting();
        Director::getInstance()->reset();
    }

    // The hero moved off her map place, then a check point reached.
    Vec2 saveWithHeroMoved(Universe* universe)
    {
        Unit* hero = blackHero(universe);
        if (!hero) return {};
        // The shift of (96, 32) is about 101 units long, far more than any rounding, so the saved
        // place and the map's place cannot be mixed up later.
        hero->setPosition(hero->getPosition() + Vec2{96.0f, 32.0f});
        universe->saveGame();
        // A named copy, because the iterator found in it and the end it is compared with must
        // belong to the same map.
        const VariantMap units = saves()->getBlackUnitsData();
        auto characters = units.find("character");
        if (characters == units.end()) return {};
        for (const VariantValue& record : characters->second.asValueVector()) {
            const VariantMap& properties = record.asValueMap();
            auto name = properties.find("name");
            if (name != properties.end() && name->second.asString() == "hero") {
                // The place is read from the capture and not from the hero, so a recovery is
                // measured against what was really stored.
                return GameData::create(properties)->getVec2("recover_pos");
            }
        }
        ADD_FAILURE() << "the capture holds no hero record";
        return {};
    }
};

TEST_F(SaveLoadSystemTest, ACaptureWrittenAndReadBackGivesTheSameUnitsAndUniverseData)
{
    Universe* universe = startLevel();
    ASSERT_NE(blackHero(universe), nullptr);
    std::vector<std::pair<int, bool>> phases; // phase, whether the capture existed then
    // Notes for each phase whether a capture already existed, which shows on which side of the
    // capture the phase falls.
    universe->subscribeMessage(this, MessageId::SaveLoadPhase, [&phases](GameMessage* message) {
        phases.emplace_back(message->getData<LoadStageData>()->stage, saves()->hasBackup());
    });
    saveWithHeroMoved(universe);
    universe->unsubscribeMessage(this, MessageId::SaveLoadPhase);
    // Components write their keys at phase 0, before the capture reads them.
    EXPECT_EQ(phases, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));

    // Copied out by value, because cleanDatas below empties the save system.
    VariantMap capture = saves()->getReoverDatas();
    ASSERT_TRUE(capture.count("black_units") && capture.count("white_units") && capture.count("universe"));
    EXPECT_FALSE(saves()->getBlackUnitsData()["character"].asValueVector().empty());
    // Whoever adds or removes an entry of the universe state has to change this number too.
    EXPECT_EQ(saves()->getUniverseData().size(), 8u);

    ASSERT_TRUE(saves()->writeCurrentSaveFile());
    ASSERT_TRUE(fs::exists(savePath()));
    // The neighbouring section must not be reported as saved just because this one is.
    EXPECT_FALSE(saves()->hasChapterLevelSectionSav(1, 1, 2));
    // With the memory emptied, whatever is found after the read must have come from the file.
    saves()->cleanDatas();
    ASSERT_TRUE(saves()->readCurrentSaveFile());

    // Compared as the file's text: empty lists vanish and floats come back as
    // doubles, so the written form is what must match.
    capture["section"] = VariantValue("1_1_1");
    // The capture was copied before the write and lacks the section name that the file carries, so
    // it was added just above. Removing the empty values here matches what writing does to them.
    VariantValue expected(capture);
    ValueHelper::cleanNull(expected);
    EXPECT_EQ(ValueHelper::convertVariantToString(VariantValue(saves()->getReoverDatas())),
              ValueHelper::convertVariantToString(expected));
}

TEST_F(SaveLoadSystemTest, ARecoveryRebuildsTheHeroAtHerSavedPlace)
{
    Universe* universe = startLevel();
    ASSERT_NE(blackHero(universe), nullptr);
    const Vec2 mapPlace = blackHero(universe)->getPosition();
    // Counted before the recovery, so that units loaded from the maps on top of the saved ones
    // would show as a larger number.
    const std::size_t mapUnits = universe->getBlackWorld()->getUnitLayer()->getAllUnits().size();
    const Vec2 saved = saveWithHeroMoved(universe);
    // Makes sure the capture differs clearly from the map's own place; otherwise the comparison
    // after the recovery would also pass without any recovery.
    ASSERT_GT(saved.distance(mapPlace), 50.0f);
    // Leaving with false means the section is not completed, so the capture is written to the
    // file.
    universe->cleanSaveData(false);
    ASSERT_TRUE(fs::exists(savePath()));
    endLevel();

    // Asked for after the old level is ended and before the new one starts, since the start is
    // what uses the request up; the last check finds it cleared.
    universe->willRecover();
    ASSERT_TRUE(universe->isRecovering());
    universe = startLevel();
    Unit* hero = blackHero(universe);
    ASSERT_NE(hero, nullptr);
    // The position went through text and back, so it is compared with a small tolerance.
    EXPECT_NEAR(hero->getPosition().x, saved.x, 0.01f);
    EXPECT_NEAR(hero->getPosition().y, saved.y, 0.01f);
    // Rebuilt instead of loaded from the maps, not on top of them.
    EXPECT_EQ(universe->getBlackWorld()->getUnitLayer()->getAllUnits().size(), mapUnits);
    EXPECT_FALSE(universe->isRecovering());
}

TEST_F(SaveLoadSystemTest, ABadSaveIsRefusedLoggedSetAsideAndTheLevelLoadsFromItsMaps)
{
    Universe* universe = startLevel();
    ASSERT_NE(blackHero(universe), nullptr);
    const Vec2 mapPlace = blackHero(universe)->getPosition();
    const std::size_t mapUnits = universe->getBlackWorld()->getUnitLayer()->getAllUnits().size();
    saveWithHeroMoved(universe);
    ASSERT_TRUE(saves()->writeCurrentSaveFile());
    const std::string good = readBytes(savePath());
    // A complete save whose only change is the section it names, 1_2_1, while it will lie at the
    // path of 1_1_1.
    VariantMap otherSection = saves()->getReoverDatas();
    otherSection["section"] = VariantValue("1_2_1");
    // A save from before the map lost its raft (object 99).
    VariantMap lostRaft = saves()->getReoverDatas();
    lostRaft["section"] = VariantValue("1_1_1");
    {
        // The nested list is copied out, extended and then put back one level at a time. Leaving
        // out either assignment would lose the added raft.
        VariantMap blackUnits = lostRaft["black_units"].asValueMap();
        VariantVector triggers = blackUnits["trigger"].asValueVector();
        VariantMap raft;
        raft["id"] = VariantValue("99");
        raft["name"] = VariantValue("raft");
        raft["x"] = VariantValue(320.0f);
        raft["y"] = VariantValue(300.0f);
        triggers.emplace_back(raft);
        blackUnits["trigger"] = VariantValue(triggers);
        lostRaft["black_units"] = VariantValue(blackUnits);
    }
    // The good capture with one entry of its universe state changed.
    const VariantMap capture = saves()->getReoverDatas();
    // Changes one entry in a copy and returns the finished file content, so each case differs from
    // the good capture in that entry alone.
    auto withUniverse = [&capture](const char* key, const VariantValue& value) {
        VariantMap data = capture;
        data["universe"].asValueMap()[key] = value;
        return scrambled(ValueHelper::convertVariantToString(VariantValue(data)));
    };
    // A blur given as a map with its flag and a position, in contrast to the case where the blur
    // is the bare number 7.
    VariantMap blur;
    blur["hasBlur"] = VariantValue(true);
    blur["pos_x"] = VariantValue(200.0f);
    blur["pos_y"] = VariantValue(300.0f);
    // What the cases need is held in local copies by now, so the capture and the level can go. The
    // loop starts with nothing in memory that could stand in for the refused file.
    saves()->cleanDatas();
    endLevel();

    // Hostile variants of the good save: shapes the game must not build.
    auto variant = [&capture](const std::function<void(VariantMap&)>& change) {
        // The change is made on a copy, so the cases do not add up.
        VariantMap copy = capture;
        change(copy);
        return scrambled(ValueHelper::convertVariantToString(VariantValue(copy)));
    };
    // The first character record is taken as the hero's. The return type is spelled out because a
    // lambda would otherwise return a copy, and changes made through it would be lost.
    auto heroRecord = [](VariantMap& save) -> VariantMap& {
        return save["black_units"].asValueMap()["character"].asValueVector().front().asValueMap();
    };
    // Fifty copies of a record that is fine by itself, so only their number is wrong.
    const std::string fiftyHeroes = variant([&heroRecord](VariantMap& save) {
        VariantVector heroes(50, VariantValue(heroRecord(save)));
        save["black_units"].asValueMap()["character"] = VariantValue(heroes);
    });
    // One more than the limit, the smallest list that must be refused.
    const std::string tooManyUnits = variant([](VariantMap& save) {
        VariantVector items(MapLimits::kMaxObjects + 1, VariantValue(VariantMap{{"name", VariantValue("item")}}));
        save["black_units"].asValueMap()["trigger"] = VariantValue(items);
    });
    // 1e30 still fits a float but lies far outside the map, while 1e308 fits only a double. The
    // place is spoiled in both forms a record may carry it.
    const std::string heroAtInfinity = variant([&heroRecord](VariantMap& save) {
        heroRecord(save)["recover_pos"] = VariantValue("{1e30,300}");
        heroRecord(save)["x"] = VariantValue(1e308);
    });
    // A good save behind more padding than a save may have: refused unread.
    std::string padded = good;
    // The blanks have to be added to the plain text, since the file is scrambled as a whole.
    // Adding as many bytes as a save may have puts the total over the limit whatever the save's
    // own size, and blanks after the end would not spoil the JSON itself.
    ValueHelper::decode(padded);
    padded.append(readLimit::kLevelSave.bytes, ' ');
    ValueHelper::encode(padded);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // Besides the variants built above, the list has damaged bytes, text that was never scrambled,
    // and scrambled text with the wrong structure. The rest are well-formed saves that do not fit
    // this section or chapter.
    const Case cases[] = {
        {"fifty heroes", fiftyHeroes},
        {"more units than a map may hold", tooManyUnits},
        {"the hero far outside the map", heroAtInfinity},
        {"larger than a save may be", padded},
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", std::string("\x7f\x01 not a save at all \xff", 23)},
        {"not scrambled", ValueHelper::convertVariantToString(VariantValue(otherSection))},
        {"not an object", scrambled("[1,2,3]\n")},
        {"units of the wrong kind", scrambled("{\"black_units\":{\"character\":[7]},\"universe\":{}}\n")},
        {"another section's file", scrambled(ValueHelper::convertVariantToString(VariantValue(otherSection)))},
        {"no hero in it", scrambled("{\"black_units\":{\"trigger\":[]},\"universe\":{\"isFlip\":1}}\n")},
        {"a raft its map no longer has", scrambled(ValueHelper::convertVariantToString(VariantValue(lostRaft)))},
        // Skill states chapter 1 cannot have: the clone and the blur are
        // chapter 3's and chapter 4's.
        {"a clone swap in chapter 1", withUniverse("isCloned", VariantValue(true))},
        {"the clone skill in chapter 1", withUniverse("canClone", VariantValue(true))},
        {"a blur in chapter 1", withUniverse("blurData", VariantValue(blur))},
        {"a blur record that is not one", withUniverse("blurData", VariantValue(7))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(savePath(), c.bytes);
        // Set anew for each case, because every start uses the request up.
        universe->willRecover();
        const LogLevel level = getLogLevel();
        setLogLevel(LogLevel::Warning);
        testing::internal::CaptureStderr();
        // The level is started inside the capture, since the save is read and refused during the
        // start.
        universe = startLevel();
        const std::string log = testing::internal::GetCapturedStderr();
        setLogLevel(level);

        EXPECT_NE(log.find("'" + savePath() + "'"), std::string::npos) << log;
        // The file must be gone from its usual place, or the next start would meet it again.
        EXPECT_FALSE(fs::exists(savePath()));
        const std::vector<std::string> aside = setAsideBeside(savePath());
        // Exactly one, because the copy of the case before is removed below.
        ASSERT_EQ(aside.size(), 1u);
        // Setting aside must not change the content, not even for the damaged cases.
        EXPECT_EQ(readBytes(aside.front()), c.bytes);
        fs::remove(aside.front());

        Unit* hero = blackHero(universe);
        ASSERT_NE(hero, nullptr);
        // The hero stands where the map puts her and not at the shifted place, which is what
        // several of these files still hold.
        EXPECT_NEAR(hero->getPosition().x, mapPlace.x, 0.01f);
        EXPECT_NEAR(hero->getPosition().y, mapPlace.y, 0.01f);
        // The same count as an untouched level: neither units built from the refused save nor a
        // second set from the maps.
        EXPECT_EQ(universe->getBlackWorld()->getUnitLayer()->getAllUnits().size(), mapUnits);
        // Nothing of the universe state may be applied before the refusal; one of the files asks
        // for a flipped world.
        EXPECT_EQ(universe->getFlipCount(), 0);
        EXPECT_FALSE(saves()->hasBackup());
        endLevel();
    }

    // Asked to recover with no file at all: said once, and a fresh start.
    universe->willRecover();
    const LogLevel level = getLogLevel();
    setLogLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    universe = startLevel();
    const std::string log = testing::internal::GetCapturedStderr();
    setLogLevel(level);
    // A missing file has its own wording, different from that of a file that was refused.
    EXPECT_NE(log.find("'" + savePath() + "' is missing"), std::string::npos) << log;
    ASSERT_NE(blackHero(universe), nullptr);
    EXPECT_NEAR(blackHero(universe)->getPosition().x, mapPlace.x, 0.01f);
}

TEST_F(SaveLoadSystemTest, LeavingWritesOnlyAReachedCaptureAndCompletingRemovesTheFile)
{
    // An older file of the section survives leaving before any check point.
    const std::string older = scrambled("{\"black_units\":{}}\n");
    writeBytes(savePath(), older);
    Universe* universe = startLevel();
    // No check point was reached, so there is no capture, and leaving must not touch the file.
    universe->cleanSaveData(false);
    EXPECT_EQ(readBytes(savePath()), older);

    saveWithHeroMoved(universe);
    universe->cleanSaveData(false);
    // Now a capture exists, so leaving replaces the older file.
    EXPECT_NE(readBytes(savePath()), older);
    // The capture is dropped from memory once written. That canRecover still holds afterwards
    // therefore rests on the file.
    EXPECT_FALSE(saves()->hasBackup());
    EXPECT_TRUE(saves()->canRecover());

    // Completion removes the file though it was never read.
    universe->cleanSaveData(true);
    EXPECT_FALSE(fs::exists(savePath()));
    EXPECT_FALSE(saves()->canRecover());
}

} // namespace
} // namespace pw
