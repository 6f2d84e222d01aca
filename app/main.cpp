// harvest-arm: the game's program. It opens the save, puts the game together and runs it: in a
// window where a display is (the mouse as the finger, keys for shortcuts, sound when a device
// opens), headless with --headless, or offscreen into a picture with --screenshot. The bot plays
// with --autoplay; at exit it prints what was achieved. --record and --replay write a run down
// and play it back; --balance runs the bot over the catalogue for the balance report.
//
// Three steps: ParseCommandLine turns the flags into Options; a Session puts the game and its
// observers together on a Save, and runs the frames; Session::Finish writes what the run asked
// for and gives the exit code. The Save owns the store the game plays on for the whole run and
// takes it out of use when it goes, whichever way the program leaves.
//
// Sections: the parse step | the store | the run step | the exit step
#include "app/Balance.h"
#include "app/Bot.h"
#include "app/CycleLog.h"
#include "app/Game.h"
#include "app/Replay.h"
#include "app/RunLimit.h"
#include "app/Summary.h"
#include "app/Trace.h"
#include "app/desktop/Desktop.h"
#include "engine/cli/CommandLine.h"
#include "engine/core/Screen.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"
#include "engine/store/sqlite/SqliteStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#ifndef HARVEST_DEFAULT_ROOT
// Fallback when the build does not define the macro: assets are then looked for relative to the
// folder the program is started in. --root overrides either value.
#define HARVEST_DEFAULT_ROOT "."
#endif

namespace {

constexpr double FRAME = 1.0 / 60.0;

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

// Tries XDG_DATA_HOME, then HOME, then a file in the current folder. A variable set to an empty
// string counts as unset; otherwise the path would start at the root of the file system.
std::string DefaultSavePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/harvest-arm/save.db";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/harvest-arm/save.db";
    }
    return "harvest-arm-save.db";
}

// ---------------------------------------------------------------------------- the parse step

// Fills `options` from the command line; returns an exit code when the program should stop
// (0 for --help, 2 for a usage error).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options) {
    using engine::cli::NotEmpty;
    using engine::cli::WholeNumber;
    CLI::App app("", "harvest-arm");
    engine::cli::Style(app, "[options]");
    auto path = [&](const char* flag, std::string& out, const char* help, const char* what = "a file path",
                    const char* name = "PATH") {
        return app.add_option(flag, out, help)->type_name(name)->check(NotEmpty(what));
    };
    auto number = [&](const char* flag, long long& out, long long low, long long high, const char* help) {
        return app.add_option(flag, out, help)->type_name("N")->check(WholeNumber(low, high));
    };
    long long frames = 0, levels = 0, seed = 0, maxCycles = 0;
    std::string speed = "max";

    app.add_flag("--window", options.window, "play in a window (the default where a display is)");
    app.add_flag("--headless", options.headless,
                 "run without a window or sound (needed where there is no display)");
    path("--screenshot", options.screenshotPath,
         "render offscreen (no display needed) and write the run's last frame to PATH\n"
         "as a PNG (with --frames N: the frame after N frames)");
    app.add_flag("--autoplay", options.autoplay, "the bot plays; without it the game runs its frames idle");
    app.add_option("--bot-strategy", options.strategyName,
                   "how the bot buys upgrades: greedy (the default: what stopped the last cycle),\n"
                   "cheapest, or none")
        ->type_name("S")
        ->check(CLI::Validator(
            [](std::string& name) -> std::string {
                harvest::BotStrategy strategy{};
                return harvest::ParseBotStrategy(name, &strategy)
                           ? std::string()
                           : fmt::format("takes {}, not '{}'", harvest::BOT_STRATEGY_NAMES, name);
            },
            ""));
    auto* levelsFlag = number("--levels", levels, 1, 100000,
                              "stop once N levels have been completed (1 to 100000) and the next one is "
                              "loaded;\nwith no --frames it runs until then");
    auto* framesFlag = number("--frames", frames, 1, 100000000,
                              "stop after N frames, 1 to 100000000 (default 600, ten seconds at 60 frames a\n"
                              "second, unless --levels is given; a window runs until it is closed)");
    auto* saveFlag = path("--save", options.savePath,
                          "the save file (default $XDG_DATA_HOME/harvest-arm/save.db,\n"
                          "else ~/.local/share/harvest-arm/save.db)");
    path("--root", options.root, "the folder that holds assets/ (default: this checkout)", "a folder", "DIR");
    path("--trace", options.tracePath, "write one JSON line per game event to PATH");
    auto* seedFlag = number("--seed", seed, 0, std::numeric_limits<std::uint32_t>::max(),
                            "seed of the game's and the bot's random draws, 0 to 4294967295 (default 0)");
    app.add_option("--speed", speed,
                   "max: frames as fast as possible (default); real: paced to 60 frames a second")
        ->type_name("MODE")
        ->check(engine::cli::OneOf({"max", "real"}, "max or real"));
    app.add_flag("--dump-store", options.dumpStore,
                 "print every stored value as one JSON object and exit (the save is only read)");
    app.add_flag("--dev", options.dev,
                 "development keys: 1, 2, 3 add an upgrade tier for free, I and O pull the arm\n"
                 "in and push it out (also switched in the debug panel); off for players");
    path("--summary", options.summaryPath, "write a JSON summary of the run to PATH at exit");
    path("--record", options.recordPath,
         "write the run down to PATH: seed, settings, the save it began from and every\n"
         "input event by frame");
    path("--replay", options.replayPath,
         "play a recorded run back (headless unless --screenshot); it brings its own\n"
         "seed, save and length, so --seed, --save, --autoplay, --frames and --levels go");
    path("--cycle-log", options.cycleLogPath, "write one CSV row per cycle played (see app/CycleLog.h)");
    auto* maxCyclesFlag =
        number("--max-cycles", maxCycles, 1, 1000,
               "stop when a level has begun its N-th cycle after N - 1 short ones (1 to 1000)");
    path("--balance", options.balanceDir,
         "the balance report: the bot plays --levels levels (default: the catalogue) on\n"
         "--seeds N seeds (default 10), a process per seed, into DIR (CSV, HTML)",
         "a folder", "DIR");
    number("--seeds", options.seeds, 1, 64, "the balance report's seeds, 1 to 64 (default 10)");

    if (auto code = engine::cli::Parse(app, argc, argv, std::cout, std::cerr)) {
        return code;
    }
    options.realSpeed = speed == "real";
    options.seedGiven = seedFlag->count() > 0;
    options.saveGiven = saveFlag->count() > 0;
    if (options.seedGiven) {
        options.seed = static_cast<std::uint32_t>(seed);
    }
    if (framesFlag->count() > 0) {
        options.frames = frames;
    }
    if (levelsFlag->count() > 0) {
        options.levels = levels;
    }
    if (maxCyclesFlag->count() > 0) {
        options.maxCycles = maxCycles;
    }
    harvest::ParseBotStrategy(options.strategyName, &options.strategy);

    if ((options.headless ? 1 : 0) + (options.window ? 1 : 0) + (options.screenshotPath.empty() ? 0 : 1) >
        1) {
        return engine::cli::Fault(app, "choose one of --window, --headless and --screenshot", std::cerr);
    }
    if (!options.replayPath.empty()) {
        if (options.window || options.autoplay || options.seedGiven || options.saveGiven || options.frames ||
            options.levels || !options.recordPath.empty()) {
            return engine::cli::Fault(app,
                                      "--replay brings its own seed, save and length and plays headless or "
                                      "offscreen: leave out --window, --autoplay, --seed, --save, --frames, "
                                      "--levels and --record",
                                      std::cerr);
        }
        if (options.screenshotPath.empty()) {
            options.headless = true;
        }
    }
    return std::nullopt; // a window runs until it is closed; Play gives the other modes 600 frames
}

// ---------------------------------------------------------------------------- the store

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

// Only reads: a dump never moves, creates or rewrites a save.
int PrintStore(const std::string& savePath) {
    auto read = engine::SqliteStore::OpenReadOnly(savePath);
    if (!read.store) {
        fmt::print(stderr, "harvest-arm: {}\n", read.message.value_or("the save cannot be read"));
        return 1;
    }
    fmt::print("{}\n", DumpStore(*read.store));
    return 0;
}

std::string AnalyticsPathNextTo(const std::string& savePath) {
    const auto slash = savePath.find_last_of('/');
    // Keeps the slash with the folder: "/a/b/save.db" gives "/a/b/analytics.ndjson", and "save.db"
    // without a folder gives "analytics.ndjson".
    return (slash == std::string::npos ? std::string() : savePath.substr(0, slash + 1)) + "analytics.ndjson";
}

// The store a run plays on, current from its making to its end: the recorded save in memory for
// a replay (a replay changes no file), else the save file, else (when the file cannot be used)
// a memory store. It must outlive the game.
class Save {
public:
    Save(std::string path, const harvest::ReplayInput* replay) : _path(std::move(path)) {
        if (replay) {
            _store = FromEntries(replay->Settings().store);
            _path = "the replay's";
        } else if (auto opened = engine::SqliteStore::Open(_path); opened.store) {
            // A save that could not be read has been moved aside; the store has said where.
            _file = opened.store.get();
            _store = std::move(opened.store);
            fmt::print("Save: {} ({} stored values)\n", _path, _store->Entries().size());
        } else {
            fmt::print("Save: none this time, playing without saving ({})\n",
                       opened.message.value_or("the save could not be opened"));
            _store = std::make_unique<engine::MemoryStore>();
        }
        engine::Store::SetCurrent(_store.get());
    }
    ~Save() { engine::Store::SetCurrent(nullptr); }
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    engine::Store& Store() { return *_store; }
    // Where analytics go: next to a save file the game uses, nowhere otherwise (a save in use
    // by another game, say).
    std::string AnalyticsPath() const { return _file ? AnalyticsPathNextTo(_path) : std::string(); }

    // After each frame. Said once when the save stops taking writes (a full disk), and once when
    // it takes them again; retried every five seconds of play, even when nothing is written.
    void Watch(long long frame) {
        if (!_file) {
            return;
        }
        if (_file->HasUnsavedChanges() && frame % 300 == 0) {
            _file->RetryUnsaved();
        }
        if (_file->HasUnsavedChanges() == _toldUnsaved) {
            return;
        }
        _toldUnsaved = _file->HasUnsavedChanges();
        if (_toldUnsaved) {
            fmt::print("Save: cannot write {} ({}); playing on, the file keeps the game as it was and the "
                       "progress since is saved as soon as there is room\n",
                       _path, _file->UnsavedReason());
        } else {
            fmt::print("Save: {} is written again, with all the progress\n", _path);
        }
        std::fflush(stdout);
    }

private:
    static std::unique_ptr<engine::Store> FromEntries(const std::vector<engine::StoreEntry>& entries) {
        auto memory = std::make_unique<engine::MemoryStore>();
        for (const engine::StoreEntry& entry : entries) {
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
        return memory;
    }

    std::string _path;
    std::unique_ptr<engine::Store> _store;
    engine::SqliteStore* _file = nullptr; // null while playing without saving
    bool _toldUnsaved = false;
};

// ---------------------------------------------------------------------------- the run step

struct Outcome {
    long long frames = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
};

// One run: the game, the window or offscreen picture, and everything that follows the game (the
// progress tracker, the trace, the cycle log, the bot, the recorder or the replay). Made on a
// Save that outlives it; takes its observers out of the game when it goes, the shell first.
class Session {
public:
    // Null with the reason printed (exit code 1) when the trace, the game or the shell cannot start.
    static std::unique_ptr<Session> Create(const Options& options, Save& save,
                                           std::unique_ptr<harvest::ReplayInput> replay);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Outcome Run();
    // Prints and writes what the run asked for (summary, screenshot, record, cycle log); the
    // program's exit code.
    int Finish(const Outcome& outcome);

private:
    Session(const Options& options, Save& save, std::unique_ptr<harvest::ReplayInput> replay)
        : _options(options), _save(save), _replay(std::move(replay)) {}
    bool Start();
    void Observe();
    void SayHowItRuns() const;
    bool BeforeFrame(long long frames); // whether to run it, and the bot's move
    void Report(const std::string& error) {
        fmt::print(stderr, "harvest-arm: {}\n", error);
        _exitCode = 1;
    }

    Options _options;
    Save& _save;
    std::unique_ptr<harvest::ReplayInput> _replay;
    std::unique_ptr<harvest::Trace> _trace;
    std::unique_ptr<engine::AudioBackend> _sound;
    std::unique_ptr<harvest::Game> _game;
    std::unique_ptr<harvest::DesktopShell> _shell;
    harvest::ProgressTracker _tracker;
    std::unique_ptr<harvest::CycleLog> _cycleLog;
    std::unique_ptr<harvest::Bot> _bot;
    std::unique_ptr<harvest::InputRecorder> _recorder;
    std::optional<harvest::RunLimit> _limit;
    int _exitCode = 0;
};

std::unique_ptr<Session> Session::Create(const Options& options, Save& save,
                                         std::unique_ptr<harvest::ReplayInput> replay) {
    std::unique_ptr<Session> session(new Session(options, save, std::move(replay)));
    if (!session->Start()) {
        return nullptr;
    }
    session->Observe();
    return session;
}

bool Session::Start() {
    std::vector<std::string> errors;
    if (!_options.tracePath.empty() && !(_trace = harvest::Trace::Open(_options.tracePath, &errors))) {
        Report(errors.front());
        return false;
    }
    harvest::DesktopOptions desktop;
    desktop.window = _options.window;
    desktop.screenshotPath = _options.screenshotPath;
    const bool drawn = _options.window || !_options.screenshotPath.empty();
    if (_replay) {
        const harvest::ReplaySettings& recorded = _replay->Settings();
        desktop.width = recorded.screenWidth;
        desktop.height = recorded.screenHeight;
        engine::Screen::Set(recorded.screenWidth, recorded.screenHeight, recorded.screenDpi);
    } else if (drawn) {
        harvest::PrepareScreen(desktop);
    }
    if (_options.window) {
        _sound = harvest::OpenSound(); // nullptr: the back end has said why; the game is silent
    }

    harvest::GameOptions game;
    game.root = _options.root;
    game.seed = _options.seed;
    game.analyticsPath = _save.AnalyticsPath();
    game.developmentKeys = _options.dev;
    game.audioBackend = _sound.get();
    if (!(_game = harvest::Game::Create(game, &errors))) {
        Report(errors.front());
        return false;
    }
    if (drawn && !(_shell = harvest::DesktopShell::Create(*_game, desktop, &errors))) {
        Report(errors.front() + "; --headless runs the game without one");
        _game.reset();
        return false;
    }
    if (_replay) {
        // The recorded touches are in the recorded screen's pixels and density.
        const harvest::ReplaySettings& recorded = _replay->Settings();
        engine::Screen::Set(recorded.screenWidth, recorded.screenHeight, recorded.screenDpi);
    }
    return true;
}

// The observers and players of the game, each following every level scene from its first frame.
void Session::Observe() {
    engine::Engine& engine = _game->GetEngine();
    engine.AddSystem(_tracker);
    if (_trace) {
        _game->OnLevelSceneComposed([trace = _trace.get()] { trace->SceneComposed(); });
        engine.AddSystem(*_trace);
        _game->Analytics().AddSink(*_trace);
    }
    if (!_options.cycleLogPath.empty() || _options.maxCycles) {
        _cycleLog = std::make_unique<harvest::CycleLog>(_options.seed);
        engine.AddSystem(*_cycleLog);
    }
    if (_options.autoplay) {
        _bot = std::make_unique<harvest::Bot>(_game->Finger(), _options.seed, _options.strategy);
        if (_cycleLog) {
            _bot->OnCycleEnd = [log = _cycleLog.get()](harvest::CycleEnd end) { log->CycleEnded(end); };
        }
    }
    if (_replay) {
        _game->Input().AddBackend(*_replay);
    }
    harvest::RunLimit::Limits limits{
        .frames = _options.frames, .levels = _options.levels, .maxCycles = _options.maxCycles};
    if (!_options.recordPath.empty()) {
        harvest::ReplaySettings settings{.seed = _options.seed,
                                         .autoplay = _options.autoplay,
                                         .dev = _options.dev,
                                         .strategy = _options.strategyName,
                                         .frames = _options.frames,
                                         .levels = _options.levels,
                                         .screenWidth = engine::Screen::Width(),
                                         .screenHeight = engine::Screen::Height(),
                                         .screenDpi = engine::Screen::Dpi(),
                                         .store = _save.Store().Entries()};
        std::vector<std::string> errors;
        if (!(_recorder = harvest::InputRecorder::Open(_options.recordPath, settings, &errors))) {
            Report(errors.front());
            limits.frames = 0; // nothing to write the run down in: run none of it
        } else {
            // Polled after every other back end; counts after the input system and the renderer.
            _game->Input().AddBackend(*_recorder);
            engine.AddSystem(*_recorder);
        }
    }
    _limit.emplace(limits, _tracker, *_game, _cycleLog.get());
}

Session::~Session() {
    if (!_game) {
        return;
    }
    engine::Engine& engine = _game->GetEngine();
    if (_recorder) {
        _game->Input().RemoveBackend(*_recorder);
        engine.RemoveSystem(*_recorder);
    }
    if (_replay) {
        _game->Input().RemoveBackend(*_replay);
    }
    if (_cycleLog) {
        engine.RemoveSystem(*_cycleLog);
    }
    _shell.reset(); // before the game: it takes its systems out of the game's engine
    if (_trace) {
        _game->Analytics().RemoveSink(*_trace);
        engine.RemoveSystem(*_trace);
    }
    engine.RemoveSystem(_tracker);
    _game.reset();
}

void Session::SayHowItRuns() const {
    if (_options.window) {
        fmt::print(
            "Harvest Arm in a window{}: the mouse is your finger; W A S D and the arrows swipe; F1 opens "
            "the debug panel{}.\n",
            _bot ? ", played by the bot" : "",
            _options.dev ? "; development keys: 1, 2, 3 add a tier for free, I and O move the arm" : "");
    } else if (!_options.screenshotPath.empty()) {
        fmt::print("Harvest Arm offscreen, {}; the last frame goes to {}.\n",
                   _bot ? "played by the bot" : "idle without --autoplay", _options.screenshotPath);
    } else if (_replay) {
        fmt::print("Harvest Arm headless, replaying {} ({} frames).\n", _options.replayPath,
                   _replay->Frames());
    } else if (_bot) {
        fmt::print("Harvest Arm headless, played by the bot.\n");
    } else {
        fmt::print("Harvest Arm headless, and without --autoplay nobody plays, so the game runs its frames "
                   "idle.\n");
    }
}

bool Session::BeforeFrame(long long frames) {
    if (_limit->Reached(frames)) {
        return false;
    }
    if (_bot) {
        _bot->Step();
    }
    return true;
}

Outcome Session::Run() {
    SayHowItRuns();
    Outcome outcome;
    const auto wallStart = std::chrono::steady_clock::now();
    auto nextFrame = wallStart;
    if (_options.window) {
        _shell->RunWindow([&](double seconds) {
            if (_recorder) {
                _recorder->FrameLength(seconds);
            }
            const bool more = BeforeFrame(outcome.frames);
            outcome.frames += more ? 1 : 0;
            _save.Watch(outcome.frames);
            return more;
        });
        outcome.simulatedSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    while (!_options.window && BeforeFrame(outcome.frames)) {
        const double seconds = _replay ? _replay->FrameLength(outcome.frames) : FRAME;
        if (_recorder) {
            _recorder->FrameLength(seconds);
        }
        if (_shell) {
            _shell->Tick(seconds);
        } else {
            _game->Tick(seconds);
        }
        ++outcome.frames;
        _save.Watch(outcome.frames);
        outcome.simulatedSeconds += seconds;
        if (_options.realSpeed) {
            nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(FRAME));
            std::this_thread::sleep_until(nextFrame);
        }
    }
    outcome.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return outcome;
}

// ---------------------------------------------------------------------------- the exit step

int Session::Finish(const Outcome& outcome) {
    harvest::RunSummary summary = harvest::CollectSummary(_tracker, _save.Store());
    summary.frames = static_cast<std::uint64_t>(outcome.frames);
    summary.simulatedSeconds = outcome.simulatedSeconds;
    summary.wallSeconds = outcome.wallSeconds;
    summary.seed = _options.seed;
    summary.autoplay = _options.autoplay;
    fmt::print("{}", harvest::ToText(summary));
    // Every file is written that can be; then each one that failed is reported, in this order.
    std::vector<std::string> errors;
    if (!_options.summaryPath.empty()) {
        harvest::WriteTextFile(_options.summaryPath, harvest::ToJson(summary), &errors);
    }
    if (_shell && !_options.screenshotPath.empty()) {
        if (_shell->SaveScreenshot(_options.screenshotPath)) {
            fmt::print("Screenshot: {}\n", _options.screenshotPath);
        } else {
            errors.push_back(
                fmt::format("the screenshot could not be written to {}", _options.screenshotPath));
        }
    }
    if (_recorder) {
        _game->Input().RemoveBackend(*_recorder);
        _game->GetEngine().RemoveSystem(*_recorder);
        _recorder->Finish(outcome.frames, &errors);
        _recorder.reset();
    }
    if (_cycleLog && !_options.cycleLogPath.empty()) {
        std::string csv = harvest::CYCLE_CSV_HEADER;
        for (const harvest::CycleRow& row : _cycleLog->Rows()) {
            csv += "\n" + harvest::ToCsv(row);
        }
        harvest::WriteTextFile(_options.cycleLogPath, csv, &errors);
    }
    for (const std::string& error : errors) {
        Report(error);
    }
    if (_trace && _trace->WriteErrors() > 0) {
        fmt::print(stderr, "harvest-arm: {} trace lines could not be written\n", _trace->WriteErrors());
    }
    return _exitCode;
}

// The game itself: on the save, in the mode the options chose, until a limit or the window's end.
int Play(Options& options) {
    std::unique_ptr<harvest::ReplayInput> replay;
    if (!options.replayPath.empty()) {
        std::vector<std::string> errors;
        if (!(replay = harvest::ReplayInput::Load(options.replayPath, &errors))) {
            fmt::print(stderr, "harvest-arm: {}\n", errors.front());
            return 1;
        }
        options.seed = replay->Settings().seed;
        options.dev = replay->Settings().dev;
        options.frames = replay->Frames();
    }
    // Where no window can open, say how to run the game instead, before the save is touched.
    if (!options.headless && options.screenshotPath.empty()) {
        if (!harvest::DisplayAvailable()) {
            fmt::print(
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
        options.frames = harvest::RunLimit::HEADLESS_FRAMES;
    }
    Save save(options.savePath, replay.get());
    auto session = Session::Create(options, save, std::move(replay));
    if (!session) {
        return 1;
    }
    return session->Finish(session->Run());
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    options.savePath = DefaultSavePath();
    if (auto code = ParseCommandLine(argc, argv, options)) {
        return *code;
    }
    if (!options.balanceDir.empty()) {
        return harvest::RunBalance({.outDir = options.balanceDir,
                                    .root = options.root,
                                    .seeds = static_cast<int>(options.seeds),
                                    .levels = options.levels ? static_cast<int>(*options.levels) : 0,
                                    .strategy = options.strategyName});
    }
    if (options.dumpStore) {
        return PrintStore(options.savePath);
    }
    return Play(options);
}
