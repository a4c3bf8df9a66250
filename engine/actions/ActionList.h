// The children of the composite actions (sequences, spawns): the list a create()
// keeps, and the fresh copies a clone() runs.
#pragma once

#include <vector>

namespace pw {

class FiniteTimeAction;

// The actions without the nulls, each null logged once under `owner`'s name.
std::vector<FiniteTimeAction*> keepActions(const std::vector<FiniteTimeAction*>& actions, const char* owner);
// A clone of each action, in order.
std::vector<FiniteTimeAction*> cloneActions(const std::vector<FiniteTimeAction*>& actions);

} // namespace pw
