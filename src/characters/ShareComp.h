// The component by which each of the hero's twins finds the pair it belongs to
// (the cross-world controller); it holds the controller alive.
#pragma once

#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class ShareController;

class ShareComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)
public:
    // Holds one counted reference to the controller; null gives no component.
    static ShareComp* create(ShareController* controller);
    ~ShareComp() override;

    ShareController* getController() const { return _controller; }
    void onCompExit() override;

private:
    explicit ShareComp(ShareController* controller);

    ShareController* _controller = nullptr;
};

} // namespace pw
