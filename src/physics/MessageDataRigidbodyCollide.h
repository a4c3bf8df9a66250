// The record of a rigid-body collision message (RigidbodyCollide): who is told,
// who it touched and whether the touching began or ended. The receiving side's
// fields come first; the record is only valid while it is delivered.
#pragma once

namespace pw {

class GameEntity;
class RigidbodyComp;

struct MessageDataRigidbodyCollide {
    enum class State : int {
        Begin = 0,
        End = 1,
    };

    int entityIDA = -1;
    int entityIDB = -1;
    GameEntity* entityA = nullptr;
    // Null in an End whose other entity is already gone (its id stays); a
    // Begin about a gone entity is never delivered.
    GameEntity* entityB = nullptr;
    RigidbodyComp* rigidbodyA = nullptr;
    RigidbodyComp* rigidbodyB = nullptr;
    State state = State::Begin;
};

} // namespace pw
