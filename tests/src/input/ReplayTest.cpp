// Replay files: the strict reader, and a recorded run read back and played into
// a manager giving the same events on the same frames.
#include "input/ReplayFile.h"
#include "input/ReplayRecorder.h"
#include "input/ReplaySource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/MessageId.h"
#include "input/ControllerManager.h"

namespace pw {
namespace {

using Event = ReplayFile::Event;
// Expected events in these tests are written as frame, key, type, so P or R stands last.
constexpr int P = ControllerEventType::Pressed;
constexpr int R = ControllerEventType::Released;

TEST(ReplayFileTest, ReadsTheDocumentedExampleWithCommentsAndBlankLines)
{
    ReplayFile replay;
    // One text gathers the loose forms the reader accepts: a comment before the header, a line
    // ending in \r\n, a blank line, a comment behind a value, a tab as separator, two events on
    // one frame and a last line without a line end.
    ASSERT_TRUE(replay.parse("# a run\npalewayfare-replay 1\r\n\nlevel 2_3_1  # chapter two\n"
                             "# frame key state\n30 right down\n95\ta down\n95 a up\n140 right up\n"
                             "140 pause down"))
        << replay.getError();
    // The level is kept as text and also split at the underscores: 2_3_1 gives chapter 2, level 3,
    // section 1.
    EXPECT_EQ(replay.getLevel(), "2_3_1");
    EXPECT_EQ(replay.getChapter(), 2);
    EXPECT_EQ(replay.getLevelNumber(), 3);
    EXPECT_EQ(replay.getSection(), 1);
    EXPECT_EQ(replay.getEvents(), (std::vector<Event>{{30, ControllerKey::Right, P},
                                                      {95, ControllerKey::A, P},
                                                      {95, ControllerKey::A, R},
                                                      {140, ControllerKey::Right, R},
                                                      {140, ControllerKey::Pause, P}}));
    // The last frame is that of the final event, here 140.
    EXPECT_EQ(replay.getLastFrame(), 140);
}

TEST(ReplayFileTest, AReplayFromTheTitleHasNoSection)
{
    ReplayFile replay;
    ASSERT_TRUE(replay.parse("palewayfare-replay 1\nlevel title\n60 a down\n")) << replay.getError();
    EXPECT_TRUE(replay.isFromTitle());
    EXPECT_EQ(replay.getChapter(), 0);
    // The same object is parsed again, so a new parse must clear the title flag left by the one
    // before.
    ASSERT_TRUE(replay.parse("palewayfare-replay 1\nlevel 1_1_1\n"));
    EXPECT_FALSE(replay.isFromTitle());
    // The word must match in full; "titles" is neither the title nor a section.
    EXPECT_FALSE(replay.parse("palewayfare-replay 1\nlevel titles\n"));
}

TEST(ReplayFileTest, TheMapsFingerprintIsReadAndWrittenAfterTheLevelLine)
{
    const std::vector<Event> events{{3, ControllerKey::Right, P}};
    // The text comes from format and goes back through parse, so the writer and the reader are
    // held to the same layout.
    const std::string text = ReplayFile::format("1_2_1", events, "0a1b2c3d");
    ReplayFile replay;
    ASSERT_TRUE(replay.parse(text)) << replay.getError();
    EXPECT_EQ(replay.getMapsHash(), "0a1b2c3d");
    EXPECT_EQ(replay.getEvents(), events);
    // Only one, before the first key, and eight lowercase hex digits.
    const std::string head = "palewayfare-replay 1\nlevel 1_2_1\n";
    // In turn: uppercase digits, six digits instead of eight, the line given twice, and the line
    // after the first event.
    for (const std::string& bad : {head + "maps 0A1B2C3D\n", head + "maps 0a1b2c\n",
                                    head + "maps 0a1b2c3d\nmaps 0a1b2c3d\n", head + "3 a down\nmaps 0a1b2c3d\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(replay.parse(bad));
        // A refused text leaves no hash behind. The third text's first maps line is good by
        // itself, so it must be dropped again when the second one fails.
        EXPECT_TRUE(replay.getMapsHash().empty());
    }
}

TEST(ReplayFileTest, AReducedMotionRunSaysSoBeforeItsKeys)
{
    const std::vector<Event> events{{3, ControllerKey::B, P}};
    ReplayFile replay;
    // The fourth argument asks for the reduced motion line; without it the flag stays off.
    ASSERT_TRUE(replay.parse(ReplayFile::format("1_2_1", events, "0a1b2c3d", true))) << replay.getError();
    EXPECT_TRUE(replay.getReducedMotion());
    EXPECT_EQ(replay.getEvents(), events);
    // Without the line, or with "motion turn", the flip is the turn.
    ASSERT_TRUE(replay.parse(ReplayFile::format("1_2_1", events)));
    EXPECT_FALSE(replay.getReducedMotion());
    // The writer leaves the line out for an ordinary run instead of writing "motion turn", though
    // the reader accepts both forms.
    EXPECT_EQ(ReplayFile::format("1_2_1", events).find("motion"), std::string::npos);
    const std::string head = "palewayfare-replay 1\nlevel 1_2_1\n";
    ASSERT_TRUE(replay.parse(head + "motion turn\n3 b down\n"));
    EXPECT_FALSE(replay.getReducedMotion());
    // Once, before the first key, and one of the two words.
    for (const std::string& bad : {head + "motion sideways\n", head + "motion reduced\nmotion reduced\n",
                                    head + "3 b down\nmotion reduced\n", head + "motion\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(replay.parse(bad));
        // The second text sets the flag with its first motion line before the repeated line is
        // refused, so a failed parse has to reset it.
        EXPECT_FALSE(replay.getReducedMotion());
    }
}

TEST(ReplayFileTest, MalformedLinesAreNamedByNumber)
{
    const std::string head = "palewayfare-replay 1\nlevel 1_1_1\n";
    // A text that must be refused and the line, counted from 1, that the error must name.
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"", 1},
        {"# only a comment\n\n", 2},
        {"palewayfare-replay 2\n", 1},
        {"palewayfare-replay 1 extra\n", 1},
        {"level 1_1_1\npalewayfare-replay 1\n", 1},
        {"palewayfare-replay 1\n", 1},
        {"palewayfare-replay 1\n30 a down\n", 2},
        {"palewayfare-replay 1\nlevel 1_1\n", 2},
        {"palewayfare-replay 1\nlevel 0_1_1\n", 2},
        {"palewayfare-replay 1\nlevel 1_x_1\n", 2},
        {"palewayfare-replay 1\nlevel 1_1_1_1\n", 2},
        {head + "30 a\n", 3},
        {head + "30 a down now\n", 3},
        {head + "-1 a down\n", 3},
        {head + "+3 a down\n", 3},
        {head + "3.0 a down\n", 3},
        {head + "99999999999 a down\n", 3},
        // Beyond what a run reaches: the frames after the last event would overflow.
        {head + "2147483647 a down\n", 3},
        {head + "1000000001 a down\n", 3},
        {head + "30 jump down\n", 3},
        {head + "30 A down\n", 3},
        {head + "30 none down\n", 3},
        {head + "30 a pressed\n", 3},
        {head + "30 a DOWN\n", 3},
        {head + "30 a down\n\n# ok so far\n29 a up\n", 6},
        {head + "level 1_1_1\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ReplayFile replay;
        EXPECT_FALSE(replay.parse(c.text));
        EXPECT_EQ(replay.getErrorLine(), c.line) << replay.getError();
        EXPECT_FALSE(replay.getError().empty());
        // Nothing read before the fault may stay: the case with frames 30 and 29 had already
        // accepted one event and a level.
        EXPECT_TRUE(replay.getEvents().empty());
        EXPECT_TRUE(replay.getLevel().empty());
    }
}

TEST(ReplayFileTest, TheLastReachableFrameIsAcceptedAndBytesInAMessageAreEscaped)
{
    const std::string head = "palewayfare-replay 1\nlevel 1_1_1\n";
    ReplayFile replay;
    // The limit itself is allowed; only frames above it are refused.
    ASSERT_TRUE(replay.parse(head + std::to_string(ReplayFile::kMaxFrame) + " a down\n")) << replay.getError();
    EXPECT_EQ(replay.getLastFrame(), ReplayFile::kMaxFrame);

    // The length of 16 is needed because the text holds a zero byte. Without it the string would
    // end after "30 a" and the bytes behind would never reach the parser.
    EXPECT_FALSE(replay.parse(head + std::string("30 a\0\x1b[2J\\ down\n", 16)));
    EXPECT_EQ(replay.getErrorLine(), 3);
    // Control bytes appear as \x and two hex digits and a backslash is doubled, so a strange key
    // name can be printed without acting on the terminal and still be told apart from plain text.
    EXPECT_EQ(replay.getError(), "unknown key 'a\\x00\\x1b[2J\\\\'");
}

// Listens to the manager and notes each event with the frame it arrived on.
struct FrameLog {
    // The listener takes only key and type from the message, so the test must set this number
    // before each step or the event is noted under the wrong frame.
    int frame = 0;
    std::vector<Event> events;
};

class ReplayRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _manager = ControllerManager::create();
        // The listener is registered under the address of _log and not under the fixture. A test
        // can therefore add listeners as "this" and drop them all again without losing this one.
        _manager->subscribeMessage(&_log, MessageId::ControlEvent, [this](GameMessage* message) {
            const auto* data = message->getData<ControllerEventData>();
            _log.events.push_back({_log.frame, data->getKey(), data->getType()});
        });
    }
    void TearDown() override { _manager->release(); }

    ControllerManager* _manager = nullptr;
    FrameLog _log;
};

TEST_F(ReplayRunTest, InjectionIsFrameExactAndCatchesUpSkippedFrames)
{
    ReplayFile replay;
    ASSERT_TRUE(replay.parse("palewayfare-replay 1\nlevel 1_1_1\n0 left down\n2 left up\n2 b down\n5 b up\n"));
    ReplaySource source(_manager, replay);
    // The loop counts with _log.frame itself, so the frame noted for an event is the frame being
    // stepped.
    for (_log.frame = 0; _log.frame <= 2; ++_log.frame) source.step(_log.frame);
    EXPECT_EQ(_log.events, (std::vector<Event>{{0, ControllerKey::Left, P},
                                               {2, ControllerKey::Left, R},
                                               {2, ControllerKey::B, P}}));
    EXPECT_FALSE(source.isFinished());
    // The release due on frame 5 is still waiting. Stepping straight to 9 must send it then, noted
    // as frame 9, and step 10 must not send it again.
    _log.frame = 9; // frames 3..8 were never stepped
    source.step(9);
    source.step(10);
    ASSERT_EQ(_log.events.size(), 4u);
    EXPECT_EQ(_log.events[3], (Event{9, ControllerKey::B, R}));
    EXPECT_TRUE(source.isFinished());
}

TEST_F(ReplayRunTest, RecordedRunReadsBackAndReplaysTheSameEvents)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pw-replay-" + std::to_string(::getpid()) + ".txt");
    // Declared outside the block so the events outlast the recorder, which is gone before the
    // replay is played into the same manager.
    std::vector<Event> recorded;
    {
        ReplayRecorder recorder(_manager, "3_2_1");
        // A listener that stops every event still lets the recorder see it.
        _manager->subscribeMessage(this, MessageId::ControlEvent, [](GameMessage* message) { message->stop = true; },
                                   -10);
        // Frames 0 and 4 carry two events each, so the order within a frame has to survive the
        // file as well.
        const Event run[] = {{0, ControllerKey::Right, P}, {0, ControllerKey::A, P}, {4, ControllerKey::A, R},
                             {4, ControllerKey::Y, P},     {7, ControllerKey::Right, R}, {12, ControllerKey::Pause, P}};
        for (const Event& e : run) {
            // The recorder stamps an event with the frame it was last told, so the frame must be
            // set before the event is sent.
            recorder.setFrame(e.frame);
            _manager->emitControlEvent(e.type, e.key);
        }
        recorded = recorder.getEvents();
        EXPECT_EQ(recorded, std::vector<Event>(std::begin(run), std::end(run)));
        ASSERT_TRUE(recorder.writeToFile(file.string()));
        // Removes the listener that stops every event; left in place, it would also act on the
        // replay below.
        _manager->unsubscribeAllMessages(this);
    }
    ReplayFile replay;
    ASSERT_TRUE(replay.loadFromFile(file.string())) << replay.getError();
    // The events are in memory by now, so the file can go before the remaining checks.
    std::filesystem::remove(file);
    EXPECT_EQ(replay.getLevel(), "3_2_1");
    EXPECT_EQ(replay.getEvents(), recorded);

    // The fixture's listener was also there while the run was recorded. Clearing the log leaves
    // only what the replay sends.
    _log.events.clear();
    ReplaySource source(_manager, replay);
    // Steps past the last event on frame 12, so an extra or repeated event after the end would
    // show up in the comparison.
    for (_log.frame = 0; _log.frame <= 20; ++_log.frame) source.step(_log.frame);
    EXPECT_EQ(_log.events, recorded);
}

TEST(ReplayFileTest, MissingFileIsAnError)
{
    ReplayFile replay;
    EXPECT_FALSE(replay.loadFromFile("/nonexistent/pw/replay.txt"));
    // A file that cannot be opened must fill the error text too, just as a malformed line does.
    EXPECT_FALSE(replay.getError().empty());
}

} // namespace
} // namespace pw
