// Hands the elevator shaft to the trigger recipes that name them.
#pragma once

namespace pw {

// Safe to call again: a second registration replaces the first.
void registerElevatorComponents();

} // namespace pw
