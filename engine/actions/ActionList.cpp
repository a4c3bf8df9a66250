/*
 * Filters and copies lists of child actions in order, handing back plain pointers without
 * retaining them, so the caller must keep the actions alive.
 */
#include "engine/actions/ActionList.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"

namespace pw {

std::vector<FiniteTimeAction*> keepActions(const std::vector<FiniteTimeAction*>& actions, const char* owner)
{
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        if (action) {
            kept.push_back(action);
        } else {
            logWarning(std::string(owner) + "::create: skipping a null action");
        }
    }
    return kept;
}

std::vector<FiniteTimeAction*> cloneActions(const std::vector<FiniteTimeAction*>& actions)
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    // Each entry is dereferenced unchecked, so the list must be free of nulls, as one from
    // keepActions is.
    for (const FiniteTimeAction* action : actions) copies.push_back(action->clone());
    return copies;
}

} // namespace pw
