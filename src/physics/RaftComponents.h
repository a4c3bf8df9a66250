// Hands the raft component to the trigger recipe that names it ("raft").
#pragma once

namespace pw {

// Safe to call again: a second registration replaces the first.
void registerRaftComponents();

} // namespace pw
