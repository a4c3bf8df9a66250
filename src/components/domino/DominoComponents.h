// Hands the domino blocks and their spawner to the trigger recipes that name them.
#pragma once

namespace pw {

// Safe to call again: a second registration replaces the first.
void registerDominoComponents();

} // namespace pw
