// What a change of the terrain's shape costs against a frame of the level it
// happens in: a deformer's shape taken away and the next one put in place (three
// blocks each, mirrored into the other world) with the frame that rebuilds the
// changed cells of both worlds, against a frame of the same section where
// nothing changes ("shape_ratio", goal <= 4: the frame a shape changes in costs
// at most four ordinary ones; most of it is regrouping the whole terrain of the
// world whose plain blocks changed). The deformer's test section 1-5-8.
// Run: build/bin/pw_bench --benchmark_filter=Shaping
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchSections.h"
#include "components/deformer/DeformerComp.h"
#include "components/deformer/DeformerState.h"
#include "engine/base/ReleasePool.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

pw::DeformerComp* findDeformer(pw::World* world)
{
    pw::UnitLayer* layer = world ? world->getUnitLayer() : nullptr;
    if (!layer) return nullptr;
    for (pw::Unit* unit : layer->getAllUnits()) {
        if (auto* deformer = unit->getComp<pw::DeformerComp>()) return deformer;
    }
    return nullptr;
}

void shapingDeformerChange(benchmark::State& state)
{
    pw::bench::prepareContent();
    // The shaping test sections live beside the tests, over the content.
    pw::bench::TestAssetsFirst testAssets;
    {
        pw::bench::SectionScope scope(pw::bench::Section{1, 5, 8, "1_5_8"});
        pw::bench::RunningSection running;
        pw::Universe* universe = pw::Universe::getInstance();
        pw::DeformerComp* deformer = findDeformer(universe->getBlackWorld());
        if (!deformer || deformer->getStates().size() < 2) {
            state.SkipWithError("1-5-8 has no deformer with two shapes");
            return;
        }
        const auto& states = deformer->getStates();
        std::size_t shown = static_cast<std::size_t>(deformer->getCurrentState());
        Clock::duration changes{};
        Clock::duration frames{};
        for (auto _ : state) {
            const std::size_t next = (shown + 1) % states.size();
            const Clock::time_point start = Clock::now();
            // At once: the blocks leave and come in this call, and the frame
            // after rebuilds their cells and their neighbours in both worlds.
            states[shown]->dismiss(0.0f);
            states[next]->show(0.0f, 0.0f);
            universe->update(kStep);
            const Clock::time_point between = Clock::now();
            universe->update(kStep);
            const Clock::time_point end = Clock::now();
            changes += between - start;
            frames += end - between;
            shown = next;
            pw::ReleasePool::getInstance().clear();
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["change_frame_us"] = microseconds(changes) / n;
        state.counters["frame_us"] = microseconds(frames) / n;
        state.counters["shape_ratio"] = frames.count() > 0 ? microseconds(changes) / microseconds(frames) : 0.0;
    }
}

BENCHMARK(shapingDeformerChange)->Name("ShapingDeformerChange")->Unit(benchmark::kMicrosecond);

} // namespace
