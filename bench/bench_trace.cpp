// The trace's lines (--trace): how many a second the writer builds, on the mix of events a bot's
// level gives (tree states, credits, level states, tool offers and swaps, purchases).
// - BM_TraceLines: harvest::TraceLine, the trace's own writer (fmt into one reused buffer).
// - BM_TraceLinesAsJsonObjects: the same lines built as nlohmann::ordered_json objects and dumped,
//   the way the summary is written. Its "t" is rounded to the millisecond, but nlohmann writes the
//   shortest form of a number ("11.5", not the trace's "11.500"), so its bytes differ from the
//   trace's wherever the time ends in a zero: a counter says on how many of the lines.
// Each writes into memory: this measures the writing, not the disk. The allocations per line are
// a counter of each.
#include "app/Trace.h"
#include "engine/base/AllocCounter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One event of the mix: its name and at most two fields, a number or a name each.
struct Field {
    const char* key = nullptr;
    long long number = 0;
    const char* name = nullptr; // a name instead of the number
};
struct Event {
    const char* event;
    Field a, b;
};

const std::vector<Event>& Mix() {
    static const std::vector<Event> mix = {
        {"tree", {"index", 4}, {"state", 0, "FullyGrown"}},
        {"credit", {"amount", 5}, {"balance", 105}},
        {"tree", {"index", 11}, {"state", 0, "Chopped"}},
        {"tool_offer", {"tool", 0, "SawBlade"}, {}},
        {"tool_swap", {"tool", 0, "SawBlade"}, {}},
        {"level", {"state", 0, "Started"}, {}},
        {"debit", {"amount", 100}, {"balance", 5}},
        {"purchase", {"upgrade", 0, "LENGTH"}, {"tier", 1}},
    };
    return mix;
}

// The frame and the simulated time of the i-th line: a few lines a frame at 60 frames a second.
std::uint64_t FrameOf(std::size_t i) {
    return 400 + i / 3;
}
double TimeOf(std::size_t i) {
    return static_cast<double>(FrameOf(i)) / 60.0;
}

// The i-th line of the mix, by the trace's writer.
std::string_view TracedLine(harvest::TraceLine& line, std::size_t i) {
    const Event& e = Mix()[i % Mix().size()];
    line.Begin(FrameOf(i), TimeOf(i), e.event);
    for (const Field* f : {&e.a, &e.b}) {
        if (f->key && f->name) {
            line.Add(f->key, std::string_view(f->name));
        } else if (f->key) {
            line.Add(f->key, f->number);
        }
    }
    return line.End();
}

// The i-th line of the mix as a JSON object, dumped.
std::string JsonLine(std::size_t i) {
    const Event& e = Mix()[i % Mix().size()];
    nlohmann::ordered_json line;
    line["frame"] = FrameOf(i);
    line["t"] = std::round(TimeOf(i) * 1000.0) / 1000.0;
    line["event"] = e.event;
    for (const Field* f : {&e.a, &e.b}) {
        if (f->key && f->name) {
            line[f->key] = f->name;
        } else if (f->key) {
            line[f->key] = f->number;
        }
    }
    std::string text = line.dump();
    text.push_back('\n');
    return text;
}

// Appends to a megabyte of memory, started again when full, as a file's buffer would take them.
void Keep(std::string& out, std::string_view text) {
    if (out.size() + text.size() > out.capacity()) {
        out.clear();
    }
    out.append(text);
}

void BM_TraceLines(benchmark::State& state) {
    harvest::TraceLine line;
    std::string out;
    out.reserve(1 << 20);
    std::size_t i = 0;
    TracedLine(line, 0); // the buffer grown once, as the first lines of a run do
    const std::uint64_t before = engine::AllocCounter::Count();
    for (auto _ : state) {
        Keep(out, TracedLine(line, i++));
    }
    const std::uint64_t allocations = engine::AllocCounter::Count() - before;
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_line"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TraceLines);

void BM_TraceLinesAsJsonObjects(benchmark::State& state) {
    // How many of a minute's lines come out other than the trace writes them.
    harvest::TraceLine reference;
    constexpr std::size_t COMPARED = 3 * 3600;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < COMPARED; ++i) {
        differing += TracedLine(reference, i) != JsonLine(i) ? 1 : 0;
    }
    std::string out;
    out.reserve(1 << 20);
    std::size_t i = 0;
    const std::uint64_t before = engine::AllocCounter::Count();
    for (auto _ : state) {
        Keep(out, JsonLine(i++));
    }
    const std::uint64_t allocations = engine::AllocCounter::Count() - before;
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_line"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["share_not_as_traced"] = static_cast<double>(differing) / static_cast<double>(COMPARED);
}
BENCHMARK(BM_TraceLinesAsJsonObjects);

} // namespace

BENCHMARK_MAIN();
