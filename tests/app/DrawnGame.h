#pragma once
// A game made from the repository's assets and dressed to be drawn, as the shells have it: a
// 540 x 960 offscreen GLES 3 context, the renderer with the game's meshes and settings, the game
// on a store of its own in memory, its look installed and the interface atlas painted. The log's
// echo is off while it lives. The renderer draws only while Draw(true) has it in the game's
// engine, so waits that need no picture run faster.
#include "app/Game.h"
#include "app/content/Look.h"
#include "app/content/UiArt.h"

#include "engine/base/Log.h"
#include "engine/render/gles3/EglOffscreenContext.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace app_test {

class DrawnGame {
public:
    // Opens on the level of index `level` (counted from 0, stored as the save's current level);
    // 0 leaves the save empty, which opens on the first. When a part cannot be made, the test
    // fails with the reason and Ok() is false.
    explicit DrawnGame(int level = 0) {
        engine::Log::SetEcho(false);
        engine::Store::SetCurrent(&_store);
        if (level > 0) {
            _store.SetInt("cli_", level); // the level the game opens on, counted from 0
        }
        _context = engine::gles3::EglOffscreenContext::Create(540, 960);
        if (!_context) {
            ADD_FAILURE() << "no offscreen GLES 3 context";
            return;
        }
        _renderer = std::make_unique<engine::gles3::Gles3Renderer>(*_context);
        if (!_renderer->IsReady()) {
            ADD_FAILURE() << "the renderer did not start on the offscreen context";
            return;
        }
        harvest::content::RegisterMeshes(_renderer->Meshes());
        harvest::content::ConfigureRenderer(*_renderer);
        harvest::GameOptions options;
        options.root = HARVEST_SOURCE_DIR;
        std::vector<std::string> errors;
        _game = harvest::Game::Create(options, &errors);
        if (!_game) {
            ADD_FAILURE() << ::testing::PrintToString(errors);
            return;
        }
        harvest::content::InstallLook(*_game);
        _atlasTimes = harvest::content::PaintUiAtlas(*_renderer, _game->Assets());
    }
    ~DrawnGame() {
        if (_game) {
            Draw(false);
        }
        _game.reset();
        _renderer.reset();
        _context.reset();
        engine::Store::SetCurrent(nullptr);
        engine::Log::SetEcho(true);
    }
    DrawnGame(const DrawnGame&) = delete;
    DrawnGame& operator=(const DrawnGame&) = delete;

    bool Ok() const { return _game != nullptr; }
    harvest::Game& Get() { return *_game; }
    engine::gles3::Gles3Renderer& Renderer() { return *_renderer; }
    const harvest::content::AtlasTimes& AtlasTimes() const { return _atlasTimes; }

    // Adds the renderer to the game's engine or takes it out.
    void Draw(bool on) {
        if (on != _drawing) {
            on ? _game->GetEngine().AddSystem(*_renderer) : _game->GetEngine().RemoveSystem(*_renderer);
            _drawing = on;
        }
    }

private:
    engine::MemoryStore _store;
    std::unique_ptr<engine::gles3::EglOffscreenContext> _context;
    std::unique_ptr<engine::gles3::Gles3Renderer> _renderer;
    std::unique_ptr<harvest::Game> _game;
    harvest::content::AtlasTimes _atlasTimes;
    bool _drawing = false;
};

} // namespace app_test
