// The ordered list of components every entity, world and the skill system carries.
// Components update in the order they were added; a component removed while the
// list is being updated is only disabled and leaves when the pass reaches it.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/Comp.h"

namespace pw {

class CompContainer {
public:
    CompContainer() = default;
    CompContainer(const CompContainer&) = delete;
    CompContainer& operator=(const CompContainer&) = delete;
    // Removes every component, last added first.
    virtual ~CompContainer();

    // Appends `comp`, hands it this container as its owner (null when this container
    // is not a T) and enters it. Reference-counted components get one reference;
    // the others become the container's to delete. Call it after the owner is fully
    // constructed: the owner test needs its final type.
    template <typename T>
    void addComp(Comp<T>* comp);

    // The first component, in adding order, that is a C or derives from C.
    template <typename C>
    C* getComp() const;

    // Disables `comp`; outside an update pass it also exits, detaches and frees it
    // at once, inside one the pass does that when it reaches it.
    void removeComp(CompBase* comp);
    void updateAllComps(float dt);
    void clearAllComps();

    std::size_t getCompCount() const { return _comps ? _comps->size() : 0; }
    bool getIsUpdating() const { return _updating != 0; }

private:
    // Null, already present: false. Otherwise creates the list, takes the counted
    // reference and appends.
    bool appendComp(CompBase* comp);
    // Exit, detach, erase, then release or delete.
    void removeNow(CompBase* comp);

    int _updating = 0;
    std::unique_ptr<std::vector<CompBase*>> _comps;
};

template <typename T>
void CompContainer::addComp(Comp<T>* comp)
{
    if (!appendComp(comp)) return;
    T* owner = nullptr;
    if constexpr (std::is_polymorphic_v<T>) owner = dynamic_cast<T*>(this);
    comp->onCompAttach(owner);
    comp->onCompEnter();
}

template <typename C>
C* CompContainer::getComp() const
{
    if (!_comps) return nullptr;
    for (CompBase* comp : *_comps) {
        if (C::s_RTTI.isKindOf(comp->getRTTI())) return static_cast<C*>(comp);
    }
    return nullptr;
}

} // namespace pw
