// Hands the tutorial tips and the story props to the trigger recipes that
// name them.
#pragma once

namespace pw {

// Safe to call again: a second registration replaces the first.
void registerTipsComponents();

} // namespace pw
