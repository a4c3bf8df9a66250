// Tells the units below the switch family how to read switches: the news of a
// SwitchStateChanged message and whether the level has a switch of an id
// (SwitchStateNewsReader). The switch components themselves are attached by
// the switch recipe.
#pragma once

namespace pw {

// Safe to call again: a second installation replaces the first.
void registerSwitchComponents();

} // namespace pw
