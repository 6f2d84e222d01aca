#pragma once
// A game made from the repository's assets and played by the bot from one seed, on a store of its
// own in memory, with the log's echo off while it lives. The tests that play one seed twice,
// changing one thing (the look, the renderer, the screen), build both games with it and compare
// what happened.
#include "app/Bot.h"
#include "app/Game.h"

#include "engine/base/Log.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app_test {

class BotGame {
public:
    // When the game cannot be made, the test fails with the reason and Get() is null.
    explicit BotGame(std::uint32_t seed) {
        engine::Log::SetEcho(false);
        engine::Store::SetCurrent(&_store);
        harvest::GameOptions options;
        options.root = HARVEST_SOURCE_DIR;
        options.seed = seed;
        std::vector<std::string> errors;
        _game = harvest::Game::Create(options, &errors);
        if (!_game) {
            ADD_FAILURE() << ::testing::PrintToString(errors);
            return;
        }
        _bot.emplace(_game->Finger(), seed);
    }
    ~BotGame() {
        _bot.reset();
        _game.reset();
        engine::Store::SetCurrent(nullptr);
        engine::Log::SetEcho(true);
    }
    BotGame(const BotGame&) = delete;
    BotGame& operator=(const BotGame&) = delete;

    harvest::Game* Get() { return _game.get(); }
    // The bot's touch for the next frame; the caller then ticks the game (or the shell around it).
    void Step() { _bot->Step(); }

private:
    engine::MemoryStore _store;
    std::unique_ptr<harvest::Game> _game;
    std::optional<harvest::Bot> _bot;
};

} // namespace app_test
