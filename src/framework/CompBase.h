// The root of every component: the life-cycle hooks a container calls (enter,
// update, exit, detach) and the enabled flag that asks the container to remove it.
// Components are owned by their container; see CompContainer.h.
#pragma once

#include <string>

#include "framework/RTTI.h"

namespace pw {

class CompBase {
public:
    static constexpr RTTI s_RTTI{nullptr};

    CompBase() = default;
    CompBase(const CompBase&) = delete;
    CompBase& operator=(const CompBase&) = delete;

    virtual const RTTI* getRTTI() const { return &s_RTTI; }
    // Once, right after attaching; the component may add further components to its
    // owner from here, and they go behind it.
    virtual void onCompEnter() {}
    virtual void onCompUpdate(float /*dt*/) {}
    virtual void onCompExit() {}
    virtual void onCompDetach() {}
    virtual ~CompBase();

    bool getEnabled() const { return _enabled; }
    // Clearing it removes the component at the container's next update pass.
    void setEnabled(bool enabled) { _enabled = enabled; }
    const std::string& getName() const { return _name; }

private:
    friend class CompContainer;

    bool _enabled = true;
    std::string _name{"base"};
    // Set while the container runs the exit hooks, so a removal asked for from
    // inside them does not exit the component twice.
    bool _leaving = false;
};

} // namespace pw
