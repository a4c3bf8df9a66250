// The cost follows the screen, not the section: 1-1 laid out four by four (16
// times its area, the same cells on every screen, the hero where she starts in
// 1-1) against 1-1 itself, both written by the same hand. Per iteration, each
// is loaded (both maps, both worlds, their units; teardown untimed) and then
// played from a running scene for a run of headless frames (the director's
// loop and the visit of the scene), side by side. "frame_growth_ratio" is the
// large section's frame over the small one's (goal <= 2), "load_growth_ratio"
// its load over the small one's (goal <= 4).
// Run: build/bin/pw_bench --benchmark_filter=SectionGrowth
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "BenchSections.h"
#include "TiledSection.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/RenderQueue.h"
#include "physics/PhysicsSystem.h"
#include "world/Universe.h"
#include "world/World.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kFramesPerTurn = 120;

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}


struct Turn {
    Clock::duration load{};
    Clock::duration frames{};
    int bodies = 0;
    std::uint64_t visited = 0;
};

int bodyCount()
{
    int bodies = 0;
    pw::Universe* universe = pw::Universe::getInstance();
    for (pw::WorldType type : {pw::WorldType::Black, pw::WorldType::White}) {
        pw::World* world = universe->getWorld(type);
        pw::PhysicsSystem* physics = world ? world->getPhysicsSystem() : nullptr;
        if (physics && physics->getWorld()) bodies += physics->getWorld()->GetBodyCount();
    }
    return bodies;
}

// One load and one run of frames of the section whose maps are in `folder`.
void playTurn(const pw::bench::SectionScope& scope, const std::string& folder, Turn& turn)
{
    pw::bench::AssetsFirst first(folder);
    const std::string blackMap = scope.getMapFile(0);
    const std::string whiteMap = scope.getMapFile(1);
    const Clock::time_point start = Clock::now();
    pw::bench::loadWorlds(blackMap, whiteMap);
    turn.load += Clock::now() - start;
    pw::bench::dropWorlds();

    pw::bench::RunningSection running;
    pw::Director* director = pw::Director::getInstance();
    pw::RenderQueue headless;
    director->setRenderQueue(&headless);
    const Clock::time_point played = Clock::now();
    for (int i = 0; i < kFramesPerTurn; ++i) director->mainLoop(kStep);
    turn.frames += Clock::now() - played;
    director->setRenderQueue(nullptr);
    turn.bodies = bodyCount();
    turn.visited = headless.getVisitCount();
}

void sectionGrowth(benchmark::State& state)
{
    constexpr int kAcross = 4;
    constexpr int kUp = 4;
    const pw::bench::Section section{1, 1, 1, "1_1_1"};
    pw::bench::ScratchFolder scratch("pw-bench-growth");
    std::string error;
    if (scratch.path.empty() || !pw::bench::writeTiledSection(section.name, 1, 1, scratch.path + "/small", error) ||
        !pw::bench::writeTiledSection(section.name, kAcross, kUp, scratch.path + "/large", error)) {
        state.SkipWithError(("cannot write the tiled section: " + error).c_str());
        return;
    }
    pw::bench::SectionScope scope(section);
    Turn small;
    Turn large;
    for (auto _ : state) {
        playTurn(scope, scratch.path + "/small", small);
        playTurn(scope, scratch.path + "/large", large);
        pw::ReleasePool::getInstance().clear();
    }
    const double n = static_cast<double>(state.iterations());
    const double frames = n * kFramesPerTurn;
    state.counters["frame_1x_us"] = microseconds(small.frames) / frames;
    state.counters["frame_16x_us"] = microseconds(large.frames) / frames;
    state.counters["frame_growth_ratio"] = small.frames.count() > 0 ? microseconds(large.frames) / microseconds(small.frames) : 0.0;
    state.counters["load_1x_us"] = microseconds(small.load) / n;
    state.counters["load_16x_us"] = microseconds(large.load) / n;
    state.counters["load_growth_ratio"] = small.load.count() > 0 ? microseconds(large.load) / microseconds(small.load) : 0.0;
    state.counters["bodies_1x"] = small.bodies;
    state.counters["bodies_16x"] = large.bodies;
    state.counters["visited_1x"] = static_cast<double>(small.visited);
    state.counters["visited_16x"] = static_cast<double>(large.visited);
}

} // namespace

BENCHMARK(sectionGrowth)->Name("SectionGrowth/1_1_1_x16")->Unit(benchmark::kMillisecond)->Iterations(10);
