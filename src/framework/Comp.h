// A component typed by its owner (an entity, a unit, a character, a world, the
// skill system). The owner is handed over when the component is attached and is
// null when the container it joined is not of that owner type.
#pragma once

#include "framework/CompBase.h"

namespace pw {

template <typename T>
class Comp : public CompBase {
public:
    using OwnerType = T;

    // One record per owner type, shared by every source file (inline static member).
    static constexpr RTTI s_RTTI{&CompBase::s_RTTI};

    const RTTI* getRTTI() const override { return &s_RTTI; }
    virtual void onCompAttach(T* owner) { _owner = owner; }

    T* getOwner() const { return _owner; }

protected:
    T* _owner = nullptr;
};

} // namespace pw
