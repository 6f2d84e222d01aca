#pragma once
// Balance: the balance report (harvest-arm --balance DIR). The bot plays the catalogue from a
// fresh save on each seed, one headless process of this program per seed, all at once (at most
// one per core): the chosen strategy over the whole catalogue in one run, and the `none` strategy
// (which buys nothing) on every level by itself, from a save that starts at that level, given at
// most NONE_CYCLES cycles. Each process writes its cycles with --cycle-log; the report gathers
// them into DIR:
//
//   cycles.csv   one row per strategy, seed, level and cycle (app/CycleLog.h's columns)
//   levels.csv   one row per strategy, seed and level: cycles, play time, money, tiers bought,
//                how each cycle ended
//   report.html  a page that needs nothing else: the bounds the levels are tuned to and whether
//                they hold, and SVG plots of cycles per level (the range over seeds), money over
//                play time, tiers bought per level and play time per level
//   runs/        each process's save, log and cycle log
//
// The bounds (Bounds below) are what assets/levels/README.md describes; the command prints each
// and exits with 3 when one does not hold (1 when a run failed).
#include <set>
#include <string>
#include <vector>

namespace harvest {

inline constexpr int NONE_CYCLES = 12; // a `none` run that has not completed a level by then cannot

struct BalanceOptions {
    std::string outDir;
    std::string root = ".";
    int seeds = 10;
    int levels = 0; // 0: the whole catalogue
    std::string strategy = "greedy";
    bool baseline = true; // also the `none` runs
};

// Runs the report; prints progress and the bounds; returns the program's exit code.
int RunBalance(const BalanceOptions& options);

// --- the figures, also used by the catalogue's integration test

struct LevelRun {
    int seed = 0;
    int level = 0;
    int cycles = 0;
    bool completed = false;
    double playSeconds = 0;
    std::vector<double> cycleSeconds; // the play seconds of each cycle, in order
    int bought[3] = {};               // length, size, tank
    std::vector<std::string> ends;
};

struct CycleRow;
// The rows of one strategy's runs, by seed and level (rows whose play never started left out).
std::vector<LevelRun> LevelRunsOf(const std::vector<CycleRow>& rows);

struct BoundCheck {
    std::string what;
    bool holds = false;
    std::string detail; // the levels or seeds where it fails, or the figure
};

// The tuning bounds, checked on `greedy` runs (every level of the catalogue, each seed) and the
// `none` runs of the same levels (may be empty: those bounds are then not checked).
// `vacuumOpenings` are the levels that open with the vacuum start-up: their first cycle collects
// the money laid out on the ground, an opening rather than a cycle of the loop, so like a level's
// completing cycle it may be shorter than the 20 s every other cycle lasts.
std::vector<BoundCheck> CheckBounds(const std::vector<LevelRun>& greedy, const std::vector<LevelRun>& none,
                                    int levels, const std::set<int>& vacuumOpenings = {});

// The catalogue's levels (numbered from 1) that open with the vacuum start-up.
std::set<int> VacuumOpenings(const std::string& root);

} // namespace harvest
