// Hands the grower to the trigger recipe that names it.
#pragma once

namespace pw {

// Safe to call again: a second registration replaces the first.
void registerGrowerComponents();

} // namespace pw
