// The level files' members, the catalogue checks, and rebuilding all content with build-all.
#include "tests/tools/AuthorFixture.h"

#include <fmt/format.h>

#include <set>

namespace {

using namespace AuthorTests;
namespace fs = std::filesystem;
using nlohmann::json;

class Content : public AuthorFixture {};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(Content, BuildFieldChecksTheMembersTheGameReadsForTheLevel) {
    struct Case {
        std::string members; // before the layout
        std::string layout;
        std::string message; // after "<file>: "
    };
    const std::string apple = R"([["Tree/Apple", ""]])";
    const std::vector<Case> cases = {
        {R"("startUpMood": "Saw",)", apple,
         R"(startUpMood: expected "Default", "SawMode" or "VacuumMode", found "Saw")"},
        {R"("startUpMood": 2,)", apple, R"(startUpMood: expected "Default", "SawMode" or "VacuumMode")"},
        {R"("forceSawBladeMoodOnEachCycle": "yes",)", apple, "forceSawBladeMoodOnEachCycle: expected"},
        {R"("startUpMood": "VacuumMode", "forceSawBladeMoodOnEachCycle": true,)", apple,
         R"(forceSawBladeMoodOnEachCycle: expected true only with "startUpMood": "SawMode", found "startUpMood": "VacuumMode")"},
        {R"("forceSawBladeMoodOnEachCycle": true,)", apple,
         R"(forceSawBladeMoodOnEachCycle: expected true only with "startUpMood": "SawMode", found "startUpMood": "Default")"},
        {R"("grass": 40,)", apple, R"(grass: expected an object {"moneyAmount": N} with N from 1 to 1000)"},
        {R"("grass": {"moneyAmount": 0},)", apple, "grass.moneyAmount: expected an integer from 1 to 1000"},
        {R"("grass": {},)", apple, "grass.moneyAmount: missing"},
        {R"("grass": {"moneyAmount": 5, "money": 3},)", apple,
         R"(grass.money: expected "moneyAmount" or "bundleValue")"},
        {R"("grass": {"moneyAmount": 5, "bundleValue": 0},)", apple,
         "grass.bundleValue: expected an integer from 1 to 1000, found 0"},
        {R"("grass": {"moneyAmount": 5, "bundleValue": "ten"},)", apple,
         "grass.bundleValue: expected an integer"},
        {R"("drain": 0.2,)", apple,
         R"(drain: expected an object {"waterPipeRate": r, "sawBladeRate": r, "vacuumRate": r})"},
        {R"("drain": {"vacuumRate": 0},)", apple, "drain.vacuumRate: expected a number from 0.01 to 10"},
        {R"("drain": {"waterPipeRate": 0.2, "water": 0.1},)", apple,
         R"(drain.water: expected "waterPipeRate", "sawBladeRate" or "vacuumRate")"},
        {"", R"([["", ""], ["", ""]])",
         "layout: expected at least one tree block (only a grass level may have none)"},
    };
    for (const Case& c : cases) {
        const fs::path level =
            File("level.json", "{" + c.members + R"( "layout": {"rows": )" + c.layout + "}}");
        ExpectRefused({"build-field", level.string()}, level, HarvestAuthor::EXIT_BAD_DATA,
                      level.string() + ": " + c.message);
    }

    // A grass level needs no tree; the members stay where they were.
    const fs::path grass =
        File("grass.json", R"({"startUpMood": "SawMode", "forceSawBladeMoodOnEachCycle": true,
        "grass": {"moneyAmount": 40}, "layout": {"rows": [["", ""]]}})");
    const Result r = Run({"build-field", grass.string()});
    ASSERT_EQ(r.code, HarvestAuthor::EXIT_DONE) << r.err;
    const nlohmann::ordered_json written = nlohmann::ordered_json::parse(ReadText(grass));
    EXPECT_EQ(written.begin().key(), "startUpMood");
    EXPECT_EQ(written["grass"]["moneyAmount"], 40);
    EXPECT_EQ(written["field"]["blocks"].size(), 2u);
}

TEST_F(Content, CheckCatalogueBuildsEveryLevelAndNamesEachProblem) {
    const fs::path root = CopyOfAssets();
    const fs::path levels = root / "assets" / "levels";
    // One level whose stored field no longer matches its layout.
    json stale = json::parse(ReadText(levels / "level_01.json"));
    stale["layout"]["rows"][0][0] = "Tree/Diamond";
    WriteText(levels / "stale.json", stale.dump());
    WriteText(levels / "catalogue.json", R"({"levels": [
        {"environment": "Level/01", "file": "assets/levels/level_01.json"},
        {"environment": "Level/None", "file": "assets/levels/none.json"},
        {"environment": "Level/Stale", "file": "assets/levels/stale.json"}]})");
    const Result r = RunAt(root, {"check-catalogue"});
    EXPECT_EQ(r.code, HarvestAuthor::EXIT_BAD_DATA);
    const std::string path = levels.string() + "/";
    EXPECT_TRUE(Contains(r.err, path + "none.json: cannot read the file")) << r.err;
    EXPECT_TRUE(Contains(r.err, path + "stale.json: field: expected the field build-field builds")) << r.err;
    EXPECT_TRUE(Contains(r.err, "2 of 3 levels have problems")) << r.err;
    EXPECT_TRUE(Contains(r.out, path + "level_01.json (Level/01): 7 x 5, 28 trees")) << r.out;

    // A catalogue that is not a list of distinct levels stops before any level is read.
    for (
        const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
            {R"({"levels": []})", "levels: expected an array of at least one level"},
            {R"({"levels": [{"environment": "Level/01", "file": "a.json"},
                             {"environment": "Level/01", "file": "b.json"}]})",
             R"(levels[1].environment: expected an environment template no other level names, found "Level/01" again)"},
            {R"({"levels": [{"environment": "Level/01"}]})", "levels[0].file: missing"},
        }) {
        const fs::path catalogue = File("catalogue.json", text);
        const Result bad = RunAt(root, {"check-catalogue", catalogue.string()});
        EXPECT_EQ(bad.code, HarvestAuthor::EXIT_BAD_DATA) << text;
        EXPECT_TRUE(Contains(bad.err, catalogue.string() + ": " + message)) << bad.err;
    }
}

TEST_F(Content, CheckCatalogueSaysHowManyPiecesReachTheFarthestTree) {
    const fs::path root = CopyOfAssets();
    // One apple tree at x = 0, z = 2. The saw reaches pieces x 1.0 + 0.6 x 0.45 from the base.
    WriteText(root / "assets" / "levels" / "far.json", R"({"layout": {"rows": [["", "", "Tree/Apple"]]}})");
    ASSERT_EQ(RunAt(root, {"build-field", (root / "assets" / "levels" / "far.json").string()}).code,
              HarvestAuthor::EXIT_DONE);
    const fs::path catalogue = File(
        "catalogue.json", R"({"levels": [{"environment": "Level/Far", "file": "assets/levels/far.json"}]})");
    struct Case {
        std::vector<std::string> base;
        std::string reach;
    };
    for (const Case& c : std::vector<Case>{
             {{}, "farthest tree 4.00 from the arm base: 4 pieces reach it"}, // (0, -2): 3.73 pieces
             {{"--arm-base", "0,0"}, "farthest tree 2.00 from the arm base: 2 pieces reach it"}, // 1.73
             {{"--arm-base", "0,1.27"}, "farthest tree 0.73 from the arm base: 1 pieces reach it"},
             {{"--arm-base", "0,2"}, "farthest tree 0.00 from the arm base: 0 pieces reach it"},
         }) {
        std::vector<std::string> args = {"check-catalogue", catalogue.string()};
        args.insert(args.end(), c.base.begin(), c.base.end());
        const Result r = RunAt(root, args);
        EXPECT_EQ(r.code, HarvestAuthor::EXIT_DONE) << r.err;
        EXPECT_TRUE(Contains(r.out, c.reach)) << r.out;
    }
    for (const char* bad : {"0", "0,z", "1,2,3", ",2"}) {
        const Result r = RunAt(root, {"check-catalogue", catalogue.string(), "--arm-base", bad});
        EXPECT_EQ(r.code, HarvestAuthor::EXIT_USAGE) << bad;
        EXPECT_TRUE(Contains(r.err, "--arm-base: expected two numbers X,Z")) << r.err;
    }
}

// A level can be completed only when the longest arm reaches every spot where its money may come
// to rest: around each tree, and around a grass carpet, which covers the layout.
TEST_F(Content, CheckCatalogueProvesEveryLandingSpotIsInReach) {
    const fs::path root = CopyOfAssets();
    const fs::path levels = root / "assets" / "levels";
    std::string deep = R"({"layout": {"rows": [[)";
    for (int column = 0; column < 17; ++column) {
        deep += column == 16 ? R"("Tree/Apple"]]}})" : R"("", )";
    }
    std::string wide = R"({"startUpMood": "SawMode", "forceSawBladeMoodOnEachCycle": true,
        "grass": {"moneyAmount": 40}, "layout": {"rows": [)";
    for (int row = 0; row < 9; ++row) {
        wide += row == 8 ? R"([""]]}})" : R"([""], )";
    }
    struct Case {
        const char* name;
        std::string level;
        std::string fault; // after "<file>: cannot be completed: "
    };
    // The longest arm (16 pieces) reaches 16.27 from the base at (0, -2), and the tool 4.77 to the
    // side; money lands within 1.0 of where it is thrown out.
    const std::vector<Case> cases = {
        {"deep", deep,
         "the tree at (0, 16): its collectables may land 19.00 from the arm's base, beyond the longest arm's "
         "reach of 16.27"},
        {"wide", wide,
         "the grass carpet's corner at (-4.5, 0): its collectables may land 5.50 to the side, beyond the "
         "4.77 "
         "the tool reaches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path level = levels / (std::string(c.name) + ".json");
        WriteText(level, c.level);
        ASSERT_EQ(RunAt(root, {"build-field", level.string()}).code, HarvestAuthor::EXIT_DONE);
        const fs::path catalogue =
            File("catalogue.json", R"({"levels": [{"environment": "Level/X", "file": ")" +
                                       ("assets/levels/" + std::string(c.name)) + R"(.json"}]})");
        const Result r = RunAt(root, {"check-catalogue", catalogue.string()});
        EXPECT_EQ(r.code, HarvestAuthor::EXIT_BAD_DATA);
        EXPECT_TRUE(Contains(r.err, level.string() + ": cannot be completed: " + c.fault)) << r.err;
    }
    const Result good = RunAt(root, {"check-catalogue"});
    EXPECT_EQ(good.code, HarvestAuthor::EXIT_DONE) << good.err;
    EXPECT_TRUE(Contains(good.out, "every landing spot within")) << good.out;
}

// A grass level keeps what was mowed and its tiers, so a player who cannot pay for the length
// its carpet needs would be stuck on it: the check plays the poorest player who can arrive (the
// previous level's whole field and the reward; only the reward after a grass level or at the
// catalogue's start), who mows all it reaches and buys length with everything it holds.
TEST_F(Content, CheckCatalogueProvesAPlayerCanPayForTheGrassCarpetsLength) {
    const fs::path root = CopyOfAssets();
    const fs::path levels = root / "assets" / "levels";
    // A small grass level (3 x 6, 41 bundles of 10; 8 pieces mow its far corner, 4,530 in length
    // tiers), the same carpet with 1,000 bundles, and with its 41 bundles worth 200 each.
    json small = json::parse(ReadText(levels / "level_12.json"));
    small["grass"] = {{"moneyAmount", 41}};
    small["layout"]["rows"] = json::array();
    for (int row = 0; row < 3; ++row) {
        small["layout"]["rows"].push_back(json::array({"", "", "", "", "", ""}));
    }
    small.erase("field");
    json rich = small;
    rich["grass"]["moneyAmount"] = 1000;
    json valued = small;
    valued["grass"]["bundleValue"] = 200;
    for (const auto& [name, level] : {std::pair{"small", small}, {"rich", rich}, {"valued", valued}}) {
        WriteText(levels / (std::string(name) + ".json"), level.dump());
        ASSERT_EQ(RunAt(root, {"build-field", (levels / (std::string(name) + ".json")).string()}).code,
                  HarvestAuthor::EXIT_DONE);
    }
    struct Case {
        std::vector<std::string> files; // in play order; the last is the one looked at
        std::string said;               // after "<last file>"
        bool good;
    };
    const std::vector<Case> cases = {
        // The catalogue's grass level: 3 x 8, 80 bundles of 210, 10 pieces (17,930 in length tiers).
        {{"level_11", "level_12"},
         " (Level/1): 3 x 8, 0 trees, SawMode on every cycle, grass worth 80 money bundles of 210; every "
         "landing spot within 11.11, the longest arm reaches 16.27; a player who arrives with 4840 can pay "
         "for the 10 pieces that mow the whole carpet",
         true},
        {{"small"},
         ": cannot be completed: a player who arrives with 0 and mows all that 5 pieces reach (22 of the 41 "
         "bundles) holds 220, short of the 330 the next length tier costs, and the carpet's far corner is "
         "8.14 from the arm's base: it could never complete the level",
         false},
        {{"rich", "small"}, ": cannot be completed: a player who arrives with 1000 and mows all", false},
        {{"rich"},
         " (Level/0): 3 x 6, 0 trees, SawMode on every cycle, grass worth 1000 money bundles of 10; every "
         "landing spot within 9.14, the longest arm reaches 16.27; a player who arrives with 0 can pay for "
         "the 8 pieces that mow the whole carpet",
         true},
        {{"valued"},
         " (Level/0): 3 x 6, 0 trees, SawMode on every cycle, grass worth 41 money bundles of 200;",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.back());
        std::string text = R"({"levels": [)";
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            text += fmt::format(R"({}{{"environment": "Level/{}", "file": "assets/levels/{}.json"}})",
                                i == 0 ? "" : ", ", i, c.files[i]);
        }
        const fs::path catalogue = File("catalogue.json", text + "]}");
        const Result r = RunAt(root, {"check-catalogue", catalogue.string()});
        EXPECT_EQ(r.code, c.good ? HarvestAuthor::EXIT_DONE : HarvestAuthor::EXIT_BAD_DATA) << r.err;
        const std::string said = (levels / (c.files.back() + ".json")).string() + c.said;
        EXPECT_TRUE(Contains(c.good ? r.out : r.err, said)) << r.out << r.err;
    }
}

TEST_F(Content, BuildAllRebuildsEveryLevelAndTableOrNothing) {
    const fs::path root = CopyOfAssets();
    const fs::path level = root / "assets" / "levels" / "level_02.json";
    const fs::path table = root / "assets" / "tiers" / "size.json";
    json edited = json::parse(ReadText(level));
    edited["layout"]["rows"][0][0] = "Tree/Diamond";
    WriteText(level, edited.dump());
    json generator = json::parse(ReadText(table));
    generator["generator"]["endPrice"] = 6000;
    WriteText(table, generator.dump());
    const std::string levelBefore = ReadText(level);
    const std::string tableBefore = ReadText(table);

    Result r = RunAt(root, {"build-all", "--check"});
    EXPECT_EQ(r.code, HarvestAuthor::EXIT_BAD_DATA);
    EXPECT_TRUE(Contains(r.err, level.string() + ": expected the file as build-all writes it")) << r.err;
    EXPECT_TRUE(Contains(r.err, table.string() + ": expected the file as build-all writes it")) << r.err;
    EXPECT_TRUE(Contains(r.err, "build-all --check: 2 of ")) << r.err;
    EXPECT_EQ(ReadText(level), levelBefore);
    EXPECT_EQ(ReadText(table), tableBefore);

    // One broken level: nothing is written, not even what did build.
    const fs::path broken = root / "assets" / "levels" / "level_03.json";
    const std::string good = ReadText(broken);
    json bad = json::parse(good);
    bad["startUpMood"] = "Sawing";
    WriteText(broken, bad.dump());
    r = RunAt(root, {"build-all"});
    EXPECT_EQ(r.code, HarvestAuthor::EXIT_BAD_DATA);
    EXPECT_TRUE(Contains(r.err, broken.string() + ": startUpMood: expected")) << r.err;
    EXPECT_TRUE(Contains(r.err, "nothing was written")) << r.err;
    EXPECT_EQ(ReadText(level), levelBefore);
    EXPECT_EQ(ReadText(table), tableBefore);

    WriteText(broken, good);
    r = RunAt(root, {"build-all"});
    ASSERT_EQ(r.code, HarvestAuthor::EXIT_DONE) << r.err;
    EXPECT_TRUE(Contains(r.out, "2 files rewritten")) << r.out;
    const json field = json::parse(ReadText(level))["field"];
    EXPECT_EQ(field["blocks"][0]["template"], "Tree/Diamond");
    EXPECT_EQ(json::parse(ReadText(table))["tiers"].back()["price"], 6000);
    EXPECT_EQ(RunAt(root, {"build-all", "--check"}).code, HarvestAuthor::EXIT_DONE);
}

// The repository's content is what the tool makes of it, and the catalogue offers what the game
// needs: every tree type, each start-up mode, a grass level and one forcing the saw each cycle.
TEST_F(Content, TheRepositorysContentIsUpToDateAndCoversEveryKindOfLevel) {
    const Result check = Run({"build-all", "--check"});
    EXPECT_EQ(check.code, HarvestAuthor::EXIT_DONE) << check.err << "\nrun harvest-author build-all";
    const Result catalogue = Run({"check-catalogue"});
    EXPECT_EQ(catalogue.code, HarvestAuthor::EXIT_DONE) << catalogue.err;

    std::set<std::string> templates;
    std::set<std::string> moods;
    int grass = 0;
    int forced = 0;
    const json levels = json::parse(ReadText(SOURCE + "/assets/levels/catalogue.json"))["levels"];
    EXPECT_GE(levels.size(), 10u);
    for (const json& entry : levels) {
        const json level = json::parse(ReadText(SOURCE + "/" + entry["file"].get<std::string>()));
        // Eight rows put the outer trees at x = +-3.5, whose money may land 4.5 to the side: the
        // most the tool reaches there (check-catalogue proves it tree by tree).
        EXPECT_LE(level["field"]["rows"].get<int>(), 8) << entry["file"];
        EXPECT_LE(level["field"]["columns"].get<int>(), 10) << entry["file"];
        for (const json& block : level["field"]["blocks"]) {
            templates.insert(block["template"].get<std::string>());
        }
        moods.insert(level.value("startUpMood", "Default"));
        grass += level.contains("grass") ? 1 : 0;
        forced += level.value("forceSawBladeMoodOnEachCycle", false) ? 1 : 0;
    }
    for (const char* tree :
         {"Tree/Money", "Tree/Apple", "Tree/Diamond", "Tree/Eggplant", "Tree/Tomato", "Tree/Peach"}) {
        EXPECT_EQ(templates.count(tree), 1u) << tree;
    }
    EXPECT_EQ(moods, (std::set<std::string>{"Default", "SawMode", "VacuumMode"}));
    EXPECT_GE(grass, 1);
    EXPECT_GE(forced, 1);
}

} // namespace
