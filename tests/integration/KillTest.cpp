// The game killed at random moments while the bot plays, always on the same save: after every
// kill the save opens without a word, every stored value follows the game's rules, and the
// progress never goes back. HARVEST_KILLS sets how many kills (a few here; `make soak` runs 200).
#include "GameSession.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace harvest::testing {
namespace {

std::string ProgramPath() {
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path() / ".." / "app" / "harvest-arm").lexically_normal().string();
}

int Kills() {
    const char* text = std::getenv("HARVEST_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 6;
}

TEST(KillTest, KilledAtRandomMomentsTheSaveStaysWholeAndProgressNeverGoesBack) {
    const std::string save = FreshPath("kills.db");
    const int kills = Kills();
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> waitMs(30, 900);
    int lastLevel = 1;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        const std::string seed = std::to_string(kill);
        const pid_t pid = fork();
        if (pid == 0) {
            // Quiet: only the save matters here.
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execl(ProgramPath().c_str(), "harvest-arm", "--headless", "--autoplay", "--frames", "10000000",
                  "--seed", seed.c_str(), "--save", save.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself: " << status;

        auto opened = engine::SqliteStore::Open(save);
        ASSERT_TRUE(opened.store) << opened.message.value_or("");
        EXPECT_FALSE(opened.message) << *opened.message;
        const int level = opened.store->GetInt("cln_", 1);
        EXPECT_GE(level, lastLevel) << "the level went back";
        lastLevel = level;
        opened.store.reset();

        // The game starts again on what the kill left and finds it in order.
        GameSession restart(save, static_cast<std::uint32_t>(kill));
        ASSERT_TRUE(restart.Ok());
        restart.Frame();
        ExpectStoredKeysFollowTheRules(restart.store());
    }
#ifndef __SANITIZE_ADDRESS__
    // Not a test of nothing: the kills met games that got on (under the sanitizers a run is too
    // slow to finish a level in the time before its kill).
    EXPECT_GT(lastLevel, 1) << "the bot completed no level in " << kills << " runs";
#endif
}

} // namespace
} // namespace harvest::testing
