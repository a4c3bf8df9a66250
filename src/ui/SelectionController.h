// Keyboard and pad navigation over a set of nodes: added to the node it serves
// as the child "SelectionController", it moves the focus between its entries
// with the direction keys and picks the current entry with A or Enter. The
// focus shows as a frame round the current entry, or as an icon of the
// owner's. A screen lets it listen to the controller manager itself; a modal
// dialog, which takes the keys before anyone else, feeds it from its own
// onControl.
#pragma once

#include <vector>

#include "ui/SelectionInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace pw {

class ControllerEventData;
class FocusFrame;
class MessageCenter;

class SelectionController : public Node {
public:
    static constexpr const char* kName = "SelectionController";
    // Served nodes at or below this opacity count as not shown.
    static constexpr int kMinReactiveOpacity = 100;

    enum Direction { Horizontal = 0, Vertical = 1, Both = 2 };

    // Adds itself to `served` at the top z order; null without a served node.
    // Control events come from the application's controller manager.
    static SelectionController* create(Node* served, int direction = Horizontal);
    static SelectionController* getSelectionControllerAtNode(Node* node);
    ~SelectionController() override;

    void addSelection(SelectionInfo* info);
    SelectionInfo* addSelection(Node* target, SelectionInfo::Handler onEnter = {}, SelectionInfo::Handler onExit = {},
                                SelectionInfo::Handler onSelect = {});
    void eraseSelection(int index);
    // `all`: every entry that matches, else only the first.
    void eraseSelection(const SelectionInfo* info, bool all = false);
    void eraseSelection(const Node* target, bool all = false);

    // Clamps; with no entries the icon hides and the index becomes -1.
    void changeCurrentTo(int index);
    int getCurrentIndex() const { return _current; }
    int getSelectionCount() const { return static_cast<int>(_selections.size()); }
    SelectionInfo* getSelection(int index) const;

    // The icon is placed over the current target; one without a parent becomes
    // this node's child. Without an icon the focus frame shows instead.
    void setSelectedIcon(Node* icon);
    Node* getSelectedIcon() const { return _icon.get(); }
    // The frame round the current entry (null while an icon is used or before
    // there is an entry).
    FocusFrame* getFocusFrame() const { return _frame; }
    // Puts the icon or the frame over the current target again (after the
    // targets moved or were laid out anew).
    void refreshFocus() { placeIcon(); }
    int getSelectingDirection() const { return _direction; }
    void setSelectingDirection(int direction) { _direction = direction; }
    bool getViewAffected() const { return _viewAffected; }
    void setViewAffected(bool affected) { _viewAffected = affected; }

    // Null: the application's controller manager. Takes effect at the next enter.
    void setMessageCenter(MessageCenter* center) { _center = center; }
    // False: it subscribes to nothing and hears only what onControl is given
    // (a dialog's keys). Takes effect at the next enter.
    void setListening(bool listening) { _listening = listening; }
    bool getListening() const { return _listening; }
    // True when the key moved or picked something.
    bool onControl(const ControllerEventData& data);

    void onEnter() override;
    void onExit() override;

protected:
    SelectionController() = default;

private:
    bool isReacting() const;
    void placeIcon();
    MessageCenter* source() const;
    void subscribe();
    void unsubscribe();

    std::vector<RefPtr<SelectionInfo>> _selections;
    int _current = -1;
    RefPtr<Node> _icon;
    FocusFrame* _frame = nullptr; // a child, made with the first entry shown
    bool _listening = true;
    int _direction = Horizontal;
    bool _viewAffected = true;
    MessageCenter* _center = nullptr;
    MessageCenter* _subscribed = nullptr;
};

} // namespace pw
