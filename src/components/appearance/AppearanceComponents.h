// Hands the timed and world-bound appearance components to the trigger
// recipes and the unit loader that name them: schedule blocks, relay steps,
// auto-hide and auto-show.
#pragma once

namespace pw {

// Safe to call again: a second registration replaces the first.
void registerAppearanceComponents();

} // namespace pw
