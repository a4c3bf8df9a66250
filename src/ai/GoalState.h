// The four states of a goal in a monster's brain. A parent drops a child that
// reaches Completed or Failed; the game's own goals never do, so they run until
// something replaces them.
#pragma once

namespace pw::ai {

// The values are compared as integers by listeners: keep the order.
enum class GoalState : int {
    Inactive = 0, // pushed, entered at the parent's next processChild
    Active = 1,
    Completed = 2,
    Failed = 3,
};

} // namespace pw::ai
