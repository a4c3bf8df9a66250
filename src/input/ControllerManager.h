// The one source of control events. Devices (touch pad, keyboard, game
// controllers, replays) hand their keys to the manager, which posts ControlEvent
// on its own message center; every screen that reacts to input subscribes there.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "framework/MessageCenter.h"
#include "input/ControllerEventData.h"

namespace pw {

class ControllerManager : public Ref, public MessageCenter {
public:
    // Builds the touch variant, runs init() and hands over one reference.
    static ControllerManager* create();
    ~ControllerManager() override;

    virtual bool init();

    MessageCenter* getMessageCenter() { return this; }

    // Posts ControlEvent with the record at once, whatever is held: the touch pad
    // and replays send their presses and releases as they come.
    void emitControlEvent(int type, int key);

    // Devices that can hold one key from several places (two keys bound to jump,
    // a keyboard and a pad) report each place as a holder: the key goes down when
    // its first holder takes it and up when its last lets go, so it is never
    // pressed twice. Repeats of the same holder change nothing.
    void setKeyHeld(std::uint64_t holder, int key, bool held);
    // Lets go of every holder h with (h & mask) == value (a pad pulled out).
    void releaseHolders(std::uint64_t mask, std::uint64_t value);
    // Lets go of everything (focus lost, a level left).
    void releaseAllKeys();
    bool isKeyHeld(int key) const;

protected:
    ControllerManager();

private:
    void dropHolder(std::size_t keyIndex, std::size_t holderIndex);

    std::array<std::vector<std::uint64_t>, ControllerKey::Count> _holders;
};

// The phone variant: its events come from MobileLayer's buttons only.
class ControllerManagerMobile : public ControllerManager {
public:
    static ControllerManagerMobile* create();
    bool init() override { return true; }

protected:
    ControllerManagerMobile() = default;
};

} // namespace pw
