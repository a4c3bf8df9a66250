// What a level section costs: loading both maps into both worlds against the
// bare XML parse of the same two files, and one universe frame against two bare
// physics steps of the same bodies. The figures that matter are the ratios:
//   build/bin/pw_bench --benchmark_filter='Level|Frame(Universe|Bare)'
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <tinyxml2.h>

#include "app/AppController.h"
#include "data/ChapterLevelManager.h"
#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "physics/PhysicsSystem.h"
#include "world/MapParser.h"
#include "world/Universe.h"
#include "world/World.h"

namespace {

const std::string kContent = std::string(PW_SOURCE_DIR) + "/content/";
const char* const kBlackMap = "map/1_1_1_black.tmx";
const char* const kWhiteMap = "map/1_1_1_white.tmx";

// The shipped content and catalogue, once per process.
void prepareContent()
{
    static bool ready = false;
    if (ready) return;
    ready = true;
    pw::setLogLevel(pw::LogLevel::Error);
    pw::FileUtils::getInstance().setSearchPaths({kContent, kContent + "res/", kContent + "animation/"});
    pw::DataManager::getInstance()->load(kContent + "data/data.json", false);
    pw::ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 1);
}

void LevelLoadBothWorlds(benchmark::State& state)
{
    prepareContent();
    pw::Universe* universe = pw::Universe::getInstance();
    for (auto _ : state) {
        pw::World* white = pw::World::create(pw::WorldType::White);
        pw::World* black = pw::World::create(pw::WorldType::Black);
        universe->setWorld(pw::WorldType::White, white);
        universe->setWorld(pw::WorldType::Black, black);
        white->load(kWhiteMap);
        black->load(kBlackMap);
        black->getParser()->loadUnits();
        white->getParser()->loadUnits();
        state.PauseTiming();
        universe->setWorld(pw::WorldType::White, nullptr);
        universe->setWorld(pw::WorldType::Black, nullptr);
        pw::ReleasePool::getInstance().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(LevelLoadBothWorlds)->Unit(benchmark::kMicrosecond);

void LevelLoadBareXmlParse(benchmark::State& state)
{
    prepareContent();
    pw::FileUtils& files = pw::FileUtils::getInstance();
    const std::string black = files.getStringFromFile(kBlackMap);
    const std::string white = files.getStringFromFile(kWhiteMap);
    for (auto _ : state) {
        // Reading the files is part of loading, as it is for the worlds.
        const std::string a = files.getStringFromFile(kWhiteMap);
        const std::string b = files.getStringFromFile(kBlackMap);
        tinyxml2::XMLDocument first;
        tinyxml2::XMLDocument second;
        first.Parse(a.data(), a.size());
        second.Parse(b.data(), b.size());
        benchmark::DoNotOptimize(first.RootElement());
        benchmark::DoNotOptimize(second.RootElement());
    }
}
BENCHMARK(LevelLoadBareXmlParse)->Unit(benchmark::kMicrosecond);

// A section running in a scene, as the game scene runs it.
struct RunningLevel {
    RunningLevel()
    {
        prepareContent();
        scene = pw::Scene::create();
        scene->retain();
        pw::Director::getInstance()->runWithScene(scene);
        pw::Director::getInstance()->mainLoop(1.0f / 60.0f);
        pw::Universe::getInstance()->initialize(scene, pw::GameMode::Normal);
        // Past the opening fade, so that nothing but the worlds runs.
        for (int i = 0; i < 60; ++i) pw::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    ~RunningLevel()
    {
        pw::Universe::getInstance()->resetForTesting();
        pw::Director::getInstance()->reset();
        scene->release();
        pw::ReleasePool::getInstance().clear();
    }
    pw::Scene* scene = nullptr;
};

void FrameUniverseUpdate(benchmark::State& state)
{
    RunningLevel level;
    pw::Universe* universe = pw::Universe::getInstance();
    for (auto _ : state) universe->update(1.0f / 60.0f);
}
BENCHMARK(FrameUniverseUpdate)->Unit(benchmark::kMicrosecond);

// The same bodies and fixtures as the loaded worlds, in two bare physics worlds.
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

void FrameBareBox2DSteps(benchmark::State& state)
{
    RunningLevel level;
    pw::Universe* universe = pw::Universe::getInstance();
    std::vector<std::unique_ptr<b2World>> worlds;
    for (pw::WorldType type : {pw::WorldType::Black, pw::WorldType::White}) {
        worlds.push_back(copyOf(universe->getWorld(type)->getPhysicsSystem()->getWorld()));
    }
    for (auto _ : state) {
        for (auto& world : worlds) world->Step(1.0f / 60.0f, 3, 3);
    }
}
BENCHMARK(FrameBareBox2DSteps)->Unit(benchmark::kMicrosecond);

} // namespace
