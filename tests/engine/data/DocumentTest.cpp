/*
 * Checks how JSON documents are read through nodes, how faults are reported, and how data files
 * are loaded and written. Parse or Load gives a Document, Root gives a Node, and lookups on nodes
 * lead to typed reads. A failed read does not throw: it returns a neutral value and adds a message
 * with file, path, expectation and finding to the document's list. Callers therefore read first
 * and check Ok or Errors afterwards. Messages are compared letter by letter, so a change of
 * wording has to be made here too.
 */
#include "engine/data/Document.h"

#include "engine/data/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::data {
namespace {

// ---------------------------------------------------------------------------- bad data

// Each case reads one document and expects exactly one message.

struct BadRead {
    // Shown as the trace of a failing case, since the cases share one test body.
    const char* what;
    std::string json;
    // The values returned by the reads are ignored; what counts is the message each one leaves in
    // the node's document.
    std::function<void(Node)> read;
    std::string message;
};

// Whole copies of the text are appended, so characters of several bytes stay intact. Zero or fewer
// times gives an empty string.
std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// Each expected message below starts with this name, so changing it means changing them all.
const char* const FILE_NAME = "assets/levels/catalogue.json";

// A path is built from the lookups: root["levels"][3]["rows"] becomes levels[3].rows, with indices
// counted from 0. Keys with a space or a dot are put in brackets and quotes, as a plain a.b would
// read as two steps, and the root itself is shown as (root). Where a value on the way has the
// wrong kind, the message names that value and not the one asked for: with "arm" being 3, reading
// arm.speed reports arm. A long string is cut after whole characters, here 19 of 30, and then ends
// in dots without a closing quote.
const BadRead BAD_READS[] = {
    {"string where a ranged integer belongs, deep in an array",
     R"({"levels": [{"rows": 4}, {"rows": 5}, {"rows": 6}, {"rows": "abc"}]})",
     [](Node root) { root["levels"][3]["rows"].Int(1, 20); },
     R"(assets/levels/catalogue.json: levels[3].rows: expected an integer from 1 to 20, found "abc")"},
    {"missing member", R"({"arm": {"reach": 2}})", [](Node root) { root["arm"]["speed"].Float(); },
     "assets/levels/catalogue.json: arm.speed: missing (expected a number)"},
    {"integer above its range", R"({"rows": 25})", [](Node root) { root["rows"].Int(1, 20); },
     "assets/levels/catalogue.json: rows: expected an integer from 1 to 20, found 25"},
    {"integer below its range", R"({"rows": -1})", [](Node root) { root["rows"].Int(1, 20); },
     "assets/levels/catalogue.json: rows: expected an integer from 1 to 20, found -1"},
    {"number outside its range", R"({"volume": 1.5})", [](Node root) { root["volume"].Float(0.0f, 1.0f); },
     "assets/levels/catalogue.json: volume: expected a number from 0 to 1, found 1.5"},
    {"fraction where an integer belongs", R"({"rows": 2.0})", [](Node root) { root["rows"].Int(); },
     "assets/levels/catalogue.json: rows: expected an integer, found 2.0"},
    {"integer too big for an int", R"({"coins": 3000000000})", [](Node root) { root["coins"].Int(); },
     "assets/levels/catalogue.json: coins: expected an integer from -2147483648 to 2147483647, found "
     "3000000000"},
    {"number too big for a float", R"({"speed": 1e300})", [](Node root) { root["speed"].Float(); },
     "assets/levels/catalogue.json: speed: expected a number from -3.4028235e+38 to 3.4028235e+38, found "
     "1e+300"},
    {"number where a boolean belongs", R"({"sound": 1})", [](Node root) { root["sound"].Bool(); },
     "assets/levels/catalogue.json: sound: expected true or false, found 1"},
    {"null where a string belongs", R"({"name": null})", [](Node root) { root["name"].String(); },
     "assets/levels/catalogue.json: name: expected a string, found null"},
    {"looking into a number", R"({"arm": 3})", [](Node root) { root["arm"]["speed"].Float(); },
     "assets/levels/catalogue.json: arm: expected an object, found 3"},
    {"root of the wrong kind", R"([1, 2])", [](Node root) { root["levels"].Size(); },
     "assets/levels/catalogue.json: (root): expected an object, found an array"},
    {"index past the end", R"({"levels": []})", [](Node root) { root["levels"][0]["rows"].Int(); },
     "assets/levels/catalogue.json: levels[0]: missing (expected an object)"},
    {"indices from the root", R"([[1, 2], [3, "x"]])", [](Node root) { root[1][1].Int(); },
     R"(assets/levels/catalogue.json: [1][1]: expected an integer, found "x")"},
    {"keys that need quoting", R"({"tile sets": {"a.b": 1}})",
     [](Node root) { root["tile sets"]["a.b"].String(); },
     R"(assets/levels/catalogue.json: ["tile sets"]["a.b"]: expected a string, found 1)"},
    {"bad element in a list", R"({"tiers": [1, "x", 3]})", [](Node root) { root["tiers"].Ints(); },
     R"(assets/levels/catalogue.json: tiers[1]: expected an integer, found "x")"},
    {"element out of range in a list", R"({"tiers": [0.5, 2]})",
     [](Node root) { root["tiers"].Floats(0, 1); },
     "assets/levels/catalogue.json: tiers[1]: expected a number from 0 to 1, found 2"},
    {"list that is not an array", R"({"tiers": 3})", [](Node root) { root["tiers"].Floats(); },
     "assets/levels/catalogue.json: tiers: expected an array of numbers, found 3"},
    {"iterating a missing array", R"({})",
     [](Node root) {
         // The loop itself has to report the fault. The expected message asks for an array, so it
         // cannot come from level.Int(), which would ask for an integer.
         for (Node level : root["levels"]) {
             level.Int();
         }
     },
     "assets/levels/catalogue.json: levels: missing (expected an array)"},
    {"object where a string belongs", R"({"name": {"first": "Ann"}})",
     [](Node root) { root["name"].String(); },
     "assets/levels/catalogue.json: name: expected a string, found an object"},
    {"name that is not a choice", R"({"mode": "Sand"})",
     [](Node root) {
         // The message lists the choices in the order given here, with "or" before the last.
         root["mode"].OneOf({"Grass", "Soil", "Field"});
     },
     R"(assets/levels/catalogue.json: mode: expected one of "Grass", "Soil" or "Field", found "Sand")"},
    {"optional member present with the wrong type", R"({"arm": {"speed": "fast"}})",
     [](Node root) { root["arm"].Float("speed", 1.0f); },
     R"(assets/levels/catalogue.json: arm.speed: expected a number, found "fast")"},
    {"optional member of a value that is not an object", R"({"arm": [1]})",
     [](Node root) { root["arm"].Int("reach", 2); },
     "assets/levels/catalogue.json: arm: expected an object, found an array"},
    {"long strings are cut, between characters", "{\"name\": \"" + Repeat("名", 30) + "\"}",
     [](Node root) { root["name"].Int(); },
     "assets/levels/catalogue.json: name: expected an integer, found \"" + Repeat("名", 19) + "..."},
    {"a fault the caller found", R"({"levels": [{"name": "Farm"}, {"name": "Farm"}]})",
     [](Node root) {
         // The document knows no rule about equal names, so the caller finds this fault itself.
         // The node adds file and path, and the text passed in holds just the rest of the message.
         root["levels"][1]["name"].Report(R"(expected a name no other level has, found "Farm")");
     },
     R"(assets/levels/catalogue.json: levels[1].name: expected a name no other level has, found "Farm")"},
};

TEST(DocumentTest, BadDataIsReportedWithFileAndPath) {
    for (const BadRead& bad : BAD_READS) {
        SCOPED_TRACE(bad.what);
        // A fresh document for each case keeps the messages of earlier cases out of the
        // comparison.
        Document document = Document::Parse(bad.json, FILE_NAME);
        // The text has to be valid JSON, since a parse error would be there before the read and
        // hide what the case is about. A failure here ends the test and leaves the remaining cases
        // unread.
        ASSERT_TRUE(document.Ok()) << document.FirstError();
        bad.read(document.Root());
        EXPECT_FALSE(document.Ok());
        EXPECT_EQ(document.FirstError(), bad.message);
        // Comparing the whole list also catches a second message for the same fault.
        EXPECT_EQ(document.Errors(), std::vector<std::string>{bad.message});
    }
}

TEST(DocumentTest, FailedReadsReturnNeutralValuesAndKeepEveryError) {
    Document document = Document::Parse(R"({"rows": "many", "speed": true, "tiers": [1, "x"]})", "a.json");
    Node root = document.Root();
    EXPECT_EQ(root["rows"].Int(), 0);
    EXPECT_EQ(root["speed"].Float(), 0.0f);
    // The neutral result 0 is also the index of "few", so the return value alone does not show the
    // failure; a caller has to look at the document's errors.
    EXPECT_EQ(root["rows"].OneOf({"few", "lots"}), 0u);
    EXPECT_EQ(root["tiers"].Ints(), (std::vector<int>{1, 0})); // positions kept, the bad one neutral
    EXPECT_EQ(root["speed"].String(), "");
    // Messages keep the order of the reads. "rows" and "speed" appear twice because two reads
    // asked each of them for different kinds, and both faults are kept.
    EXPECT_EQ(document.Errors(), (std::vector<std::string>{
                                     R"(a.json: rows: expected an integer, found "many")",
                                     "a.json: speed: expected a number, found true",
                                     R"(a.json: rows: expected one of "few" or "lots", found "many")",
                                     R"(a.json: tiers[1]: expected an integer, found "x")",
                                     "a.json: speed: expected a string, found true",
                                 }));
    EXPECT_EQ(document.FirstError(), document.Errors().front());
}

TEST(DocumentTest, ValuesBelowAFailedOneAreReportedOnce) {
    Document document = Document::Parse(R"({"field": 7})", "game.json");
    Node root = document.Root();
    Node arm = root["arm"]; // looking up reports nothing yet
    EXPECT_TRUE(document.Ok());
    EXPECT_FALSE(arm.Exists());
    // The first read below the missing "arm" reports "arm" itself, as an object was needed there.
    arm["speed"].Float();
    // The same missing "arm" is the cause again, so this deeper read adds nothing.
    arm["reach"]["max"].Float();
    // Has answers false below a missing value and reports nothing.
    EXPECT_FALSE(arm.Has("speed"));
    // "field" exists but is 7, so the two reads have one common cause and give one message between
    // them.
    root["field"]["width"].Int();
    root["field"]["height"].Int();
    EXPECT_EQ(document.Errors(), (std::vector<std::string>{
                                     "game.json: arm: missing (expected an object)",
                                     "game.json: field: expected an object, found 7",
                                 }));
}

// ---------------------------------------------------------------------------- unreadable or not JSON

TEST(DocumentTest, ParseErrorsNameTheLineAndColumn) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Lines and columns count from 1, and an unexpected end is placed one past the last character:
    // "[1, 2" has five characters, so the fault is at column 6, and the empty text fails at column
    // 1. In the last case the x after the complete object is the 10th character, which shows that
    // text after the document is a fault too.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n}", "assets/game.json: line 3, column 1: syntax error while parsing object key - "
                              "unexpected '}'; expected "
                              "string literal"},
        {"",
         "assets/game.json: line 1, column 1: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"[1, 2",
         "assets/game.json: line 1, column 6: syntax error while parsing array - unexpected end of input; "
         "expected ']'"},
        // Columns count characters, not bytes: the "2" is the 10th character of the line.
        {"{\"名字\": 1 2}",
         "assets/game.json: line 1, column 10: syntax error while parsing object - unexpected "
         "number literal; expected '}'"},
        // The parser stops on the line break itself; it is still the first line.
        {"\"abc\ndef\"",
         "assets/game.json: line 1, column 5: syntax error while parsing value - invalid string: "
         "control character U+000A (LF) must be escaped to \\u000A or \\n; last read: "
         "'\"abc<U+000A>'"},
        {"{\"a\": 1} x", "assets/game.json: line 1, column 10: syntax error while parsing value - invalid "
                         "literal; last read: '1} x'; expected end of input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Document document = Document::Parse(c.text, "assets/game.json");
        // Parsing stops at the first fault, so the list holds one message and no follow-up faults.
        EXPECT_EQ(document.Errors(), std::vector<std::string>{c.message});
        // Nothing below a document that did not parse adds to the error.
        EXPECT_EQ(document.Root()["a"].Int(), 0);
        EXPECT_EQ(document.Errors().size(), 1u);
    }
}

// Gives each test an empty folder of its own on disk and removes it afterwards.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable lets the surroundings choose where the files go; without it the system's
        // temporary folder is used.
        const char* base = std::getenv("HARVEST_TEST_TMP");
        // The test's name is part of the folder, so tests of this fixture do not meet in the same
        // place when they run side by side.
        _folder = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
                  ("data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that broke off before TearDown can leave files behind. Removing a folder that does
        // not exist is no error.
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    // Only joins the names; nothing is created on disk, so the result can also stand for a file
    // that has to be absent.
    std::string PathOf(const std::string& name) const { return (_folder / name).string(); }

    std::filesystem::path _folder;
};

TEST_F(DataFileTest, UnreadableFilesSayWhy) {
    const std::string absent = PathOf("absent.json");
    Document missing = Document::Load(absent);
    EXPECT_EQ(missing.Errors(),
              std::vector<std::string>{absent + ": cannot read the file (No such file or directory)"});
    EXPECT_EQ(missing.FileName(), absent);
    // A document that failed to load still has a root to read from. The reads give neutral values
    // and add no message to the one about the file.
    EXPECT_EQ(missing.Root()["a"].Int(), 0);
    EXPECT_EQ(missing.Errors().size(), 1u);

    // A folder with a file's name exists, so a check for existence alone would let it through; the
    // failure has to be noticed and reported as well.
    std::filesystem::create_directories(PathOf("folder.json"));
    Document folder = Document::Load(PathOf("folder.json"));
    EXPECT_EQ(folder.FirstError(), PathOf("folder.json") + ": cannot read the file (Is a directory)");
}

TEST_F(DataFileTest, WriteFileAtomicallyReplacesTheFileAndLeavesNoTemporary) {
    const std::string path = PathOf("layout.json");
    std::vector<std::string> errors;
    ASSERT_TRUE(WriteFileAtomically(path, R"({"rows": 3})", &errors));
    // The first write creates the file, the second has to replace a file that is already there.
    ASSERT_TRUE(WriteFileAtomically(path, R"({"rows": 4})", &errors));
    EXPECT_EQ(errors, std::vector<std::string>{});
    // The new text goes to a file next to the target, named with ".tmp" added, which is then
    // renamed over it. After a success that name must be gone.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    Document document = Document::Load(path);
    EXPECT_EQ(document.Root()["rows"].Int(), 4);
    EXPECT_TRUE(document.Ok()) << document.FirstError();

    std::string text;
    // The raw text is compared as well, since a parsed document would not show an added line break
    // or other changed spacing.
    ASSERT_TRUE(ReadFile(path, &text));
    EXPECT_EQ(text, R"({"rows": 4})");
}

TEST_F(DataFileTest, WriteFileAtomicallyReportsFailureAndCleansUp) {
    // Missing folders are not created by the write, so this fails before there is anything to
    // rename.
    const std::string inMissingFolder = PathOf("no/such/folder.json");
    std::vector<std::string> errors;
    EXPECT_FALSE(WriteFileAtomically(inMissingFolder, "{}", &errors));

    // The temporary file is written, but cannot be renamed over a folder full of files.
    const std::string folder = PathOf("taken");
    // The folder must not be empty, as some systems let a rename replace an empty one.
    std::filesystem::create_directories(folder + "/inside");
    EXPECT_FALSE(WriteFileAtomically(folder, "{}", &errors));
    // Both failures are in the list: a call adds its message and leaves earlier ones in place. The
    // wording also tells the two stages apart, "cannot write" before the rename and "cannot
    // replace" at the rename.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          inMissingFolder + ": cannot write the file (No such file or directory)",
                          folder + ": cannot replace the file (Is a directory)",
                      }));
    // A failed rename must not leave the temporary file lying about, nor touch what was at the
    // target.
    EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));

    EXPECT_FALSE(WriteFileAtomically(inMissingFolder, "{}")); // no message wanted
}

TEST(DataFilePath, PathUnderJoinsWithOneSlashAndNamesFilesWithoutDotSlash) {
    struct Case {
        const char* root;
        const char* relative;
        const char* path;
    };
    // A root of "." or "" leaves the relative path as it is, so messages name "assets/game.json"
    // without "./" in front. A slash at the end of the root is not doubled, and a path that is
    // already absolute ignores the root.
    const Case cases[] = {
        {".", "assets/game.json", "assets/game.json"},
        {"", "assets/game.json", "assets/game.json"},
        {"/srv/game", "assets/game.json", "/srv/game/assets/game.json"},
        {"/srv/game/", "assets/game.json", "/srv/game/assets/game.json"},
        {"../copy", "assets/game.json", "../copy/assets/game.json"},
        {"/srv/game", "/etc/levels.json", "/etc/levels.json"},
    };
    for (const Case& c : cases) {
        // The root is added to the message because two of the cases share the same relative path
        // and result.
        EXPECT_EQ(PathUnder(c.root, c.relative), c.path) << "root \"" << c.root << "\"";
    }
}

// ---------------------------------------------------------------------------- good data

TEST(DocumentTest, GoodDocumentReadsCompletely) {
    Document document = Document::Parse(R"({
        "title": "Harvest Arm",
        "arm": {"speed": 2.5, "reach": 4, "sound": false},
        "tiers": [10, 25, 60],
        "volumes": [0, 0.25, 1],
        "tools": ["sickle", "hose"],
        "levels": [
            {"name": "Meadow", "rows": 3, "mode": "Grass"},
            {"name": "Orchard", "rows": 12, "mode": "Field", "speed": 0.5}
        ],
        "prices": {"wheat": 3, "corn": 7, "apple": 11}
    })",
                                        "assets/game.json");
    Node root = document.Root();

    EXPECT_EQ(root["title"].String(), "Harvest Arm");
    Node arm = root["arm"];
    EXPECT_EQ(arm["speed"].Float(0.0f, 10.0f), 2.5f);
    EXPECT_EQ(arm["reach"].Float(), 4.0f); // an integer is a number too
    EXPECT_EQ(arm["reach"].Int(1, 4), 4);  // ranges are inclusive
    EXPECT_FALSE(arm["sound"].Bool());
    // The limits passed to a list read apply to each element, not to the number of elements.
    EXPECT_EQ(root["tiers"].Ints(1, 100), (std::vector<int>{10, 25, 60}));
    EXPECT_EQ(root["volumes"].Floats(0.0f, 1.0f), (std::vector<float>{0.0f, 0.25f, 1.0f}));
    EXPECT_EQ(root["tools"].Strings(), (std::vector<std::string>{"sickle", "hose"}));

    std::vector<std::string> names;
    std::vector<int> rows;
    std::vector<std::size_t> modes;
    std::vector<float> speeds;
    // The levels come in the order of the array, so position 0 in the four lists is Meadow and
    // position 1 is Orchard.
    for (Node level : root["levels"]) {
        names.push_back(level["name"].String());
        rows.push_back(level["rows"].Int(1, 20));
        // OneOf returns the position in the list given here: "Grass" is 0 and "Field" is 2.
        // Reordering the choices changes the numbers a caller gets.
        modes.push_back(level["mode"].OneOf({"Grass", "Soil", "Field"}));
        // Passing a key and a fallback makes the member optional: Meadow has no speed and gets 1,
        // Orchard has 0.5.
        speeds.push_back(level.Float("speed", 1.0f));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Meadow", "Orchard"}));
    EXPECT_EQ(rows, (std::vector<int>{3, 12}));
    EXPECT_EQ(modes, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(speeds, (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(root["levels"].Size(), 2u);
    // A node's path starts at the root and leaves out the file name, which is added in messages.
    EXPECT_EQ(root["levels"][1].Path(), "levels[1]");

    Node prices = root["prices"];
    EXPECT_EQ(prices.Keys(), (std::vector<std::string>{"wheat", "corn", "apple"})); // the file's order
    EXPECT_TRUE(prices.Has("corn"));
    EXPECT_FALSE(prices.Has("rice"));

    // Still without errors although "rice" and Meadow's speed were absent: asking with Has and
    // reading with a fallback do not count as faults.
    EXPECT_TRUE(document.Ok()) << document.FirstError();
    EXPECT_EQ(document.FirstError(), "");
}

TEST(DocumentTest, OptionalMembersTakeTheFallbackOnlyWhenAbsent) {
    Document document =
        Document::Parse(R"({"arm": {"speed": 0, "name": "", "loud": false, "reach": 0}})", "g.json");
    Node root = document.Root();
    Node arm = root["arm"];
    // Present values win even when they look like "nothing".
    EXPECT_EQ(arm.Float("speed", 1.0f), 0.0f);
    EXPECT_EQ(arm.String("name", "Arm"), "");
    EXPECT_EQ(arm.Bool("loud", true), false);
    EXPECT_EQ(arm.Int("reach", 3), 0);
    // Absent members, and members of an absent section, take the fallback.
    EXPECT_EQ(arm.Float("acceleration", 9.5f), 9.5f);
    EXPECT_EQ(arm.String("colour", "red"), "red");
    // "camera" is missing as a whole, yet nothing is reported, because the lookup is silent and
    // the read has a fallback. A read without one, such as root["camera"]["height"].Float(), would
    // report "camera" as missing.
    EXPECT_EQ(root["camera"].Float("height", 12.0f), 12.0f);
    EXPECT_EQ(root["camera"].Bool("follow", true), true);
    EXPECT_TRUE(document.Ok()) << document.FirstError();
}

TEST(DocumentTest, NodesStayValidWhenTheDocumentMoves) {
    Document document = Document::Parse(R"({"rows": 5, "name": 1})", "m.json");
    Node root = document.Root();
    // The node was taken before the move and is used after it, so it must not depend on the
    // address of the Document it came from.
    Document moved = std::move(document);
    EXPECT_EQ(root["rows"].Int(), 5);
    root["name"].String();
    // The fault was found through the old node but has to show up in the moved document, which now
    // owns the list of errors.
    EXPECT_EQ(moved.FirstError(), "m.json: name: expected a string, found 1");
}

} // namespace
} // namespace engine::data
