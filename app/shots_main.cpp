// harvest-shots: the pictures in docs/, taken offscreen (no display needed) while the bot plays a
// fresh game from the first level: play with each tool, the level completed, the next level's
// idle screen with the upgrade cards, the settings, the debug panel; then a cycle's end on the
// large sixth level.
//
//     build/app/harvest-shots                      # docs/*.png at 540 x 960
//     build/app/harvest-shots --out /tmp/shots --size 1440x3200
//
// Each picture is taken at a moment the game reaches by itself (a level state, the tool in the
// arm's hand), a little after it, so its animations have settled; the names say what they show.
#include "app/Bot.h"
#include "app/Game.h"
#include "app/desktop/Desktop.h"
#include "engine/cli/CommandLine.h"

#include "engine/debugpanel/imgui/DebugPanelWindow.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/controllers/ArmController.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManager.h"
#include "game/ui/SettingIconUI.h"
#include "game/ui/SettingUI.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#ifndef HARVEST_DEFAULT_ROOT
#define HARVEST_DEFAULT_ROOT "."
#endif

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmType;
using Pelloria::Level::LevelStateCollection;

const Corvane::Core::LevelState* State() {
    const auto* level = Corvane::Core::LevelControllerBase::Instance.Get();
    return level ? level->CurrentState() : nullptr;
}

ArmType Tool() {
    const auto* arm = Pelloria::Controllers::ArmController::Instance.Get();
    return arm ? arm->m_ActiveArm : ArmType::None;
}

int LevelNumber() {
    auto* data = Corvane::Core::LevelDataManagerBase::Instance.Get();
    return data ? data->GetCurrentLevelNo() : 0;
}

// One picture: taken once `when` has held for `settle` seconds; `act` runs once when it first
// holds (a tap, opening the panel), `after` once the picture is taken.
struct Shot {
    std::string file;
    std::function<bool()> when;
    double settle = 1.0;
    std::function<void(harvest::Game&, harvest::DesktopShell&)> act;
    std::function<void(harvest::Game&, harvest::DesktopShell&)> after;
    bool pausesBot = false; // the bot keeps its hands off while the picture settles
};

void TapButton(harvest::Game& game, const engine::Button* button) {
    glm::vec2 centre;
    if (harvest::TouchableButtonCentre(button, &centre)) {
        game.Finger().Tap(0, centre);
    }
}

// The store the game plays on while it is in use: current from its making to its end.
struct CurrentStore {
    explicit CurrentStore(engine::Store& store) { engine::Store::SetCurrent(&store); }
    ~CurrentStore() { engine::Store::SetCurrent(nullptr); }
    CurrentStore(const CurrentStore&) = delete;
    CurrentStore& operator=(const CurrentStore&) = delete;
};

// Plays a fresh game (the store starting with `stored`) until every shot is taken; 0 when all
// were, 1 otherwise (said on stderr).
int Run(const std::vector<std::pair<std::string, int>>& stored, std::vector<Shot>& shots,
        const std::string& root, const std::string& out, int width, int height) {
    engine::MemoryStore store; // saved nowhere
    for (const auto& [key, value] : stored) {
        store.SetInt(key, value);
    }
    const CurrentStore current(store); // outlives the game
    harvest::DesktopOptions desktop;
    desktop.window = false;
    desktop.width = width;
    desktop.height = height;
    harvest::PrepareScreen(desktop);
    std::vector<std::string> errors;
    harvest::GameOptions options;
    options.root = root;
    auto game = harvest::Game::Create(options, &errors);
    std::unique_ptr<harvest::DesktopShell> shell;
    if (game) {
        shell = harvest::DesktopShell::Create(*game, desktop, &errors);
    }
    if (!shell) {
        fmt::print(stderr, "harvest-shots: {}\n", errors.front());
        return 1;
    }
    harvest::Bot bot(game->Finger(), 0);

    constexpr double STEP = 1.0 / 60.0;
    constexpr long long MOST_FRAMES = 60LL * 60 * 10; // ten minutes of play
    std::size_t next = 0;
    double held = 0.0;
    bool acted = false;
    for (long long frame = 0; frame < MOST_FRAMES && next < shots.size(); ++frame) {
        Shot& shot = shots[next];
        const bool holds = shot.when();
        if (holds && !acted && shot.act) {
            shot.act(*game, *shell);
        }
        acted = acted || holds;
        held = holds ? held + STEP : 0.0;
        if (!(holds && shot.pausesBot)) {
            bot.Step();
        }
        shell->Tick(STEP);
        if (held >= shot.settle) {
            const std::string path = (std::filesystem::path(out) / shot.file).string();
            if (!shell->SaveScreenshot(path)) {
                return 1;
            }
            fmt::print("{} (level {}, frame {})\n", path, LevelNumber(), frame);
            std::fflush(stdout);
            if (shot.after) {
                shot.after(*game, *shell);
            }
            ++next;
            held = 0.0;
            acted = false;
        }
    }
    shell.reset();
    game.reset();
    if (next < shots.size()) {
        fmt::print(stderr, "harvest-shots: the game never reached the moment of {}\n", shots[next].file);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string out = std::string(HARVEST_DEFAULT_ROOT) + "/docs";
    std::string root = HARVEST_DEFAULT_ROOT;
    int width = 540;
    int height = 960;
    CLI::App app("", "harvest-shots");
    engine::cli::Style(app, "[--out DIR] [--size WxH] [--root DIR]");
    app.add_option("--out", out, "the folder the pictures go to (default: docs/ of this checkout)")
        ->type_name("DIR")
        ->check(engine::cli::NotEmpty("a folder"));
    app.add_option("--size", "the pictures' width and height in pixels, 64 to 4096 each (default 540x960)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [&](std::string& text) -> std::string {
                char end = 0;
                if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &end) != 2 || width < 64 ||
                    height < 64 || width > 4096 || height > 4096) {
                    return fmt::format("takes WIDTHxHEIGHT, 64 to 4096 each, not '{}'", text);
                }
                return {};
            },
            ""));
    app.add_option("--root", root, "the folder that holds assets/ (default: this checkout)")
        ->type_name("DIR")
        ->check(engine::cli::NotEmpty("a folder"));
    if (auto code = engine::cli::Parse(app, argc, argv, std::cout, std::cerr)) {
        return *code;
    }
    std::filesystem::create_directories(out);
    const auto started = [] { return State() == LevelStateCollectionBase::Started; };
    const auto idleWithCards = [] { return State() == LevelStateCollectionBase::Idle && LevelNumber() >= 2; };
    // A new player's game from the first level: each tool, the level completed, the next level's
    // shop, the settings, the debug panel.
    std::vector<Shot> firstLevels = {
        {"screenshot-water.png", [&] { return started() && Tool() == ArmType::WaterPipe; }, 2.5, nullptr,
         nullptr, false},
        {"screenshot-saw.png", [&] { return started() && Tool() == ArmType::SawBlade; }, 1.5, nullptr,
         nullptr, false},
        {"screenshot-vacuum.png", [&] { return started() && Tool() == ArmType::VacuumPipe; }, 1.2, nullptr,
         nullptr, false},
        {"screenshot-level-completed.png", [] { return State() == LevelStateCollectionBase::Completed; }, 5.0,
         nullptr, nullptr, true},
        {"screenshot-idle.png", idleWithCards, 1.5, nullptr, nullptr, true},
        {"screenshot-settings.png", idleWithCards, 0.8,
         [](harvest::Game& g, harvest::DesktopShell&) {
             if (auto* icon = SettingIconUI::Instance.Get()) {
                 TapButton(g, icon->m_SettingButton.Get());
             }
         },
         [](harvest::Game& g, harvest::DesktopShell&) {
             if (auto* screen = SettingUI::Instance.Get()) {
                 TapButton(g, screen->m_CloseButton.Get());
             }
         },
         true},
        {"screenshot-debug-panel.png", [&] { return started() && LevelNumber() >= 2; }, 1.0,
         [](harvest::Game&, harvest::DesktopShell& s) { s.Panel().SetOpen(true); },
         [](harvest::Game&, harvest::DesktopShell& s) { s.Panel().SetOpen(false); }, false},
    };
    // A returning player on the large sixth level, whose first cycle ends before the field is done.
    std::vector<Shot> largeLevel = {
        {"screenshot-cycle-end.png", [] { return State() == LevelStateCollection::CycleEnd; }, 2.0, nullptr,
         nullptr, true},
    };
    const int code = Run({}, firstLevels, root, out, width, height);
    if (code != 0) {
        return code;
    }
    return Run({{"cli_", 5}, {"FIRSTPLAY", 1}}, largeLevel, root, out, width, height);
}
