// One entry of a SelectionController: the node that can be selected with the
// pad and what happens when the selection enters it, leaves it or picks it.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace pw {

class SelectionInfo : public Ref {
public:
    using Handler = std::function<void(Node* target)>;

    // Null without a target. Empty handlers do nothing.
    static SelectionInfo* create(Node* target, Handler onEnter = {}, Handler onExit = {}, Handler onSelect = {});

    Node* getTarget() const { return _target.get(); }
    void setOnEnter(Handler handler) { _onEnter = std::move(handler); }
    void setOnExit(Handler handler) { _onExit = std::move(handler); }
    void setOnSelect(Handler handler) { _onSelect = std::move(handler); }

    void callEnter() const;
    void callExit() const;
    void callSelect() const;

protected:
    SelectionInfo() = default;

private:
    RefPtr<Node> _target;
    Handler _onEnter;
    Handler _onExit;
    Handler _onSelect;
};

} // namespace pw
