// One seed plays one game in every mode: headless on the phone-sized default screen, and drawn
// offscreen by the desktop shell (the renderer, the look, an eighth-sized screen at the desktop's
// density), as --headless and --screenshot run it. The bot steers in pixels of whatever screen
// there is, so a screen-bound threshold in it would part the two games within the first level.
#include "app/Summary.h"
#include "app/Trace.h"
#include "app/desktop/Desktop.h"
#include "engine/core/Screen.h"
#include "tests/app/BotGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int LEVELS = 2;
constexpr int MOST_FRAMES = 20000;

struct Played {
    std::string trace;
    int levels = 0;
    int screenWidth = 0;
};

Played Play(bool drawn) {
    Played run;
    harvest::DesktopOptions desktop;
    desktop.window = false;
    desktop.width = 135;
    desktop.height = 240;
    if (drawn) {
        harvest::PrepareScreen(desktop);
    }
    app_test::BotGame played(5);
    harvest::Game* game = played.Get();
    if (!game) {
        return run;
    }
    std::unique_ptr<harvest::DesktopShell> shell;
    if (drawn) {
        std::vector<std::string> errors;
        shell = harvest::DesktopShell::Create(*game, desktop, &errors);
        if (!shell) {
            ADD_FAILURE() << ::testing::PrintToString(errors);
            return run;
        }
    }
    run.screenWidth = engine::Screen::Width();
    std::FILE* file = std::tmpfile();
    {
        harvest::Trace trace(file);
        harvest::ProgressTracker tracker;
        game->GetEngine().AddSystem(tracker);
        game->OnLevelSceneComposed([&] { trace.SceneComposed(); });
        game->GetEngine().AddSystem(trace);
        game->Analytics().AddSink(trace);
        int scenesWhenDone = -1;
        for (int frame = 0; frame < MOST_FRAMES; ++frame) {
            if (tracker.LevelsCompleted() >= LEVELS) {
                scenesWhenDone = scenesWhenDone < 0 ? game->LevelScenesLoaded() : scenesWhenDone;
                if (game->LevelScenesLoaded() > scenesWhenDone) {
                    break;
                }
            }
            played.Step();
            if (shell) {
                shell->Tick(1.0 / 60.0);
            } else {
                game->Tick(1.0 / 60.0);
            }
        }
        run.levels = tracker.LevelsCompleted();
        shell.reset();
        game->Analytics().RemoveSink(trace);
        game->GetEngine().RemoveSystem(trace);
        game->GetEngine().RemoveSystem(tracker);
    }
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        run.trace.append(buffer, n);
    }
    std::fclose(file);
    return run;
}

} // namespace

TEST(SameGameEveryMode, HeadlessAndDrawnOffscreenPlayTheSameLevelsEventForEvent) {
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    const float dpi = engine::Screen::Dpi();
    const Played headless = Play(false);
    const Played drawn = Play(true);
    engine::Screen::Set(width, height, dpi);

    ASSERT_EQ(headless.levels, LEVELS) << "the bot did not complete the levels";
    EXPECT_EQ(drawn.levels, LEVELS);
    EXPECT_EQ(headless.screenWidth, width);
    EXPECT_EQ(drawn.screenWidth, 135) << "the drawn game did not run on its own screen";
    // The first line where they part, to say where play changed.
    std::size_t at = 0;
    while (at < headless.trace.size() && at < drawn.trace.size() && headless.trace[at] == drawn.trace[at]) {
        ++at;
    }
    const std::size_t lineStart = headless.trace.rfind('\n', at == 0 ? 0 : at - 1);
    EXPECT_EQ(headless.trace, drawn.trace)
        << "parted at: " << headless.trace.substr(lineStart == std::string::npos ? 0 : lineStart + 1, 120);
}
