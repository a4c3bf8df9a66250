// The brain every monster is given when it loads: a think goal with no
// evaluators whose only child is a wander goal, so the monster paces to and fro.
#pragma once

#include "ai/GoalThink.h"

namespace pw {
class Character;
}

namespace pw::ai {

// Autoreleased; the character keeps it (Character::setBrain) and updates it
// once a frame. Null, with one logged line, for a null character.
GoalThink<Character>* createMonsterBrain(Character* character);

} // namespace pw::ai
