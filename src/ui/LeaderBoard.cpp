/*
 * Shows the score boards of friends, country and world on three tabs. Answers are kept in three
 * static JSON arrays, which all boards on screen share and which outlive them. Choosing a tab
 * sends a query, empties the view and starts a timer; when it fires, the view is drawn from
 * whatever the array holds by then. Entry 0 is the player's own row, and the entries after it fill
 * the list page by page as it is scrolled to the bottom.
 */
#include "ui/LeaderBoard.h"

#include <algorithm>
#include <cstdio>

#include "data/LocalizationManager.h"
#include "data/ValueHelper.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/ListView.h"
#include "engine/ui/NodeCloner.h"
#include "engine/ui/Text.h"
#include "input/ButtonController.h"
#include "input/ControllerEventData.h"
#include "ui/SelectionController.h"
#include "platform/SdkManager.h"
#include "ui/UIManager.h"

namespace pw {

Json::Value LeaderBoard::m_friends_data;
Json::Value LeaderBoard::m_country_data;
Json::Value LeaderBoard::m_world_data;

namespace {

constexpr int kFirstPageRows = 9;
constexpr int kPageRows = 5;
const Color3B kBright{255, 255, 255};
const Color3B kDim{150, 150, 150};

platform::SdkManager& services()
{
    return platform::SdkManager::getInstance();
}

int scoreOf(const Json::Value& entry)
{
    // The entry must be an object or null, as JsonCpp requires for lookup by name; setLayout
    // checks that first. A score may come as a number or as digits in a string, and anything else
    // counts as 0.
    const Json::Value& score = entry["score"];
    if (score.isInt()) return score.asInt();
    if (score.isString()) return std::atoi(score.asCString());
    return 0;
}

std::string textOf(const Json::Value& value)
{
    if (value.isString()) return value.asString();
    // Whole numbers become their digits, so an id may be sent either way; a missing value gives an
    // empty string.
    if (value.isIntegral()) return value.asString();
    return {};
}

} // namespace

LeaderBoard* LeaderBoard::create()
{
    auto* board = new LeaderBoard();
    if (board->init()) {
        board->autorelease();
        return board;
    }
    delete board;
    return nullptr;
}

std::function<void(const std::string&, const std::string&, const std::string&)> LeaderBoard::getBoardCallback()
{
    // Captures nothing, so an answer can be stored when no board is open.
    return [](const std::string& friends, const std::string& country, const std::string& world) {
        setLeaderboardData(friends, country, world);
    };
}

void LeaderBoard::setLeaderboardData(const std::string& friends, const std::string& country, const std::string& world)
{
    const std::string* text = nullptr;
    Json::Value* board = nullptr;
    // One call fills one board: the first text that is not empty, in the order friends, country,
    // world. The others are ignored.
    if (!friends.empty()) {
        text = &friends;
        board = &m_friends_data;
    } else if (!country.empty()) {
        text = &country;
        board = &m_country_data;
    } else if (!world.empty()) {
        text = &world;
        board = &m_world_data;
    }
    if (!text) return;
    Json::Value parsed = ValueHelper::convertStringToJson(*text);
    if (!parsed.isArray()) {
        logWarning("leaderboard: an answer that is not a list of entries; ignored");
        return;
    }
    *board = std::move(parsed);
}

std::string LeaderBoard::cutName(const std::string& name, std::size_t bytes)
{
    if (name.size() <= bytes) return name;
    // The size check above makes name[cut] a valid index. With a limit of 4, "abcé" has 5 bytes
    // and name[4] is the second byte of "é", so the cut moves back to 3 and leaves "abc".
    std::size_t cut = bytes;
    // Back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

LeaderBoard::~LeaderBoard()
{
    // The wait timer's callback holds `this`, so it must not outlive the board.
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool LeaderBoard::init()
{
    if (!MessageDialog::init()) return false;
    _page = -1;
    _board = Friends;
    loadCsbFrame(kLayoutFile, "back", "enter", "cancel");
    return true;
}

bool LeaderBoard::loadCsbFrame(const std::string& file, const std::string& closeName, const std::string& enterName,
                               const std::string& cancelName)
{
    if (!MessageDialog::loadCsbFrame(file, closeName, enterName, cancelName)) return false;
    _tipText = dynamic_cast<Text*>(get("Text_Tip"));
    _listView = dynamic_cast<ListView*>(get("ListView"));
    _selfRow = get("Panel_self");
    _friendsButton = get("Button_friends");
    _worldButton = get("Button_world");
    _countryButton = get("Button_country");
    if (_listView && _listView->getItem(0)) {
        // The first row of the layout is copied before showBoard empties the list at the end of
        // this method. The copy is held by reference, so it serves every later page; without it
        // appendRow adds nothing.
        _rowTemplate = RefPtr<Node>(cloneNode(_listView->getItem(0)));
    }
    const LocalizationManager& strings = LocalizationManager::getInstance();
    UIManager::setTextStringFast(get("title"), strings.getString("leaderboard_title"));
    UIManager::setTextStringFast(_tipText, strings.getString("leaderboard_tip"));
    static constexpr const char* kTabKeys[] = {"leaderboard_friends", "leaderboard_country", "leaderboard_world"};
    for (Board board : {Friends, Country, World}) {
        Node* tab = tabOf(board);
        if (!tab) continue;
        // The services may name their boards otherwise (the desktop's are the player's records).
        const std::string title = services().getBoardTitleKey(board);
        // The fallback keys are indexed by the board's value, so the enum must run Friends,
        // Country, World from 0 to match the table.
        UIManager::setNodeStringFast(tab, strings.getString(title.empty() ? kTabKeys[board] : title));
        if (ButtonController* button = ButtonController::create(tab, true)) {
            button->setReleasedCallback([this, board](Node*) { askFor(board); });
        }
        addFocusButton(tab, [this, board, tab] {
            // A tab that is waiting, or the one shown, does not answer the keys either.
            ButtonController* button = ButtonController::getButtonControllerAtNode(tab);
            if (!button || button->getEnable()) askFor(board);
        });
    }
    // Left and right go between the tabs; up and down scroll the list.
    if (SelectionController* focus = getFocus()) focus->setSelectingDirection(SelectionController::Horizontal);
    if (_listView) {
        _listView->setBounceEnabled(false);
        _listView->addEventListener([this](Ref*, ScrollEventType type) {
            if (type == ScrollEventType::SCROLL_TO_BOTTOM) addPage();
        });
    }
    // Opening sends no query from here; it shows what the friends array holds once the wait is
    // over.
    showBoard(Friends);
    return true;
}

void LeaderBoard::askFor(Board board)
{
    // The query goes out before the wait starts. An answer that comes after the timer is stored
    // but does not redraw the view by itself.
    switch (board) {
    case Friends: services().queryForLBoardFriends(1, 0); break;
    case Country: services().queryForLBoardLocation(1, 0); break;
    case World: services().queryForLBoardWorld(1, 0); break;
    }
    showBoard(board);
}

bool LeaderBoard::onControl(ControllerEventData* data)
{
    // While the list is hidden, Up and Down go on to the dialog like the other keys.
    if (data && data->getType() == ControllerEventType::Pressed && _listView && _listView->isVisible() &&
        (data->getKey() == ControllerKey::Up || data->getKey() == ControllerKey::Down)) {
        const float step = kScrollStep * (data->getKey() == ControllerKey::Down ? 1.0f : -1.0f);
        const float offset = std::clamp(_listView->getScrollOffset() + step, 0.0f, _listView->getMaxScrollOffset());
        _listView->scrollToOffset(offset, kScrollTime, true);
        return false;
    }
    return MessageDialog::onControl(data);
}

Node* LeaderBoard::tabOf(Board board) const
{
    switch (board) {
    case Friends: return _friendsButton;
    case Country: return _countryButton;
    case World: return _worldButton;
    }
    return nullptr;
}

Json::Value& LeaderBoard::boardData() const
{
    // The arrays are static, so this const method can hand out a reference that entryAt may
    // change.
    switch (_board) {
    case Country: return m_country_data;
    case World: return m_world_data;
    default: return m_friends_data;
    }
}

void LeaderBoard::showBoard(Board board)
{
    // The order matters: cleanLeaderBoard switches all the tabs off, then setButtonSelected
    // switches the others back on. The timer reads _board only when it fires, so setting it last
    // is early enough.
    cleanLeaderBoard();
    setButtonSelected(tabOf(board));
    _board = board;
}

void LeaderBoard::setButtonSelected(Node* selected)
{
    for (Node* tab : {_friendsButton, _worldButton, _countryButton}) {
        if (!tab) continue;
        // The shown tab is dimmed and disabled. If its node is missing from the layout, the tabs
        // that exist are all enabled.
        const bool on = tab != selected;
        if (ButtonController* button = ButtonController::getButtonControllerAtNode(tab)) button->setEnable(on);
        tab->setColor(on ? kBright : kDim);
    }
}

void LeaderBoard::cleanLeaderBoard()
{
    _page = -1;
    if (_selfRow) _selfRow->setVisible(false);
    if (_listView) {
        _listView->setVisible(false);
        _listView->removeAllItems();
    }
    for (Node* tab : {_friendsButton, _worldButton, _countryButton}) {
        if (!tab) continue;
        if (ButtonController* button = ButtonController::getButtonControllerAtNode(tab)) button->setEnable(false);
    }
    // Answers need a moment to come; what has come by then is shown.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Dropping the earlier timer restarts the wait, so quick changes of tab end in one drawing,
    // that of the last board chosen.
    scheduler->unschedule(kWaitTimerKey, this);
    scheduler->scheduleOnce([this](float) { initListViewOnLeaderboard(); }, this, kWaitSeconds, kWaitTimerKey);
}

void LeaderBoard::initListViewOnLeaderboard()
{
    if (_listView && _tipText && _selfRow) {
        logInfo("init leaderBoard on MessageDialog...");
        initLayout();
    } else {
        logWarning("leaderBoard can't find");
    }
}

const Json::Value& LeaderBoard::entryAt(Json::ArrayIndex index) const
{
    Json::Value& board = boardData();
    // A board that has had no answer yet is null and becomes an empty array here. The returned
    // reference points into the shared array, so use it at once: a new answer replaces the
    // contents.
    if (!board.isArray()) board = Json::Value(Json::arrayValue);
    // A row past the end is an empty one, and the board grows to it, so that
    // the next page is counted from there.
    if (index >= board.size()) board.resize(index + 1);
    return board[index];
}

void LeaderBoard::initLayout()
{
    const Json::Value& own = entryAt(0);
    // An empty board lands here too, because entryAt(0) has just grown it to one null entry. Then
    // only the tip is shown.
    if (own.isNull()) {
        if (_tipText) _tipText->setVisible(true);
        if (_selfRow) _selfRow->setVisible(false);
        if (_listView) _listView->setVisible(false);
    } else {
        if (_selfRow) setLayout(_selfRow, own);
        if (_tipText) _tipText->setVisible(false);
        // Entry 0 is already in the player's own row, so a list needs at least two entries.
        if (boardData().size() > 1 && _listView) {
            _listView->setVisible(true);
            _listView->scrollToTop(0.0f, false);
            addPage();
        }
    }
    setButtonSelected(tabOf(_board));
}

void LeaderBoard::appendRow(Json::ArrayIndex index)
{
    if (!_listView || !_rowTemplate) return;
    Node* row = cloneNode(_rowTemplate.get());
    if (!row) return;
    _listView->pushBackCustomItem(row);
    // Past the end of the data entryAt gives a null entry and setLayout hides the row, though it
    // stays in the list.
    setLayout(row, entryAt(index));
}

void LeaderBoard::addPage()
{
    if (_page == -1) {
        // Starts at 1, since entry 0 is not a list row. Afterwards the array has at least 10
        // entries, some of them perhaps null.
        for (Json::ArrayIndex i = 1; i <= kFirstPageRows; ++i) appendRow(i);
        _page = 0;
        return;
    }
    const int count = static_cast<int>(boardData().size());
    // Later pages start at row 10 with 5 rows each. With 16 entries, pages is 1: the calls add
    // rows 10 to 14, then 15 to 19, of which only 15 has data. That grows the array to 20, pages
    // stays 1, and with _page at 2 the next call stops.
    const int pages = count < 11 ? 0 : (count - 11) / kPageRows;
    if (_page >= pages + 1) return;
    const int first = 10 + kPageRows * _page;
    for (int i = first; i < first + kPageRows; ++i) appendRow(static_cast<Json::ArrayIndex>(i));
    ++_page;
}

void LeaderBoard::setLayout(Node* row, const Json::Value& entry)
{
    if (!row) return;
    // Must come before the lookups by name, which JsonCpp does not allow on a list or a plain
    // value.
    if (!entry.isObject()) {
        row->setVisible(false);
        return;
    }
    UIManager::setTextStringFast(row->getChildByName("number"), textOf(entry["id"]));
    if (auto* name = dynamic_cast<Text*>(row->getChildByName("name"))) {
        name->setString(cutName(textOf(entry["name"]), kNameBytes));
        const std::string font = LocalizationManager::getInstance().getCountryFonts(textOf(entry["country"]));
        // With no font for the country, the row keeps the one it has.
        if (!font.empty()) name->setFontName(font);
    }
    const int score = scoreOf(entry);
    char stage[48];
    // The score packs three numbers, the last two with two decimal digits each: 20315 gives
    // "2-3-15". Three ints with signs and dashes need at most 36 bytes, so the buffer is large
    // enough.
    std::snprintf(stage, sizeof stage, "%d-%d-%d", score / 10000, (score % 10000) / 100, score % 100);
    UIManager::setTextStringFast(row->getChildByName("stage"), stage);
    // The player's own row is reused and was hidden by cleanLeaderBoard, so it has to be shown
    // again.
    row->setVisible(true);
}

} // namespace pw
