// harvest-arm in the browser: the game on the page's canvas, played with the fingers, saved in
// localStorage. The same build also runs headless under node (no canvas: no drawing, a memory
// save), which is how a page's autoplay run is checked against the same wasm build.
//
// The page turns its URL into these arguments (web/index.html); under node they are the command
// line's:
//   --seed N          seed of the game's and the bot's random draws (default 0)
//   --autoplay        the bot plays, one fixed 1/60 s step per frame
//   --frames N        the run ends after N frames (headless: 600 unless --levels is given)
//   --levels N        the run ends once N levels are completed and the next one is in
//   --trace           one JSON line per game event on the console
//   --render-scale F  drawing-buffer pixels per device pixel in the page, 0.1 to 1 (default: one
//                     per CSS pixel at most, lowered while frames come slower than 56 a second)
//   --screen WxH      headless only: the screen size the page had (default 1080x1920)
//   --dpi D           headless only: the screen density the page had
// At the end of a run the summary JSON is printed on a line of its own (as --summary writes it).
#include "app/Bot.h"
#include "app/Game.h"
#include "app/RunLimit.h"
#include "app/Summary.h"
#include "app/Trace.h"
#include "app/content/Look.h"
#include "app/web/WebShell.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/openal/OpenALBackend.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/DynamicResolution.h"
#include "engine/store/memory/MemoryStore.h"
#include "engine/store/text/TextStore.h"
#include "engine/store/web/LocalStorageSlots.h"
#include "game/ui/CycleEndUI.h"
#include "game/ui/LevelCompletedUI.h"
#include "game/ui/PlayButtonUI.h"
#include "game/ui/SwappingButtonsUIManager.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* SAVE_SLOT = "harvest-arm/save";
constexpr double FRAME = 1.0 / 60.0;
// The page's default cap: a buffer pixel for each CSS pixel (a third of the device's pixels
// along each side on a dense phone screen); the dynamic resolution may go down to this share of
// it to hold the frame rate.
constexpr double CSS_PIXELS_PER_BUFFER_PIXEL = 1.0;
constexpr float LOWEST_SHARE_OF_THE_CAP = 0.35f;

// clang-format off
EM_JS(int, harvest_in_page, (), { return typeof document !== "undefined" && !!document.querySelector("#canvas"); });

EM_JS(double, harvest_device_pixel_ratio, (), { return (typeof window !== "undefined" && window.devicePixelRatio) || 1; });

// What the page and its tests read: frames run, whether paused, when the first frame was drawn.
EM_JS(void, harvest_status, (double frames, int paused, int ended, int width, int height), {
    // Quoted names: the Closure Compiler renames the others.
    const s = globalThis["harvestStatus"] || (globalThis["harvestStatus"] = {});
    s["frames"] = frames;
    s["paused"] = !!paused;
    s["ended"] = !!ended;
    s["width"] = width;
    s["height"] = height;
    if (frames >= 1 && s["firstFrameMs"] === undefined) {
        s["firstFrameMs"] = performance.now();
        const page = globalThis["harvestPage"];
        if (page && page["firstFrame"]) {
            page["firstFrame"]();
        }
    }
});

// Where the game can be touched now, in CSS pixels from the canvas's top left, for the page's
// tests: the joystick's centre and full deflection, and the centres of the buttons that lead on
// (NaN: not touchable now).
EM_JS(void, harvest_targets, (const float* t), {
    const s = globalThis["harvestStatus"] || (globalThis["harvestStatus"] = {});
    const at = (i) => (isNaN(HEAPF32[(t >> 2) + i]) ? null : [HEAPF32[(t >> 2) + i], HEAPF32[(t >> 2) + i + 1]]);
    s["joystick"] = at(0);
    s["joystickRange"] = isNaN(HEAPF32[(t >> 2) + 2]) ? null : HEAPF32[(t >> 2) + 2];
    s["play"] = at(3);
    s["continueButton"] = at(5);
    s["nextButton"] = at(7);
    s["swapButton"] = at(9);
});

EM_JS(void, harvest_page_failed, (const char* message), {
    const page = globalThis["harvestPage"];
    if (page && page["failed"]) {
        page["failed"](UTF8ToString(message));
    }
});
// clang-format on

struct Options {
    std::uint32_t seed = 0;
    bool autoplay = false;
    std::optional<long long> frames;
    std::optional<long long> levels;
    bool trace = false;
    std::optional<float> renderScale;
    int screenWidth = 0, screenHeight = 0;
    float dpi = 0;
};

std::optional<long long> Number(std::string_view text, long long low, long long high) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const std::string copy(text);
    const long long n = std::strtoll(copy.c_str(), &end, 10);
    if (*end != '\0' || n < low || n > high) {
        return std::nullopt;
    }
    return n;
}

// false (with the reason printed) on a bad argument.
bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::string_view value = i + 1 < argc ? argv[i + 1] : "";
        auto bad = [&](std::string_view expected) {
            fmt::print(stderr, "harvest-arm: {} takes {}, not '{}'\n", arg, expected, value);
            return false;
        };
        if (arg == "--autoplay") {
            options.autoplay = true;
            continue;
        }
        if (arg == "--trace") {
            options.trace = true;
            continue;
        }
        ++i;
        if (arg == "--seed") {
            auto n = Number(value, 0, 4294967295LL);
            if (!n) {
                return bad("a whole number from 0 to 4294967295");
            }
            options.seed = static_cast<std::uint32_t>(*n);
        } else if (arg == "--frames" || arg == "--levels") {
            auto n = Number(value, 1, arg == "--frames" ? 100000000 : 100000);
            if (!n) {
                return bad(arg == "--frames" ? "a whole number from 1 to 100000000"
                                             : "a whole number from 1 to 100000");
            }
            (arg == "--frames" ? options.frames : options.levels) = *n;
        } else if (arg == "--render-scale") {
            char* end = nullptr;
            const std::string copy(value);
            const float f = std::strtof(copy.c_str(), &end);
            if (copy.empty() || *end != '\0' || !(f >= 0.1f && f <= 1.0f)) {
                return bad("a number from 0.1 to 1");
            }
            options.renderScale = f;
        } else if (arg == "--screen") {
            const auto x = value.find('x');
            auto w = Number(value.substr(0, x), 1, 16384);
            auto h = x == std::string_view::npos ? std::nullopt : Number(value.substr(x + 1), 1, 16384);
            if (!w || !h) {
                return bad("WIDTHxHEIGHT in pixels");
            }
            options.screenWidth = static_cast<int>(*w);
            options.screenHeight = static_cast<int>(*h);
        } else if (arg == "--dpi") {
            auto n = Number(value, 1, 10000);
            if (!n) {
                return bad("a whole number from 1 to 10000");
            }
            options.dpi = static_cast<float>(*n);
        } else {
            fmt::print(stderr, "harvest-arm: unknown option '{}'\n", arg);
            return false;
        }
    }
    return true;
}

// Drawing-buffer pixels per device pixel: each CSS pixel drawn once (a dense phone draws a third
// of its pixels along each side and the browser scales the picture up, as phone games do).
float DefaultRenderScale() {
    const double ratio = std::max(harvest_device_pixel_ratio(), 1.0);
    return static_cast<float>(std::clamp(1.0 / (ratio * CSS_PIXELS_PER_BUFFER_PIXEL), 0.1, 1.0));
}

// The touch targets in CSS pixels (see harvest_targets).
void PublishTargets() {
    float t[11];
    std::fill(std::begin(t), std::end(t), std::numeric_limits<float>::quiet_NaN());
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const float perCss = cssWidth > 0 ? static_cast<float>(engine::Screen::Width() / cssWidth) : 1.0f;
    const float height = static_cast<float>(engine::Screen::Height());
    auto put = [&](int at, glm::vec2 screen) {
        t[at] = screen.x / perCss;
        t[at + 1] = (height - screen.y) / perCss;
    };
    glm::vec2 centre{0.0f};
    float range = 0;
    if (harvest::JoystickOnScreen(&centre, &range)) {
        put(0, centre);
        t[2] = range / perCss;
    }
    engine::World* world = engine::World::Current();
    auto* play = world ? world->FindObjectOfType<PlayButtonUI>(true) : nullptr;
    if (play && harvest::TouchableButtonCentre(play->m_Next.Get(), &centre)) {
        put(3, centre);
    }
    auto* cycleEnd = world ? world->FindObjectOfType<CycleEndUI>(true) : nullptr;
    if (cycleEnd && harvest::TouchableButtonCentre(cycleEnd->m_ContinueButton.Get(), &centre)) {
        put(5, centre);
    }
    auto* completed = world ? world->FindObjectOfType<LevelCompletedUI>(true) : nullptr;
    if (completed && harvest::TouchableButtonCentre(completed->m_NextButton.Get(), &centre)) {
        put(7, centre);
    }
    auto* swap = SwappingButtonsUIManager::Instance.Get();
    if (swap && harvest::TouchableButtonCentre(swap->m_NextButton.Get(), &centre)) {
        put(9, centre);
    }
    harvest_targets(t);
}

// Everything a run holds, for the page's frame callback.
struct Run {
    Options options;
    bool inPage = false;
    std::unique_ptr<engine::Store> store;
    engine::LocalStorageSlots slots;
    std::unique_ptr<engine::AudioBackend> sound;
    std::unique_ptr<harvest::Game> game;
    std::unique_ptr<harvest::WebShell> shell;
    std::unique_ptr<harvest::Trace> trace;
    std::unique_ptr<harvest::Bot> bot;
    std::optional<engine::DynamicResolution> resolution; // without --render-scale
    harvest::ProgressTracker tracker;
    std::optional<harvest::RunLimit> limit; // once the game is made
    long long frames = 0;
    bool ended = false;
    bool paused = false;
    double startMs = 0;
    double lastMs = 0;
    double simulatedSeconds = 0;

    // Whether the run goes on for another frame; the bot's move for it.
    bool BeforeFrame() {
        if (limit->Reached(frames)) {
            return false;
        }
        if (bot) {
            bot->Step();
        }
        return true;
    }

    void End() {
        ended = true;
        harvest::RunSummary summary = harvest::CollectSummary(tracker, *store);
        summary.frames = static_cast<std::uint64_t>(frames);
        summary.simulatedSeconds = simulatedSeconds;
        summary.wallSeconds = (emscripten_get_now() - startMs) / 1000.0;
        summary.seed = options.seed;
        summary.autoplay = options.autoplay;
        fmt::print("{}{}\n", harvest::ToText(summary), harvest::ToJson(summary));
        std::fflush(stdout);
        bot.reset(); // the player may take over in the page
    }

    // One frame in the page: a fixed step while the bot plays, else the real time since the last.
    void PageFrame() {
        const double now = emscripten_get_now();
        if (resolution && shell) {
            const float scale = resolution->Frame(now / 1000.0);
            if (scale != shell->RenderScale()) {
                shell->SetRenderScale(scale);
                fmt::print("harvest-arm: drawing {}x{} pixels (render scale {:.3g}) to hold the frame rate\n",
                           engine::Screen::Width(), engine::Screen::Height(), scale);
            }
        }
        const double seconds = (bot && !ended) ? FRAME : std::clamp((now - lastMs) / 1000.0, 1e-4, 0.1);
        lastMs = now;
        if (!ended && !BeforeFrame()) {
            End();
        }
        game->Tick(seconds);
        if (!ended) {
            ++frames;
            simulatedSeconds += seconds;
        }
        harvest_status(static_cast<double>(frames), paused ? 1 : 0, ended ? 1 : 0, engine::Screen::Width(),
                       engine::Screen::Height());
        PublishTargets();
    }

    void SetPaused(bool hidden) {
        if (hidden == paused) {
            return;
        }
        paused = hidden;
        if (hidden) {
            emscripten_pause_main_loop();
            // Every change is in localStorage as it is made: nothing is waiting to be written.
            fmt::print("harvest-arm: the page is hidden: paused at frame {}, the save is up to date "
                       "({} stored values)\n",
                       frames, store->Entries().size());
        } else {
            lastMs = emscripten_get_now(); // the hidden time is not one long frame
            if (resolution) {
                resolution->Restart();
            }
            emscripten_resume_main_loop();
            fmt::print("harvest-arm: the page is shown again: playing on from frame {}\n", frames);
        }
        std::fflush(stdout);
        harvest_status(static_cast<double>(frames), paused ? 1 : 0, ended ? 1 : 0, engine::Screen::Width(),
                       engine::Screen::Height());
    }
};

Run* g_run = nullptr; // lives until the page goes away

void PageFrame(void*) {
    g_run->PageFrame();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    g_run->SetPaused(event->hidden != 0);
    return EM_FALSE;
}

void OpenStore(Run& run) {
    if (run.inPage && run.slots.Available()) {
        engine::TextStore::OpenResult opened = engine::TextStore::Open(run.slots, SAVE_SLOT);
        if (opened.message) {
            fmt::print("Save: {}\n", *opened.message);
        }
        run.store = std::move(opened.store);
        fmt::print("Save: the browser's storage, {} ({} stored values)\n", SAVE_SLOT,
                   run.store->Entries().size());
        return;
    }
    fmt::print("Save: none this time, playing without saving ({})\n",
               run.inPage ? "the browser keeps no storage for this page" : "headless");
    run.store = std::make_unique<engine::MemoryStore>();
}

} // namespace

int main(int argc, char** argv) {
    static Run run; // the page's frames outlive main
    g_run = &run;
    if (!Parse(argc, argv, run.options)) {
        harvest_page_failed("The game was started with a setting it does not know (see the console).");
        return 2;
    }
    run.inPage = harvest_in_page() != 0;
    if (!run.inPage && !run.options.frames && !run.options.levels) {
        run.options.frames = harvest::RunLimit::HEADLESS_FRAMES; // as the desktop's headless runs
    }
    OpenStore(run);
    engine::Store::SetCurrent(run.store.get());

    if (run.inPage) {
        run.sound = engine::OpenALBackend::Open(); // starts suspended; the first touch resumes it
    }
    if (!run.sound) {
        // Silent, with the same synthesized clips (and so the same timing) as when it sounds.
        run.sound = std::make_unique<engine::NullAudioBackend>(false);
    }
    if (run.options.screenWidth > 0) {
        engine::Screen::Set(run.options.screenWidth, run.options.screenHeight,
                            run.options.dpi > 0 ? run.options.dpi : engine::Screen::Dpi());
    }

    harvest::GameOptions gameOptions;
    gameOptions.root = ".";
    gameOptions.seed = run.options.seed;
    gameOptions.audioBackend = run.sound.get();
    std::vector<std::string> errors;
    run.game = harvest::Game::Create(gameOptions, &errors);
    if (!run.game) {
        fmt::print(stderr, "harvest-arm: {}\n", errors.front());
        harvest_page_failed(("The game's data could not be read: " + errors.front()).c_str());
        return 1;
    }
    if (run.inPage) {
        const float scale = run.options.renderScale.value_or(DefaultRenderScale());
        if (!run.options.renderScale) {
            // Frames before pixels: a half-second with three frames of thirty late lowers the
            // scale, so the page holds 56 a second or more wherever its floor allows.
            run.resolution.emplace(engine::DynamicResolution::Options{
                .cap = scale, .floor = scale * LOWEST_SHARE_OF_THE_CAP, .lowFps = 56.0, .highFps = 58.0});
        }
        run.shell =
            harvest::WebShell::Create(*run.game, {.canvas = "#canvas", .renderScale = scale}, &errors);
        if (!run.shell) {
            fmt::print(stderr, "harvest-arm: {}\n", errors.front());
            harvest_page_failed("This browser cannot show the game: it has no WebGL 2.");
            return 1;
        }
        fmt::print("harvest-arm: drawing {}x{} pixels at {:.0f} dpi (render scale {:.3g} of {:.3g} device "
                   "pixels per CSS pixel)\n",
                   engine::Screen::Width(), engine::Screen::Height(), engine::Screen::Dpi(), scale,
                   harvest_device_pixel_ratio());
    } else {
        harvest::content::InstallLook(*run.game); // the page's scene holds the same objects
    }

    run.game->GetEngine().AddSystem(run.tracker);
    run.limit.emplace(harvest::RunLimit::Limits{.frames = run.options.frames, .levels = run.options.levels},
                      run.tracker, *run.game);
    if (run.options.trace) {
        run.trace = std::make_unique<harvest::Trace>(stdout);
        harvest::Trace* trace = run.trace.get();
        run.game->OnLevelSceneComposed([trace] { trace->SceneComposed(); });
        run.game->GetEngine().AddSystem(*run.trace);
        run.game->Analytics().AddSink(*run.trace);
    }
    if (run.options.autoplay) {
        run.bot = std::make_unique<harvest::Bot>(run.game->Finger(), run.options.seed);
    }
    run.startMs = run.lastMs = emscripten_get_now();

    if (run.inPage) {
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
        emscripten_set_main_loop_arg(PageFrame, nullptr, 0, EM_TRUE); // never returns
        return 0;
    }
    while (run.BeforeFrame()) {
        run.game->Tick(FRAME);
        ++run.frames;
        run.simulatedSeconds += FRAME;
    }
    run.End();
    if (run.trace) {
        run.game->Analytics().RemoveSink(*run.trace);
        run.game->GetEngine().RemoveSystem(*run.trace);
    }
    run.game->GetEngine().RemoveSystem(run.tracker);
    run.game.reset();
    engine::Store::SetCurrent(nullptr);
    return 0;
}
