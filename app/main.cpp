// harvest-arm: the game's program. It opens the save, puts the game together and runs it: in a
// window where a display is (the mouse as the finger, keys for shortcuts, sound when a device
// opens), headless with --headless, or offscreen into a picture with --screenshot. The bot plays
// with --autoplay; at exit it prints what was achieved. --record and --replay write a run down
// and play it back; --balance runs the bot over the catalogue for the balance report.
#include "app/Balance.h"
#include "app/Bot.h"
#include "app/CycleLog.h"
#include "app/Game.h"
#include "app/Replay.h"
#include "app/Summary.h"
#include "app/Trace.h"
#include "app/desktop/Desktop.h"
#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"
#include "engine/store/sqlite/SqliteStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <variant>

#ifndef HARVEST_DEFAULT_ROOT
#define HARVEST_DEFAULT_ROOT "."
#endif

namespace {

constexpr const char* kUsage = R"(usage: harvest-arm [options]

  --window         play in a window (the default where a display is)
  --headless       run without a window or sound (needed where there is no display)
  --screenshot PATH
                   render offscreen (no display needed) and write the run's last frame to PATH
                   as a PNG (with --frames N: the frame after N frames)
  --autoplay       the bot plays; without it the game runs its frames idle
  --bot-strategy S how the bot buys upgrades: greedy (the default: what stopped the last cycle),
                   cheapest, or none
  --levels N       stop once N levels have been completed (1 to 100000) and the next one is loaded;
                   with no --frames it runs until then
  --frames N       stop after N frames, 1 to 100000000 (default 600, ten seconds at 60 frames a
                   second, unless --levels is given; a window runs until it is closed)
  --save PATH      the save file (default $XDG_DATA_HOME/harvest-arm/save.db,
                   else ~/.local/share/harvest-arm/save.db)
  --root DIR       the folder that holds assets/ (default: this checkout)
  --trace PATH     write one JSON line per game event to PATH
  --seed N         seed of the game's and the bot's random draws, 0 to 4294967295 (default 0)
  --speed MODE     max: frames as fast as possible (default); real: paced to 60 frames a second
  --dump-store     print every stored value as one JSON object and exit (the save is only read)
  --dev            development keys: 1, 2, 3 add an upgrade tier for free, I and O pull the arm
                   in and push it out (also switched in the debug panel); off for players
  --summary PATH   write a JSON summary of the run to PATH at exit
  --record PATH    write the run down to PATH: seed, settings, the save it began from and every
                   input event by frame
  --replay PATH    play a recorded run back (headless unless --screenshot); it brings its own
                   seed, save and length, so --seed, --save, --autoplay, --frames and --levels go
  --cycle-log PATH write one CSV row per cycle played (see app/CycleLog.h)
  --max-cycles N   stop when a level has begun its N-th cycle after N - 1 short ones (1 to 1000)
  --balance DIR    the balance report: the bot plays --levels levels (default: the catalogue) on
                   --seeds N seeds (default 10), a process per seed, into DIR (CSV, HTML)
  --help           show this text
)";

struct Options {
    bool window = false;
    bool headless = false;
    std::string screenshotPath;
    bool autoplay = false;
    std::optional<long long> frames;
    std::optional<long long> levels;
    std::string savePath;
    std::string root = HARVEST_DEFAULT_ROOT;
    std::string tracePath;
    std::string summaryPath;
    std::uint32_t seed = 0;
    bool realSpeed = false;
    bool dumpStore = false;
    bool dev = false;
    std::string strategyName = "greedy";
    harvest::BotStrategy strategy = harvest::BotStrategy::Greedy;
    std::string recordPath;
    std::string replayPath;
    std::string cycleLogPath;
    std::optional<long long> maxCycles;
    std::string balanceDir;
    long long seeds = 10;
    bool seedGiven = false, saveGiven = false;
};

std::string DefaultSavePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/harvest-arm/save.db";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/harvest-arm/save.db";
    }
    return "harvest-arm-save.db";
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "harvest-arm: %s\n\n%s", message.c_str(), kUsage);
    return 2;
}

// A whole number in [low, high], the whole text and nothing else.
std::optional<long long> WholeNumber(std::string_view text, long long low, long long high) {
    long long n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < low || n > high) {
        return std::nullopt;
    }
    return n;
}

// Fills `options` from the command line; returns an exit code when the program should stop
// (0 for --help, 2 for a usage error).
std::optional<int> Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        auto number = [&](long long low, long long high, long long* out) -> std::optional<int> {
            const char* text = value();
            if (!text) {
                return UsageError(fmt::format("{} needs a number", arg));
            }
            auto n = WholeNumber(text, low, high);
            if (!n) {
                return UsageError(
                    fmt::format("{} takes a whole number from {} to {}, not '{}'", arg, low, high, text));
            }
            *out = *n;
            return std::nullopt;
        };
        auto path = [&](std::string* out, const char* what) -> std::optional<int> {
            const char* text = value();
            if (!text || !*text) {
                return UsageError(fmt::format("{} needs {}", arg, what));
            }
            *out = text;
            return std::nullopt;
        };
        std::optional<int> stop;
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--screenshot") {
            stop = path(&options.screenshotPath, "a file path");
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--bot-strategy") {
            const char* text = value();
            options.strategyName = text ? text : "";
            if (!harvest::ParseBotStrategy(options.strategyName, &options.strategy)) {
                stop = UsageError(fmt::format("--bot-strategy takes {}, not '{}'", harvest::kBotStrategyNames,
                                              options.strategyName));
            }
        } else if (arg == "--record") {
            stop = path(&options.recordPath, "a file path");
        } else if (arg == "--replay") {
            stop = path(&options.replayPath, "a file path");
        } else if (arg == "--cycle-log") {
            stop = path(&options.cycleLogPath, "a file path");
        } else if (arg == "--balance") {
            stop = path(&options.balanceDir, "a folder");
        } else if (arg == "--seeds") {
            stop = number(1, 64, &options.seeds);
        } else if (arg == "--max-cycles") {
            if (!(stop = number(1, 1000, &n))) {
                options.maxCycles = n;
            }
        } else if (arg == "--dump-store") {
            options.dumpStore = true;
        } else if (arg == "--dev") {
            options.dev = true;
        } else if (arg == "--frames") {
            if (!(stop = number(1, 100000000, &n))) {
                options.frames = n;
            }
        } else if (arg == "--levels") {
            if (!(stop = number(1, 100000, &n))) {
                options.levels = n;
            }
        } else if (arg == "--seed") {
            if (!(stop = number(0, std::numeric_limits<std::uint32_t>::max(), &n))) {
                options.seed = static_cast<std::uint32_t>(n);
                options.seedGiven = true;
            }
        } else if (arg == "--speed") {
            const char* text = value();
            const std::string_view mode = text ? text : "";
            if (mode == "max" || mode == "real") {
                options.realSpeed = mode == "real";
            } else {
                stop = UsageError(text ? fmt::format("--speed takes max or real, not '{}'", mode)
                                       : std::string("--speed needs max or real"));
            }
        } else if (arg == "--save") {
            stop = path(&options.savePath, "a file path");
            options.saveGiven = true;
        } else if (arg == "--root") {
            stop = path(&options.root, "a folder");
        } else if (arg == "--trace") {
            stop = path(&options.tracePath, "a file path");
        } else if (arg == "--summary") {
            stop = path(&options.summaryPath, "a file path");
        } else {
            stop = UsageError(fmt::format("unknown option '{}'", arg));
        }
        if (stop) {
            return stop;
        }
    }
    if ((options.headless ? 1 : 0) + (options.window ? 1 : 0) + (options.screenshotPath.empty() ? 0 : 1) >
        1) {
        return UsageError("choose one of --window, --headless and --screenshot");
    }
    if (!options.replayPath.empty()) {
        if (options.window || options.autoplay || options.seedGiven || options.saveGiven || options.frames ||
            options.levels || !options.recordPath.empty()) {
            return UsageError("--replay brings its own seed, save and length and plays headless or "
                              "offscreen: leave out --window, --autoplay, --seed, --save, --frames, "
                              "--levels and --record");
        }
        if (options.screenshotPath.empty()) {
            options.headless = true;
        }
    }
    return std::nullopt; // a window runs until it is closed; main gives the other modes 600 frames
}

// {"KEY":{"type":"int","value":1},...}, in key order.
std::string DumpStore(engine::Store& store) {
    nlohmann::ordered_json dump = nlohmann::ordered_json::object();
    for (const engine::StoreEntry& entry : store.Entries()) {
        nlohmann::ordered_json value;
        std::visit([&](const auto& v) { value = v; }, entry.value);
        dump[entry.key] = {{"type", engine::TypeKeyword(entry.type)}, {"value", value}};
    }
    return dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnalyticsPathNextTo(const std::string& savePath) {
    const auto slash = savePath.find_last_of('/');
    return (slash == std::string::npos ? std::string() : savePath.substr(0, slash + 1)) + "analytics.ndjson";
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    options.savePath = DefaultSavePath();
    if (auto code = Parse(argc, argv, options)) {
        return *code;
    }
    if (!options.balanceDir.empty()) {
        return harvest::RunBalance({.outDir = options.balanceDir,
                                    .root = options.root,
                                    .seeds = static_cast<int>(options.seeds),
                                    .levels = options.levels ? static_cast<int>(*options.levels) : 0,
                                    .strategy = options.strategyName});
    }
    std::unique_ptr<harvest::ReplayInput> replay;
    if (!options.replayPath.empty()) {
        std::string error;
        if (!(replay = harvest::ReplayInput::Load(options.replayPath, &error))) {
            std::fprintf(stderr, "harvest-arm: %s\n", error.c_str());
            return 1;
        }
        options.seed = replay->Settings().seed;
        options.dev = replay->Settings().dev;
        options.frames = replay->Frames();
    }
    // Where no window can open, say how to run the game instead, before the save is touched.
    if (!options.dumpStore && !options.headless && options.screenshotPath.empty()) {
        if (!harvest::DisplayAvailable()) {
            std::fprintf(
                stderr,
                "harvest-arm: there is no display to open the game's window on (DISPLAY and "
                "WAYLAND_DISPLAY are unset).\n"
                "Run it without a window instead:\n"
                "  harvest-arm --headless --autoplay        (make play ARGS=\"--headless --autoplay\")\n"
                "or take a picture of it:\n"
                "  harvest-arm --screenshot frame.png --frames 300 --autoplay\n");
            return 1;
        }
        options.window = true;
    }
    if (!options.window && !options.frames && !options.levels) {
        options.frames = 600; // ten seconds at 60 frames a second
    }

    if (options.dumpStore) {
        // Only read: a dump never moves, creates or rewrites a save.
        auto read = engine::SqliteStore::OpenReadOnly(options.savePath);
        if (!read.store) {
            std::fprintf(stderr, "harvest-arm: %s\n",
                         read.message.value_or("the save cannot be read").c_str());
            return 1;
        }
        std::puts(DumpStore(*read.store).c_str());
        return 0;
    }

    auto opened = replay ? engine::SqliteStore::OpenResult{} : engine::SqliteStore::Open(options.savePath);
    std::unique_ptr<engine::Store> store;
    engine::SqliteStore* save = opened.store.get(); // null while playing without saving
    if (replay) {
        // The recorded save, in memory: a replay changes no file.
        auto memory = std::make_unique<engine::MemoryStore>();
        for (const engine::StoreEntry& entry : replay->Settings().store) {
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, int>) {
                        memory->SetInt(entry.key, v);
                    } else if constexpr (std::is_same_v<V, float>) {
                        memory->SetFloat(entry.key, v);
                    } else {
                        memory->SetString(entry.key, v);
                    }
                },
                entry.value);
        }
        store = std::move(memory);
        options.savePath = "the replay's";
    } else if (opened.store) {
        // A save that could not be read has been moved aside; the store has said where.
        store = std::move(opened.store);
        std::printf("Save: %s (%zu stored values)\n", options.savePath.c_str(), store->Entries().size());
    } else {
        std::printf("Save: none this time, playing without saving (%s)\n",
                    opened.message.value_or("the save could not be opened").c_str());
        store = std::make_unique<engine::MemoryStore>();
    }
    engine::Store::SetCurrent(store.get());
    // Said once when the save stops taking writes (a full disk), and once when it takes them again.
    bool toldUnsaved = false;
    auto watchSave = [&](long long frame) {
        if (!save) {
            return;
        }
        if (save->HasUnsavedChanges() && frame % 300 == 0) {
            save->RetryUnsaved(); // every five seconds of play, even when nothing is written
        }
        if (save->HasUnsavedChanges() != toldUnsaved) {
            toldUnsaved = save->HasUnsavedChanges();
            if (toldUnsaved) {
                std::printf("Save: cannot write %s (%s); playing on, the file keeps the game as it was and "
                            "the progress since is saved as soon as there is room\n",
                            options.savePath.c_str(), save->UnsavedReason().c_str());
            } else {
                std::printf("Save: %s is written again, with all the progress\n", options.savePath.c_str());
            }
            std::fflush(stdout);
        }
    };

    int exitCode = 0;
    {
        std::unique_ptr<harvest::Trace> trace;
        if (!options.tracePath.empty()) {
            std::string error;
            trace = harvest::Trace::Open(options.tracePath, &error);
            if (!trace) {
                std::fprintf(stderr, "harvest-arm: %s\n", error.c_str());
                engine::Store::SetCurrent(nullptr);
                return 1;
            }
        }

        harvest::DesktopOptions desktopOptions;
        desktopOptions.window = options.window;
        desktopOptions.screenshotPath = options.screenshotPath;
        const bool drawn = options.window || !options.screenshotPath.empty();
        std::unique_ptr<engine::AudioBackend> sound;
        if (replay) {
            const harvest::ReplaySettings& recorded = replay->Settings();
            desktopOptions.width = recorded.screenWidth;
            desktopOptions.height = recorded.screenHeight;
            engine::Screen::Set(recorded.screenWidth, recorded.screenHeight, recorded.screenDpi);
        } else if (drawn) {
            harvest::PrepareScreen(desktopOptions);
        }
        if (options.window) {
            sound = harvest::OpenSound(); // nullptr: the back end has said why; the game is silent
        }

        harvest::GameOptions gameOptions;
        gameOptions.root = options.root;
        gameOptions.seed = options.seed;
        // Nothing is written next to a save the game does not use (in use by another game, say).
        gameOptions.analyticsPath = save ? AnalyticsPathNextTo(options.savePath) : std::string();
        gameOptions.developmentKeys = options.dev;
        gameOptions.audioBackend = sound.get();
        std::string error;
        auto game = harvest::Game::Create(gameOptions, &error);
        if (!game) {
            std::fprintf(stderr, "harvest-arm: %s\n", error.c_str());
            engine::Store::SetCurrent(nullptr);
            return 1;
        }
        std::unique_ptr<harvest::DesktopShell> shell;
        if (drawn) {
            shell = harvest::DesktopShell::Create(*game, desktopOptions, &error);
            if (!shell) {
                std::fprintf(stderr, "harvest-arm: %s; --headless runs the game without one\n",
                             error.c_str());
                game.reset();
                engine::Store::SetCurrent(nullptr);
                return 1;
            }
        }

        if (replay) {
            // The recorded touches are in the recorded screen's pixels and density.
            const harvest::ReplaySettings& recorded = replay->Settings();
            engine::Screen::Set(recorded.screenWidth, recorded.screenHeight, recorded.screenDpi);
        }
        harvest::ProgressTracker tracker;
        // Both follow each level scene from the start of its first frame.
        game->GetEngine().AddSystem(tracker);
        if (trace) {
            game->OnLevelSceneComposed([&] { trace->SceneComposed(); });
        }
        if (trace) {
            game->GetEngine().AddSystem(*trace);
            game->Analytics().AddSink(*trace);
        }
        std::unique_ptr<harvest::CycleLog> cycleLog;
        if (!options.cycleLogPath.empty() || options.maxCycles) {
            cycleLog = std::make_unique<harvest::CycleLog>(options.seed);
            game->GetEngine().AddSystem(*cycleLog);
        }
        std::unique_ptr<harvest::Bot> bot;
        if (options.autoplay) {
            bot = std::make_unique<harvest::Bot>(game->Finger(), options.seed, options.strategy);
            if (cycleLog) {
                bot->OnCycleEnd = [&](harvest::CycleEnd end) { cycleLog->CycleEnded(end); };
            }
        }
        if (replay) {
            game->Input().AddBackend(*replay);
        }
        std::unique_ptr<harvest::InputRecorder> recorder;
        if (!options.recordPath.empty()) {
            harvest::ReplaySettings settings{.seed = options.seed,
                                             .autoplay = options.autoplay,
                                             .dev = options.dev,
                                             .strategy = options.strategyName,
                                             .frames = options.frames,
                                             .levels = options.levels,
                                             .screenWidth = engine::Screen::Width(),
                                             .screenHeight = engine::Screen::Height(),
                                             .screenDpi = engine::Screen::Dpi(),
                                             .store = store->Entries()};
            if (!(recorder = harvest::InputRecorder::Open(options.recordPath, settings, &error))) {
                std::fprintf(stderr, "harvest-arm: %s\n", error.c_str());
                exitCode = 1;
                options.frames = 0;
            } else {
                // Polled after every other back end; counts after the input system and the renderer.
                game->Input().AddBackend(*recorder);
                game->GetEngine().AddSystem(*recorder);
            }
        }
        if (options.window) {
            std::printf("Harvest Arm in a window%s: the mouse is your finger; W A S D and the arrows swipe; "
                        "F1 opens the debug panel%s.\n",
                        bot ? ", played by the bot" : "",
                        options.dev ? "; development keys: 1, 2, 3 add a tier for free, I and O move the arm"
                                    : "");
        } else if (!options.screenshotPath.empty()) {
            std::printf("Harvest Arm offscreen, %s; the last frame goes to %s.\n",
                        bot ? "played by the bot" : "idle without --autoplay",
                        options.screenshotPath.c_str());
        } else if (replay) {
            std::printf("Harvest Arm headless, replaying %s (%lld frames).\n", options.replayPath.c_str(),
                        replay->Frames());
        } else if (bot) {
            std::puts("Harvest Arm headless, played by the bot.");
        } else {
            std::puts("Harvest Arm headless, and without --autoplay nobody plays, so the game runs its "
                      "frames idle.");
        }

        constexpr double kFrame = 1.0 / 60.0;
        const auto wallStart = std::chrono::steady_clock::now();
        auto nextFrame = wallStart;
        long long frames = 0;
        int scenesWhenDone = -1; // scenes loaded when the wanted levels were completed
        // Before each frame: whether to run it, and the bot's move.
        auto beforeFrame = [&]() {
            if (options.frames && frames >= *options.frames) {
                return false;
            }
            if (options.levels && tracker.LevelsCompleted() >= *options.levels) {
                // Stop once the next level is in, so the reward has been paid and stored.
                if (scenesWhenDone < 0) {
                    scenesWhenDone = game->LevelScenesLoaded();
                } else if (game->LevelScenesLoaded() > scenesWhenDone) {
                    return false;
                }
            }
            if (options.maxCycles && cycleLog && cycleLog->CyclesInLevel() > *options.maxCycles) {
                return false; // the level has had its cycles
            }
            if (bot) {
                bot->Step();
            }
            return true;
        };
        double simulatedSeconds = 0;
        if (options.window) {
            const auto windowStart = std::chrono::steady_clock::now();
            shell->RunWindow([&](double seconds) {
                if (recorder) {
                    recorder->FrameLength(seconds);
                }
                const bool more = beforeFrame();
                frames += more ? 1 : 0;
                watchSave(frames);
                return more;
            });
            simulatedSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - windowStart).count();
        }
        while (!options.window && beforeFrame()) {
            const double seconds = replay ? replay->FrameLength(frames) : kFrame;
            if (recorder) {
                recorder->FrameLength(seconds);
            }
            if (shell) {
                shell->Tick(seconds);
            } else {
                game->Tick(seconds);
            }
            ++frames;
            watchSave(frames);
            simulatedSeconds += seconds;
            if (options.realSpeed) {
                nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(kFrame));
                std::this_thread::sleep_until(nextFrame);
            }
        }
        const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

        harvest::RunSummary summary = harvest::CollectSummary(tracker, *store);
        summary.frames = static_cast<std::uint64_t>(frames);
        summary.simulatedSeconds = simulatedSeconds;
        summary.wallSeconds = wallSeconds;
        summary.seed = options.seed;
        summary.autoplay = options.autoplay;
        std::fputs(harvest::ToText(summary).c_str(), stdout);
        if (!options.summaryPath.empty() &&
            !harvest::WriteTextFile(options.summaryPath, harvest::ToJson(summary), &error)) {
            std::fprintf(stderr, "harvest-arm: %s\n", error.c_str());
            exitCode = 1;
        }
        if (shell && !options.screenshotPath.empty()) {
            if (shell->SaveScreenshot(options.screenshotPath)) {
                std::printf("Screenshot: %s\n", options.screenshotPath.c_str());
            } else {
                std::fprintf(stderr, "harvest-arm: the screenshot could not be written to %s\n",
                             options.screenshotPath.c_str());
                exitCode = 1;
            }
        }
        if (recorder) {
            game->Input().RemoveBackend(*recorder);
            game->GetEngine().RemoveSystem(*recorder);
            if (!recorder->Finish(frames, &error)) {
                std::fprintf(stderr, "harvest-arm: %s\n", error.c_str());
                exitCode = 1;
            }
        }
        if (replay) {
            game->Input().RemoveBackend(*replay);
        }
        if (cycleLog) {
            game->GetEngine().RemoveSystem(*cycleLog);
            if (!options.cycleLogPath.empty()) {
                std::string csv = harvest::kCycleCsvHeader;
                for (const harvest::CycleRow& row : cycleLog->Rows()) {
                    csv += "\n" + harvest::ToCsv(row);
                }
                if (!harvest::WriteTextFile(options.cycleLogPath, csv, &error)) {
                    std::fprintf(stderr, "harvest-arm: %s\n", error.c_str());
                    exitCode = 1;
                }
            }
        }
        shell.reset(); // before the game: it takes its systems out of the game's engine
        if (trace) {
            game->Analytics().RemoveSink(*trace);
            game->GetEngine().RemoveSystem(*trace);
        }
        game->GetEngine().RemoveSystem(tracker);
        if (trace) {
            if (trace->WriteErrors() > 0) {
                std::fprintf(stderr, "harvest-arm: %llu trace lines could not be written\n",
                             static_cast<unsigned long long>(trace->WriteErrors()));
            }
        }
        game.reset();
    }
    engine::Store::SetCurrent(nullptr);
    return exitCode;
}
