// What a unit driven by a switch needs to know of switches: from a
// SwitchStateChanged message the switch's id and whether it is now on, and
// whether the level has a switch of an id at all. Only the switch family knows
// the switch component and its registry, so it installs both answers at start;
// units below it (rafts) ask through here.
#pragma once

#include <functional>

namespace pw {

struct GameMessage;

struct SwitchStateNews {
    int switchID = -1;
    bool on = false;
};

class SwitchStateNewsReader {
public:
    using Reader = std::function<bool(const GameMessage* message, SwitchStateNews& news)>;
    using Finder = std::function<bool(int switchID)>;

    // Replaces both answers; empty ones remove them.
    static void install(Reader reader, Finder finder);
    // False for another message, no payload, or while no reader is installed.
    static bool read(const GameMessage* message, SwitchStateNews& news);
    // Whether a switch of that id is registered; true while nothing is
    // installed, so that nothing is called missing for want of an answer.
    static bool hasSwitch(int switchID);

private:
    static Reader& getReader();
    static Finder& getFinder();
};

} // namespace pw
