// Keyboard and pad navigation over a node's entries: moving, clamping, the
// focus frame or icon, and the removal rules that keep the current index
// meaningful.
#include "ui/SelectionController.h"

#include <algorithm>
#include <limits>

#include "framework/GameMessage.h"
#include "framework/MessageCenter.h"
#include "framework/MessageId.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"
#include "ui/FocusFrame.h"
#include "ui/ModalManager.h"

namespace pw {

// The served node holds the controller as its child from here on, so the returned pointer is only
// borrowed. The maximum z order keeps the focus drawn above the node's other children.
SelectionController* SelectionController::create(Node* served, int direction)
{
    if (!served) return nullptr;
    auto* controller = new SelectionController();
    if (!controller->init()) {
        delete controller;
        return nullptr;
    }
    controller->autorelease();
    controller->_direction = direction;
    served->addChild(controller, std::numeric_limits<int>::max(), kName);
    return controller;
}

SelectionController* SelectionController::getSelectionControllerAtNode(Node* node)
{
    return node ? node->getChildByName<SelectionController>(kName) : nullptr;
}

SelectionController::~SelectionController()
{
    unsubscribe();
}

void SelectionController::addSelection(SelectionInfo* info)
{
    if (info) _selections.emplace_back(info);
}

SelectionInfo* SelectionController::addSelection(Node* target, SelectionInfo::Handler onEnter,
                                                 SelectionInfo::Handler onExit, SelectionInfo::Handler onSelect)
{
    SelectionInfo* info = SelectionInfo::create(target, std::move(onEnter), std::move(onExit), std::move(onSelect));
    addSelection(info);
    return info;
}

// Any index outside the list gives null. Callers rely on this when the current index is -1.
SelectionInfo* SelectionController::getSelection(int index) const
{
    if (index < 0 || index >= getSelectionCount()) return nullptr;
    return _selections[static_cast<std::size_t>(index)].get();
}

// Keeps the focus on the same entry when an earlier one goes: with the current index at 3, erasing
// entry 1 makes it 2. Erasing a later entry leaves the index alone.
void SelectionController::eraseSelection(int index)
{
    if (index < 0 || index >= getSelectionCount()) return;
    _selections.erase(_selections.begin() + index);
    if (index == _current) {
        // The removed entry's exit handler is not called: it is no longer an entry.
        _current = -1;
        // With the index at -1, changeCurrentTo finds no old entry to exit. It enters the first
        // entry left, or hides the focus when none is.
        changeCurrentTo(0);
    } else if (index < _current) {
        --_current;
    }
}

void SelectionController::eraseSelection(const SelectionInfo* info, bool all)
{
    // The index stays put after an erase because the next entry slides into its place. The count
    // is read anew on each pass, since an erase shortens the list.
    for (int i = 0; i < getSelectionCount();) {
        if (_selections[static_cast<std::size_t>(i)].get() == info) {
            eraseSelection(i);
            if (!all) return;
        } else {
            ++i;
        }
    }
}

void SelectionController::eraseSelection(const Node* target, bool all)
{
    for (int i = 0; i < getSelectionCount();) {
        if (_selections[static_cast<std::size_t>(i)]->getTarget() == target) {
            eraseSelection(i);
            if (!all) return;
        } else {
            ++i;
        }
    }
}

// The order is exit handler, new index, focus graphics, enter handler, so an enter handler already
// sees the new index and the placed focus. A move past an end is not skipped: with three entries
// and the last one current, asking for 3 clamps to 2 and that entry gets both its exit and its
// enter call.
void SelectionController::changeCurrentTo(int index)
{
    if (_selections.empty()) {
        if (_icon) _icon->setVisible(false);
        if (_frame) _frame->setVisible(false);
        _current = -1;
        return;
    }
    // The empty list has to be handled before this, because std::clamp is undefined when the upper
    // bound is below the lower one.
    index = std::clamp(index, 0, getSelectionCount() - 1);
    // The counted reference keeps the entry, and the handler being run, alive even if that handler
    // erases the entry from the list.
    RefPtr<SelectionInfo> old = getSelection(_current);
    if (old) old->callExit();
    _current = index;
    placeIcon();
    RefPtr<SelectionInfo> now = getSelection(_current);
    if (now) now->callEnter();
}

void SelectionController::setSelectedIcon(Node* icon)
{
    // An old icon is detached only if it is this node's own child. One that lives under another
    // parent stays there.
    if (_icon && _icon.get() != icon && _icon->getParent() == this) _icon->removeFromParent();
    _icon = icon;
    if (_icon && !_icon->getParent()) addChild(_icon.get());
    // Icon and frame exclude each other. The frame is a plain pointer, so it is cleared together
    // with its removal; placeIcon makes a new one if the icon is later set to null.
    if (_icon && _frame) {
        _frame->removeFromParent();
        _frame = nullptr;
    }
    placeIcon();
}

void SelectionController::placeIcon()
{
    SelectionInfo* info = getSelection(_current);
    Node* target = info ? info->getTarget() : nullptr;
    if (!_icon) {
        if (!target) {
            if (_frame) _frame->setVisible(false);
            return;
        }
        if (!_frame) {
            _frame = FocusFrame::create();
            addChild(_frame);
        }
        _frame->setVisible(true);
        _frame->fitAround(target);
        return;
    }
    if (!target) {
        _icon->setVisible(false);
        return;
    }
    // The target's anchor point goes through world space because the icon may hang under a
    // different parent than the target.
    Vec2 world = target->convertToWorldSpaceAR(Vec2{0, 0});
    Node* parent = _icon->getParent();
    _icon->setPosition(parent ? parent->convertToNodeSpace(world) : world);
    _icon->setVisible(true);
}

// The opacity limit itself does not react: a served node at 100 ignores the keys, one at 101 takes
// them.
bool SelectionController::isReacting() const
{
    if (!_viewAffected) return false;
    const Node* served = getParent();
    return served && served->isVisible() && served->getOpacity() > kMinReactiveOpacity;
}

bool SelectionController::onControl(const ControllerEventData& data)
{
    if (data.getType() != ControllerEventType::Pressed || !isReacting()) return false;
    const bool horizontal = _direction == Horizontal || _direction == Both;
    const bool vertical = _direction == Vertical || _direction == Both;
    const int key = data.getKey();
    // A direction key counts as used even at an end: at index 0, Left asks for -1, is clamped to 0
    // and still returns true. From -1, either way leads to the first entry.
    if ((horizontal && key == ControllerKey::Left) || (vertical && key == ControllerKey::Up)) {
        changeCurrentTo(_current - 1);
        return true;
    }
    if ((horizontal && key == ControllerKey::Right) || (vertical && key == ControllerKey::Down)) {
        changeCurrentTo(_current + 1);
        return true;
    }
    if (key == ControllerKey::A || key == ControllerKey::Enter) {
        // Held for the call, because a select handler may erase its own entry.
        RefPtr<SelectionInfo> info = getSelection(_current);
        if (!info) return false;
        info->callSelect();
        return true;
    }
    return false;
}

MessageCenter* SelectionController::source() const
{
    if (_center) return _center;
    ControllerManager* manager = ModalManager::getControllerManager();
    return manager ? manager->getMessageCenter() : nullptr;
}

// Dropping the old subscription first keeps it to one at a time. The centre used is remembered, so
// unsubscribe reaches the same one even if setMessageCenter was called in between.
void SelectionController::subscribe()
{
    unsubscribe();
    if (!_listening) return;
    _subscribed = source();
    if (!_subscribed) return;
    // The callback holds a plain pointer to this node, so the subscription has to end before the
    // node does; onExit and the destructor both see to that.
    _subscribed->subscribeMessage(this, MessageId::ControlEvent, [this](GameMessage* message) {
        auto* data = message ? message->getData<ControllerEventData>() : nullptr;
        if (data) onControl(*data);
    });
}

void SelectionController::unsubscribe()
{
    if (_subscribed) _subscribed->unsubscribeAllMessages(this);
    _subscribed = nullptr;
}

void SelectionController::onEnter()
{
    Node::onEnter();
    // A valid index survives leaving and re-entering the scene. Otherwise the first entry becomes
    // current and its enter handler runs here.
    if (_current < 0 || _current >= getSelectionCount()) changeCurrentTo(0);
    subscribe();
}

void SelectionController::onExit()
{
    unsubscribe();
    Node::onExit();
}

} // namespace pw
