// The level reward when the game is killed on the completion screen. A game plays level 1 with
// the bot; at every frame from Completed until the next level is in, a copy of the game (a forked
// process, its save a real SQLite file holding what the game had stored) plays that frame and is
// killed with SIGKILL. A restart on each save left behind must end with the reward paid exactly
// once: the same balance, level and number as the game that was never killed.
#include "GameSession.h"

#include "engine/store/memory/MemoryStore.h"
#include "game/ui/LevelCompletedUI.h"

#include <fmt/format.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <set>

namespace harvest::testing {
namespace {

using Corvane::Core::LevelStateCollectionBase;

std::vector<engine::StoreEntry> ReadSave(const std::string& path) {
    auto read = engine::SqliteStore::OpenReadOnly(path);
    return read.store ? read.store->Entries() : std::vector<engine::StoreEntry>{};
}

int StoredInt(const std::vector<engine::StoreEntry>& entries, const std::string& key, int absent = -1) {
    for (const engine::StoreEntry& entry : entries) {
        if (entry.key == key && entry.type == engine::StoreType::Int) {
            return std::get<int>(entry.value);
        }
    }
    return absent;
}

TEST(RewardOnKill, KilledAtEveryFrameOfTheCompletionScreenTheRewardIsPaidOnce) {
    engine::MemoryStore memory;
    engine::Store::SetCurrent(&memory);
    GameOptions options;
    options.root = HARVEST_SOURCE_DIR;
    std::vector<std::string> errors;
    auto game = Game::Create(options, &errors);
    ASSERT_NE(game, nullptr) << ::testing::PrintToString(errors);
    Bot bot(game->Finger(), 0);
    auto frame = [&] {
        bot.Step();
        game->Tick();
    };

    int frames = 0;
    while (CurrentLevelState() != LevelStateCollectionBase::Completed && frames < 20000) {
        frame();
        ++frames;
    }
    ASSERT_EQ(CurrentLevelState(), LevelStateCollectionBase::Completed) << "level 1 not completed";

    // From the frame after Completed until a few frames into the next level's scene. Under the
    // sanitizers, where a fork costs a hundred times more, every fifth frame: the saves a kill
    // can leave each last for many frames.
#ifdef __SANITIZE_ADDRESS__
    constexpr int EVERY = 5;
#else
    constexpr int EVERY = 1;
#endif
    const int scenes = game->LevelScenesLoaded();
    std::vector<std::string> saves;
    int after = 0;
    while (after < 5 && frames < 40000) {
        if (frames % EVERY != 0) {
            frame();
            ++frames;
            after += game->LevelScenesLoaded() > scenes ? 1 : 0;
            continue;
        }
        const std::string save = FreshPath("reward-kill-" + std::to_string(saves.size()) + ".db");
        saves.push_back(save);
        const pid_t pid = fork();
        if (pid == 0) {
            auto opened = engine::SqliteStore::Open(save);
            if (!opened.store) {
                _exit(2);
            }
            {
                engine::Store::Batch batch(*opened.store);
                for (const engine::StoreEntry& entry : memory.Entries()) {
                    std::visit(
                        [&](const auto& v) {
                            using T = std::decay_t<decltype(v)>;
                            if constexpr (std::is_same_v<T, int>) {
                                opened.store->SetInt(entry.key, v);
                            } else if constexpr (std::is_same_v<T, float>) {
                                opened.store->SetFloat(entry.key, v);
                            } else {
                                opened.store->SetString(entry.key, v);
                            }
                        },
                        entry.value);
                }
            }
            engine::Store::SetCurrent(opened.store.get());
            frame();
            raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "frame " << frames << ": " << status;
        frame();
        ++frames;
        after += game->LevelScenesLoaded() > scenes ? 1 : 0;
    }
    ASSERT_GT(game->LevelScenesLoaded(), scenes) << "the next level never came";
    const std::vector<engine::StoreEntry> unkilled = memory.Entries();
    const int money = StoredInt(unkilled, "CURRENCY_IN_ACCOUNT");
    ASSERT_GE(money, LevelCompletedUI::REWARD_FOR_COMPLETION);
    game.reset();

    // A restart is decided by the save alone, so each different save left behind is restarted once.
    std::map<std::string, int> distinct; // save's contents -> first frame that left it
    for (std::size_t i = 0; i < saves.size(); ++i) {
        std::string contents;
        for (const engine::StoreEntry& entry : ReadSave(saves[i])) {
            std::visit([&](const auto& v) { contents += entry.key + "=" + fmt::format("{}", v) + ";"; },
                       entry.value);
        }
        ASSERT_FALSE(contents.empty()) << "frame " << i << " left an empty save";
        distinct.emplace(contents, static_cast<int>(i));
    }
    EXPECT_GE(distinct.size(), 2u) << "kills before and after the payment leave different saves";
    for (const auto& [contents, first] : distinct) {
        SCOPED_TRACE("killed " + std::to_string(first + 1) + " frames after Completed: " + contents);
        {
            GameSession restart(saves[static_cast<std::size_t>(first)]);
            ASSERT_TRUE(restart.Ok());
            for (int i = 0; i < 10; ++i) {
                restart.Frame();
            }
            // A reward paid on the restart is reported as Next would have reported it.
            const bool paidNow = contents.find("REWARD_OWED=") != std::string::npos;
            int reported = 0;
            for (const engine::AnalyticsEvent& event : restart.game().AnalyticsEvents()) {
                const auto* resource = std::get_if<engine::ResourceEvent>(&event);
                reported += resource && resource->itemId == "LevelEndBonus" ? 1 : 0;
            }
            EXPECT_EQ(reported, paidNow ? 1 : 0);
        }
        const std::vector<engine::StoreEntry> after = ReadSave(saves[static_cast<std::size_t>(first)]);
        EXPECT_EQ(StoredInt(after, "CURRENCY_IN_ACCOUNT"), money);
        EXPECT_EQ(StoredInt(after, "cli_"), 1);
        EXPECT_EQ(StoredInt(after, "cln_"), 2);
        EXPECT_EQ(StoredInt(after, "REWARD_OWED"), -1) << "nothing is owed once it is paid";
    }
    for (const std::string& save : saves) {
        for (const char* suffix : {"", "-wal", "-shm", ".trace"}) {
            std::filesystem::remove(save + suffix);
        }
    }
    engine::Store::SetCurrent(nullptr);
}

} // namespace
} // namespace harvest::testing
