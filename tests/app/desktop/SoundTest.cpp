// The game's sound on the desktop: a real device plays synthesized clips; without one the game
// starts silent and says so once. OpenAL reads its driver choice once per process, so each case
// runs in a process of its own.
#include "app/desktop/Desktop.h"

#include "app/Game.h"
#include "engine/base/Log.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

int Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
    }
    return ok ? 0 : 1;
}

// The game on `sound` (null: the game's own silent back end), from the repository's assets; null,
// with why appended to `errors`, when it cannot start. The store must outlive the game.
std::unique_ptr<harvest::Game> SoundedGame(engine::AudioBackend* sound, std::vector<std::string>* errors) {
    harvest::GameOptions options;
    options.root = HARVEST_SOURCE_DIR;
    options.audioBackend = sound;
    return harvest::Game::Create(options, errors);
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SoundTest, WithADeviceTheGameStartsWithSynthesizedSound) {
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "null", 1);
            auto sound = harvest::OpenSound();
            if (!sound) {
                std::fprintf(stderr, "failed: no device on the null driver\n");
                std::exit(1);
            }
            engine::MemoryStore store;
            engine::Store::SetCurrent(&store);
            std::vector<std::string> errors;
            auto game = SoundedGame(sound.get(), &errors);
            if (!game) {
                std::fprintf(stderr, "failed: %s\n", errors.front().c_str());
                std::exit(1);
            }
            int failures = Check(&game->Sound().Backend() == sound.get(), "the game plays on the device");
            const auto click = game->Sound().Play("ButtonClick");
            failures += Check(click.has_value(), "a click plays");
            failures += Check(click && click->lengthSamples > 0, "the click has its synthesized samples");
            failures += Check(click && sound->IsVoiceActive(click->voice), "the device holds the voice");
            for (int i = 0; i < 10; ++i) {
                game->Tick();
            }
            game.reset();
            engine::Store::SetCurrent(nullptr);
            std::exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SoundTest, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            int warnings = 0;
            engine::Log::SetEcho(false);
            engine::Log::SetSink([&](engine::LogLevel level, std::string_view message) {
                warnings += level == engine::LogLevel::Warning &&
                            message.find("Sound is off") != std::string_view::npos;
            });
            auto sound = harvest::OpenSound();
            engine::MemoryStore store;
            engine::Store::SetCurrent(&store);
            auto game = SoundedGame(sound.get(), nullptr);
            int failures = Check(sound == nullptr, "no device opens");
            failures += Check(game != nullptr, "the game starts anyway");
            if (game) {
                failures += Check(game->Sound().Play("ButtonClick").has_value(), "sounds still keep time");
                for (int i = 0; i < 10; ++i) {
                    game->Tick();
                }
            }
            failures += Check(warnings == 1, "the missing device is reported once");
            game.reset();
            engine::Store::SetCurrent(nullptr);
            engine::Log::SetSink(nullptr);
            std::exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
