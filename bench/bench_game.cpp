// The whole game, headless, at full speed. Every frame figure is the thread's CPU time of one
// 60 Hz frame (logic and physics; headless draws nothing): mean and 99th percentile in
// microseconds, and heap allocations per frame (operator new and malloc, so the physics library's
// are counted too).
// - BM_BotPlaysLevelOne: the bot plays a fresh install's level 1 to completion; simulated seconds
//   per wall-clock second, frames and cycles.
// - BM_BotPlaysTenLevels: the bot plays a fresh install's first ten levels, as
//   `harvest-arm --headless --autoplay --levels 10` does: simulated seconds per wall-clock second
//   (bot included), the frame figures over all frames, and the allocations of play frames (a
//   frame that starts and ends in Started, no level or cycle change in it).
// The goal cases play the 64-tree field of bench/fields/field_64_trees.json (GoalField below).
// - BM_LargestLevelFrame: the 64-tree field once the vacuum is out
//   over every collectable the saw threw: the frames while the bot collects them; the loose
//   collectables when measuring starts and on average over the measured frames.
// - BM_LargestLevelInFlight/N: the 64-tree field in play, its trees chopped, with N collectables
//   in flight, thrown again every 60 frames from the trees' places the way a chopped tree throws
//   (nobody steers); the frame figures over every frame, and the allocations of the throws.
// - BM_LargestLevelIdle: the 64-tree field in play, nothing thrown, nobody steering.
// - BM_StartUp: Game::Create and the first frame in this process (data read, templates
//   registered, the level scene composed and started), wall-clock time; fonts stay loaded
//   between iterations, as in one process they do.
// - BM_StartUpProcess: `harvest-arm --headless --frames 1` from exec to exit: the program's
//   headless start-up to the first frame, libraries, save and font included.
// - BM_FieldIdle: BM_LargestLevelIdle on the largest level in HARVEST_BENCH_ROOT (default this checkout),
//   with the trees it has as a counter; bench/scaling.py runs it on fields of 8 to 560
//   trees made with `harvest-author resize`.
// - BM_EmptySceneFrame: one frame of an engine with an empty scene, the floor to compare with.
// Saves are in memory: these measure the game, not the disk.
//
// With HARVEST_ALLOC_SITES=1 in the environment, the call stacks of the allocations made in
// measured play frames are printed at the end of each benchmark (most frequent first), to find
// where a frame allocates: `HARVEST_ALLOC_SITES=1 bench_game --benchmark_filter=TenLevels`.
#include "app/Bot.h"
#include "app/Game.h"
#include "app/Summary.h"
#include "engine/Engine.h"
#include "engine/base/AllocCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"
#include "game/controllers/ArmController.h"
#include "game/core/LevelController.h"
#include "game/core/LevelState.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectablesManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/Trees.h"

#include "bench/GoalField.h"

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------- where allocations come from

class AllocSites {
public:
    static void Begin() {
        if (!std::getenv("HARVEST_ALLOC_SITES")) {
            return;
        }
        void* warm[4];
        backtrace(warm, 4); // loads the unwinder before any allocation is observed
        Sites().count = 0;
        engine::AllocCounter::SetObserver(&Observe);
    }
    // Only allocations made between Watch(true) and Watch(false) are recorded.
    static void Watch(bool on) { Sites().watching = on; }
    static void End() {
        engine::AllocCounter::SetObserver(nullptr);
        State& s = Sites();
        if (!std::getenv("HARVEST_ALLOC_SITES") || s.count == 0) {
            return;
        }
        std::vector<std::pair<int, std::size_t>> groups; // (count, first record)
        std::vector<bool> seen(s.count, false);
        for (std::size_t i = 0; i < s.count; ++i) {
            if (seen[i]) {
                continue;
            }
            int n = 0;
            for (std::size_t j = i; j < s.count; ++j) {
                if (!seen[j] && s.records[j].depth == s.records[i].depth &&
                    std::equal(s.records[j].frames, s.records[j].frames + s.records[j].depth,
                               s.records[i].frames)) {
                    seen[j] = true;
                    ++n;
                }
            }
            groups.emplace_back(n, i);
        }
        std::sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (std::size_t g = 0; g < groups.size() && g < 25; ++g) {
            const Record& r = s.records[groups[g].second];
            std::fprintf(stderr, "== %d allocations at:\n", groups[g].first);
            backtrace_symbols_fd(const_cast<void* const*>(r.frames), r.depth, 2);
        }
    }

private:
    static constexpr int DEPTH = 14;
    static constexpr std::size_t RECORDS = 4096;
    struct Record {
        void* frames[DEPTH];
        int depth = 0;
    };
    struct State {
        Record records[RECORDS];
        std::size_t count = 0;
        bool watching = false;
    };
    static State& Sites() {
        static State state;
        return state;
    }
    static void Observe() {
        State& s = Sites();
        if (!s.watching || s.count == RECORDS) {
            return;
        }
        Record& r = s.records[s.count++];
        r.depth = backtrace(r.frames, DEPTH);
    }
};

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;

constexpr double FRAME = 1.0 / 60.0;

// This checkout, two folders up from this file.
using bench::CheckoutRoot;
std::string Root() {
    return CheckoutRoot();
}

using bench::GoalField;

// The checkout whose largest level BM_FieldIdle plays: HARVEST_BENCH_ROOT, else this one.
std::string BenchRoot() {
    const char* root = std::getenv("HARVEST_BENCH_ROOT");
    return root && *root ? std::string(root) : Root();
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
int LargestLevelIndex(const std::string& root) {
    std::ifstream catalogueFile(root + "/assets/levels/catalogue.json");
    const auto catalogue = nlohmann::json::parse(catalogueFile, nullptr, false);
    int best = 0, bestTrees = -1, index = 0;
    for (const auto& level : catalogue.value("levels", nlohmann::json::array())) {
        std::ifstream levelFile(root + "/" + level.value("file", ""));
        const auto data = nlohmann::json::parse(levelFile, nullptr, false);
        int trees = 0;
        if (data.is_object() && data.contains("field")) {
            for (const auto& block : data["field"].value("blocks", nlohmann::json::array())) {
                trees += block.value("tree", false) ? 1 : 0;
            }
        }
        if (trees > bestTrees) {
            bestTrees = trees;
            best = index;
        }
        ++index;
    }
    return best;
}

struct Run {
    engine::MemoryStore store;
    std::unique_ptr<harvest::Game> game;
    std::unique_ptr<harvest::Bot> bot;
    harvest::ProgressTracker progress;

    explicit Run(const std::function<void(engine::Store&)>& prepare = {}, const std::string& root = Root()) {
        if (prepare) {
            prepare(store);
        }
        engine::Store::SetCurrent(&store);
        std::vector<std::string> errors;
        harvest::GameOptions options;
        options.root = root;
        game = harvest::Game::Create(options, &errors);
        if (!game) {
            return;
        }
        game->GetEngine().AddSystem(progress);
        bot = std::make_unique<harvest::Bot>(game->Finger(), 1);
    }
    ~Run() {
        if (game) {
            game->GetEngine().RemoveSystem(progress);
        }
        bot.reset();
        game.reset();
        engine::Store::SetCurrent(nullptr);
    }
    void Frame() {
        bot->Step();
        game->Tick(FRAME);
    }
    // Bot frames until `done`, at most `frames` of them; whether `done` came true.
    template <class Done> bool PlayUntil(Done done, long long frames) {
        for (long long n = 0; n < frames && !done(); ++n) {
            Frame();
        }
        return done();
    }
};

// A returning player on the catalogue's largest level of `root`.
std::unique_ptr<Run> ReturningPlayerOnLargestLevel(const std::string& root = Root()) {
    const int index = LargestLevelIndex(root);
    auto run = std::make_unique<Run>(
        [index](engine::Store& store) {
            store.SetInt("FIRSTPLAY", 1);
            store.SetInt("cli_", index);
            store.SetInt("cln_", index + 1);
        },
        root);
    return run->game ? std::move(run) : nullptr;
}

// Per-frame figures: CPU seconds of each measured frame and the allocations made in it.
struct Frames {
    std::vector<double> seconds;
    std::uint64_t allocations = 0;

    explicit Frames(std::size_t capacity) {
        seconds.reserve(capacity);
        AllocSites::Begin();
    }
    ~Frames() { AllocSites::End(); }
    // Runs one frame of `game`, measured.
    std::uint64_t Tick(harvest::Game& game, bool watch = true) {
        AllocSites::Watch(watch);
        const std::uint64_t before = engine::AllocCounter::Count();
        const double t0 = ThreadCpuSeconds();
        game.Tick(FRAME);
        const double t1 = ThreadCpuSeconds();
        AllocSites::Watch(false);
        const std::uint64_t made = engine::AllocCounter::Count() - before;
        allocations += made;
        seconds.push_back(t1 - t0);
        return made;
    }
    void Report(benchmark::State& state) {
        if (seconds.empty()) {
            return;
        }
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t p99 =
            std::min(sorted.size() - 1, static_cast<std::size_t>(0.99 * double(sorted.size())));
        double sum = 0;
        for (double s : sorted) {
            sum += s;
        }
        state.counters["mean_us"] = sum / double(sorted.size()) * 1e6;
        state.counters["p99_us"] = sorted[p99] * 1e6;
        state.counters["allocs_per_frame"] = double(allocations) / double(sorted.size());
        state.counters["counting"] = engine::AllocCounter::Enabled() ? 1 : 0;
    }
};

// Measures `frames` frames of `run` (one benchmark iteration each), calling `before(frame)`
// before each frame outside the timing.
template <class Before> void MeasureFrames(benchmark::State& state, Run& run, Frames& frames, Before before) {
    long long frame = 0;
    for (auto _ : state) {
        before(frame++);
        frames.Tick(*run.game);
        state.SetIterationTime(frames.seconds.back());
    }
}

std::vector<Collectable*> Loose() {
    std::vector<Collectable*> loose;
    if (auto* manager = CollectablesManager::Instance.Get()) {
        for (auto* collectable : manager->GetGameObject().GetComponentsInChildren<Collectable>(false)) {
            if (!collectable->IsCollected()) {
                loose.push_back(collectable);
            }
        }
    }
    return loose;
}

std::vector<Pelloria::FarmLand::Trees*> FieldTrees() {
    std::vector<Pelloria::FarmLand::Trees*> trees;
    if (auto* field = Pelloria::FarmLand::FarmLandManager::Instance.Get()) {
        for (auto* block : field->FarmLandBlocks()) {
            if (auto* tree = dynamic_cast<Pelloria::FarmLand::Trees*>(block)) {
                trees.push_back(tree);
            }
        }
    }
    return trees;
}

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

void BM_BotPlaysTenLevels(benchmark::State& state) {
    constexpr int LEVELS = 10;
    for (auto _ : state) {
        Run run;
        if (!run.game) {
            state.SkipWithError("the game could not be created");
            return;
        }
        Frames frames(60 * 60 * 30);
        std::uint64_t playFrames = 0, playAllocations = 0, playFramesWithAllocations = 0;
        const long long limit = 60LL * 60 * 60 * 2;
        long long n = 0;
        const auto start = std::chrono::steady_clock::now();
        while (run.progress.LevelsCompleted() < LEVELS && n < limit) {
            run.bot->Step();
            const auto* before = State();
            const int scenes = run.game->LevelScenesLoaded();
            const int cycles = run.progress.CyclesEnded();
            const std::uint64_t made = frames.Tick(*run.game, before == LevelStateCollectionBase::Started);
            if (before == LevelStateCollectionBase::Started && State() == before &&
                run.game->LevelScenesLoaded() == scenes && run.progress.CyclesEnded() == cycles) {
                ++playFrames;
                playAllocations += made;
                playFramesWithAllocations += made ? 1 : 0;
            }
            ++n;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (run.progress.LevelsCompleted() < LEVELS) {
            state.SkipWithError("the bot did not complete ten levels within two hours of game time");
            return;
        }
        state.SetIterationTime(wall);
        frames.Report(state);
        state.counters["sim_s_per_wall_s"] = static_cast<double>(n) * FRAME / wall;
        state.counters["frames"] = static_cast<double>(n);
        state.counters["cycles"] = run.progress.CyclesEnded();
        state.counters["play_allocs_per_frame"] =
            double(playAllocations) / double(std::max<std::uint64_t>(playFrames, 1));
        state.counters["play_frames_allocating"] = double(playFramesWithAllocations);
    }
}
BENCHMARK(BM_BotPlaysTenLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LargestLevelFrame(benchmark::State& state) {
    auto run = ReturningPlayerOnLargestLevel(GoalField::Path());
    if (!run) {
        state.SkipWithError("the game could not be created");
        return;
    }
    // Play until the vacuum is out: by then the saw has thrown every collectable of the cycle.
    const bool vacuum = run->PlayUntil(
        [] {
            return State() == LevelStateCollectionBase::Started && ArmController::Instance &&
                   ArmController::Instance->ActiveArm() == ArmType::VacuumPipe;
        },
        60LL * 600);
    const std::size_t atStart = Loose().size();
    if (!vacuum || atStart == 0) {
        state.SkipWithError("no collectables came out within ten minutes of play");
        return;
    }
    Frames frames(static_cast<std::size_t>(state.max_iterations));
    double looseSum = 0;
    MeasureFrames(state, *run, frames, [&](long long) {
        run->bot->Step();
        looseSum += double(Loose().size());
    });
    frames.Report(state);
    state.counters["loose_at_start"] = double(atStart);
    state.counters["loose_mean"] = looseSum / double(frames.seconds.size());
}
BENCHMARK(BM_LargestLevelFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Presses play and lets go: the largest level in play with nobody steering.
std::unique_ptr<Run> LargestLevelInPlay(benchmark::State& state, const std::string& root = Root()) {
    auto run = ReturningPlayerOnLargestLevel(root);
    if (!run) {
        state.SkipWithError("the game could not be created");
        return nullptr;
    }
    if (!run->PlayUntil([] { return State() == LevelStateCollectionBase::Started; }, 60LL * 60)) {
        state.SkipWithError("the bot did not start play within a minute");
        return nullptr;
    }
    for (int i = 0; i < 120; ++i) { // the finger comes off; starts and first steps happen here
        run->game->Tick(FRAME);
    }
    return run;
}

void BM_LargestLevelInFlight(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto run = LargestLevelInPlay(state, GoalField::Path());
    if (!run) {
        return;
    }
    const std::vector<Pelloria::FarmLand::Trees*> trees = FieldTrees();
    auto* manager = CollectablesManager::Instance.Get();
    if (trees.empty() || !manager) {
        state.SkipWithError("the level has no trees or no collectables manager");
        return;
    }
    // The trees are chopped: their trunks let the collectables through, as chopping does (a
    // collectable thrown from inside a standing trunk would spend its flight pushed out of it).
    for (Pelloria::FarmLand::Trees* tree : trees) {
        if (auto* trunk = tree->GetComponent<engine::BoxCollider>()) {
            trunk->SetEnabled(false);
        }
    }
    // The collectables, spread over the trees, each remembering where it was first thrown from.
    struct Throw {
        Collectable* collectable;
        glm::vec3 from, start;
    };
    std::vector<Throw> throws;
    for (int k = 0; k < count; ++k) {
        const glm::vec3 at = trees[std::size_t(k) % trees.size()]->GetTransform().Position();
        for (Collectable* c :
             manager->SpawnCollectibles(1, at, Pelloria::FarmLand::TreeCollectablesType::Regular)) {
            throws.push_back({c, at, c->GetTransform().Position()});
        }
    }
    auto throwAll = [&] {
        for (const Throw& t : throws) {
            t.collectable->GetTransform().SetPositionAndRotation(t.start, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            manager->AddForceToCollectable(*t.collectable, t.from);
        }
    };
    for (int i = 0; i < 120; ++i) { // two rounds of throws to grow every list to this size
        if (i % 60 == 0) {
            throwAll();
        }
        run->game->Tick(FRAME);
    }
    Frames frames(static_cast<std::size_t>(state.max_iterations));
    std::uint64_t throwAllocations = 0, throwFrames = 0;
    MeasureFrames(state, *run, frames, [&](long long frame) {
        if (frame % 60 == 0) {
            const std::uint64_t before = engine::AllocCounter::Count();
            throwAll();
            throwAllocations += engine::AllocCounter::Count() - before;
            ++throwFrames;
        }
    });
    frames.Report(state);
    state.counters["in_flight"] = double(throws.size());
    state.counters["throw_allocs"] =
        double(throwAllocations) / double(std::max<std::uint64_t>(throwFrames, 1));
    state.counters["started"] = State() == LevelStateCollectionBase::Started ? 1 : 0;
}
BENCHMARK(BM_LargestLevelInFlight)
    ->ArgName("bundles")
    ->Arg(300)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
// The scaling table's column: the same case from none to a thousand (scripts/bench-scaling.sh).
BENCHMARK(BM_LargestLevelInFlight)
    ->Name("BM_BundlesInFlight")
    ->ArgName("bundles")
    ->Arg(0)
    ->Arg(100)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1000)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void IdleFrames(benchmark::State& state, const std::string& root) {
    auto run = LargestLevelInPlay(state, root);
    if (!run) {
        return;
    }
    Frames frames(static_cast<std::size_t>(state.max_iterations));
    MeasureFrames(state, *run, frames, [](long long) {});
    frames.Report(state);
    state.counters["trees"] = double(FieldTrees().size());
    state.counters["started"] = State() == LevelStateCollectionBase::Started ? 1 : 0;
}

void BM_LargestLevelIdle(benchmark::State& state) {
    IdleFrames(state, GoalField::Path());
}
BENCHMARK(BM_LargestLevelIdle)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FieldIdle(benchmark::State& state) {
    IdleFrames(state, BenchRoot());
}
BENCHMARK(BM_FieldIdle)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Run run;
        if (!run.game) {
            state.SkipWithError("the game could not be created");
            return;
        }
        run.game->Tick(FRAME);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_StartUp)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartUpProcess(benchmark::State& state) {
    // A folder of its own: the program keeps its analytics next to the save.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench-start-up-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string save = (folder / "save.db").string();
    const std::string root = Root();
    std::vector<std::string> args = {
        HARVEST_ARM_PROGRAM, "--headless", "--frames", "1", "--save", save, "--root", root};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("harvest-arm --headless --frames 1 did not run cleanly");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_StartUpProcess)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EmptySceneFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.Scenes().Register("Empty", [](engine::Scene&) {});
    engine.Scenes().LoadScene(0);
    engine.Run(10);
    Frames frames(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const std::uint64_t before = engine::AllocCounter::Count();
        const double t0 = ThreadCpuSeconds();
        engine.Tick(FRAME);
        const double t1 = ThreadCpuSeconds();
        frames.allocations += engine::AllocCounter::Count() - before;
        frames.seconds.push_back(t1 - t0);
        state.SetIterationTime(t1 - t0);
    }
    frames.Report(state);
}
BENCHMARK(BM_EmptySceneFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
