// The harvest-arm program as a player starts it: its flags, its save handling, its outputs, and
// that a seed replays the same game. The program is the one built next to these tests.
#include "GameSession.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace harvest::testing {
namespace {

// This test program is build/tests/test_integration; the game is build/app/harvest-arm.
std::string ProgramPath() {
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path() / ".." / "app" / "harvest-arm").lexically_normal().string();
}

struct Result {
    int code = -1;
    std::string output; // stdout and stderr
};

// `shellPrefix` runs first in the same shell (a limit for the program, say).
Result RunProgram(const std::string& arguments, const std::string& shellPrefix = "") {
    Result result;
    const std::string command = shellPrefix + ProgramPath() + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        result.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(ProgramPath())) << ProgramPath() << " is not built";
    }
};

TEST_F(Program, BadFlagsAndValuesExitWithTwoNamingTheProblem) {
    struct Case {
        const char* arguments;
        const char* named;
    };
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
        auto opened = engine::SqliteStore::Open(save);
        ASSERT_TRUE(opened.store);
        opened.store->SetInt("cln_", 4);
        opened.store->SetFloat("volume", 0.5f);
        opened.store->SetString("save_f_s", "{\"states\":[true,\"x\"]}");
    }
    const Result result = RunProgram("--dump-store --save " + save);
    ASSERT_EQ(result.code, 0) << result.output;
    const auto dump = nlohmann::json::parse(result.output.substr(result.output.find('{')), nullptr, false);
    ASSERT_TRUE(dump.is_object()) << result.output;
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
        movedAside += entry.path().filename().string().rfind("corrupt.db.corrupt-", 0) == 0 ? 1 : 0;
    }
    EXPECT_GE(movedAside, 1);
    EXPECT_NE(result.output.find("Frames: 30"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("idle"), std::string::npos) << "without --autoplay it says nobody plays";
}

TEST_F(Program, ASeedReplaysTheSameGameAndTheSummaryMatchesTheSave) {
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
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
        EXPECT_EQ(json["money"], opened.store->GetInt("CURRENCY_IN_ACCOUNT", 0));
        EXPECT_EQ(json["cycleNumber"], opened.store->GetInt("CycleNumber", 1));
        EXPECT_EQ(json["tiers"]["LENGTH"], opened.store->GetInt("CT_LENGTH", 0));
    }
    EXPECT_GT(traces[0].size(), 1000u);
    EXPECT_EQ(traces[0], traces[1]);
}


// A fresh, empty folder next to the other tests' files.
std::string FreshFolder(const std::string& name) {
    const std::string folder = (std::filesystem::path(FreshPath(name + ".placeholder")).parent_path() / name).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A dump only reads: a damaged save is reported and left where it is, a missing one not created.
TEST_F(Program, DumpStoreChangesNothingOnDisk) {
    const std::string folder = FreshFolder("dump-only");
    const std::string damaged = folder + "/damaged.db";
    {
        std::ofstream out(damaged);
        out << "this is not a database, only text long enough to look like a file of some kind";
    }
    const std::vector<std::string> before = FilesIn(folder);
    for (const std::string& save : {damaged, folder + "/missing.db"}) {
        SCOPED_TRACE(save);
        const Result result = RunProgram("--dump-store --save " + save);
        EXPECT_EQ(result.code, 1) << result.output;
        EXPECT_NE(result.output.find(save), std::string::npos) << result.output;
        EXPECT_EQ(FilesIn(folder), before);
    }
    EXPECT_EQ(ReadFile(damaged).rfind("this is not a database", 0), 0u);
}

// Where the save cannot be used, the game says so once, plays unsaved, writes nothing next to it
// and exits normally; the "Save:" line names a file only when the game uses it.
TEST_F(Program, WithoutAUsableSaveTheGamePlaysUnsaved) {
    const std::string folder = FreshFolder("no-save");
    {
        std::ofstream out(folder + "/a-file");
        out << "a file where the save's folder should be";
    }
    const std::string unwritable = folder + "/a-file/save.db";
    const Result result = RunProgram("--headless --autoplay --frames 120 --save " + unwritable);
    EXPECT_EQ(result.code, 0) << result.output;
    EXPECT_NE(result.output.find("Save: none this time, playing without saving"), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("stored values"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Frames: 120"), std::string::npos) << result.output;
}

// A second game on a save in use says so and plays unsaved; the first one's file is untouched.
TEST_F(Program, ASecondGameOnASaveInUsePlaysUnsavedAndLeavesTheFirstAlone) {
    const std::string save = SaveAtLevel("in-use.db", 2, 345);
    auto first = engine::SqliteStore::Open(save); // the first game
    ASSERT_TRUE(first.store);
    const std::vector<engine::StoreEntry> before = first.store->Entries();

    const Result second = RunProgram("--headless --autoplay --frames 900 --save " + save);
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("in use by another game"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("playing without saving"), std::string::npos) << second.output;

    EXPECT_EQ(first.store->Entries(), before);
    first.store->SetInt("CURRENCY_IN_ACCOUNT", 400);
    EXPECT_EQ(first.store->GetInt("CURRENCY_IN_ACCOUNT"), 400);
    first.store.reset();
    const Result dump = RunProgram("--dump-store --save " + save);
    EXPECT_NE(dump.output.find(R"("CURRENCY_IN_ACCOUNT":{"type":"int","value":400})"), std::string::npos)
        << dump.output;
    EXPECT_NE(dump.output.find(R"("cli_":{"type":"int","value":2})"), std::string::npos) << dump.output;
}

// Stored values the game cannot have written are read as absent, each named in a warning; the
// level's index and number stay consistent and never go below the first level.
TEST_F(Program, StoredValuesOfTheWrongKindAreNamedAndSetAside) {
    struct Case {
        const char* what;
        std::function<void(engine::Store&)> write;
        const char* warning;
        int levelNumber, money;
    };
    const int levels = CatalogueSize();
    const Case cases[] = {
        {"text for the index", [](engine::Store& s) { s.SetString("cli_", "3"); s.SetInt("cln_", 3); }, "'cli_'", 3, 0},
        {"money with a fraction", [](engine::Store& s) { s.SetFloat("CURRENCY_IN_ACCOUNT", 12.5f); }, "'CURRENCY_IN_ACCOUNT'", 1, 0},
        {"negative money", [](engine::Store& s) { s.SetInt("CURRENCY_IN_ACCOUNT", -500); }, "'CURRENCY_IN_ACCOUNT'", 1, 0},
        {"a negative number", [](engine::Store& s) { s.SetInt("cli_", 5); s.SetInt("cln_", -7); }, "'cln_'", 6, 0},
        {"an index past the catalogue", [&](engine::Store& s) { s.SetInt("cli_", 57); s.SetInt("cln_", levels + 4); }, "'cli_'", levels + 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string save = FreshPath("wrong-kind.db");
        {
            auto opened = engine::SqliteStore::Open(save);
            ASSERT_TRUE(opened.store);
            opened.store->SetInt("FIRSTPLAY", 1);
            c.write(*opened.store);
        }
        const std::string summary = save + ".json";
        const Result result = RunProgram("--headless --frames 30 --save " + save + " --summary " + summary);
        ASSERT_EQ(result.code, 0) << result.output;
        EXPECT_NE(result.output.find(c.warning), std::string::npos) << result.output;
        const auto json = nlohmann::json::parse(ReadFile(summary), nullptr, false);
        ASSERT_TRUE(json.is_object()) << result.output;
        EXPECT_EQ(json["money"], c.money);
        EXPECT_EQ(json["levelNumber"], c.levelNumber);
        EXPECT_EQ(json["levelIndex"], (c.levelNumber - 1) % levels);
    }
}


// A full disk (a file size limit here) during play: said once, the game plays on, and the save
// keeps its last consistent content.
TEST_F(Program, AFullDiskIsSaidOnceAndTheLastConsistentSaveIsKept) {
    const std::string save = SaveAtLevel("full-disk.db", 0, 50);
    const Result result = RunProgram("--headless --autoplay --frames 3000 --save " + save +
                                     " --summary " + save + ".json", "trap '' XFSZ; ulimit -f 200; ");
    EXPECT_EQ(result.code, 0) << result.output;
    std::size_t said = 0;
    for (std::size_t at = 0; (at = result.output.find("Save: cannot write", at)) != std::string::npos; ++at) {
        ++said;
    }
    EXPECT_EQ(said, 1u) << result.output;
    auto reopened = engine::SqliteStore::Open(save);
    ASSERT_TRUE(reopened.store) << reopened.message.value_or("");
    EXPECT_FALSE(reopened.message) << *reopened.message;
    EXPECT_EQ(reopened.store->GetInt("cli_", -1), 0);
    EXPECT_GE(reopened.store->GetInt("CURRENCY_IN_ACCOUNT", -1), 50);
}

} // namespace
} // namespace harvest::testing
