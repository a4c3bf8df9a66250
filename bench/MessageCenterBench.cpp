// The per-frame costs of the game object framework: posting a message to its
// handlers on a busy bus, and stepping a state machine and a component list.
// Run: build/bin/pw_bench --benchmark_filter='Post|FSM|Comp'
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/CompContainer.h"
#include "framework/FSM.h"
#include "framework/MessageCenter.h"
#include "framework/MessageId.h"

namespace {

// A universe-sized bus: range(0) handlers on the posted id among handlers of every
// other id, as tips, switches and layers subscribe to many ids at once.
void PostToHandlers(benchmark::State& state)
{
    pw::MessageCenter center;
    const int listeners = static_cast<int>(state.range(0));
    std::vector<char> targets(static_cast<std::size_t>(listeners) * 4);
    long sink = 0;
    for (int i = 0; i < listeners; ++i) {
        for (int id = 0; id < 4; ++id) {
            const int messageId = id == 0 ? pw::MessageId::FlipWorld : pw::MessageId::SwitchStateChanged + id;
            center.subscribeMessage(&targets[static_cast<std::size_t>(i * 4 + id)], messageId,
                                    [&sink](pw::GameMessage* message) { sink += message->id; }, i % 3 - 1);
        }
    }
    center.updateHandlers();
    int phase = 0;
    for (auto _ : state) {
        center.postMessage(pw::MessageId::FlipWorld, &phase);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * listeners);
}
BENCHMARK(PostToHandlers)->Arg(1)->Arg(16)->Arg(256);

// A post whose handler posts again on the same bus, as a detector's news becomes a
// switch's news within one delivery.
void PostNested(benchmark::State& state)
{
    pw::MessageCenter center;
    int a = 0, b = 0;
    long sink = 0;
    center.subscribeMessage(&a, pw::MessageId::DetectorChanged,
                            [&](pw::GameMessage*) { center.postMessage(pw::MessageId::SwitchStateChanged, nullptr); });
    center.subscribeMessage(&b, pw::MessageId::SwitchStateChanged, [&sink](pw::GameMessage*) { ++sink; });
    for (auto _ : state) {
        center.postMessage(pw::MessageId::DetectorChanged, nullptr);
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(PostNested);

// One owner's machine stepped once a frame with a live update callback.
void FSMUpdate(benchmark::State& state)
{
    pw::FSM fsm;
    float moved = 0.0f;
    for (int name = 0; name < 11; ++name) {
        fsm.addState(name, [] {}, [&moved](float dt) { moved += dt; }, [] {});
    }
    fsm.translateToState(1);
    for (auto _ : state) {
        fsm.update(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(moved);
}
BENCHMARK(FSMUpdate);

// A state change every frame through the deferred request, as characters do.
void FSMDeferredTransition(benchmark::State& state)
{
    pw::FSM fsm;
    int entered = 0;
    for (int name = 0; name < 11; ++name) {
        fsm.addState(name, [&entered] { ++entered; }, nullptr, nullptr);
    }
    int next = 0;
    for (auto _ : state) {
        fsm.translateToStateNextUpdate(next);
        next = (next + 1) % 11;
        fsm.update(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(entered);
}
BENCHMARK(FSMDeferredTransition);

struct BenchOwner : pw::CompContainer {};

class CountingComp : public pw::Comp<BenchOwner> {
    PW_COMP_RTTI(pw::Comp<BenchOwner>)
    void onCompUpdate(float dt) override { total += dt; }
    float total = 0.0f;
};

// One unit's components updated once a frame.
void CompUpdatePass(benchmark::State& state)
{
    BenchOwner owner;
    auto* first = new CountingComp;
    owner.addComp(first);
    for (int i = 1; i < state.range(0); ++i) owner.addComp(new CountingComp);
    for (auto _ : state) {
        owner.updateAllComps(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(first->total);
}
BENCHMARK(CompUpdatePass)->Arg(8);

} // namespace
