// The leaderboard screen: three boards (friends, country, world) as the
// services facade delivers them, the player's own row above a list that grows
// a page at a time as it is scrolled. The boards are kept after the screen
// closes, so a later one shows the last answers until new ones arrive.
#pragma once

#include <string>

#include <json/value.h>

#include "engine/base/RefPtr.h"
#include "ui/MessageDialog.h"

namespace pw {

class ListView;
class Text;

class LeaderBoard : public MessageDialog {
public:
    static constexpr const char* kLayoutFile = "ui/leaderboard.csb";
    static constexpr const char* kWaitTimerKey = "reslutWaiting";
    static constexpr float kWaitSeconds = 2.0f;
    static constexpr std::size_t kNameBytes = 20;
    static constexpr float kScrollStep = 64.0f;
    static constexpr float kScrollTime = 0.15f;
    enum Board { Friends = 0, Country = 1, World = 2 };

    static Json::Value m_friends_data;
    static Json::Value m_country_data;
    static Json::Value m_world_data;

    static LeaderBoard* create();
    ~LeaderBoard() override;
    // What the UI manager gives the services facade: stores an answer.
    static std::function<void(const std::string&, const std::string&, const std::string&)> getBoardCallback();
    // The first non-empty text, parsed, becomes its board; a text that is not a
    // JSON array leaves the board as it was.
    static void setLeaderboardData(const std::string& friends, const std::string& country, const std::string& world);
    // At most `bytes` bytes, never cutting a character in two.
    static std::string cutName(const std::string& name, std::size_t bytes);

    bool loadCsbFrame(const std::string& file, const std::string& closeName, const std::string& enterName,
                      const std::string& cancelName) override;
    void cleanLeaderBoard();
    void initLayout();
    void addPage();
    void setLayout(Node* row, const Json::Value& entry);
    void setButtonSelected(Node* button);
    void initListViewOnLeaderboard();
    void showBoard(Board board);
    // Asks the services for the board, and shows it when it comes.
    void askFor(Board board);
    // Up and down scroll the list (reaching its end brings the next page).
    bool onControl(ControllerEventData* data) override;

    int getPage() const { return _page; }
    Board getBoard() const { return _board; }
    ListView* getListView() const { return _listView; }
    Node* getSelfRow() const { return _selfRow; }
    Node* getTipText() const { return _tipText; }

protected:
    LeaderBoard() = default;
    bool init() override;

private:
    Json::Value& boardData() const;
    // Element i of the board, which grows with null entries up to i.
    const Json::Value& entryAt(Json::ArrayIndex index) const;
    void appendRow(Json::ArrayIndex index);
    Node* tabOf(Board board) const;

    int _page = -1;
    Board _board = Friends;
    RefPtr<Node> _rowTemplate;
    ListView* _listView = nullptr;
    Node* _selfRow = nullptr;
    Node* _tipText = nullptr;
    Node* _friendsButton = nullptr;
    Node* _worldButton = nullptr;
    Node* _countryButton = nullptr;
};

} // namespace pw
