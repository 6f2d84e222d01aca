// soak_game: the bot plays a long game headless on a real save, and the run is judged as a
// player would feel it. `make soak` runs it:
//
//     build/tests/soak_game [--levels N] [--seed S]      (default 300 levels, seed 0)
//
// It fails (exit 1) when a level takes more than its bound (LEVEL_FRAME_BOUND frames, about 28
// minutes of play, or LEVEL_CYCLE_BOUND cycles), when the memory grows after the warm-up by more
// than MEMORY_GROWTH_BOUND, or when the frame rate of the last stretch falls below
// RATE_FLOOR of the first one after the warm-up. It prints the curve it judged: per stretch of
// levels, the frames played, the resident memory and the frames per wall-clock second.
#include "app/Bot.h"
#include "app/Game.h"
#include "app/Summary.h"
#include "engine/store/Store.h"
#include "engine/store/sqlite/SqliteStore.h"

#include <fmt/format.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef HARVEST_SOURCE_DIR
#define HARVEST_SOURCE_DIR "."
#endif

namespace {

constexpr long long LEVEL_FRAME_BOUND = 100000; // a level stuck for good runs far past it
constexpr int LEVEL_CYCLE_BOUND = 60;
constexpr int WARM_UP_LEVELS = 20;
constexpr int STRETCH = 20;                                // levels per point of the curve
constexpr double MEMORY_GROWTH_BOUND = 16.0 * 1024 * 1024; // bytes after the warm-up
constexpr double RATE_FLOOR = 0.6;

double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

struct Point {
    int levels = 0;
    long long frames = 0;
    double residentMb = 0;
    double framesPerSecond = 0;
};

} // namespace

int main(int argc, char** argv) {
    int levels = 300;
    std::uint32_t seed = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--levels") {
            levels = std::atoi(argv[i + 1]);
        } else if (flag == "--seed") {
            seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        }
    }
    const std::string save =
        (std::filesystem::temp_directory_path() / fmt::format("harvest-soak-{}.db", getpid())).string();
    auto opened = engine::SqliteStore::Open(save);
    if (!opened.store) {
        std::fprintf(stderr, "soak: %s\n", opened.message.value_or("no save").c_str());
        return 1;
    }
    engine::Store::SetCurrent(opened.store.get());
    harvest::GameOptions options;
    options.root = HARVEST_SOURCE_DIR;
    options.seed = seed;
    std::vector<std::string> errors;
    auto game = harvest::Game::Create(options, &errors);
    if (!game) {
        std::fprintf(stderr, "soak: %s\n", errors.front().c_str());
        return 1;
    }
    harvest::ProgressTracker tracker;
    game->GetEngine().AddSystem(tracker);
    harvest::Bot bot(game->Finger(), seed);

    std::vector<Point> curve;
    std::vector<std::string> faults;
    long long frames = 0;
    long long levelStart = 0;
    int completed = 0;
    auto stretchStart = std::chrono::steady_clock::now();
    long long stretchFrames = 0;
    while (completed < levels) {
        bot.Step();
        game->Tick();
        ++frames;
        ++stretchFrames;
        if (tracker.LevelsCompleted() > completed) {
            completed = tracker.LevelsCompleted();
            const int cycles = tracker.CyclesPerLevel().back();
            if (frames - levelStart > LEVEL_FRAME_BOUND || cycles > LEVEL_CYCLE_BOUND) {
                faults.push_back(fmt::format("level {} took {} frames and {} cycles", completed,
                                             frames - levelStart, cycles));
            }
            levelStart = frames;
            if (completed % STRETCH == 0) {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - stretchStart).count();
                curve.push_back({completed, frames, ResidentBytes() / (1024.0 * 1024.0),
                                 static_cast<double>(stretchFrames) / seconds});
                stretchStart = std::chrono::steady_clock::now();
                stretchFrames = 0;
            }
        } else if (frames - levelStart > LEVEL_FRAME_BOUND) {
            faults.push_back(fmt::format("level {} was not completed within {} frames: stuck", completed + 1,
                                         LEVEL_FRAME_BOUND));
            break;
        }
    }
    game->GetEngine().RemoveSystem(tracker);
    game.reset();
    engine::Store::SetCurrent(nullptr);
    opened.store.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(save + suffix);
    }

    std::printf("soak: seed %u, %d levels in %lld frames\n", seed, completed, frames);
    std::printf("%8s %12s %12s %14s\n", "levels", "frames", "memory MB", "frames/s");
    for (const Point& p : curve) {
        std::printf("%8d %12lld %12.1f %14.0f\n", p.levels, p.frames, p.residentMb, p.framesPerSecond);
    }
    // Judged from the end of the warm-up on.
    const Point* first = nullptr;
    for (const Point& p : curve) {
        if (p.levels >= WARM_UP_LEVELS && !first) {
            first = &p;
        }
    }
    if (first && curve.size() >= 3) {
        const Point& last = curve.back();
        double peak = first->residentMb;
        for (const Point& p : curve) {
            peak = p.levels >= first->levels ? std::max(peak, p.residentMb) : peak;
        }
        if ((peak - first->residentMb) * 1024 * 1024 > MEMORY_GROWTH_BOUND) {
            faults.push_back(fmt::format("memory grew from {:.1f} MB at level {} to {:.1f} MB",
                                         first->residentMb, first->levels, peak));
        }
        if (last.framesPerSecond < RATE_FLOOR * first->framesPerSecond) {
            faults.push_back(fmt::format("the rate fell from {:.0f} to {:.0f} frames a second",
                                         first->framesPerSecond, last.framesPerSecond));
        }
    } else if (completed >= levels) {
        faults.push_back("too few levels to judge the memory and the rate");
    }
    for (const std::string& fault : faults) {
        std::fprintf(stderr, "soak: %s\n", fault.c_str());
    }
    std::puts(faults.empty() ? "soak: every level within its bound, memory flat, rate steady"
                             : "soak: FAILED");
    return faults.empty() ? 0 : 1;
}
