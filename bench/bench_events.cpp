// Cost of raising an event, and proof that a raise allocates nothing (the "allocs/raise"
// counter must read 0).
#include "engine/base/AllocCounter.h"
#include "engine/events/Event.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// Subscribes as many handlers as the benchmark's argument asks for (1, 10 or 100), then times
// raises that run through them, each handler adding the value to one shared sum.
void BM_EventRaise(benchmark::State& state) {
    engine::Event<int> event;
    std::int64_t sum = 0;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        event.Subscribe([&sum](int value) { sum += value; });
    }
    int value = 0;
    // Read after the subscriptions, so what they allocate stays out of the count.
    const std::uint64_t allocationsBefore = engine::AllocCounter::Count();
    for (auto _ : state) {
        event.Raise(++value);
        benchmark::DoNotOptimize(sum);
    }
    const std::uint64_t allocations = engine::AllocCounter::Count() - allocationsBefore;
    state.counters["allocs/raise"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["counting"] = engine::AllocCounter::Enabled() ? 1 : 0;
    // An item is one handler call: 1,000 raises to 100 handlers make 100,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
