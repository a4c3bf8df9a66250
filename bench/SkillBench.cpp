// What a skill key costs against a frame of the level it is pressed in: the
// blur made and given back (two trigger units made and removed twice over, the
// terrain of the other world carved and filled again) against one universe
// frame of the blur's test section 4-1-1 ("blur_ratio", goal <= 2: both
// presses together cost no more than two frames of the level, so a single
// press never doubles the frame it lands in).
// Run: build/bin/pw_bench --benchmark_filter=Skill
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchSections.h"
#include "characters/Hero.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "skills/BlurTerrainController.h"
#include "skills/SkillSystem.h"
#include "world/Unit.h"
#include "world/Universe.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;
// 4-1-1's tunnel under the mass, where the blur zone stands.
const pw::Vec2 kInTheTunnel{1290.0f, 256.0f};

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

void skillBlur(benchmark::State& state)
{
    pw::bench::prepareContent();
    // The skills' test sections live beside the tests, over the content.
    pw::bench::TestAssetsFirst testAssets;
    {
        pw::bench::SectionScope scope(pw::bench::Section{4, 1, 1, "4_1_1"});
        pw::bench::RunningSection running;
        pw::Universe* universe = pw::Universe::getInstance();
        pw::Unit* hero = universe->getCurrentHero();
        pw::SkillSystem* skills = universe->getSkillSystem();
        pw::BlurTerrainController* blur = skills ? skills->getBlurTerrainController() : nullptr;
        if (!hero || !blur) {
            state.SkipWithError("4-1-1 has no hero or no blur controller");
            return;
        }
        hero->setPosition(kInTheTunnel);
        for (int i = 0; i < 30; ++i) pw::Director::getInstance()->mainLoop(kStep);
        pw::Hero::s_skillBlurTerrain = true;
        Clock::duration keys{};
        Clock::duration frames{};
        bool refused = false;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            refused = !blur->skill() || !blur->skill() || refused;
            const Clock::time_point between = Clock::now();
            universe->update(kStep);
            const Clock::time_point end = Clock::now();
            keys += between - start;
            frames += end - between;
            // The removed objects wait in the release pool, as they would for
            // the end of the frame.
            pw::ReleasePool::getInstance().clear();
        }
        if (refused) state.SkipWithError("the blur was refused in the tunnel");
        const double n = static_cast<double>(state.iterations());
        state.counters["blur_us"] = microseconds(keys) / n;
        state.counters["frame_us"] = microseconds(frames) / n;
        state.counters["blur_ratio"] = frames.count() > 0 ? microseconds(keys) / microseconds(frames) : 0.0;
    }
}

BENCHMARK(skillBlur)->Name("SkillBlur")->Unit(benchmark::kMicrosecond);

} // namespace
