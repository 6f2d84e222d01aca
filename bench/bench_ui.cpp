// The interface's costs on the real game, drawn offscreen by the GLES 3 back end (Mesa's software
// rasteriser here).
//
// BM_PaintUiAtlas: building the interface atlas at start-up: the painted shapes and icon-font
// glyphs on the CPU, then the six tree and three tool pictures rendered from their meshes and
// read back. Wall time per build; counters: the two parts' milliseconds.
//
// BM_HudFrame: one frame of the game in play at 540 x 960 with the whole HUD up. Counters: the
// UI's draw calls and quads per frame (the UI is meant to stay one batch).
#include "app/Game.h"
#include "app/content/Look.h"
#include "app/content/UiArt.h"

#include "engine/base/Log.h"
#include "engine/render/gles3/EglOffscreenContext.h"
#include "engine/render/gles3/GlApi.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"
#include "game/core/LevelController.h"
#include "game/ui/SwappingButtonsUIManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

struct LookedGame {
    engine::MemoryStore store;
    std::unique_ptr<engine::gles3::EglOffscreenContext> context;
    std::unique_ptr<engine::gles3::Gles3Renderer> renderer;
    std::unique_ptr<harvest::Game> game;

    bool Make(benchmark::State& state) {
        engine::Log::SetEcho(false);
        store.SetInt("FIRSTPLAY", 1);
        engine::Store::SetCurrent(&store);
        context = engine::gles3::EglOffscreenContext::Create(540, 960);
        if (!context) {
            state.SkipWithError("no offscreen GLES 3 context");
            return false;
        }
        renderer = std::make_unique<engine::gles3::Gles3Renderer>(*context);
        harvest::content::RegisterMeshes(renderer->Meshes());
        std::vector<std::string> errors;
        harvest::GameOptions options;
        options.root = HARVEST_SOURCE_DIR;
        game = harvest::Game::Create(options, &errors);
        if (!game) {
            state.SkipWithError(errors.front().c_str());
            return false;
        }
        harvest::content::InstallLook(*game);
        return true;
    }
    ~LookedGame() {
        game.reset();
        renderer.reset();
        context.reset();
        engine::Store::SetCurrent(nullptr);
    }
};

void BM_PaintUiAtlas(benchmark::State& state) {
    LookedGame looked;
    if (!looked.Make(state)) {
        return;
    }
    double shapes = 0.0, meshes = 0.0;
    for (auto _ : state) {
        const harvest::content::AtlasTimes times =
            harvest::content::PaintUiAtlas(*looked.renderer, looked.game->Assets());
        glFinish();
        shapes += times.shapesMs;
        meshes += times.meshesMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["shapes_ms"] = shapes / n;
    state.counters["meshes_ms"] = meshes / n;
}
BENCHMARK(BM_PaintUiAtlas)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HudFrame(benchmark::State& state) {
    LookedGame looked;
    if (!looked.Make(state)) {
        return;
    }
    harvest::content::PaintUiAtlas(*looked.renderer, looked.game->Assets());
    looked.game->GetEngine().AddSystem(*looked.renderer);
    looked.game->GetEngine().Run(60);
    Pelloria::Level::LevelController::Current()->SetCurrentLevelState(
        Corvane::Core::LevelStateCollectionBase::Started);
    SwappingButtonsUIManager::Instance->ActiveSawBladeButton();
    looked.game->GetEngine().Run(60);
    long long uiCalls = 0, uiQuads = 0;
    for (auto _ : state) {
        looked.game->Tick(1.0 / 60.0);
        glFinish();
        uiCalls += looked.renderer->LastFrame().uiDrawCalls;
        uiQuads += looked.renderer->LastFrame().uiQuads;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ui_draw_calls"] = static_cast<double>(uiCalls) / n;
    state.counters["ui_quads"] = static_cast<double>(uiQuads) / n;
    looked.game->GetEngine().RemoveSystem(*looked.renderer);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
