// A full-screen cover that fades a scene in from black or out to black, for the
// moves into and out of a level. The cover sits above everything the scene draws.
#pragma once

#include <functional>

namespace pw {

class Scene;

class SceneFade {
public:
    static constexpr int kCoverZOrder = 318202;
    static constexpr const char* kCoverName = "SceneFadeCover";

    // The cover starts opaque and fades away over `duration`, then `done` runs.
    static void fadeIn(Scene* scene, float duration, std::function<void()> done);
    // The cover fades in over `duration`, then `done` runs (the cover stays).
    static void fadeOut(Scene* scene, float duration, std::function<void()> done);
};

} // namespace pw
