// The sound a moving piece makes on demand (an elevator launching a raft, an
// elastic edge throwing the hero): its record's "soundID", played once.
#pragma once

namespace pw {

class Unit;

// Nothing for a unit without a record or a "soundID".
void playUnitSound(Unit* unit);

} // namespace pw
