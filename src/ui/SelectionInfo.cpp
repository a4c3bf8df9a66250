// Entries of the pad selection: a target node and its three handlers.
#include "ui/SelectionInfo.h"

namespace pw {

SelectionInfo* SelectionInfo::create(Node* target, Handler onEnter, Handler onExit, Handler onSelect)
{
    if (!target) return nullptr;
    auto* info = new SelectionInfo();
    info->_target = target;
    info->_onEnter = std::move(onEnter);
    info->_onExit = std::move(onExit);
    info->_onSelect = std::move(onSelect);
    info->autorelease();
    return info;
}

// A handler may drop the last outside reference to the target: hold it for the call.
void SelectionInfo::callEnter() const
{
    RefPtr<Node> keep = _target;
    if (_onEnter) _onEnter(keep.get());
}

void SelectionInfo::callExit() const
{
    RefPtr<Node> keep = _target;
    if (_onExit) _onExit(keep.get());
}

void SelectionInfo::callSelect() const
{
    RefPtr<Node> keep = _target;
    if (_onSelect) _onSelect(keep.get());
}

} // namespace pw
