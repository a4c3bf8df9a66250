// The leaderboard: rows as the board's entries say (the stage from the score,
// a long name cut without breaking a character), a page at a time as the list
// is scrolled, and an answer that is not a board leaving the last one shown.
#include "ui/LeaderBoard.h"

#include <gtest/gtest.h>

#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/ui/UITestFixture.h"

namespace pw {
namespace {

class LeaderBoardTest : public test::UITestFixture {
protected:
    void TearDown() override
    {
        LeaderBoard::m_friends_data = Json::Value();
        LeaderBoard::m_country_data = Json::Value();
        LeaderBoard::m_world_data = Json::Value();
        test::UITestFixture::TearDown();
    }

    static std::string board(int entries)
    {
        std::string text = "[";
        for (int i = 0; i < entries; ++i) {
            if (i) text += ",";
            text += R"({"id":")" + std::to_string(i) + R"(","name":"p)" + std::to_string(i) +
                    R"(","country":"","score":10101})";
        }
        return text + "]";
    }

    static int shownRows(const ListView* list)
    {
        int shown = 0;
        for (Node* row : list->getItems()) shown += row->isVisible() ? 1 : 0;
        return shown;
    }
};

TEST_F(LeaderBoardTest, ARowShowsItsStageAndANameCutAtACharacter)
{
    LeaderBoard* screen = LeaderBoard::create();
    scene->addChild(screen);
    Json::Value entry;
    entry["id"] = "7";
    entry["name"] = "abcdefghijklmnopqrstuvwxy"; // 25 bytes
    entry["score"] = 20304;
    Node* row = screen->getSelfRow();
    ASSERT_NE(row, nullptr);
    screen->setLayout(row, entry);
    EXPECT_EQ(dynamic_cast<Text*>(row->getChildByName("stage"))->getString(), "2-3-4");
    EXPECT_EQ(dynamic_cast<Text*>(row->getChildByName("name"))->getString(), "abcdefghijklmnopqrst");
    EXPECT_EQ(dynamic_cast<Text*>(row->getChildByName("number"))->getString(), "7");
    // Nineteen ASCII bytes and a two-byte letter: the letter does not fit whole, so it goes.
    EXPECT_EQ(LeaderBoard::cutName("abcdefghijklmnopqrs\xc3\xa9z", 20), "abcdefghijklmnopqrs");
    EXPECT_EQ(LeaderBoard::cutName("short", 20), "short");
    screen->setLayout(row, Json::Value());
    EXPECT_FALSE(row->isVisible());
}

TEST_F(LeaderBoardTest, TheListGrowsAPageAtATimeUpToTheBoardsEnd)
{
    LeaderBoard::setLeaderboardData(board(16), "", "");
    LeaderBoard* screen = LeaderBoard::create();
    scene->addChild(screen);
    step(2 * 60 + 2); // the answers' wait
    ListView* list = screen->getListView();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->getItems().size(), 9u);
    screen->addPage();
    EXPECT_EQ(list->getItems().size(), 14u);
    screen->addPage();
    EXPECT_EQ(list->getItems().size(), 19u);
    EXPECT_EQ(shownRows(list), 15) << "rows past the board's end stay hidden";
    screen->addPage();
    EXPECT_EQ(list->getItems().size(), 19u);
}

TEST_F(LeaderBoardTest, AnAnswerThatIsNotABoardLeavesTheLastOne)
{
    LeaderBoard::setLeaderboardData(board(3), "", "");
    LeaderBoard::setLeaderboardData("{\"not\":\"a board\"}", "", "");
    LeaderBoard::setLeaderboardData("definitely not json", "", "");
    EXPECT_EQ(LeaderBoard::m_friends_data.size(), 3u);
    // Each kind of answer goes to its own board.
    LeaderBoard::setLeaderboardData("", "", board(2));
    EXPECT_EQ(LeaderBoard::m_world_data.size(), 2u);
    EXPECT_EQ(LeaderBoard::m_friends_data.size(), 3u);
}

} // namespace
} // namespace pw
