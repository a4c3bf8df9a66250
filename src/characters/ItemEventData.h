// Payloads of the universe's messages about items and story relays: ItemEvent
// (an item picked up, left or removed, and by whom) and SequenceEvent (one step
// of a scripted relay beginning or finishing). Posted on the poster's stack and
// valid only while delivered.
#pragma once

#include "data/GameData.h"

namespace pw {

class Unit;

// ItemEvent (message 22). Types: 1 flip, 2 gravity flip, 3 clone, 4 blur zone
// (the skill items), 5 ending, 6 beginning, 7 pieces. Events: 0 picked up or
// entered, 1 left, 2 removed.
struct ItemEventData {
    int itemType = 0;
    int itemEvent = 0;
    // The unit that took the item; may be any unit, not only a hero.
    Unit* owner = nullptr;
    // The item unit's record (its map properties over its catalogue record).
    GameDataPtr itemData;
};

// SequenceEvent (message 24): phase 0 asks relay `id` to start, phase 1 says
// it has finished.
struct SequenceEventData {
    int id = -1;
    int phase = 0;
};

} // namespace pw
