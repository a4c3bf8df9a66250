// Hands the box components to the trigger recipes that name them: the terrain
// box and its mirror, the push-and-fall behaviour, the mirror's steering.
#pragma once

namespace pw {

// Safe to call again: a second registration replaces the first.
void registerBoxComponents();

} // namespace pw
