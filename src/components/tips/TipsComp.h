// A tutorial tip: a "tips" trigger that shows its lesson when something asks
// (a switch, a story step, an item, or at once), goes when the lesson is done,
// and tells the level with TipsStateChanged so that the pad lights the button
// and the hero controller can force the key. On a desktop the tips of a key
// name the key or pad button the player has bound; on a phone the pad itself
// shows the lesson.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "data/GameData.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

struct GameMessage;

class TipsComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    static constexpr int kShown = 0;
    static constexpr int kHidden = 1;
    static constexpr int kRemoved = 2;
    static constexpr int kForced = 3;
    static constexpr float kShowDelay = 0.05f;

    // "tipsId" (0; outside 1..10 reads 0), "actionType" (outside 1..3 reads
    // 0; -1 for every tip but 9 and 10), "showKey" / "hideKey" (-2: switch
    // ids), "showAux" / "hideAux" (-1: relay ids), "isShow" (false),
    // "showItem" (0: the item type whose pick-up shows the tip besides the
    // fixed pairs, such as the gravity item for the gravity token's lesson).
    static TipsComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);
    ~TipsComp() override;

    void onCompEnter() override;
    // Places the view once the unit stands in its layer.
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    void showTips(float delay);
    void hideTips();
    // Not while the game is paused: the tip then waits for its next trigger.
    void removeTips();
    void forceTips();
    void runTipsAction();
    void runFlipAction(bool show, float duration);
    void showJump();
    void removeJump();

    int getTipsId() const { return _tipsId; }
    int getActionType() const { return _actionType; }
    int getShowKeyId() const { return _showKeyId; }
    int getHideKeyId() const { return _hideKeyId; }
    int getShowAuxId() const { return _showAuxId; }
    int getHideAuxId() const { return _hideAuxId; }
    bool getShown() const { return _shown; }
    // What the tip shows: its picture, or on a desktop the key label; null
    // when it has neither.
    Node* getView() const { return _view.get(); }
    // The view lives in the universe's front layer, above both worlds.
    bool getInFront() const { return _inFront; }

protected:
    TipsComp() = default;

private:
    void placeView();
    void post(int state);
    void subscribe();
    void dropSubscriptions();
    void onItemEvent(GameMessage* message);
    bool isOwnWorldCurrent() const;

    int _tipsId = 0;
    int _actionType = -1;
    int _showKeyId = -2;
    int _hideKeyId = -2;
    int _showAuxId = -1;
    int _hideAuxId = -1;
    bool _shown = false;
    bool _showByItem = true;
    int _showItemType = 0;
    bool _inFront = false;
    bool _placed = false;
    bool _subscribed = false;
    bool _removed = false;
    GameDataPtr _data;
    RefPtr<Node> _view;
};

} // namespace pw
