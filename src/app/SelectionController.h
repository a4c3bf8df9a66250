// Pad navigation over a set of nodes: added to the node it serves as the child
// "SelectionController", it moves a selected icon between its entries with the
// direction keys and picks the current entry with A.
#pragma once

#include <vector>

#include "app/SelectionInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace pw {

class ControllerEventData;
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

    // The icon is placed over the current target; one without a parent becomes this node's child.
    void setSelectedIcon(Node* icon);
    Node* getSelectedIcon() const { return _icon.get(); }
    int getSelectingDirection() const { return _direction; }
    void setSelectingDirection(int direction) { _direction = direction; }
    bool getViewAffected() const { return _viewAffected; }
    void setViewAffected(bool affected) { _viewAffected = affected; }

    // Null: the application's controller manager. Takes effect at the next enter.
    void setMessageCenter(MessageCenter* center) { _center = center; }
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
    int _direction = Horizontal;
    bool _viewAffected = true;
    MessageCenter* _center = nullptr;
    MessageCenter* _subscribed = nullptr;
};

} // namespace pw
