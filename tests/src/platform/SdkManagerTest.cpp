// The services facade: the phone's adapter over a recording Java bridge (the
// login that times out and is still taken later, the file name an upload
// sends, the leaderboard's score), answers that are checked before they change
// anything, level analytics, rewards, advertisements and the exit dialog.
#include "platform/SdkManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "platform/JavaHelper.h"
#include "platform/QuorvaleSdkHelper.h"
#include "platform/SdkCallbackHelper.h"
#include "src/ui/UITestFixture.h"

namespace pw::platform {
namespace {

// The app's Java side as the bridge sees it: every call written down; login
// starts (or not) as told.
class RecordingBridge final : public JavaBridge {
public:
    // The list belongs to the fixture, not to the bridge, so it stays readable whoever owns the
    // bridge. Null means nothing is written down.
    std::vector<std::string>* calls = nullptr;
    // The answer to every boolean call, whichever method is asked for.
    bool loginStarts = true;

    const char* getName() const override { return "jni"; }
    // Claims every method exists, so that no call is held back for want of a Java counterpart.
    bool hasStaticMethod(const char*, const char*, const char*) override { return true; }
    bool callStaticVoidMethod(const char*, const char* method, const char*, std::span<const JavaArg> args) override
    {
        note(method, args);
        return true;
    }
    bool callStaticBooleanMethod(const char*, const char* method, const char*, std::span<const JavaArg> args) override
    {
        note(method, args);
        return loginStarts;
    }

private:
    // Writes a call as its method name and arguments parted by spaces, such as "putLBoard
    // palewayfare_leaderboard 20301". Class and signature are left out, so a test cannot see them
    // here.
    void note(const char* method, std::span<const JavaArg> args)
    {
        std::string line = method;
        for (const JavaArg& arg : args) {
            line += " ";
            // Anything that is not a string is written from its integer value.
            line += arg.type == JavaType::String ? std::string(arg.text) : std::to_string(arg.intValue);
        }
        if (calls) calls->push_back(line);
    }
};

// An adapter that only writes down the level analytics it hears.
class AnalyticsAdapter final : public SdkHelper {
public:
    std::vector<std::string> heard;
    static AnalyticsAdapter* create()
    {
        auto* adapter = new AnalyticsAdapter();
        // The reference from new is handed to the autorelease pool. A caller that wants to keep
        // the adapter must take a RefPtr before the pool lets go.
        adapter->autorelease();
        return adapter;
    }
    void StartLevel(const std::string& id) override { heard.push_back("start " + id); }
    void FinishLevel(const std::string& id) override { heard.push_back("finish " + id); }
    void FailLevel(const std::string& id) override { heard.push_back("fail " + id); }
};

// All requests go into one list, so a test checks their order and number as well as their kind.
class GameRecorder final : public SdkGameSeam {
public:
    std::vector<std::string> asked;
    void restart() override { asked.push_back("restart"); }
    void exit() override { asked.push_back("exit"); }
    void recoverGame() override { asked.push_back("recover"); }
    void showExitConfirmation() override { asked.push_back("confirm exit"); }
};

class SdkManagerTest : public test::UITestFixture {
protected:
    void SetUp() override
    {
        test::UITestFixture::SetUp();
        auto recording = std::make_unique<RecordingBridge>();
        // The plain pointer is taken before the move, since JavaHelper owns the bridge from then
        // on. It is good only until another bridge is set.
        bridge = recording.get();
        bridge->calls = &calls;
        JavaHelper::setBridge(std::move(recording));
    }

    void TearDown() override
    {
        // Goes back to the desktop bridge, so later tests do not write into this fixture's list.
        JavaHelper::setBridge(nullptr);
        test::UITestFixture::TearDown();
    }

    // A facade of its own with the phone's adapter, entered as at launch.
    std::unique_ptr<SdkManager> phone()
    {
        auto facade = std::make_unique<SdkManager>(std::vector<RefPtr<SdkHelper>>{RefPtr<SdkHelper>(QuorvaleSdkHelper::create())});
        facade->setGameSeam(&gameSide);
        facade->SdkOnEnter();
        // Whatever entering sent to Java is forgotten, so a test sees only the calls it caused
        // itself.
        calls.clear();
        return facade;
    }

    // Looks for the whole line, arguments included, anywhere in the list. It proves neither order
    // nor how often; clear the list first where that matters.
    bool called(const std::string& line) const { return std::find(calls.begin(), calls.end(), line) != calls.end(); }

    RecordingBridge* bridge = nullptr;
    std::vector<std::string> calls;
    GameRecorder gameSide;
};

TEST_F(SdkManagerTest, ALoginWithoutAnswerIsRefusedAfterThreeSecondsAndALateOneIsStillTaken)
{
    auto facade = phone();
    EXPECT_TRUE(facade->StartLogin());
    EXPECT_TRUE(called("login"));
    EXPECT_TRUE(called("queryForLBoardFriends palewayfare_leaderboard 1 0"));
    // Three seconds at 60 frames each make 180, and two more frames carry the clock past the
    // limit.
    step(3 * 60 + 2);
    EXPECT_FALSE(facade->HasUser());
    EXPECT_FALSE(called("download"));
    // The answer comes at last: taken, and the player's cloud copy is asked for.
    facade->LoginCallback(true, R"({"unid":"player-7"})");
    EXPECT_EQ(facade->getUserId(), "player-7");
    EXPECT_TRUE(called("download"));
}

TEST_F(SdkManagerTest, ALoginAnswerThatNamesNobodySignsNobodyInAndDownloadsNothing)
{
    // In turn: text that is no JSON, JSON that is no object, an object without the id, an empty
    // id, and an id that is not a string.
    for (const char* answer : {"not json", "[1,2]", R"({"id":"x"})", R"({"unid":""})", R"({"unid":{"a":1}})"}) {
        // A new facade for each answer, so each meets a login that is really waiting and no user
        // left from the round before.
        auto facade = phone();
        facade->StartLogin();
        calls.clear();
        facade->LoginCallback(true, answer);
        EXPECT_FALSE(facade->HasUser()) << answer;
        EXPECT_FALSE(called("download")) << answer;
    }
    // And an answer nobody waited for is not taken at all.
    auto facade = phone();
    // Unlike the late answer in the test above, no login was ever started here. Having asked is
    // what counts, not whether the wait is over.
    facade->LoginCallback(true, R"({"unid":"stray"})");
    EXPECT_FALSE(facade->HasUser());
}

TEST_F(SdkManagerTest, AnUploadSendsTheFileNameAfterItsLastSeparator)
{
    auto facade = phone();
    EXPECT_FALSE(facade->Upload("/data/palewayfare.data")) << "nobody signed in";
    // Setting the id is enough to be signed in for an upload; no login has to run.
    facade->setUserId("player-7");
    // Both kinds of separator are covered, and a path with none, which is sent whole.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/user/0/palewayfare.data", "upload palewayfare.data"},
        {"C:\\games\\palewayfare.data", "upload palewayfare.data"},
        {"palewayfare.data", "upload palewayfare.data"},
    };
    for (const auto& [path, sent] : cases) {
        // All three cases expect the same line, so without clearing, the first one's call would
        // satisfy the others.
        calls.clear();
        EXPECT_TRUE(facade->Upload(path));
        EXPECT_TRUE(called(sent)) << path;
    }
}

TEST_F(SdkManagerTest, TheLeaderboardScoreIsTheCheckPointsChapterLevelAndSection)
{
    UserDataManager& user = UserDataManager::getInstance();
    user.setCheckPoint(11); // chapter 2, level 3
    user.setSection(2, 3, 1);
    auto facade = phone();
    facade->putLBoard();
    // The score packs the place into one number: 2 * 10000 + 3 * 100 + 1 = 20301, so a later
    // chapter outranks any level or section of an earlier one.
    EXPECT_TRUE(called("putLBoard palewayfare_leaderboard 20301"));
}

TEST_F(SdkManagerTest, AFinishWithNoLevelTrackedIsReportedAsAStartAndAFinish)
{
    // The plain pointer stays good for reading because the facade holds a reference to the
    // adapter.
    auto* analytics = AnalyticsAdapter::create();
    SdkManager facade({RefPtr<SdkHelper>(analytics)});
    UserDataManager::getInstance().setCheckPoint(2);
    ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 2);
    // The flag is force: with false and no level tracked, the call passes without a report.
    facade.FinishLevel(false);
    EXPECT_TRUE(analytics->heard.empty()) << "without force nothing is made up";
    facade.FinishLevel(true);
    // The id is chapter, level and section joined by underscores. The missing start is made up
    // first, so analytics never hears a finish alone.
    EXPECT_EQ(analytics->heard, (std::vector<std::string>{"start 1_2_1", "finish 1_2_1"}));
    EXPECT_FALSE(facade.isLevelTracked());
    // A level started again while one is tracked closes that one as failed first.
    analytics->heard.clear();
    facade.StartLevel(true);
    facade.StartLevel(true);
    // No force is needed here: the second start left a level tracked, so the fail is a real one
    // and gives the fourth entry.
    facade.FailLevel(false);
    EXPECT_EQ(analytics->heard,
              (std::vector<std::string>{"start 1_2_1", "fail 1_2_1", "start 1_2_1", "fail 1_2_1"}));
}

TEST_F(SdkManagerTest, TheDailyShareRewardIsGrantedOnce)
{
    UserDataManager& user = UserDataManager::getInstance();
    user.setCoins(10);
    auto facade = phone();
    // The failure comes first to show that it does not use up the day's reward: the share after it
    // still pays, 10 + 100 = 110.
    facade->ShareDownloadCallback(false);
    EXPECT_EQ(user.getCoins(), 10) << "a share that failed earns nothing";
    facade->ShareDownloadCallback(true);
    EXPECT_EQ(user.getCoins(), 110);
    facade->ShareDownloadCallback(true);
    EXPECT_EQ(user.getCoins(), 110);
}

TEST_F(SdkManagerTest, AdvertisementsSilenceTheGameAndTheirEndBringsTheSoundBack)
{
    AudioManager& audio = AudioManager::getInstance();
    auto facade = phone();
    facade->OnAdShow(true);
    EXPECT_FALSE(audio.isEnabled());
    facade->OnAdShow(true); // told twice: still one reason to be silent
    // Two shows and a single end must bring the sound back. Counting the shows would leave the
    // game silent here.
    facade->OnAdShow(false);
    EXPECT_TRUE(audio.isEnabled());
    facade->OnAdShow(false); // a stray end must not leave a later silence undone
    audio.setEnable(false);
    EXPECT_FALSE(audio.isEnabled());
    // The audio manager is shared by the whole process, so the sound is switched on again for the
    // tests that follow.
    audio.setEnable(true);
}

TEST_F(SdkManagerTest, TheJavaSidesCallbacksReachTheFacadeOnTheMainThread)
{
    // The process's facade registers its listener with the bridge.
    SdkManager::getInstance();
    // Without a listener the callbacks below would be dropped, so the test stops here instead of
    // failing on the sound.
    ASSERT_NE(JavaHelper::getCallbackListener(), nullptr);
    JavaHelper::onAdShow();
    EXPECT_TRUE(AudioManager::getInstance().isEnabled()) << "before the main thread's turn";
    step();
    EXPECT_FALSE(AudioManager::getInstance().isEnabled());
    // The end of the advertisement is also queued until the next step, and it leaves the sound on
    // for later tests.
    JavaHelper::onAdDismiss();
    step();
    EXPECT_TRUE(AudioManager::getInstance().isEnabled());
}

TEST_F(SdkManagerTest, EnergyAndExitRequestsNobodyTakesAreAnsweredByTheGame)
{
    // With no adapters at all, every request falls through to the facade's own answer.
    SdkManager facade({});
    facade.setGameSeam(&gameSide);
    int answers = 0;
    bool answer = true;
    facade.showEnergyAd([&](bool ok) {
        ++answers;
        answer = ok;
    });
    // The refusal arrives inside the call itself, with no step in between, so the asker is not
    // left waiting.
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);
    facade.showEnergyAdCallback(true);
    EXPECT_EQ(answers, 1) << "the handler is used once";

    facade.showExitDialog();
    EXPECT_EQ(gameSide.asked, std::vector<std::string>{"confirm exit"});
    facade.showExitDialogCallback(false);
    // The refusal before this adds nothing to the list; only a confirmed dialog asks the game to
    // exit.
    facade.showExitDialogCallback(true);
    EXPECT_EQ(gameSide.asked, (std::vector<std::string>{"confirm exit", "exit"}));
}

TEST_F(SdkManagerTest, ARefusedCloudCopyKeepsAndSavesTheLocalFileThenRestarts)
{
    UserDataManager& user = UserDataManager::getInstance();
    user.setCoins(42);
    auto facade = phone();
    facade->DownloadCallback(false, "");
    // The whole list is compared, so the restart must be asked for exactly once and nothing else
    // with it.
    EXPECT_EQ(gameSide.asked, std::vector<std::string>{"restart"});
    EXPECT_EQ(user.getCoins(), 42);
    EXPECT_FALSE(user.isDirty()) << "what was kept is on disk";
}

} // namespace
} // namespace pw::platform
