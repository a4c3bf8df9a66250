// Hands the elastic edges of an elastomer to the trigger recipes that name them.
#pragma once

namespace pw {

// Safe to call again: a second registration replaces the first.
void registerElasticComponents();

} // namespace pw
