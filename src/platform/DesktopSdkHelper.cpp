#include "platform/DesktopSdkHelper.h"

#include <algorithm>
#include <initializer_list>

#include <json/writer.h>

#include "data/ChapterLevelManager.h"
#include "data/DataManager.h"
#include "data/LocalizationManager.h"
#include "engine/base/Log.h"
#include "persistence/UserDataManager.h"
#include "platform/SdkCallbackHelper.h"
#include "platform/SdkManager.h"
#include "platform/ServiceSettings.h"
#include "platform/UrlOpener.h"

namespace pw::platform {
namespace {

// A localized pattern with "%d" places, filled in order.
std::string fillNumbers(std::string pattern, std::initializer_list<int> numbers)
{
    for (int n : numbers) {
        const std::size_t at = pattern.find("%d");
        if (at == std::string::npos) break;
        pattern.replace(at, 2, std::to_string(n));
    }
    return pattern;
}

std::string boardText(const Json::Value& board)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, board);
}

} // namespace

DesktopSdkHelper* DesktopSdkHelper::create()
{
    auto* adapter = new DesktopSdkHelper();
    adapter->autorelease();
    return adapter;
}

Json::Value DesktopSdkHelper::buildLocalBoard(int board)
{
    const UserDataManager& user = UserDataManager::getInstance();
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    const LocalizationManager& strings = LocalizationManager::getInstance();
    Json::Value entries(Json::arrayValue);
    Json::Value own(Json::objectValue);
    own["id"] = "";
    own["name"] = strings.getString("board_you");
    own["country"] = "";
    // The leaderboard's score: where the player stands.
    int chapter = 0;
    int level = 0;
    DataManager::convertIndexToChapterLevel(user.getCheckPoint(), chapter, level);
    own["score"] = chapter * 10000 + level * 100 + user.getSection(chapter, level);
    entries.append(own);

    int rank = 0;
    for (int index = 1; index <= levels.getMaxChapterLevelIndex(); ++index) {
        const int seconds = user.getLevelRecord(index, 1);
        const int deaths = user.getLevelRecord(index, 2);
        const int jumps = user.getLevelRecord(index, 3);
        const int flips = user.getLevelRecord(index, 4);
        if (seconds == 0 && deaths == 0 && jumps == 0 && flips == 0) continue;
        levels.convertIndexToChapterLevel(index, chapter, level);
        Json::Value entry(Json::objectValue);
        entry["id"] = std::to_string(++rank);
        switch (board) {
        case 0: entry["name"] = UserDataManager::formatPlayTime(seconds); break;
        case 1: entry["name"] = fillNumbers(strings.getString("board_deaths"), {deaths}); break;
        default: entry["name"] = fillNumbers(strings.getString("board_moves"), {jumps, flips}); break;
        }
        entry["country"] = "";
        entry["score"] = chapter * 10000 + level * 100 + std::max(1, user.getSection(chapter, level));
        entries.append(entry);
    }
    return entries;
}

void DesktopSdkHelper::Achieve(const std::string& name)
{
    if (DataManager::getInstance()->getAchievementId(name).empty()) {
        logWarning("achievement \"" + name + "\" is not in the catalogue; not kept");
        return;
    }
    if (UserDataManager::getInstance().addAchievement(name)) logInfo("achievement earned: " + name);
}

bool DesktopSdkHelper::ShowAchievements()
{
    std::vector<std::pair<std::string, bool>> list;
    const Json::Value& catalogue = DataManager::getInstance()->getRoot()["achievement"];
    if (catalogue.isObject()) {
        const UserDataManager& user = UserDataManager::getInstance();
        for (const std::string& name : catalogue.getMemberNames()) list.emplace_back(name, user.hasAchievement(name));
    }
    if (SdkManager* facade = getFacade()) facade->getGameSeam().showAchievementList(list);
    return true;
}

// The boards are answered as the Java side would: later, on the main thread.
void DesktopSdkHelper::queryForLBoardFriends(int, int)
{
    SdkCallbackHelper::ResultforLBoardFriends(boardText(buildLocalBoard(0)), getFacade());
}

void DesktopSdkHelper::queryForLBoardLocation(int, int)
{
    SdkCallbackHelper::ResultforLBoardLocation(boardText(buildLocalBoard(1)), getFacade());
}

void DesktopSdkHelper::queryForLBoardWorld(int, int)
{
    SdkCallbackHelper::ResultforLBoardWorld(boardText(buildLocalBoard(2)), getFacade());
}

void DesktopSdkHelper::ResultforLBoardFriends(const std::string& text, const BoardHandler& handler)
{
    passBoard(0, text, handler);
}

void DesktopSdkHelper::ResultforLBoardLocation(const std::string& text, const BoardHandler& handler)
{
    passBoard(1, text, handler);
}

void DesktopSdkHelper::ResultforLBoardWorld(const std::string& text, const BoardHandler& handler)
{
    passBoard(2, text, handler);
}

std::string DesktopSdkHelper::getBoardTitleKey(int board) const
{
    switch (board) {
    case 0: return "board_time_title";
    case 1: return "board_deaths_title";
    case 2: return "board_moves_title";
    default: return {};
    }
}

void DesktopSdkHelper::openPage(const std::string& url, std::function<void(bool)> done)
{
    if (url.empty()) {
        logWarning(std::string("no address for this page in ") + ServiceSettings::kFile);
        if (SdkManager* facade = getFacade()) facade->getGameSeam().showNotice("open_failed", "");
        if (done) done(false);
        return;
    }
    std::weak_ptr<int> alive = getFacade() ? getFacade()->getLifeToken() : std::weak_ptr<int>();
    SdkManager* facade = getFacade();
    UrlOpener::get().open(url, [url, alive, facade, done = std::move(done)](bool opened) {
        if (!opened && facade && !alive.expired()) facade->getGameSeam().showNotice("open_failed", url);
        if (done) done(opened);
    });
}

void DesktopSdkHelper::ShareDownload()
{
    // Sharing the game here is opening its page for the player to pass on;
    // only a page that opened counts as shared.
    SdkManager* facade = getFacade();
    openPage(ServiceSettings::get().getStorePage(),
             [facade](bool opened) { SdkCallbackHelper::ShareDownloadCallback(opened, facade); });
}

void DesktopSdkHelper::ShareLocalImage(const std::string& path)
{
    // The picture stays where it was saved; the player is told where.
    if (SdkManager* facade = getFacade()) facade->getGameSeam().showNotice("screenshot_saved", path);
}

void DesktopSdkHelper::showMoreApp()
{
    openPage(ServiceSettings::get().getMoreAppsPage(), nullptr);
}

bool DesktopSdkHelper::TurnToDownloadPage()
{
    // Taken either way: openPage tells the player when the page did not open.
    openPage(ServiceSettings::get().getStorePage(), nullptr);
    return true;
}

} // namespace pw::platform
