// The one way the component registries attach what their makers build: the
// unit takes the component, or the component is dropped when there is no unit.
#pragma once

#include "world/Unit.h"

namespace pw {

class CompBase;

template <typename C>
CompBase* attachComponent(Unit* unit, C* comp)
{
    if (!unit || !comp) {
        delete comp;
        return nullptr;
    }
    unit->addComp(comp);
    return comp;
}

} // namespace pw
