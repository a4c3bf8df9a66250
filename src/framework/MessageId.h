// The message ids shared by every message center. The comment on each says on
// which bus it travels and the shape of its payload; the posting code defines the
// payload record itself. Ids 12 and 20 are not used.
#pragma once

namespace pw::MessageId {

inline constexpr int ControlEvent = 0;            // controller manager: control event record (type, key, value)
inline constexpr int PauseChanged = 1;            // universe: two ints, (1, 0) on resume, (0, 1) on pause
inline constexpr int SaveLoadPhase = 2;           // universe: int, 0/1 before/after a save, 2/3 before/after a recovery load
inline constexpr int FlipWorld = 3;               // universe: int phase (0 started, 1 finished), float duration in seconds
inline constexpr int MapLoadStatusChanged = 4;    // universe: int, 0/1 before/after load, 2/3 before/after unload
inline constexpr int DirectionInput = 5;          // universe: int state, Direction (never none)
inline constexpr int CloneToggled = 6;            // universe: the clone controller's flag after a swap (skills/SkillMessages.h)
inline constexpr int BlurTerrainChanged = 7;      // universe: the blur controller's current blur record (skills/SkillMessages.h)
inline constexpr int AnimationStateChanged = 8;   // owner entity: int state, animation name
inline constexpr int EnvironmentChanged = 9;      // owner character: int direction, int source (0 ground probe, 1 collision)
inline constexpr int RigidbodyCollide = 10;       // owner entity: rigid-body collision record
inline constexpr int AABBCollide = 11;            // owner entity: box-overlap record
inline constexpr int PushableStateChanged = 13;   // owner unit: int (0 idle or contact, 1 falling or sliding), position
inline constexpr int CharacterGravityChanged = 14; // owner character: character, directions
inline constexpr int CharacterStateChanged = 15;  // owner character: previous state, current state
inline constexpr int WorldLoadStatusChanged = 16; // world: int, 0 blocks, 1 decorations, 2 units loaded
inline constexpr int DetectorChanged = 17;        // owner unit: int event, entity
inline constexpr int SwitchStateChanged = 18;     // universe: the switch component
inline constexpr int TerrainTagChanged = 19;      // world: none; once per update in which block tags changed
inline constexpr int DominoChanged = 21;          // world: domino state record
inline constexpr int ItemEvent = 22;              // universe: item type, event, owner id, value
inline constexpr int TipsStateChanged = 23;       // universe: tips id, state (0 shown, 1 hidden, 2 removed, 3 forced)
inline constexpr int SequenceEvent = 24;          // universe: id, phase (0 begin, 1 finish)
inline constexpr int LightEffect = 25;            // owner unit: two ints
inline constexpr int Tracking = 26;               // tracked entity: int

} // namespace pw::MessageId
