// Fuzzes the player's file as the game meets it at start, raw and scrambled:
// the store loads, repairs, answers every getter, plays a little and saves,
// and whatever it saved must load again as a legal file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "data/ChapterLevelManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "persistence/UserDataFile.h"
#include "persistence/UserDataManagerImpl.h"

namespace {

// No audio, a fixed clock: runs must not depend on the day.
class QuietSeam final : public pw::UserDataSeam {
public:
    void applySoundSettings(bool, bool) override {}
    int getToday() const override { return 45000; }
    std::string getLocalTimeString() const override { return "20240314150926"; }
};

// Sums wrap as unsigned: the values are the file's, any size.
std::size_t add(std::initializer_list<long long> values)
{
    std::size_t sum = 0;
    for (long long value : values) sum += static_cast<std::size_t>(value);
    return sum;
}

std::size_t askEverything(pw::UserDataManager& store)
{
    const int chapters = pw::ChapterLevelManager::getInstance().getMaxChapter();
    const int indices = pw::ChapterLevelManager::getInstance().getMaxChapterLevelIndex();
    std::size_t seen = add({store.getCheckPoint(), store.getSkinIndex(), store.getCoins(), store.getEnergy(),
                            store.getTodayMoreApp()});
    seen += store.getUserID().size() + store.getLastDate().size() + store.getCurrentSkinName().size();
    seen += add({store.getBGMSilence(), store.getSESilence(), store.getAutoRecover(), store.getGuideToRate()});
    // One past each end as well: out-of-range numbers must give defaults.
    for (int chapter = -1; chapter <= chapters + 1; ++chapter) {
        seen += add({store.getGameTime(chapter), store.getDeadTimes(chapter), store.getJumpTimes(chapter),
                     store.getFlipTimes(chapter), store.getGameTimeRecord(chapter), store.getClonedTimes(chapter),
                     store.getGuideToNext(chapter), store.isPickAllPiecesInChapter(chapter)});
        for (int kind = 0; kind <= 9; ++kind) seen += store.getRecordDataString(chapter, kind).size();
        for (int level = 0; level <= 9; ++level) seen += store.canUnlockChapterLevel(chapter, level);
    }
    for (int index = -1; index <= indices + 1; ++index) {
        seen += add({store.getPieces(index), store.getSection(index), store.getDefeatedTimes(index),
                     store.getHasShowPan(index)});
        for (int section = -1; section <= 6; ++section) {
            seen += add({store.getPayVideo(index, section), store.getRecoverTimes(index, section)});
        }
    }
    for (int skin = -1; skin <= 8; ++skin) seen += store.hasSkin(skin) + store.getSkinName(skin).size();
    return seen;
}

void play(pw::UserDataManager& store)
{
    store.loadCurrentPiecesProgress();
    store.pickPieces(3);
    store.saveCurrentPiecesProgress();
    store.addCurrentRecoverTimes(1);
    // The game's own adders saturate; these come from the file and may be at the limit.
    store.setCoins(store.getCoins() > 1000 ? 0 : store.getCoins() + 5);
    store.setDeadTimes(1, store.getDeadTimes(1) > 1000 ? 0 : store.getDeadTimes(1) + 1);
    store.addCurrentGameTime(60);
    store.setCheckPointNextWithChecking();
    store.buySkin(1);
}

void loadOnce(std::string_view bytes)
{
    const std::string& dir = pw::fuzz::scratchDir();
    // Set-aside copies pile up otherwise, and their names would run out.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry, ec);
    const std::string path = dir + pw::UserDataFile::kFileName;
    pw::fuzz::writeFile(path, bytes);

    {
        pw::UserDataManagerImpl store;
        store.setSeam(std::make_unique<QuietSeam>());
        store.init();
        pw::Director::getInstance()->mainLoop(1.0f / 60.0f);
        volatile std::size_t sink = askEverything(store);
        (void)sink;
        play(store);
        store.save();
        sink = askEverything(store);
    }
    pw::Director::getInstance()->reset();

    Json::Value document;
    if (pw::UserDataFile::read(path, document) != pw::UserDataFile::ReadResult::Read ||
        !pw::UserDataManager::isLegal(document)) {
        std::fprintf(stderr, "the file the store saved does not load again\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pw::setLogLevel(pw::LogLevel::Silent);
    pw::FileUtils::getInstance().setWritablePath(pw::fuzz::scratchDir());
    pw::ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    loadOnce(bytes);
    loadOnce(pw::fuzz::scrambled(bytes));
    return 0;
}
