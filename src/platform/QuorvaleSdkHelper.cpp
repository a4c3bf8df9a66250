/*
 * Forwards the game's requests to the Java side through JavaHelper and handles the answers that
 * the facade passes back. A login sets a pending flag that decides whether an answer is taken; a
 * taken answer ends as the facade's user id. The leaderboard calls share the id that SdkOnEnter
 * stores, so it has to run before them. Board answers come in with the screen's handler and leave
 * through passBoard in a slot fixed per board.
 */
#include "platform/QuorvaleSdkHelper.h"

#include "data/ChapterLevelManager.h"
#include "data/DataManager.h"
#include "data/ValueHelper.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "persistence/UserDataManager.h"
#include "platform/JavaHelper.h"
#include "platform/SdkManager.h"

namespace pw::platform {

// The adapter is autoreleased, so a caller that keeps it must take its own reference, as
// SdkManager::createPlatformAdapter does with a RefPtr.
QuorvaleSdkHelper* QuorvaleSdkHelper::create()
{
    auto* adapter = new QuorvaleSdkHelper();
    adapter->autorelease();
    return adapter;
}

QuorvaleSdkHelper::~QuorvaleSdkHelper()
{
    // The login timer's lambda holds a bare this, so it must not outlive the adapter.
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

std::string QuorvaleSdkHelper::fileNameOf(const std::string& path)
{
    std::size_t cut = path.find_last_of('/');
    // The backslash is tried only when there is no slash: "a/b\c" gives "b\c", and a path ending
    // in "/" gives an empty name.
    if (cut == std::string::npos) cut = path.find_last_of('\\');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

int QuorvaleSdkHelper::getLeaderboardScore()
{
    const UserDataManager& user = UserDataManager::getInstance();
    int chapter = 0;
    int level = 0;
    DataManager::convertIndexToChapterLevel(user.getCheckPoint(), chapter, level);
    // Chapter 2, level 3, section 4 gives 20000 + 300 + 4 = 20304. Scores sort by progress only
    // while level and section stay below 100.
    const int score = chapter * 10000 + level * 100 + user.getSection(chapter, level);
    logInfo("put leaderboard score is " + std::to_string(score));
    return score;
}

void QuorvaleSdkHelper::SdkOnEnter()
{
    // Until this runs the id is empty, and the leaderboard calls would send it that way.
    _leaderboardId = kLeaderboardId;
}

bool QuorvaleSdkHelper::StartLogin()
{
    const bool started = JavaHelper::login();
    // The score and the three board queries go out whether or not the login started.
    putLBoard();
    queryForLBoardFriends(1, 0);
    queryForLBoardLocation(1, 0);
    queryForLBoardWorld(1, 0);
    setLoginPending(started);
    if (started) {
        Director::getInstance()->getScheduler()->scheduleOnce(
            [this](float) {
                // An answer that came in time has cleared the flag, so the timer then does
                // nothing.
                if (!getLoginPending()) return;
                // No answer in time counts as a refusal; one that still comes is taken.
                LoginCallback(false, "");
                // LoginCallback has just cleared the flag; setting it again lets a late answer
                // through. The game is told here that the login finished because this path
                // bypasses the facade's own LoginCallback.
                setLoginPending(true);
                if (SdkManager* facade = getFacade()) facade->getGameSeam().onLoginFinished();
            },
            this, kLoginTimeout, kLoginTimerKey);
    }
    return started;
}

void QuorvaleSdkHelper::LoginCallback(bool ok, const std::string& answer)
{
    if (!getLoginPending()) return;
    setLoginPending(false);
    SdkManager* facade = getFacade();
    if (!facade) return;
    std::string id;
    if (ok) {
        const Json::Value parsed = ValueHelper::convertStringToJson(answer);
        static constexpr char kUnid[] = "unid";
        // The isObject test comes first because JsonCpp's find does not accept arrays or plain
        // values. The end pointer leaves out the terminating NUL, so exactly four characters are
        // compared.
        const Json::Value* unid = parsed.isObject() ? parsed.find(kUnid, kUnid + sizeof kUnid - 1) : nullptr;
        // Text or a whole number; anything else names nobody.
        if (unid && (unid->isString() || unid->isIntegral())) id = unid->asString();
        if (id.empty()) logWarning("login answer names no \"unid\"; nobody is signed in");
    }
    // A refusal or an unusable answer stores an empty id, which replaces any earlier user.
    facade->setUserId(id);
}

bool QuorvaleSdkHelper::Upload(const std::string& path)
{
    const bool sent = JavaHelper::upload(fileNameOf(path));
    putLBoard();
    return sent;
}

void QuorvaleSdkHelper::Download()
{
    JavaHelper::download();
}

void QuorvaleSdkHelper::DownloadCallback(bool ok, const std::string&)
{
    UserDataManager& user = UserDataManager::getInstance();
    // After a failed download the state in memory is saved first, so the load reads it back. After
    // a good one nothing is saved before the load, since that could overwrite what was fetched.
    if (!ok) user.save();
    user.load();
    // Whatever the cloud held was refused: what is kept is written at once.
    if (!user.didLastLoadSucceed()) user.save();
}

bool QuorvaleSdkHelper::PlayAdVideo()
{
    const bool started = JavaHelper::startAdBuy();
    setVideoPlaying(started);
    return started;
}

void QuorvaleSdkHelper::PlayVideoCallback(bool)
{
    setVideoPlaying(false);
}

void QuorvaleSdkHelper::ShareDownload()
{
    JavaHelper::shareDownload();
}

void QuorvaleSdkHelper::Achieve(const std::string& name)
{
    const std::string id = DataManager::getInstance()->getAchievementId(name);
    if (id.empty()) {
        logWarning("achievement \"" + name + "\" is not in the catalogue; not reported");
        return;
    }
    JavaHelper::achieve(id);
}

bool QuorvaleSdkHelper::ShowAchievements()
{
    return JavaHelper::showAchievements();
}

void QuorvaleSdkHelper::showMoreApp()
{
    JavaHelper::showMoreApp();
}

void QuorvaleSdkHelper::showInterstitial()
{
    JavaHelper::showInterstitial();
}

void QuorvaleSdkHelper::putLBoard()
{
    JavaHelper::putLBoard(_leaderboardId, getLeaderboardScore());
}

void QuorvaleSdkHelper::queryForLBoardWorld(int a, int b)
{
    JavaHelper::queryForLBoardWorld(_leaderboardId, a, b);
}

void QuorvaleSdkHelper::queryForLBoardLocation(int a, int b)
{
    JavaHelper::queryForLBoardLocation(_leaderboardId, a, b);
}

void QuorvaleSdkHelper::queryForLBoardFriends(int a, int b)
{
    JavaHelper::queryForLBoardFriends(_leaderboardId, a, b);
}

void QuorvaleSdkHelper::ResultforLBoardWorld(const std::string& text, const BoardHandler& handler)
{
    logInfo("LBoardWorld callback");
    passBoard(2, text, handler);
}

void QuorvaleSdkHelper::ResultforLBoardLocation(const std::string& text, const BoardHandler& handler)
{
    logInfo("LBoardLocation callback");
    passBoard(1, text, handler);
}

void QuorvaleSdkHelper::ResultforLBoardFriends(const std::string& text, const BoardHandler& handler)
{
    logInfo("LBoardFriends callback");
    passBoard(0, text, handler);
}

bool QuorvaleSdkHelper::TurnToDownloadPage()
{
    return JavaHelper::turnToDownloadPage();
}

} // namespace pw::platform
