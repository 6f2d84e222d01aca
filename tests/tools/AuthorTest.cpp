// The authoring tool's commands, each run on temporary copies of data files.
#include "tests/tools/AuthorFixture.h"
#include "tools/Commands.h"

#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <map>

namespace {

using namespace AuthorTests;
namespace fs = std::filesystem;
using nlohmann::json;

// Runs the authoring tool's commands in-process through the fixture's Run and judges each by its
// exit code, its printed text and the file it leaves on disk. A typical test writes a small JSON
// file into its own folder, runs one command on it, then parses the result or, through
// ExpectRefused, checks that a failed command left the file untouched. Faults in the command line
// are expected to give EXIT_USAGE and faults in the data EXIT_BAD_DATA. Two tests need real
// processes: one runs the built program through the shell, and the last forks a child that kills
// itself partway through build-all, after which the parent repairs what was left.
class Author : public AuthorFixture {};

// ---------------------------------------------------------------------------- the command line

TEST_F(Author, HelpListsEveryCommandAndBadCommandLinesGiveTheUsage) {
    const Result help = Run({"--help"});
    EXPECT_EQ(help.code, HarvestAuthor::EXIT_DONE);
    for (const char* command :
         {"build-field", "resize", "validate-soil", "tiers", "check-catalogue", "build-all"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
    struct Case {
        std::vector<std::string> args;
        std::string fault;
    };
    // Run appends --root and its path to these arguments. That is why the fault for a trailing
    // --count names '--root': it is the next word where a value should stand. The test creates
    // none of the named files, so each fault has to come from the command line alone.
    for (const Case& c : std::vector<Case>{
             {{"plant"}, "unknown command \"plant\""},
             {{"build-field"}, "build-field: expected 1 file argument"},
             {{"build-field", "a.json", "b.json"}, "build-field: expected 1 file argument"},
             {{"build-field", "a.json", "--rows", "3"}, "not expected: --rows"},
             {{"tiers", "t.json", "--count"}, "--count: needs a value, not '--root'"},
             {{"tiers", "t.json", "--whole-values=yes"}, "whole-values was given a disallowed flag override"},
         }) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.code, HarvestAuthor::EXIT_USAGE) << c.fault;
        EXPECT_NE(r.err.find(c.fault), std::string::npos) << r.err;
        // The usage text has to accompany the specific fault, not replace it, so both are looked
        // for in the same error output.
        EXPECT_NE(r.err.find("usage: harvest-author"), std::string::npos) << c.fault;
    }
}

TEST_F(Author, TheProgramExitsWithTheCommandsCode) {
    // Going through the shell covers what the in-process tests skip: the program's own main
    // passing the command's code on. The output is discarded because only the exit status matters
    // here.
    const std::string command = std::string(HARVEST_AUTHOR_EXE) + " plant > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, and WEXITSTATUS means something only
    // after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    // The number is written out because scripts see the number; renumbering EXIT_USAGE would pass
    // the other tests but fail here.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// ---------------------------------------------------------------------------- build-field

TEST_F(Author, BuildFieldStoresTheBuiltBlocksAndKeepsTheRestOfTheLevel) {
    // The empty strings are cells without a tree, and the "stale" key stands for an earlier build
    // that has to vanish completely rather than be merged with the new one.
    const fs::path level = File("level.json", R"({"name": "Orchard", "layout": {"rows": [
        ["Tree/Apple", "", "Tree/Money"],
        ["Tree/Peach", "Tree/Apple", ""]]}, "field": {"stale": true}})");
    const Result r = Run({"build-field", level.string()});
    ASSERT_EQ(r.code, HarvestAuthor::EXIT_DONE) << r.err;

    const json written = json::parse(ReadText(level));
    EXPECT_EQ(written["name"], "Orchard");
    EXPECT_EQ(written["layout"]["rows"][0][2], "Tree/Money") << "the layout is kept";
    const json& field = written["field"];
    EXPECT_FALSE(field.contains("stale")) << "the old field is replaced";
    EXPECT_EQ(field["rows"], 2);
    EXPECT_EQ(field["columns"], 3);
    // Every cell gets a block, the empty ones too, listed row by row: the index is row * 3 +
    // column, so 3 is cell (1, 0) and 5 is cell (1, 2). The size is asserted because the lines
    // below index into the array.
    ASSERT_EQ(field["blocks"].size(), 6u);
    // Two rows centred on x = 0 (x = -0.5, 0.5), columns from z = 0; a ground block at (0, 1).
    EXPECT_EQ(field["blocks"][1]["cell"], json({0, 0, 1}));
    // An empty layout cell becomes the ground template with tree set to false.
    EXPECT_EQ(field["blocks"][1]["template"], "Field/Ground");
    EXPECT_EQ(field["blocks"][1]["tree"], false);
    EXPECT_EQ(field["blocks"][3]["template"], "Tree/Peach");
    EXPECT_EQ(field["blocks"][3]["tree"], true);
    // Row 1 of 2 lies at x = 1 - (2 - 1) / 2 = 0.5, and row 0 at -0.5. Columns are not centred, so
    // column 2 has z = 2.0.
    EXPECT_EQ(field["blocks"][3]["position"][0], 0.5);
    EXPECT_EQ(field["blocks"][5]["cell"], json({1, 0, 2}));
    EXPECT_EQ(field["blocks"][5]["position"][2], 2.0);
    EXPECT_EQ(field["blocks"][0]["position"][0], -0.5);
}

TEST_F(Author, TheExampleLevelIsAsTheToolBuildsIt) {
    // The tool rewrites its file in place, so it is given a copy and the project's own level stays
    // as it is.
    const fs::path copy = dir / "level_01.json";
    fs::copy_file(SOURCE + "/assets/levels/level_01.json", copy);
    const std::string committed = ReadText(copy);
    ASSERT_EQ(Run({"build-field", copy.string()}).code, HarvestAuthor::EXIT_DONE);
    // Comparing bytes rather than parsed JSON also pins the formatting and key order, so a change
    // in how the tool writes its output fails here until the level is rebuilt.
    EXPECT_EQ(ReadText(copy), committed) << "rebuild assets/levels/level_01.json with the tool";
    const json catalogue = json::parse(ReadText(SOURCE + "/assets/levels/catalogue.json"));
    EXPECT_EQ(catalogue["levels"][0]["file"], "assets/levels/level_01.json");
}

TEST_F(Author, BuildFieldRefusesABrokenLevelNamingTheFileAndThePath) {
    struct Case {
        std::string text;
        std::string message; // after "<file>: "
    };
    // Makes the text of a level whose layout is rows x columns apple trees, for sizes too long to
    // write out. 41 rows is one past the limit of 40.
    const auto grid = [](int rows, int columns) {
        nlohmann::json layout = {{"rows", nlohmann::json::array()}};
        for (int i = 0; i < rows; ++i) {
            layout["rows"].push_back(
                std::vector<std::string>(static_cast<std::size_t>(columns), "Tree/Apple"));
        }
        return nlohmann::json{{"layout", layout}}.dump();
    };
    // Each text has a single fault, so the message has to point at that path. Indexes count from
    // 0: layout.rows[1][1] is the second cell of the second row. The last text lacks its closing
    // brace, so it fails in the parser, which can give a line but no path.
    const std::vector<Case> cases = {
        // The game's limits (DataLimits), not the memory of the machine, bound a layout.
        {grid(41, 2), "layout.rows: expected at most 40 rows, found 41"},
        {grid(2, 1000), "layout.rows[0]: expected at most 40 cells, found 1000"},
        {R"({"layout": {"rows": [["Tree/Apple", ""], ["", "Tree/Fig"]]}})",
         R"(layout.rows[1][1]: expected the name of a tree block template, found "Tree/Fig" (no such template))"},
        {R"({"layout": {"rows": [["Field/Ground"]]}})",
         R"(layout.rows[0][0]: expected the name of a tree block template, found "Field/Ground" (not a tree block))"},
        {R"({"layout": {"rows": [["Tree/Apple", ""], [""]]}})",
         "layout.rows[1]: expected 2 cells like the first row, found 1"},
        {R"({"ground": "Field/Sand", "layout": {"rows": [["Tree/Apple", ""]]}})",
         R"(ground: expected the name of the ground block template, found "Field/Sand")"},
        {R"({"layout": {"rows": [["Tree/Apple", 3]]}})", "layout.rows[0][1]: expected a template name"},
        {R"({"name": "no layout"})", "layout: missing"},
        {R"({"layout": {"rows": [["Tree/Apple"]]})", "line 1"},
    };
    for (const Case& c : cases) {
        const fs::path level = File("level.json", c.text);
        // The expected text starts with the file's full path, so a message that gives only the
        // JSON path fails.
        ExpectRefused({"build-field", level.string()}, level, HarvestAuthor::EXIT_BAD_DATA,
                      level.string() + ": " + c.message);
    }
    // A file that cannot be read counts as bad data, not as a wrong command line.
    const Result missing = Run({"build-field", (dir / "absent.json").string()});
    EXPECT_EQ(missing.code, HarvestAuthor::EXIT_BAD_DATA);
    EXPECT_NE(missing.err.find((dir / "absent.json").string() + ": cannot read the file"), std::string::npos)
        << missing.err;
}

TEST_F(Author, BuildFieldRefusesBrokenFieldTemplatesNamingTheirFile) {
    // A root whose assets/field/trees.json is broken; the level is not touched.
    const fs::path root = dir / "root";
    // The assets folder has to exist first: fs::copy creates the last folder of its target but not
    // the parents.
    fs::create_directories(root / "assets");
    fs::copy(SOURCE + "/assets/field", root / "assets" / "field");
    fs::copy(SOURCE + "/assets/soil", root / "assets" / "soil");
    WriteText(root / "assets" / "field" / "trees.json", R"({"ground": 5, "trees": []})");
    const fs::path level = File("level.json", R"({"layout": {"rows": [["Tree/Apple"]]}})");
    const std::string before = ReadText(level);
    std::ostringstream out;
    std::ostringstream err;
    // The fixture's Run would add the project's own root, whose templates are good, so the tool is
    // called directly with the broken one.
    EXPECT_EQ(HarvestAuthor::Run({"build-field", level.string(), "--root", root.string()}, out, err),
              HarvestAuthor::EXIT_BAD_DATA);
    // The level itself is well formed, so the blame has to fall on the template file: its ground
    // is the number 5 where a name belongs.
    EXPECT_NE(err.str().find("assets/field/trees.json: ground: expected"), std::string::npos) << err.str();
    EXPECT_EQ(ReadText(level), before);
}

// ---------------------------------------------------------------------------- resize

TEST_F(Author, ResizeGivesAnEmptyLayoutOfTheNewSizeAndDropsTheBuiltField) {
    const fs::path level = File("level.json", R"({"name": "Orchard", "layout": {"rows": [["Tree/Apple"]]},
                                                  "field": {"rows": 1, "columns": 1, "blocks": []}})");
    // One size is given as two words and the other with an equals sign, so both forms of a flag
    // are covered.
    const Result r = Run({"resize", level.string(), "--rows", "2", "--cols=5"});
    ASSERT_EQ(r.code, HarvestAuthor::EXIT_DONE) << r.err;
    const json written = json::parse(ReadText(level));
    EXPECT_EQ(written["name"], "Orchard");
    // The old apple tree is not carried over into the larger grid; a resize starts the layout
    // afresh.
    EXPECT_EQ(written["layout"]["rows"], json::parse(R"([["","","","",""],["","","","",""]])"));
    // The built field described the 1 x 1 layout and would contradict the new one, so it goes
    // until build-field makes another, as the printed hint says.
    EXPECT_FALSE(written.contains("field"));
    EXPECT_NE(r.out.find("run build-field"), std::string::npos) << r.out;
}

TEST_F(Author, ResizeRefusesBadSizesAndBrokenLevels) {
    const fs::path level = File("level.json", R"({"layout": {"rows": [["Tree/Apple"]]}})");
    // "-2" has to be taken as the value of --rows and refused for its range, not read as another
    // flag. 2.5 is refused rather than cut to 2.
    for (const auto& [flags, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--rows", "0", "--cols", "3"}, "--rows: expected a whole number from 1 to 40, found \"0\""},
             {{"--rows", "-2", "--cols", "3"}, "--rows: expected a whole number from 1 to 40, found \"-2\""},
             {{"--rows", "3", "--cols", "2.5"},
              "--cols: expected a whole number from 1 to 40, found \"2.5\""},
             {{"--rows", "3"}, "resize: --cols is required"},
         }) {
        std::vector<std::string> args = {"resize", level.string()};
        args.insert(args.end(), flags.begin(), flags.end());
        ExpectRefused(args, level, HarvestAuthor::EXIT_USAGE, message);
    }
    // Resize replaces the rows anyway, yet it still refuses a level whose present rows are not an
    // array, so a wrong file is not overwritten.
    const fs::path broken = File("broken.json", R"({"layout": {"rows": "3 x 4"}})");
    ExpectRefused({"resize", broken.string(), "--rows", "3", "--cols", "4"}, broken,
                  HarvestAuthor::EXIT_BAD_DATA, broken.string() + ": layout.rows: expected an array of rows");
    const fs::path array = File("array.json", "[1, 2]");
    ExpectRefused({"resize", array.string(), "--rows", "3", "--cols", "4"}, array,
                  HarvestAuthor::EXIT_BAD_DATA, array.string() + ": (root): expected an object");
}

// ---------------------------------------------------------------------------- validate-soil

TEST_F(Author, TheProjectsSoilRulesAreGood) {
    // Without a folder argument the command checks the soil rules under --root, here the
    // project's. The rule counts below have to be updated whenever a rule is added or removed.
    const Result r = Run({"validate-soil"});
    EXPECT_EQ(r.code, HarvestAuthor::EXIT_DONE) << r.err;
    EXPECT_NE(r.out.find("dry_soil_rules.json: 14 rules"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("wet_soil_rules.json: 15 rules"), std::string::npos) << r.out;
}

TEST_F(Author, ValidateSoilPrintsEveryProblemWithItsFileAndPath) {
    const fs::path soil = dir / "soil";
    // The whole folder is copied first and then two files are overwritten, so whatever else it
    // holds stays as the project has it.
    fs::copy(SOURCE + "/assets/soil", soil);
    // Dry: a bad variant name. Wet: a first rule that matches everything hides every other one.
    WriteText(soil / "dry_soil_rules.json",
              R"({"default": "Soil_OP4", "rules": [{"mesh": "Soil_OP9", "transform": "Fixed",
                                                     "grid": ["???", "???", "???"]}]})");
    WriteText(soil / "wet_soil_rules.json",
              R"({"default": "Soil_Wet_Fill", "rules": [
                   {"mesh": "Soil_Wet_OP0", "transform": "Fixed", "grid": ["???", "???", "???"]},
                   {"mesh": "Soil_Wet_OP1", "transform": "Rotate", "grid": ["?#?", ".?.", "?.?"]}]})");
    const Result r = Run({"validate-soil", soil.string()});
    EXPECT_EQ(r.code, HarvestAuthor::EXIT_BAD_DATA);
    const std::string dry = (soil / "dry_soil_rules.json").string();
    const std::string wet = (soil / "wet_soil_rules.json").string();
    EXPECT_NE(
        r.err.find(dry + ": rules[0].mesh: expected the name of a dry soil variant, found \"Soil_OP9\""),
        std::string::npos)
        << r.err;
    // Rule order decides which rule shows: rules[0] matches every neighbourhood, so rules[1] can
    // never be reached and is reported as such.
    EXPECT_NE(r.err.find(wet + ": rules[1].mesh: \"Soil_Wet_OP1\" is shown by no neighbourhood"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find(wet + ": rules[0]"), std::string::npos) << "the first wet rule is shown everywhere";
    // One problem from each file: a fault in the dry rules must not stop the wet ones from being
    // checked.
    EXPECT_NE(r.err.find("2 problems"), std::string::npos) << r.err;
}

// ---------------------------------------------------------------------------- tiers

TEST_F(Author, TiersWritesTheDefaultTableWithItsInputs) {
    // The file does not exist yet, so there are no stored inputs and the tool has to fall back on
    // its defaults.
    const fs::path out = dir / "length.json";
    const Result r = Run({"tiers", out.string()});
    ASSERT_EQ(r.code, HarvestAuthor::EXIT_DONE) << r.err;
    const json table = json::parse(ReadText(out));
    const json& tiers = table["tiers"];
    ASSERT_EQ(tiers.size(), 100u);
    EXPECT_EQ(tiers[0], json::parse(R"({"price": 0, "value": 1})"));
    // Prices run from 0 to 9900 over 99 steps, 100 a tier, which puts tier 50 at 5000.
    EXPECT_EQ(tiers[1]["price"], 100);
    EXPECT_EQ(tiers[50]["price"], 5000);
    EXPECT_EQ(tiers[99], json::parse(R"({"price": 9900, "value": 1000})"));
    // The inputs are stored beside the tiers so that a later run can regenerate the table from the
    // file alone.
    EXPECT_EQ(table["generator"]["totalLevels"], 100);
    EXPECT_EQ(table["generator"]["priceScale"], json::parse("[[0, 0, 1, 1], [1, 1, 1, 1]]"));
    // A value stored is the float the generator made, written so that it reads back the same.
    EXPECT_EQ(static_cast<float>(tiers[1]["value"].get<double>()), 1.0f + (1.0f / 99.0f) * 999.0f);
}

TEST_F(Author, TiersRegeneratesFromTheStoredInputsWithTheCommandLineOverThem) {
    const fs::path out = File("size.json", R"({"note": "tool size", "generator": {"totalLevels": 3,
        "startPrice": 10, "endPrice": 1234, "startValue": 0, "endValue": 25, "allowFloatValue": true},
        "tiers": []})");
    Result r = Run({"tiers", out.string()});
    ASSERT_EQ(r.code, HarvestAuthor::EXIT_DONE) << r.err;
    json table = json::parse(ReadText(out));
    EXPECT_EQ(table["note"], "tool size");
    // The middle price is 10 + 1224 / 2 = 622 and is stored as 620, and the end price 1234 as
    // 1200, so both keep two leading digits. The value 12.5 stays because allowFloatValue is true.
    EXPECT_EQ(table["tiers"], json::parse(R"([{"price": 10, "value": 0}, {"price": 620, "value": 12.5},
                                                {"price": 1200, "value": 25}])"));

    r = Run({"tiers", out.string(), "--whole-values", "--count", "5", "--end-value", "50"});
    ASSERT_EQ(r.code, HarvestAuthor::EXIT_DONE) << r.err;
    table = json::parse(ReadText(out));
    // Command-line inputs are written back into the generator, so the next run starts from them
    // and not from the older stored ones.
    EXPECT_EQ(table["generator"]["allowFloatValue"], false);
    ASSERT_EQ(table["tiers"].size(), 5u);
    // Five tiers from 0 to 50 give 0, 12.5, 25, 37.5 and 50. Halves go to the even neighbour, so
    // one goes down and the other up; plain rounding would give 13 for the first.
    EXPECT_EQ(table["tiers"][1]["value"], 12.0) << "12.5 rounds to the even 12";
    EXPECT_EQ(table["tiers"][3]["value"], 38.0) << "37.5 rounds to the even 38";
    EXPECT_EQ(table["tiers"][0]["price"], 10) << "the stored start price stays";

    // One tier: the start price and value.
    r = Run({"tiers", out.string(), "--count", "1", "--start-price", "250", "--start-value", "7"});
    ASSERT_EQ(r.code, HarvestAuthor::EXIT_DONE) << r.err;
    // The end price and end value take no part when there is only one tier.
    EXPECT_EQ(json::parse(ReadText(out))["tiers"], json::parse(R"([{"price": 250, "value": 7}])"));
}

TEST_F(Author, TiersRefusesBadInputsAndLeavesTheTableAlone) {
    const fs::path out = File("energy.json", R"({"generator": {"totalLevels": 3}, "tiers": []})");
    ExpectRefused({"tiers", out.string(), "--count", "0"}, out, HarvestAuthor::EXIT_USAGE,
                  "--count: expected a whole number from 1 to 10000, found \"0\"");
    ExpectRefused({"tiers", out.string(), "--price-curve", "wavy"}, out, HarvestAuthor::EXIT_USAGE,
                  "--price-curve: expected \"linear\" or \"ease-in-out\", found \"wavy\"");
    ExpectRefused({"tiers", out.string(), "--whole-values", "--float-values"}, out, HarvestAuthor::EXIT_USAGE,
                  "exclude each other");
    const fs::path broken = File("broken.json", R"({"generator": {"totalLevels": 3, "endPrice": "lots",
                                                                  "valueScale": [[0, 0, 1]]}})");
    // The same command runs twice because ExpectRefused looks for one message at a time. Both
    // faults have to be in the output of a single run, so the tool may not stop at the first.
    ExpectRefused({"tiers", broken.string()}, broken, HarvestAuthor::EXIT_BAD_DATA,
                  broken.string() + ": generator.endPrice: expected an integer");
    ExpectRefused({"tiers", broken.string()}, broken, HarvestAuthor::EXIT_BAD_DATA,
                  broken.string() +
                      ": generator.valueScale[0]: expected a key [time, value, inTangent, outTangent]");
    // Prices that fall: a curve that dips, and an end price below the start price.
    const fs::path dip =
        File("dip.json", R"({"generator": {"totalLevels": 5, "startPrice": 0, "endPrice": 1000,
        "priceScale": [[0, 0, 0, 0], [0.5, 0.8, 0, 0], [0.75, 0.4, 0, 0], [1, 1, 0, 0]]}})");
    // Five tiers sample the curve at 0, 0.25, 0.5, 0.75 and 1. The keys at 0.5 and 0.75 give 800
    // and then 400, so the fall is found at tier 3, counted from 0.
    ExpectRefused({"tiers", dip.string()}, dip, HarvestAuthor::EXIT_BAD_DATA,
                  dip.string() +
                      ": generator.priceScale: expected prices that do not fall, found tier 3 costing 400 "
                      "after 800");
    // Three tiers from 500 to 100 cost 500, 300 and 100, and the first fall is at tier 1. The
    // flags are well formed one by one, so this counts as bad data and not as a usage fault.
    ExpectRefused({"tiers", out.string(), "--start-price", "500", "--end-price", "100"}, out,
                  HarvestAuthor::EXIT_BAD_DATA,
                  "expected prices that do not fall, found tier 1 costing 300 after 500");
}

} // namespace

namespace {

// A build-all stopped at any step of its writing leaves the set all old, or (once its journal is
// in place) a set the game refuses and the next build-all finishes; a new build-all removes what
// a stopped one left and ends with the whole set new.
TEST_F(Author, BuildAllStoppedAtAnyStepLeavesTheSetAllOldOrFinishesItNext) {
    // This tree is edited once and then only copied, so every stop starts from the same
    // out-of-date set.
    const fs::path pristine = CopyOfAssets();
    // Three files to rebuild: two levels and a tier table.
    auto edit = [](const fs::path& file, const std::function<void(json&)>& change) {
        json j = json::parse(ReadText(file));
        change(j);
        WriteText(file, j.dump(2));
    };
    // Only the inputs change here. The built field and tiers no longer match them, which gives
    // build-all exactly three files to write.
    edit(pristine / "assets/levels/level_01.json", [](json& j) { j["layout"]["rows"][0][1] = "Tree/Money"; });
    edit(pristine / "assets/levels/level_02.json", [](json& j) { j["layout"]["rows"][0][0] = "Tree/Peach"; });
    edit(pristine / "assets/tiers/energy.json", [](json& j) { j["generator"]["endPrice"] = 13000; });
    const std::vector<std::string> set = {"assets/levels/level_01.json", "assets/levels/level_02.json",
                                          "assets/tiers/energy.json"};
    std::map<std::string, std::string> before;
    for (const std::string& file : set) {
        // These are the edited texts before any build, so a file that differs from them later has
        // been replaced by build-all.
        before[file] = ReadText(pristine / file);
    }

    // Under the sanitizers, where each build takes seconds, one stop of each kind: after a
    // temporary, after the journal, after a replacement.
#ifdef __SANITIZE_ADDRESS__
    const auto next = [](int at) { return at < 1 ? 1 : at < 3 ? 3 : at < 5 ? 5 : at + 1; };
#else
    const auto next = [](int at) { return at + 1; };
#endif
    // Steps count from 0: 0 to 2 write the temporaries, 3 the journal and 4 to 6 the replacements.
    // Starting from next(-1) gives 0 in the full run, and 1, 3, 5, 6, 7 under the sanitizer. The
    // loop has no bound of its own; it ends at the first stop number the build never reaches.
    for (int stopAt = next(-1);; stopAt = next(stopAt)) {
        SCOPED_TRACE("stopped at step " + std::to_string(stopAt));
        const fs::path root = dir / ("run" + std::to_string(stopAt));
        fs::copy(pristine, root, fs::copy_options::recursive);
        // The build runs in a child so that it can die for real. The hook is set only there, which
        // leaves the parent's repairing build below uninterrupted.
        const pid_t pid = fork();
        if (pid == 0) {
            int steps = 0;
            HarvestAuthor::SetBuildStepHook([&](const std::string&) {
                if (steps++ == stopAt) {
                    // SIGKILL cannot be caught, so no destructor or cleanup code runs and the disk
                    // stays as a sudden stop would leave it.
                    raise(SIGKILL);
                }
            });
            std::ostringstream out;
            std::ostringstream err;
            // _exit skips the exit handlers and stream buffers inherited from the parent, so the
            // child does not print or finish the test program's work a second time.
            _exit(HarvestAuthor::Run({"build-all", "--root", root.string()}, out, err));
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child ended by the signal has not exited normally, so this is false for every stop
        // that took effect.
        const bool finished = WIFEXITED(status);
        if (finished) {
            ASSERT_EQ(WEXITSTATUS(status), HarvestAuthor::EXIT_DONE);
        }
        const bool journal = fs::exists(root / HarvestAuthor::BUILD_JOURNAL);
        int changed = 0;
        for (const std::string& file : set) {
            changed += ReadText(root / file) != before[file] ? 1 : 0;
        }
        // While the journal exists a mix of old and new files is allowed, because the next build
        // finishes it. Without one the set has to be whole: all three old if the build was killed,
        // all three new if it finished. A kill after the last replacement must therefore still
        // find the journal in place.
        if (!journal) {
            EXPECT_TRUE(changed == 0 || changed == 3) << changed << " of 3 files new";
            EXPECT_EQ(changed == 3, finished);
        }

        // The next build-all makes the set whole and new, with nothing left over.
        const Result next = RunAt(root, {"build-all"});
        // This result hides the lambda of the same name only inside the loop body; the loop's own
        // step still calls the lambda.
        ASSERT_EQ(next.code, HarvestAuthor::EXIT_DONE) << next.err;
        EXPECT_FALSE(fs::exists(root / HarvestAuthor::BUILD_JOURNAL));
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            // Temporaries left by the killed build have to be gone as well, wherever they lay
            // under the root.
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }
        // A separate check run has to agree that the built parts match their inputs, which the
        // exit code of the build alone would not show.
        EXPECT_EQ(RunAt(root, {"build-all", "--check"}).code, HarvestAuthor::EXIT_DONE);
        if (finished) {
            // Finishing at a lower number would mean that fewer than seven steps reached the hook,
            // so some moments of the writing had gone untested.
            EXPECT_GE(stopAt, 7) << "three temporaries, the journal and three replacements";
            break;
        }
    }
}

} // namespace
