// The harvest-arm program as a player starts it: its flags, its save handling, its outputs, and
// that a seed replays the same game. The program is the one built next to these tests.
#include "GameSession.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace harvest::testing {
namespace {

// This test program is build/tests/test_integration; the game is build/app/harvest-arm.
std::string ProgramPath() {
    // On Linux /proc/self/exe links to the running test binary, so the path doesn't depend on the
    // folder the tests are started from. lexically_normal folds the ".." as text:
    // build/tests/../app/harvest-arm becomes build/app/harvest-arm.
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path() / ".." / "app" / "harvest-arm").lexically_normal().string();
}

struct Result {
    // Stays -1 when the pipe could not be opened or the shell did not exit normally. No test
    // expects -1, so either case fails the check on the code and does not pass for a real result.
    int code = -1;
    std::string output; // stdout and stderr
};

// `shellPrefix` runs first in the same shell (a limit for the program, say).
Result RunProgram(const std::string& arguments, const std::string& shellPrefix = "") {
    Result result;
    // A shell reads this string, so a quoted '' in the arguments arrives as one empty argument and
    // spaces separate arguments. Paths are put in unquoted, so they must hold no spaces or shell
    // characters. The redirect belongs to the program alone, not to the commands in shellPrefix.
    const std::string command = shellPrefix + ProgramPath() + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    // The pipe is drained until fread returns 0, and only then closed. A program that prints more
    // than the pipe holds would otherwise block on its write while pclose waits for it to end.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        result.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code itself, so the code has to be unpacked before
    // it can be compared with 0, 1, 2 or 3.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A file that cannot be opened reads as an empty string, with no error. Callers therefore check
// the content too: that the JSON is an object, that a trace is long enough or holds a known event.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test's body, so a missing program is reported by its
        // path and not as a row of puzzling exit codes.
        ASSERT_TRUE(std::filesystem::exists(ProgramPath())) << ProgramPath() << " is not built";
    }
};

TEST_F(Program, BadFlagsAndValuesExitWithTwoNamingTheProblem) {
    struct Case {
        const char* arguments;
        const char* named;
    };
    // Each value is wrong in its own way: missing, zero, negative, followed by stray letters, or
    // out of range. 4294967296 is 2 to the power 32, one more than a 32-bit unsigned seed can
    // hold. The replay cases expect code 2 although no run.replay is made here, so the clash of
    // flags has to be found before the file matters; a broken replay file exits with 1 instead.
    const Case cases[] = {
        {"--bogus", "not expected: --bogus"},
        {"--frames", "--frames: 1 required N missing"},
        {"--frames 0", "not '0'"},
        {"--frames 12x", "not '12x'"},
        {"--levels -3", "not '-3'"},
        {"--seed 4294967296", "not '4294967296'"},
        {"--speed fast", "--speed: takes max or real, not 'fast'"},
        {"--save", "--save: 1 required PATH missing"},
        {"--save ''", "--save: needs a file path"},
        {"--headless=1", "headless was given a disallowed flag override"},
        {"--trace", "--trace: 1 required PATH missing"},
        {"--bot-strategy smart", "--bot-strategy: takes greedy, cheapest or none, not 'smart'"},
        {"--replay run.replay --seed 3", "--replay brings its own seed"},
        {"--replay run.replay --autoplay", "--replay brings its own seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Result result = RunProgram(std::string(c.arguments));
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.output.find(c.named), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("usage: harvest-arm"), std::string::npos);
    }
}

// The help is written from the flags' definitions: every flag the program reads is in it.
TEST_F(Program, HelpListsEveryFlagAndExitsWithZero) {
    const Result help = RunProgram("--help");
    EXPECT_EQ(help.code, 0);
    // rfind with position 0 can match only at the very start, so this means "begins with". The
    // same idiom is used for file names and CSV headers below.
    EXPECT_EQ(help.output.rfind("usage: harvest-arm [options]", 0), 0u) << help.output;
    for (const char* flag :
         {"--window",      "--headless",    "--screenshot PATH", "--autoplay",     "--bot-strategy S",
          "--levels N",    "--frames N",    "--save PATH",       "--root DIR",     "--trace PATH",
          "--seed N",      "--speed MODE",  "--dump-store",      "--dev",          "--summary PATH",
          "--record PATH", "--replay PATH", "--cycle-log PATH",  "--max-cycles N", "--balance DIR",
          "--seeds N",     "-h,--help"}) {
        // The line break and two spaces demand that the flag opens its own line of the help. A
        // mention inside another flag's description does not count.
        EXPECT_NE(help.output.find(std::string("\n  ") + flag), std::string::npos) << flag;
    }
}

TEST_F(Program, DumpStorePrintsEveryValueWithItsType) {
    const std::string save = FreshPath("dump.db");
    {
        // The inner block closes the store before the program starts. The save must not still be
        // held here, since a game treats a save that is open elsewhere as in use.
        auto opened = engine::SqliteStore::Open(save);
        ASSERT_TRUE(opened.store);
        opened.store->SetInt("cln_", 4);
        opened.store->SetFloat("volume", 0.5f);
        opened.store->SetString("save_f_s", "{\"states\":[true,\"x\"]}");
    }
    const Result result = RunProgram("--dump-store --save " + save);
    ASSERT_EQ(result.code, 0) << result.output;
    // The output mixes stdout and stderr, so parsing starts at the first brace. With false as the
    // last argument a syntax error gives a discarded value and no exception, and the is_object
    // check then fails with the output shown.
    const auto dump = nlohmann::json::parse(result.output.substr(result.output.find('{')), nullptr, false);
    ASSERT_TRUE(dump.is_object()) << result.output;
    // JSON objects compare by key and value, so the order of printing doesn't matter. 0.5 is exact
    // in binary, so the float comes back without a rounding difference.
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
        // Only the start of the name is compared, as the rest is chosen by the program. The prefix
        // includes ".corrupt-", so a new corrupt.db made by the same run is not counted.
        movedAside += entry.path().filename().string().rfind("corrupt.db.corrupt-", 0) == 0 ? 1 : 0;
    }
    EXPECT_GE(movedAside, 1);
    EXPECT_NE(result.output.find("Frames: 30"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("idle"), std::string::npos) << "without --autoplay it says nobody plays";
}

TEST_F(Program, ASeedReplaysTheSameGameAndTheSummaryMatchesTheSave) {
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        // Each run has its own save. With a shared one the second run would start from the first
        // one's money and level, and the traces would differ even with the same seed.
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
        // A key the game has not written yet counts as its starting value: no money, cycle 1, tier
        // 0. The summary has to agree with the save either way.
        EXPECT_EQ(json["money"], opened.store->GetInt("CURRENCY_IN_ACCOUNT", 0));
        EXPECT_EQ(json["cycleNumber"], opened.store->GetInt("CycleNumber", 1));
        EXPECT_EQ(json["tiers"]["LENGTH"], opened.store->GetInt("CT_LENGTH", 0));
    }
    // Two missing traces would both read as empty strings and compare equal, so the size is
    // checked before the comparison means anything.
    EXPECT_GT(traces[0].size(), 1000u);
    EXPECT_EQ(traces[0], traces[1]);
}

// A fresh, empty folder next to the other tests' files.
std::string FreshFolder(const std::string& name) {
    // FreshPath is called only to learn the folder the tests write in; the placeholder file is not
    // created here. Whatever an earlier run left under this name is removed, so a listing holds
    // just what the test itself puts there.
    const std::string folder =
        (std::filesystem::path(FreshPath(name + ".placeholder")).parent_path() / name).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so the names are sorted to let two listings of the
    // same folder compare equal.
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
        // The whole listing is compared, which catches a moved save, a newly created missing.db
        // and any side file SQLite might leave next to the save.
        EXPECT_EQ(FilesIn(folder), before);
    }
    EXPECT_EQ(ReadFile(damaged).rfind("this is not a database", 0), 0u);
}

// Where the save cannot be used, the game says so once, plays unsaved, writes nothing next to it
// and exits normally; the "Save:" line names a file only when the game uses it.
TEST_F(Program, WithoutAUsableSaveTheGamePlaysUnsaved) {
    const std::string folder = FreshFolder("no-save");
    {
        // A regular file stands where the path needs a folder, so save.db cannot be created under
        // it. Unlike a read-only folder, this also holds when the tests run as root.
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
    // Taken while the first store stays open, and compared after the second game has ended. 900
    // frames of play must not change one entry.
    const std::vector<engine::StoreEntry> before = first.store->Entries();

    const Result second = RunProgram("--headless --autoplay --frames 900 --save " + save);
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("in use by another game"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("playing without saving"), std::string::npos) << second.output;

    EXPECT_EQ(first.store->Entries(), before);
    // The first store must still be able to write after the second game has come and gone. It is
    // then closed, and the dump shows that the 400 reached the file while the level index is still
    // the 2 it was prepared with.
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
        // Writes the odd values into an otherwise new save. The warning must contain the quoted
        // key, and levelNumber and money are what the summary must show after the bad value is set
        // aside.
        std::function<void(engine::Store&)> write;
        const char* warning;
        int levelNumber, money;
    };
    const int levels = CatalogueSize();
    const Case cases[] = {
        {"text for the index",
         [](engine::Store& s) {
             // The index is unusable text but the number is good, so the level is rebuilt from the
             // number: 3 gives index 2.
             s.SetString("cli_", "3");
             s.SetInt("cln_", 3);
         },
         "'cli_'", 3, 0},
        {"money with a fraction", [](engine::Store& s) { s.SetFloat("CURRENCY_IN_ACCOUNT", 12.5f); },
         "'CURRENCY_IN_ACCOUNT'", 1, 0},
        {"negative money", [](engine::Store& s) { s.SetInt("CURRENCY_IN_ACCOUNT", -500); },
         "'CURRENCY_IN_ACCOUNT'", 1, 0},
        {"a negative number",
         [](engine::Store& s) {
             // The reverse case: the number is unusable, so it comes from the index. Index 5
             // counts from 0 and gives level number 6.
             s.SetInt("cli_", 5);
             s.SetInt("cln_", -7);
         },
         "'cln_'", 6, 0},
        {"an index past the catalogue",
         [&](engine::Store& s) {
             // Both are integers but the index lies outside the catalogue, so the number decides.
             // It may exceed the catalogue size, because the levels repeat.
             s.SetInt("cli_", 57);
             s.SetInt("cln_", levels + 4);
         },
         "'cli_'", levels + 4, 0},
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
        // Numbers count from 1 and indexes from 0, wrapping at the catalogue's end. With 10
        // levels, say, number 14 gives (14 - 1) % 10 = 3.
        EXPECT_EQ(json["levelIndex"], (c.levelNumber - 1) % levels);
    }
}

// A full disk (a file size limit here) during play: said once, the game plays on, and the save
// keeps its last consistent content.
TEST_F(Program, AFullDiskIsSaidOnceAndTheLastConsistentSaveIsKept) {
    const std::string save = SaveAtLevel("full-disk.db", 0, 50);
    // Passing the file size limit normally kills a process with SIGXFSZ. The trap ignores that
    // signal, and an ignored signal stays ignored in the program the shell starts, so the write
    // fails with an error the game can handle. The limit holds for each file the program writes.
    const Result result =
        RunProgram("--headless --autoplay --frames 3000 --save " + save + " --summary " + save + ".json",
                   "trap '' XFSZ; ulimit -f 200; ");
    EXPECT_EQ(result.code, 0) << result.output;
    std::size_t said = 0;
    // The search resumes one character past each hit, so every message is counted once and the
    // loop ends when none is left.
    for (std::size_t at = 0; (at = result.output.find("Save: cannot write", at)) != std::string::npos; ++at) {
        ++said;
    }
    EXPECT_EQ(said, 1u) << result.output;
    auto reopened = engine::SqliteStore::Open(save);
    ASSERT_TRUE(reopened.store) << reopened.message.value_or("");
    EXPECT_FALSE(reopened.message) << *reopened.message;
    EXPECT_EQ(reopened.store->GetInt("cli_", -1), 0);
    // How much was saved before the limit struck is not fixed, so the balance is only held to be
    // no lower than the 50 it started with.
    EXPECT_GE(reopened.store->GetInt("CURRENCY_IN_ACCOUNT", -1), 50);
}

// A returning player's run (two levels from level 3, with money to spend) written down and played
// back: the replay brings the seed and the save, changes no file, and writes the same trace.
TEST_F(Program, ARecordedRunReplaysToTheSameTraceByteForByteWithoutTouchingTheSave) {
    // Index 2 is level 3, so a run of two levels plays 3 and 4. That is why the trace must mention
    // level 4 below.
    const std::string save = SaveAtLevel("recorded.db", 2, 800);
    const std::string replay = save + ".replay";
    const Result recorded = RunProgram("--headless --autoplay --seed 9 --levels 2 --save " + save +
                                       " --record " + replay + " --trace " + save + ".trace");
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    const std::string trace = ReadFile(save + ".trace");
    EXPECT_NE(trace.find("\"event\":\"purchase\""), std::string::npos) << "the bot bought nothing";
    EXPECT_NE(trace.find("\"level\":4"), std::string::npos) << "the run did not reach its second level";
    // Taken after the recording, which changes the save, and before the replay, which must not.
    // The replay is given neither a save nor a seed; both have to come from the replay file.
    const std::string savedBefore = RunProgram("--dump-store --save " + save).output;

    const Result replayed = RunProgram("--replay " + replay + " --trace " + save + ".replayed");
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    EXPECT_EQ(ReadFile(save + ".replayed"), trace);
    EXPECT_EQ(RunProgram("--dump-store --save " + save).output, savedBefore);
}

TEST_F(Program, ABrokenReplayIsRefusedNamingTheLine) {
    const std::string header =
        R"({"replay":1,"seed":1,"autoplay":true,"strategy":"greedy","frames":null,"levels":1,)"
        R"("screen":[1080,1920,440.0],"store":[]})"
        "\n";
    struct Case {
        const char* name;
        std::string text;
        const char* named;
    };
    const Case cases[] = {
        {"not-a-replay", "{\"seed\":1}\n", ":1: not a replay"},
        {"bad-event",
         header + R"({"frame":3,"input":"Wave","id":0,"x":1,"y":2})"
                  "\n{\"frames\":9}\n",
         ":2: unknown input 'Wave'"},
        {"going-back",
         header +
             R"({"frame":3,"input":"TouchDown","id":0,"x":1,"y":2})"
             "\n" +
             R"({"frame":2,"input":"TouchUp","id":0,"x":1,"y":2})"
             "\n",
         ":3: frames must not go back"},
        {"cut-short",
         header + R"({"frame":3,"input":"TouchDown","id":0,"x":1,"y":2})"
                  "\n",
         ":2: the file ends before the line of the frames run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = FreshPath(std::string(c.name) + ".replay");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program reads it.
        std::ofstream(path) << c.text;
        const Result result = RunProgram("--replay " + path);
        EXPECT_EQ(result.code, 1);
        EXPECT_NE(result.output.find(path + c.named), std::string::npos) << result.output;
    }
}

// The balance command on a small catalogue slice: every run's cycles gathered, both strategies,
// and a page with the four plots.
TEST_F(Program, TheBalanceReportGathersEveryRunIntoCsvAndAPageOfPlots) {
    const std::string dir = FreshFolder("balance");
    const Result result = RunProgram("--balance " + dir + " --seeds 2 --levels 2");
    // Exit code 3 is accepted because this test is about the report being complete, not about the
    // game's balance being right.
    ASSERT_TRUE(result.code == 0 || result.code == 3) << result.output; // 3: a bound does not hold
    EXPECT_NE(result.output.find("level 1 completes in 1 to 2 cycles"), std::string::npos) << result.output;

    std::ifstream levels(dir + "/levels.csv");
    std::string line;
    std::getline(levels, line);
    EXPECT_EQ(line, "strategy,seed,level,cycles,completed,play_s,bought_length,bought_size,bought_tank,ends");
    std::set<std::string> runs; // strategy, seed and level of each row
    while (std::getline(levels, line)) {
        std::stringstream fields(line);
        std::string strategy, seed, level;
        // Only the first three columns are taken, so a row starting "greedy,0,1," becomes "greedy
        // 0 1". Two strategies, two seeds and two levels make the eight entries expected. A set
        // ignores row order, and would also hide a repeated row.
        std::getline(fields, strategy, ',');
        std::getline(fields, seed, ',');
        std::getline(fields, level, ',');
        runs.insert(strategy + " " + seed + " " + level);
    }
    EXPECT_EQ(runs, (std::set<std::string>{"greedy 0 1", "greedy 0 2", "greedy 1 1", "greedy 1 2", "none 0 1",
                                           "none 0 2", "none 1 1", "none 1 2"}));
    const std::string cycles = ReadFile(dir + "/cycles.csv");
    EXPECT_EQ(cycles.rfind("strategy,seed,level,cycle,play_s", 0), 0u);
    // At least one row must end with this value, which shows that the file holds cycles and not
    // just its header.
    EXPECT_NE(cycles.find(",collected\n"), std::string::npos);

    const std::string page = ReadFile(dir + "/report.html");
    std::size_t plots = 0;
    for (std::size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) {
        ++plots;
    }
    EXPECT_EQ(plots, 4u);
    // The page needs nothing else: no script, style sheet or picture from elsewhere.
    for (const char* outside : {"<script", "<link", " src="}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
}

} // namespace
} // namespace harvest::testing
