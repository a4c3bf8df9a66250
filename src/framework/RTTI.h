// The game's own type records for components: one static record per component
// class, linked to the record of its direct base, so that a lookup by a base class
// finds derived components with a short pointer walk (no names, no language RTTI).
#pragma once

namespace pw {

class RTTI {
public:
    constexpr explicit RTTI(const RTTI* base) : _base(base) {}
    RTTI(const RTTI&) = delete;
    RTTI& operator=(const RTTI&) = delete;

    constexpr const RTTI* getBase() const { return _base; }

    constexpr bool isExactKindOf(const RTTI* other) const { return other == this; }

    // Asked on the record of class T with a component's record: is the component a T
    // or derived from T? Walks from `other` towards the root.
    constexpr bool isKindOf(const RTTI* other) const
    {
        for (const RTTI* record = other; record != nullptr; record = record->_base) {
            if (record == this) return true;
        }
        return false;
    }

private:
    const RTTI* _base;
};

} // namespace pw

// Declares a component class's record and its getRTTI override. `BaseComp` is the
// direct base component class; a class that leaves this out is found only as its base.
// Leaves the access at public.
#define PW_COMP_RTTI(BaseComp)                                     \
public:                                                            \
    static constexpr ::pw::RTTI s_RTTI{&BaseComp::s_RTTI};         \
    const ::pw::RTTI* getRTTI() const override { return &s_RTTI; }
