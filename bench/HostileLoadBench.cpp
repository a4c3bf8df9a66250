// Loading the largest maps the game accepts costs in proportion to their size:
// each benchmark loads (and tears down) a small and a large generated section
// and reports the cost per cell, or per object, of the large one over the
// small one ("growth_ratio": 1 is linear, a quadratic load gives the size
// ratio itself; goal <= 2). Run: build/bin/pw_bench --benchmark_filter=Hostile
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "BenchSections.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Node.h"
#include "physics/PhysicsSystem.h"
#include "world/MapLimits.h"
#include "world/MapParser.h"
#include "world/Universe.h"
#include "world/World.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string& scratchFolder()
{
    // Never destroyed: the exit handler below still needs it.
    static const std::string& folder = *new std::string([] {
        char pattern[] = "/tmp/pw-bench-hostile-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) return std::string("/tmp/");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return std::string(made) + "/";
    }());
    return folder;
}

// A section of `side` x `side` tiles: a checkerboard in black (every block its
// own group, the worst case for grouping), its complement in white, and
// `objects` item triggers spread over the black map.
std::vector<std::string> writeSection(const std::string& name, int side, int objects)
{
    std::vector<std::string> files;
    for (bool black : {true, false}) {
        std::string rows;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const bool solid = ((x + y) % 2 == 0) == black;
                rows += solid ? "1" : "0";
                if (x + 1 < side || y + 1 < side) rows += ',';
            }
            rows += '\n';
        }
        std::string units;
        if (black) {
            units = "<objectgroup id=\"3\" name=\"character\"><object id=\"1\" name=\"hero\" x=\"96\" y=\"" +
                    std::to_string(side * 64 - 200) +
                    "\" width=\"40\" height=\"92\"><properties><property name=\"name\" value=\"hero\"/>"
                    "</properties></object></objectgroup><objectgroup id=\"4\" name=\"trigger\">";
            for (int i = 0; i < objects; ++i) {
                units += "<object id=\"" + std::to_string(i + 10) + "\" name=\"item\" x=\"" +
                         std::to_string(64 * (i % side) + 8) + "\" y=\"" + std::to_string(64 * ((i / side) % side) + 56) +
                         "\" width=\"48\" height=\"48\"/>";
            }
            units += "</objectgroup>";
        }
        const std::string path = scratchFolder() + name + (black ? "_black.tmx" : "_white.tmx");
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation="
                               "\"orthogonal\" renderorder=\"right-down\" width=\""
                            << side << "\" height=\"" << side
                            << "\" tilewidth=\"64\" tileheight=\"64\" infinite=\"0\">"
                               "<tileset firstgid=\"1\" name=\"terrain\" tilewidth=\"64\" tileheight=\"64\" "
                               "tilecount=\"1\" columns=\"1\"><image source=\"terrain.png\" width=\"64\" height=\"64\"/>"
                               "</tileset><layer id=\"1\" name=\"terrain\" width=\""
                            << side << "\" height=\"" << side << "\"><data encoding=\"csv\">\n"
                            << rows << "</data></layer>" << units << "</map>\n";
        files.push_back(path);
    }
    return files;
}

// Both worlds read, built and their units made, then all of it taken down.
Clock::duration loadAndDrop(const std::vector<std::string>& files)
{
    pw::Universe* universe = pw::Universe::getInstance();
    const Clock::time_point start = Clock::now();
    pw::World* white = pw::World::create(pw::WorldType::White);
    pw::World* black = pw::World::create(pw::WorldType::Black);
    universe->setWorld(pw::WorldType::White, white);
    universe->setWorld(pw::WorldType::Black, black);
    white->load(files[1]);
    black->load(files[0]);
    if (black->getParser()) black->getParser()->loadUnits();
    if (white->getParser()) white->getParser()->loadUnits();
    // The first frame's physics step, as every level has before it is left:
    // the physics engine settles the bodies' new places there, and a body
    // destroyed before it costs a search through all the others.
    for (pw::World* world : {black, white}) {
        if (pw::PhysicsSystem* physics = world->getPhysicsSystem(); physics && physics->getWorld()) {
            physics->getWorld()->Step(1.0f / 60.0f, pw::PhysicsSystem::kVelocityIterations,
                                      pw::PhysicsSystem::kPositionIterations);
        }
    }
    pw::ReleasePool::getInstance().clear();
    for (pw::World* world : {black, white}) world->unload();
    universe->setWorld(pw::WorldType::White, nullptr);
    universe->setWorld(pw::WorldType::Black, nullptr);
    pw::ReleasePool::getInstance().clear();
    return Clock::now() - start;
}

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the small and the large case once per iteration, side by side, and
// reports their cost per unit of size.
template <typename Small, typename Large>
void measureGrowth(benchmark::State& state, double smallCount, double largeCount, Small small, Large large)
{
    Clock::duration smallTime{};
    Clock::duration largeTime{};
    for (auto _ : state) {
        smallTime += small();
        largeTime += large();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["small_ms"] = milliseconds(smallTime) / n;
    state.counters["large_ms"] = milliseconds(largeTime) / n;
    const double perSmall = milliseconds(smallTime) / smallCount;
    const double perLarge = milliseconds(largeTime) / largeCount;
    state.counters["growth_ratio"] = perSmall > 0.0 ? perLarge / perSmall : 0.0;
}

void hostileCells(benchmark::State& state)
{
    const pw::bench::SectionScope scope(pw::bench::Section{1, 1, 1, "1_1_1"});
    // 64 x 64 against the largest map the game takes.
    constexpr int kSmall = 64;
    constexpr int kLarge = 256;
    static_assert(kLarge * kLarge <= pw::MapLimits::kMaxCells);
    const auto small = writeSection("small", kSmall, 0);
    const auto large = writeSection("large", kLarge, 0);
    measureGrowth(state, kSmall * kSmall, kLarge * kLarge, [&] { return loadAndDrop(small); },
                  [&] { return loadAndDrop(large); });
}

void hostileObjects(benchmark::State& state)
{
    const pw::bench::SectionScope scope(pw::bench::Section{1, 1, 1, "1_1_1"});
    constexpr int kSmall = 625;
    // The hero is one of the objects.
    constexpr int kLarge = static_cast<int>(pw::MapLimits::kMaxObjects) - 1;
    const auto small = writeSection("few", 64, kSmall);
    const auto large = writeSection("many", 64, kLarge);
    measureGrowth(state, kSmall, kLarge, [&] { return loadAndDrop(small); }, [&] { return loadAndDrop(large); });
}

// Every node of a level with a running action, taken down in the order they
// were made (as a world's units go): each removal must not search the rest.
Clock::duration runAndForget(int nodes)
{
    pw::ActionManager manager;
    std::vector<pw::Node*> made;
    made.reserve(static_cast<std::size_t>(nodes));
    for (int i = 0; i < nodes; ++i) {
        pw::Node* node = pw::Node::create();
        node->retain();
        made.push_back(node);
    }
    const Clock::time_point start = Clock::now();
    for (pw::Node* node : made) manager.addAction(pw::DelayTime::create(10.0f), node, false);
    manager.update(1.0f / 60.0f);
    for (pw::Node* node : made) manager.removeAllActionsFromTarget(node);
    const Clock::duration spent = Clock::now() - start;
    for (pw::Node* node : made) node->release();
    pw::ReleasePool::getInstance().clear();
    return spent;
}

void hostileActionTargets(benchmark::State& state)
{
    constexpr int kSmall = 1000;
    constexpr int kLarge = 64000;
    measureGrowth(state, kSmall, kLarge, [] { return runAndForget(kSmall); }, [] { return runAndForget(kLarge); });
}

} // namespace

BENCHMARK(hostileCells)->Name("HostileLoad/cells_64_vs_256")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(hostileObjects)->Name("HostileLoad/objects_625_vs_9999")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(hostileActionTargets)->Name("HostileLoad/action_targets_1000_vs_64000")->Unit(benchmark::kMillisecond)->Iterations(3);
