// The harvest-arm program as a player starts it: its flags, its save handling, its outputs, and
// that a seed replays the same game. The program is the one built next to these tests.
#include "GameSession.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace harvest::testing {
namespace {

// This test program is build/tests/test_integration; the game is build/app/harvest-arm.
std::string ProgramPath() {
    // On Linux this link names the running test binary, so the result does not depend on the
    // directory the tests are started from.
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    // The ".." is folded away as text, without touching the disk, so a path comes back even when
    // the game is not built; SetUp checks that it exists.
    return (self.parent_path() / ".." / "app" / "harvest-arm").lexically_normal().string();
}

// The code stays -1 when the program could not be started.
struct Result {
    int code = -1;
    std::string output; // stdout and stderr
};

// The arguments go through a shell as they are, so a space splits them: a save path passed here
// must not contain one.
Result RunProgram(const std::string& arguments) {
    Result result;
    const std::string command = ProgramPath() + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    // Reads until the pipe closes, before pclose waits for the exit; a child facing a full, unread
    // pipe would block.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        result.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    // WEXITSTATUS means something only after a normal exit, so any other ending keeps -1, which no
    // test accepts.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A file that cannot be opened reads as an empty string, which the callers' checks then reject.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Program : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(ProgramPath())) << ProgramPath() << " is not built";
    }
};

TEST_F(Program, BadFlagsAndValuesExitWithTwoNamingTheProblem) {
    struct Case {
        const char* arguments;
        const char* named;
    };
    // Each value misses in its own way: absent, zero, trailing letters, negative, or 4294967296,
    // one more than 32 unsigned bits hold.
    const Case cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--frames", "--frames needs a number"},
        {"--frames 0", "not '0'"},
        {"--frames 12x", "not '12x'"},
        {"--levels -3", "not '-3'"},
        {"--seed 4294967296", "not '4294967296'"},
        {"--speed fast", "--speed takes max or real, not 'fast'"},
        {"--save", "--save needs a file path"},
        {"--trace", "--trace needs a file path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Result result = RunProgram(std::string(c.arguments));
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.output.find(c.named), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("usage: harvest-arm"), std::string::npos);
    }
}

TEST_F(Program, DumpStorePrintsEveryValueWithItsType) {
    const std::string save = FreshPath("dump.db");
    {
        // The inner scope closes this store before the program opens the same file.
        auto opened = engine::SqliteStore::Open(save);
        ASSERT_TRUE(opened.store);
        opened.store->SetInt("cln_", 4);
        opened.store->SetFloat("volume", 0.5f);
        opened.store->SetString("save_f_s", "{\"states\":[true,\"x\"]}");
    }
    const Result result = RunProgram("--dump-store --save " + save);
    ASSERT_EQ(result.code, 0) << result.output;
    // Starts at the first brace, because stderr is mixed into the output and may put text ahead of
    // the JSON.
    const auto dump = nlohmann::json::parse(result.output.substr(result.output.find('{')), nullptr, false);
    ASSERT_TRUE(dump.is_object()) << result.output;
    // Key order does not matter in this comparison, and 0.5 is exact as a float. The stored JSON
    // text must come back as a string, not as a nested object.
    EXPECT_EQ(dump, nlohmann::json::parse(R"({"cln_":{"type":"int","value":4},
        "save_f_s":{"type":"string","value":"{\"states\":[true,\"x\"]}"},
        "volume":{"type":"float","value":0.5}})"));
}

TEST_F(Program, ACorruptSaveIsMovedAsideAndTheGameStillRuns) {
    const std::string save = FreshPath("corrupt.db");
    {
        std::ofstream out(save);
        out << "this is not a database, just some text that is long enough to look like a file";
    }
    const Result result = RunProgram("--headless --frames 30 --save " + save);
    EXPECT_EQ(result.code, 0) << result.output;
    int movedAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(save).parent_path())) {
        // rfind from position 0 tests for a prefix. FreshPath does not remove files moved aside by
        // earlier runs, so the count may exceed one.
        movedAside += entry.path().filename().string().rfind("corrupt.db.corrupt-", 0) == 0 ? 1 : 0;
    }
    EXPECT_GE(movedAside, 1);
    EXPECT_NE(result.output.find("Frames: 30"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("idle"), std::string::npos) << "without --autoplay it says nobody plays";
}

TEST_F(Program, ASeedReplaysTheSameGameAndTheSummaryMatchesTheSave) {
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        // Each run gets its own empty save; sharing one would start the second run from the first
        // one's progress.
        const std::string save = FreshPath("seeded" + std::to_string(run) + ".db");
        const std::string summary = save + ".summary.json";
        const Result result = RunProgram("--headless --autoplay --seed 5 --frames 4000 --save " + save +
                                         " --trace " + save + ".trace --summary " + summary);
        ASSERT_EQ(result.code, 0) << result.output;
        traces[run] = ReadFile(save + ".trace");

        const auto json = nlohmann::json::parse(ReadFile(summary), nullptr, false);
        ASSERT_TRUE(json.is_object());
        EXPECT_EQ(json["frames"], 4000);
        EXPECT_EQ(json["seed"], 5);
        EXPECT_EQ(json["autoplay"], true);
        EXPECT_GE(json["cyclesEnded"].get<int>(), 1) << "the bot did not end a cycle in 4000 frames";
        auto opened = engine::SqliteStore::Open(save);
        ASSERT_TRUE(opened.store);
        // The fallbacks stand for keys the game has not written yet: no money, cycle 1, tier 0.
        EXPECT_EQ(json["money"], opened.store->GetInt("CURRENCY_IN_ACCOUNT", 0));
        EXPECT_EQ(json["cycleNumber"], opened.store->GetInt("CycleNumber", 1));
        EXPECT_EQ(json["tiers"]["LENGTH"], opened.store->GetInt("CT_LENGTH", 0));
    }
    // Without this, two missing traces would compare equal.
    EXPECT_GT(traces[0].size(), 1000u);
    EXPECT_EQ(traces[0], traces[1]);
}

} // namespace
} // namespace harvest::testing
