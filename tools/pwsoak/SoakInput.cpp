// The soak's random player. Directions and buttons are two tracks that overlap
// in time, as a thumb on the pad and one on the buttons do; within a track one
// key is held at a time, so presses and releases always pair up. Each track
// draws from its own generator, so the keys for fewer frames are a prefix of
// the keys for more.
#include "SoakInput.h"

#include <algorithm>
#include <random>

#include "input/ControllerEventData.h"

namespace pw::soak {

namespace {

using Event = ReplayFile::Event;

class Timeline {
public:
    explicit Timeline(int frames) : _frames(frames) {}

    void beginTrack(std::uint64_t seed) { _random.seed(seed); }

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    bool chance(int percent) { return between(1, 100) <= percent; }

    // A press at `frame` held for `hold` frames; false once the level's frames are used up.
    bool hold(int key, int frame, int hold)
    {
        if (frame >= _frames) return false;
        _events.push_back(Event{frame, key, ControllerEventType::Pressed});
        if (frame + hold < _frames) _events.push_back(Event{frame + hold, key, ControllerEventType::Released});
        return true;
    }

    std::vector<Event> take()
    {
        // Stable: a press and a release of one frame keep their order.
        std::stable_sort(_events.begin(), _events.end(),
                         [](const Event& a, const Event& b) { return a.frame < b.frame; });
        return std::move(_events);
    }

private:
    std::mt19937_64 _random;
    int _frames;
    std::vector<Event> _events;
};

void addDirections(Timeline& line, int frames)
{
    int frame = line.between(0, 30);
    while (frame < frames) {
        const int roll = line.between(1, 100);
        int key = ControllerKey::Right;
        if (roll <= 40) key = ControllerKey::Left;
        else if (roll > 90) key = roll > 95 ? ControllerKey::Up : ControllerKey::Down;
        const int held = line.chance(20) ? line.between(1, 6) : line.between(10, 160);
        if (!line.hold(key, frame, held)) break;
        // Long idle stretches now and then: a player reading the level.
        frame += held + (line.chance(15) ? line.between(60, 240) : line.between(0, 25));
    }
}

void addButtons(Timeline& line, int frames)
{
    int frame = line.between(0, 60);
    while (frame < frames) {
        const int roll = line.between(1, 100);
        int key = ControllerKey::A;
        int held = line.between(1, 24);
        int after = line.between(2, 50);
        if (roll > 55 && roll <= 75) {
            key = ControllerKey::B;
            held = line.between(1, 4);
            after = line.between(10, 120);
        } else if (roll > 75 && roll <= 83) {
            key = ControllerKey::X;
        } else if (roll > 83 && roll <= 90) {
            key = ControllerKey::Y;
        } else if (roll > 90 && roll <= 94) {
            // The pause menu, then the pause key again to close it.
            if (!line.hold(ControllerKey::Pause, frame, 2)) break;
            frame += line.between(4, 90);
            key = ControllerKey::Pause;
            held = 2;
        } else if (roll > 94) {
            const int rare[] = {ControllerKey::PageUp, ControllerKey::PageDown, ControllerKey::Enter};
            key = rare[line.between(0, 2)];
            held = line.between(1, 6);
        }
        if (!line.hold(key, frame, held)) break;
        frame += held + after;
    }
}

} // namespace

std::vector<ReplayFile::Event> makeRandomInput(std::uint64_t seed, int frames)
{
    Timeline line(frames);
    line.beginTrack(mixSeed(seed, 1, 0));
    addDirections(line, frames);
    line.beginTrack(mixSeed(seed, 2, 0));
    addButtons(line, frames);
    return line.take();
}

std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t section, std::uint64_t attempt)
{
    // splitmix64 steps: nearby inputs give unrelated seeds.
    std::uint64_t value = seed;
    for (std::uint64_t part : {section, attempt}) {
        value += 0x9e3779b97f4a7c15ULL + part;
        value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
        value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
        value ^= value >> 31;
    }
    return value;
}

} // namespace pw::soak
