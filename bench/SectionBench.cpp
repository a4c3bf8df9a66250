// Every shipped section, side by side with the least it could cost: one headless
// frame of the game (the director's loop: actions, the universe, the scene
// visited) against bare physics steps of the same bodies, fixtures, joints,
// speeds and sleep states ("frame_ratio", goal <= 1.25),
// and reading and building the section against a bare XML parse of its two maps
// ("load_ratio", goal <= 3); and the frame of each test section of the moving
// pieces (rafts, elevator, floating platform, glass, elastomer, dominoes), as
// "MovingSectionFrame". Run: build/bin/pw_bench --benchmark_filter=Section
#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <tinyxml2.h>

#include "BenchSections.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/RenderQueue.h"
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

// The bodies of a loaded world as the step finds them, in a bare physics world:
// type, place, speed, damping, gravity scale, sleep state and flags, every
// fixture with its shape, friction, restitution, filter and sensor flag, and the
// joints between them (mouse joints: the hidden twin's pin). `uncopied` counts
// joints of any other kind, so that a figure missing some says so.
std::unique_ptr<b2World> copyOf(b2World* source, int& uncopied)
{
    auto copy = std::make_unique<b2World>(source->GetGravity());
    copy->SetAllowSleeping(source->GetAllowSleeping());
    copy->SetContinuousPhysics(source->GetContinuousPhysics());
    std::unordered_map<const b2Body*, b2Body*> twins;
    // The library lists bodies newest first: made oldest first, the copy lists
    // them in the same order.
    std::vector<b2Body*> bodies;
    for (b2Body* body = source->GetBodyList(); body; body = body->GetNext()) bodies.push_back(body);
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
        b2Body* body = *it;
        b2BodyDef def;
        def.type = body->GetType();
        def.position = body->GetPosition();
        def.angle = body->GetAngle();
        def.linearVelocity = body->GetLinearVelocity();
        def.angularVelocity = body->GetAngularVelocity();
        def.linearDamping = body->GetLinearDamping();
        def.angularDamping = body->GetAngularDamping();
        def.allowSleep = body->IsSleepingAllowed();
        def.awake = body->IsAwake();
        def.fixedRotation = body->IsFixedRotation();
        def.bullet = body->IsBullet();
        def.enabled = body->IsEnabled();
        def.gravityScale = body->GetGravityScale();
        b2Body* twin = copy->CreateBody(&def);
        std::vector<b2Fixture*> fixtures;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) fixtures.push_back(fixture);
        for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
            b2FixtureDef fd;
            fd.shape = (*f)->GetShape();
            fd.density = (*f)->GetDensity();
            fd.friction = (*f)->GetFriction();
            fd.restitution = (*f)->GetRestitution();
            fd.restitutionThreshold = (*f)->GetRestitutionThreshold();
            fd.filter = (*f)->GetFilterData();
            fd.isSensor = (*f)->IsSensor();
            twin->CreateFixture(&fd);
        }
        // A body whose mass the game set by hand keeps it.
        b2MassData mass;
        body->GetMassData(&mass);
        if (def.type == b2_dynamicBody) twin->SetMassData(&mass);
        twins[body] = twin;
    }
    for (b2Joint* joint = source->GetJointList(); joint; joint = joint->GetNext()) {
        if (joint->GetType() != e_mouseJoint) {
            ++uncopied;
            continue;
        }
        auto* mouse = static_cast<b2MouseJoint*>(joint);
        b2MouseJointDef def;
        def.bodyA = twins[mouse->GetBodyA()];
        def.bodyB = twins[mouse->GetBodyB()];
        def.collideConnected = mouse->GetCollideConnected();
        def.target = mouse->GetTarget();
        def.maxForce = mouse->GetMaxForce();
        def.stiffness = mouse->GetStiffness();
        def.damping = mouse->GetDamping();
        copy->CreateJoint(&def);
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
    pw::Director* director = pw::Director::getInstance();
    std::vector<std::unique_ptr<b2World>> bare;
    int bodies = 0;
    int uncopied = 0;
    for (pw::WorldType type : {pw::WorldType::Black, pw::WorldType::White}) {
        pw::World* world = universe->getWorld(type);
        if (!world || !world->getPhysicsSystem() || !world->getPhysicsSystem()->getWorld()) {
            state.SkipWithError(("section " + section.name + " has no physics world").c_str());
            return;
        }
        bare.push_back(copyOf(world->getPhysicsSystem()->getWorld(), uncopied));
        bodies += bare.back()->GetBodyCount();
    }
    // The game's frame is the director's loop as a headless run has it (the
    // actions, the universe and every other scheduled update), without the
    // drawing; the visit of the scene that follows it in such a run (into a
    // queue that draws nothing) is timed on its own.
    pw::RenderQueue headless;
    Clock::duration game{};
    Clock::duration visit{};
    Clock::duration steps{};
    std::uint64_t visited = 0;
    // Interleaved frame by frame, so that both halves see the same machine.
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        director->mainLoop(kStep);
        const Clock::time_point between = Clock::now();
        for (auto& world : bare) {
            world->Step(kStep, pw::PhysicsSystem::kVelocityIterations, pw::PhysicsSystem::kPositionIterations);
        }
        const Clock::time_point stepped = Clock::now();
        director->setRenderQueue(&headless);
        director->drawScene();
        director->setRenderQueue(nullptr);
        const Clock::time_point end = Clock::now();
        game += between - start;
        steps += stepped - between;
        visit += end - stepped;
        visited = std::max(visited, headless.getVisitCount());
    }
    const double n = static_cast<double>(state.iterations());
    const double bareUs = microseconds(steps) / n;
    state.counters["frame_us"] = microseconds(game) / n;
    state.counters["visit_us"] = microseconds(visit) / n;
    state.counters["bare_steps_us"] = bareUs;
    state.counters["frame_ratio"] = bareUs > 0.0 ? microseconds(game) / n / bareUs : 0.0;
    state.counters["headless_frame_ratio"] = bareUs > 0.0 ? microseconds(game + visit) / n / bareUs : 0.0;
    state.counters["bodies"] = bodies;
    state.counters["uncopied_joints"] = uncopied;
    state.counters["visited_nodes"] = static_cast<double>(visited);
}

void sectionLoad(benchmark::State& state, const pw::bench::Section& section)
{
    pw::bench::SectionScope scope(section);
    const std::string blackMap = scope.getMapFile(0);
    const std::string whiteMap = scope.getMapFile(1);
    pw::FileUtils& files = pw::FileUtils::getInstance();
    Clock::duration build{};
    Clock::duration parse{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        pw::bench::loadWorlds(blackMap, whiteMap);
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
        pw::bench::dropWorlds();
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
