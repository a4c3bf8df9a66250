// The cost of one headless frame: a scheduler step over many updates and a visit
// of a scene-sized node tree. Run: build/bin/pw_bench --benchmark_filter=Frame
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/core/Node.h"
#include "engine/core/RenderQueue.h"
#include "engine/core/Scheduler.h"

namespace {

void FrameSchedulerStep(benchmark::State& state)
{
    pw::Scheduler scheduler;
    std::vector<int> targets(static_cast<std::size_t>(state.range(0)));
    float sink = 0.0f;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        scheduler.scheduleUpdate(&targets[i], static_cast<int>(i % 3) - 1, false, [&sink](float dt) { sink += dt; });
    }
    for (auto _ : state) {
        scheduler.update(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(FrameSchedulerStep)->Arg(100)->Arg(1000);

void FrameVisitTree(benchmark::State& state)
{
    pw::Node* root = pw::Node::create();
    root->retain();
    // A terrain-like tree: rows of cells under group nodes.
    for (int g = 0; g < state.range(0) / 40; ++g) {
        pw::Node* group = pw::Node::create();
        for (int c = 0; c < 40; ++c) {
            pw::Node* cell = pw::Node::create();
            cell->setPosition(static_cast<float>(c * 64), static_cast<float>(g * 64));
            group->addChild(cell, c % 3);
        }
        root->addChild(group);
    }
    pw::ReleasePool::getInstance().clear();
    pw::RenderQueue queue;
    for (auto _ : state) {
        queue.beginFrame();
        root->visit(queue, pw::AffineTransform::IDENTITY);
    }
    benchmark::DoNotOptimize(queue.getVisitCount());
    root->release();
}
BENCHMARK(FrameVisitTree)->Arg(1000)->Arg(4000);

} // namespace
