// The sound a stone wall, grower or deformer makes while it reshapes the
// terrain: the record's "soundID" through the audio manager, one sound per
// unit at a time, stopped by the unit or when it leaves.
#pragma once

namespace pw {

class Unit;

// Starts the unit's sound once (a sound of that unit still playing is
// stopped first); nothing when the record names none.
void playUnitSound(Unit* unit);
// Stops the sound playUnitSound started for the unit, if it is still playing.
void stopUnitSound(Unit* unit);

} // namespace pw
