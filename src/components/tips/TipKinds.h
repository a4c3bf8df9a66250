// The lessons a tip can teach and the key each one names: the one table the
// tips, the pad and the desktop key labels read, so that a new skill's tip is
// a row here and a record in a map, not new code.
#pragma once

#include <string>

namespace pw {

class Node;

struct TipKind {
    int tipsId;
    // The controller key the lesson is about (ControllerKey).
    int key;
    // The string-table key of the lesson's word ("jump"), shown beside the key.
    const char* lesson;
};

// 1 jump, 2 flip, 3 clone, 4 blur, 5 left, 6 right; null for the tips drawn by
// their own picture (9, 10) and anything else.
const TipKind* findTipKind(int tipsId);

// What the player presses for controller key `key` right now: the connected
// game controller's button when one is plugged in, else the keyboard key, as
// the player's bindings have them ("Space", "K", "←", "Pad A"). Empty when the
// game has no keyboard (the touch pad teaches then) or nothing is bound.
std::string describeBoundKey(int key);

// A label naming the bound key in a key cap, followed by the lesson's word
// (`lessonKey` looked up in the string tables), in the ink of its world: dark
// for the black world, light for the white one. Null when no key is bound.
Node* createKeyTipView(int key, const std::string& lessonKey, bool whiteWorld);

} // namespace pw
