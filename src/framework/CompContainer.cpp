// Adding, updating and removing components. Every walk indexes the list afresh,
// because hooks may append components or remove others while it runs.
#include "framework/CompContainer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace pw {

CompContainer::~CompContainer()
{
    clearAllComps();
}

bool CompContainer::appendComp(CompBase* comp)
{
    if (comp == nullptr) return false;
    if (!_comps) _comps = std::make_unique<std::vector<CompBase*>>();
    // A second add would exit and free the component twice.
    if (std::find(_comps->begin(), _comps->end(), comp) != _comps->end()) {
        logWarning("CompContainer::addComp: component is already in this container");
        return false;
    }
    if (Ref* counted = dynamic_cast<Ref*>(comp)) counted->retain();
    _comps->push_back(comp);
    return true;
}

void CompContainer::removeNow(CompBase* comp)
{
    comp->_leaving = true;
    comp->onCompExit();
    comp->onCompDetach();
    // Erased before it is freed, so a destructor that asks its owner for components
    // never meets itself. The hooks may have moved it in the list: look it up again.
    std::vector<CompBase*>& list = *_comps;
    auto it = std::find(list.rbegin(), list.rend(), comp);
    if (it != list.rend()) list.erase(std::next(it).base());
    if (Ref* counted = dynamic_cast<Ref*>(comp)) {
        counted->release();
    } else {
        delete comp;
    }
}

void CompContainer::removeComp(CompBase* comp)
{
    if (comp == nullptr || !_comps) return;
    comp->_enabled = false;
    if (_updating != 0 || comp->_leaving) return;
    if (std::find(_comps->begin(), _comps->end(), comp) == _comps->end()) return;
    removeNow(comp);
}

void CompContainer::updateAllComps(float dt)
{
    if (!_comps) return;
    ++_updating;
    std::vector<CompBase*>& list = *_comps;
    for (std::size_t i = 0; i < list.size();) {
        CompBase* comp = list[i];
        if (comp->_enabled) {
            comp->onCompUpdate(dt);
            ++i;
        } else if (comp->_leaving) {
            ++i; // being removed further up the call stack
        } else {
            removeNow(comp); // the next component takes index i
        }
    }
    --_updating;
}

void CompContainer::clearAllComps()
{
    if (!_comps) return;
    for (;;) {
        std::vector<CompBase*>& list = *_comps;
        // Last added first; components already leaving belong to an outer removal.
        auto it = std::find_if(list.rbegin(), list.rend(), [](const CompBase* comp) { return !comp->_leaving; });
        if (it == list.rend()) break;
        removeNow(*it);
    }
}

} // namespace pw
