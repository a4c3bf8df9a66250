// Hands the unit effects to the trigger recipes that name them: sound, light,
// particles, the layer change at flips, shields over switches and spikes, and
// the one-way door. Also gives the gravity token its sound.
#pragma once

namespace pw {

// Safe to call again: a second registration replaces the first.
void registerEffectComponents();

} // namespace pw
