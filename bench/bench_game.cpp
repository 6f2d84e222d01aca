// The whole game, headless, at full speed:
// - BM_BotPlaysLevelOne: the bot plays a fresh install's level 1 to completion; reports how many
//   simulated seconds run per wall-clock second, and the frames and cycles it took.
// - BM_LargestLevelFrame: one 60 Hz frame of the catalogue's largest level (most tree blocks)
//   while the vacuum is out and the chopped trees' collectables lie on the field and fly to the
//   pipe: the CPU time of each frame (mean from the benchmark, 99th percentile as a counter) and
//   the heap allocations per frame.
// - BM_EmptySceneFrame: one frame of an engine with an empty scene, the floor to compare with.
// Saves are in memory: these measure the game, not the disk.
#include "app/Bot.h"
#include "app/Game.h"
#include "app/Summary.h"
#include "engine/Engine.h"
#include "engine/base/AllocCounter.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"
#include "game/controllers/ArmController.h"
#include "game/core/LevelController.h"
#include "game/core/LevelState.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectablesManager.h"
#include "game/farm_land/Trees.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Corvane::Core::LevelStateCollectionBase;

// This checkout, two folders up from this file.
std::string Root() {
    // __FILE__ is the path the compiler was given, so a relative one makes the result depend on
    // the working directory.
    return std::filesystem::path(__FILE__).parent_path().parent_path().string();
}

// CPU time of the calling thread alone: sleeping, waiting and work on other threads do not count.
// Only the difference of two readings on the same thread means anything.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Null while there is no level controller, so callers can compare the result without checking for
// one first.
const Corvane::Core::LevelState* State() {
    auto* controller = Pelloria::Level::LevelController::Current();
    return controller ? controller->CurrentState() : nullptr;
}

// The catalogue index of the level with the most tree blocks.
int LargestLevelIndex() {
    std::ifstream catalogueFile(Root() + "/assets/levels/catalogue.json");
    const auto catalogue = nlohmann::json::parse(catalogueFile, nullptr, false);
    // Starting bestTrees at -1 lets the first level win even with no trees at all.
    int best = 0, bestTrees = -1, index = 0;
    for (const auto& level : catalogue.value("levels", nlohmann::json::array())) {
        std::ifstream levelFile(Root() + "/" + level.value("file", ""));
        const auto data = nlohmann::json::parse(levelFile, nullptr, false);
        int trees = 0;
        // A level file that is missing or malformed parses to a discarded value, which is not an
        // object, so that level counts 0 trees and the search goes on.
        if (data.is_object() && data.contains("field")) {
            for (const auto& block : data["field"].value("blocks", nlohmann::json::array())) {
                trees += block.value("tree", false) ? 1 : 0;
            }
        }
        // Strictly greater, so a tie keeps the earlier level: counts of 12, 30 and 30 give index
        // 1.
        if (trees > bestTrees) {
            bestTrees = trees;
            best = index;
        }
        ++index;
    }
    return best;
}

// One game with its own in-memory store, bot and progress tracker. If creation fails, game and bot
// stay null, so check game before calling Frame().
struct Run {
    engine::MemoryStore store;
    std::unique_ptr<harvest::Game> game;
    std::unique_ptr<harvest::Bot> bot;
    harvest::ProgressTracker progress;

    explicit Run(const std::function<void(engine::Store&)>& prepare = {}) {
        // The store is filled before it becomes current and before the game is created, so the
        // game starts from these values.
        if (prepare) {
            prepare(store);
        }
        engine::Store::SetCurrent(&store);
        std::string error;
        harvest::GameOptions options;
        options.root = Root();
        game = harvest::Game::Create(options, &error);
        if (!game) {
            return;
        }
        game->GetEngine().AddSystem(progress);
        bot = std::make_unique<harvest::Bot>(game->Finger(), 1);
    }
    // The order matters. The tracker is declared after the game and would be destroyed before it,
    // so it leaves the engine first. The bot works on the game's finger and goes before the game,
    // and the store stays current until the game is gone.
    ~Run() {
        if (game) {
            game->GetEngine().RemoveSystem(progress);
        }
        bot.reset();
        game.reset();
        engine::Store::SetCurrent(nullptr);
    }
    // The bot acts first, so the tick that follows already sees its input.
    void Frame() {
        bot->Step();
        game->Tick(1.0 / 60.0);
    }
};

void BM_BotPlaysLevelOne(benchmark::State& state) {
    double simulated = 0, wall = 0;
    long long frames = 0;
    int cycles = 0;
    // A new Run each time, so no progress carries over. Its creation and teardown fall outside the
    // wall sum, though the benchmark's own real time includes them.
    for (auto _ : state) {
        Run run;
        if (!run.game) {
            state.SkipWithError("the game could not be created");
            return;
        }
        long long n = 0;
        const auto start = std::chrono::steady_clock::now();
        // 216,000 frames are an hour at 60 Hz; the limit ends the run if the bot gets stuck.
        while (run.progress.LevelsCompleted() < 1 && n < 60LL * 60 * 60) {
            run.Frame();
            ++n;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (run.progress.LevelsCompleted() < 1) {
            state.SkipWithError("the bot did not complete level 1 within an hour of game time");
            return;
        }
        frames += n;
        simulated += static_cast<double>(n) / 60.0;
        cycles += run.progress.CyclesPerLevel().front();
    }
    const double runs = static_cast<double>(state.iterations());
    // A ratio of totals: 600 simulated seconds in 3 wall seconds give 200.
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["frames"] = static_cast<double>(frames) / runs;
    state.counters["cycles"] = static_cast<double>(cycles) / runs;
}
BENCHMARK(BM_BotPlaysLevelOne)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sorts the caller's samples in place, so their frame order is lost. With no samples it sets no
// counters, which avoids dividing by zero.
void ReportFrames(benchmark::State& state, std::vector<double>& samples, std::uint64_t allocations) {
    if (samples.empty()) {
        return;
    }
    std::sort(samples.begin(), samples.end());
    // With 600 samples this is index 594, leaving five slower frames above it.
    const std::size_t p99 =
        std::min(samples.size() - 1, static_cast<std::size_t>(0.99 * double(samples.size())));
    double sum = 0;
    for (double s : samples) {
        sum += s;
    }
    state.counters["mean_us"] = sum / double(samples.size()) * 1e6;
    state.counters["p99_us"] = samples[p99] * 1e6;
    state.counters["allocs_per_frame"] = double(allocations) / double(samples.size());
    state.counters["counting"] = engine::AllocCounter::Enabled() ? 1 : 0;
}

// Counts the collectables under the manager's object that are not collected yet; 0 when there is
// no manager.
int LooseCollectables() {
    auto* manager = CollectablesManager::Instance.Get();
    if (!manager) {
        return 0;
    }
    int n = 0;
    for (auto* collectable : manager->GetGameObject().GetComponentsInChildren<Collectable>(false)) {
        n += collectable->IsCollected() ? 0 : 1;
    }
    return n;
}

void BM_LargestLevelFrame(benchmark::State& state) {
    const int index = LargestLevelIndex();
    // A returning player on the largest level.
    Run run([index](engine::Store& store) {
        // These values must be in the store before the game exists. An index of 9 stores 9 and 10.
        store.SetInt("FIRSTPLAY", 1);
        store.SetInt("cli_", index);
        store.SetInt("cln_", index + 1);
    });
    if (!run.game) {
        state.SkipWithError("the game could not be created");
        return;
    }
    // Play until the vacuum is out over collectables lying on the field.
    long long n = 0;
    // At most 36,000 frames, ten minutes of play. The collectables are counted last, so the walk
    // over them happens only once the other conditions hold.
    while (n < 60LL * 600 &&
           !(State() == LevelStateCollectionBase::Started && Pelloria::Controllers::ArmController::Instance &&
             Pelloria::Controllers::ArmController::Instance->ActiveArm() ==
                 Pelloria::Controllers::ArmType::VacuumPipe &&
             LooseCollectables() >= 3)) {
        run.Frame();
        ++n;
    }
    // Checked again because the loop also ends at its frame limit.
    if (LooseCollectables() == 0) {
        state.SkipWithError("no collectables came out within ten minutes of play");
        return;
    }
    state.counters["collectables"] = LooseCollectables();
    std::vector<double> samples;
    // Room for every sample up front, so the list does not grow between measured frames.
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // The bot's step comes before both readings, so neither its time nor its allocations count
        // towards the frame.
        run.bot->Step();
        const std::uint64_t before = engine::AllocCounter::Count();
        const double t0 = ThreadCpuSeconds();
        run.game->Tick(1.0 / 60.0);
        const double t1 = ThreadCpuSeconds();
        allocations += engine::AllocCounter::Count() - before;
        samples.push_back(t1 - t0);
        // With UseManualTime this is the time the benchmark reports, so its mean is CPU time too.
        state.SetIterationTime(t1 - t0);
    }
    ReportFrames(state, samples, allocations);
}
// A fixed 600 frames, ten seconds of play, so the stretch measured does not depend on how fast the
// machine is.
BENCHMARK(BM_LargestLevelFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EmptySceneFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.Scenes().Register("Empty", [](engine::Scene&) {});
    engine.Scenes().LoadScene(0);
    // Ten frames first, to keep start-up work out of the samples.
    engine.Run(10);
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = engine::AllocCounter::Count();
        const double t0 = ThreadCpuSeconds();
        engine.Tick(1.0 / 60.0);
        const double t1 = ThreadCpuSeconds();
        allocations += engine::AllocCounter::Count() - before;
        samples.push_back(t1 - t0);
        state.SetIterationTime(t1 - t0);
    }
    ReportFrames(state, samples, allocations);
}
// Same frame count and timing as BM_LargestLevelFrame, so the two sets of counters compare
// directly.
BENCHMARK(BM_EmptySceneFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
