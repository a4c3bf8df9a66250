// Every shipped section, side by side with the least it could cost: one universe
// frame against bare physics steps of the same bodies ("frame_ratio", goal <= 2),
// and reading and building the section against a bare XML parse of its two maps
// ("load_ratio", goal <= 3); and the frame of each test section of the moving
// pieces (rafts, elevator, floating platform, glass, elastomer, dominoes), as
// "MovingSectionFrame". Run: build/bin/pw_bench --benchmark_filter=Section
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <tinyxml2.h>

#include "BenchSections.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "physics/PhysicsSystem.h"
#include "world/MapParser.h"
#include "world/Universe.h"
#include "world/World.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// The same bodies and fixtures as a loaded world, in a bare physics world.
std::unique_ptr<b2World> copyOf(b2World* source)
{
    auto copy = std::make_unique<b2World>(source->GetGravity());
    for (b2Body* body = source->GetBodyList(); body; body = body->GetNext()) {
        b2BodyDef def;
        def.type = body->GetType();
        def.position = body->GetPosition();
        def.angle = body->GetAngle();
        b2Body* twin = copy->CreateBody(&def);
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2FixtureDef fd;
            fd.shape = fixture->GetShape();
            fd.density = fixture->GetDensity();
            fd.friction = fixture->GetFriction();
            fd.filter = fixture->GetFilterData();
            fd.isSensor = fixture->IsSensor();
            twin->CreateFixture(&fd);
        }
    }
    return copy;
}

void sectionFrame(benchmark::State& state, const pw::bench::Section& section, bool testAssets = false)
{
    std::optional<pw::bench::TestAssetsFirst> first;
    if (testAssets) first.emplace();
    pw::bench::SectionScope scope(section);
    pw::bench::RunningSection running;
    pw::Universe* universe = pw::Universe::getInstance();
    std::vector<std::unique_ptr<b2World>> bare;
    int bodies = 0;
    for (pw::WorldType type : {pw::WorldType::Black, pw::WorldType::White}) {
        pw::World* world = universe->getWorld(type);
        if (!world || !world->getPhysicsSystem() || !world->getPhysicsSystem()->getWorld()) {
            state.SkipWithError(("section " + section.name + " has no physics world").c_str());
            return;
        }
        bare.push_back(copyOf(world->getPhysicsSystem()->getWorld()));
        bodies += bare.back()->GetBodyCount();
    }
    // Interleaved frame by frame, so that both halves see the same machine.
    Clock::duration game{};
    Clock::duration steps{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        universe->update(kStep);
        const Clock::time_point between = Clock::now();
        for (auto& world : bare) {
            world->Step(kStep, pw::PhysicsSystem::kVelocityIterations, pw::PhysicsSystem::kPositionIterations);
        }
        const Clock::time_point end = Clock::now();
        game += between - start;
        steps += end - between;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = microseconds(game) / n;
    state.counters["bare_steps_us"] = microseconds(steps) / n;
    state.counters["frame_ratio"] = steps.count() > 0 ? microseconds(game) / microseconds(steps) : 0.0;
    state.counters["bodies"] = bodies;
}

// Tears down what one load built, outside the measured part, in the game's
// order: the frame after a load drains the release pool while the worlds still
// stand (a trigger the map made but nothing kept would otherwise reach a freed
// terrain on its way out), and the universe's finalize unloads each world first.
void dropWorlds()
{
    pw::ReleasePool::getInstance().clear();
    pw::Universe* universe = pw::Universe::getInstance();
    for (pw::WorldType type : {pw::WorldType::Black, pw::WorldType::White}) {
        if (pw::World* world = universe->getWorld(type)) world->unload();
    }
    universe->setWorld(pw::WorldType::White, nullptr);
    universe->setWorld(pw::WorldType::Black, nullptr);
    pw::ReleasePool::getInstance().clear();
}

void sectionLoad(benchmark::State& state, const pw::bench::Section& section)
{
    pw::bench::SectionScope scope(section);
    const std::string blackMap = scope.getMapFile(0);
    const std::string whiteMap = scope.getMapFile(1);
    pw::FileUtils& files = pw::FileUtils::getInstance();
    pw::Universe* universe = pw::Universe::getInstance();
    Clock::duration build{};
    Clock::duration parse{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        pw::World* white = pw::World::create(pw::WorldType::White);
        pw::World* black = pw::World::create(pw::WorldType::Black);
        universe->setWorld(pw::WorldType::White, white);
        universe->setWorld(pw::WorldType::Black, black);
        white->load(whiteMap);
        black->load(blackMap);
        if (black->getParser()) black->getParser()->loadUnits();
        if (white->getParser()) white->getParser()->loadUnits();
        const Clock::time_point between = Clock::now();
        {
            // Reading the files is part of loading, as it is for the worlds.
            const std::string a = files.getStringFromFile(whiteMap);
            const std::string b = files.getStringFromFile(blackMap);
            tinyxml2::XMLDocument first;
            tinyxml2::XMLDocument second;
            first.Parse(a.data(), a.size());
            second.Parse(b.data(), b.size());
            benchmark::DoNotOptimize(first.RootElement());
            benchmark::DoNotOptimize(second.RootElement());
        }
        const Clock::time_point end = Clock::now();
        build += between - start;
        parse += end - between;
        state.PauseTiming();
        dropWorlds();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_us"] = microseconds(build) / n;
    state.counters["bare_parse_us"] = microseconds(parse) / n;
    state.counters["load_ratio"] = parse.count() > 0 ? microseconds(build) / microseconds(parse) : 0.0;
}

// One instance per section found in the source tree when the benchmarks start.
[[maybe_unused]] const bool registered = [] {
    const std::vector<pw::bench::Section> sections = pw::bench::findShippedSections();
    if (sections.empty()) {
        benchmark::RegisterBenchmark("SectionFrame/none", [](benchmark::State& state) {
            state.SkipWithError("no section with both maps under content/map");
        });
    }
    for (const pw::bench::Section& section : sections) {
        benchmark::RegisterBenchmark(("SectionFrame/" + section.name).c_str(),
                                     [section](benchmark::State& state) { sectionFrame(state, section); })
            ->Unit(benchmark::kMicrosecond);
    }
    for (const pw::bench::Section& section : pw::bench::findMovingPieceSections()) {
        benchmark::RegisterBenchmark(("MovingSectionFrame/" + section.name).c_str(),
                                     [section](benchmark::State& state) { sectionFrame(state, section, true); })
            ->Unit(benchmark::kMicrosecond);
    }
    for (const pw::bench::Section& section : sections) {
        benchmark::RegisterBenchmark(("SectionLoad/" + section.name).c_str(),
                                     [section](benchmark::State& state) { sectionLoad(state, section); })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
