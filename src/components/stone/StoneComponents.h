// Hands the stone components to the trigger recipes that name them: the wall,
// the circle and its pillars.
#pragma once

namespace pw {

// Safe to call again: a second registration replaces the first.
void registerStoneComponents();

} // namespace pw
