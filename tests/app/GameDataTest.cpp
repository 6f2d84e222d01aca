// Bad data stops the start with the file, the JSON path and what was expected, and nothing is
// left behind: each case edits one file of a private copy of the repository's assets.
#include "tests/app/AppTestSupport.h"

#include "app/GameSettings.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Template.h"
#include "engine/data/Files.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/GameStartUpModeController.h"
#include "game/core/LevelDataManager.h"
#include "game/core/LevelFileRules.h"

#include <functional>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Checks how game start-up reads its data files, working on a scratch copy so the repository's own
// assets are never touched. A test damages or changes the copy through Edit or Write, then either
// calls CreateFails and compares the first message, or builds a game and reads the values that
// reached its controllers. GoogleTest makes a new fixture for each test, so edits never carry over
// between tests. Within one test they pile up unless the test puts the file back.
class GameDataTest : public ::testing::Test {
protected:
    // The members are ready before this body runs, so root is already set. Its directory must be
    // made first, because the recursive copy creates the assets folder but not a missing parent.
    GameDataTest() : save(folder.Path() / "save.db") {
        fs::create_directories(root);
        fs::copy(fs::path(HARVEST_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);
    }

    // Rewrites one data file of the copy.
    void Edit(const std::string& file, const std::function<void(Json&)>& edit) {
        // The parse reads the whole file before the write below truncates it. It throws on text
        // that is not JSON, so a file broken by Write must be restored before it can be edited.
        // The ordered Json type keeps the keys in file order.
        std::ifstream in(root / file);
        Json json = Json::parse(in);
        edit(json);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything reads it.
        std::ofstream(root / file) << json.dump(2);
    }
    // Replaces the whole content and creates the file if it is absent, but does not create missing
    // folders.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }

    // Creating the game fails; returns the message.
    std::string CreateFails() {
        std::vector<std::string> errors;
        harvest::GameOptions options;
        options.root = root.string();
        auto game = harvest::Game::Create(options, &errors);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this
        // method has to return a string.
        EXPECT_EQ(game, nullptr);
        EXPECT_TRUE(engine::Templates::Names().empty()) << "a failed start leaves no templates";
        EXPECT_FALSE(errors.empty()) << "a failed start says why";
        // Calling front() on an empty list would be undefined. The empty string matches none of
        // the callers' prefixes, so their checks fail in the ordinary way. Later messages are
        // dropped.
        return errors.empty() ? std::string() : errors.front();
    }
    std::string Path(const std::string& file) const { return (root / file).string(); }

    // The order of these three members matters: save and root take their paths from folder, so
    // folder is built first, and it is destroyed last, after the save inside it.
    app_test::TempFolder folder;
    app_test::Save save;
    fs::path root = folder.Path() / "root";
};

// The control for the other tests: an unedited copy starts, so a failure elsewhere comes from the
// edit and not from the copying.
TEST_F(GameDataTest, TheCopyOfTheRepositoryAssetsStarts) {
    auto game = app_test::MakeGame(1, root.string());
    EXPECT_NE(game, nullptr);
}

TEST_F(GameDataTest, EachFaultNamesItsFileAndPath) {
    struct Case {
        const char* file;
        std::function<void(Json&)> edit;
        std::string expected; // after "<root>/<file>: "
    };
    // Each expected text is only the beginning of the message, so a row may stop before the part
    // that quotes the value found.
    const std::vector<Case> cases = {
        {"assets/game.json", [](Json& j) { j["target"].erase("speed"); },
         "target.speed: missing (expected a number from 0.01 to 100)"},
        // Data that would make every level unwinnable or the game unplayably large.
        {"assets/game.json", [](Json& j) { j["target"]["speed"] = 0; },
         "target.speed: expected a number from 0.01 to 100, found 0"},
        {"assets/field/trees.json", [](Json& j) { j["trees"][0]["collectablePositions"] = Json::array(); },
         "trees[0].collectablePositions: expected 1 to 64 positions [x, y, z], found 0"},
        {"assets/field/trees.json",
         [](Json& j) {
             // Passes the upper limit of 64, where the row above falls below the lower limit of 1.
             j["trees"][0]["collectablePositions"] = Json(std::vector<Json>(10000, Json::array({0, 1, 0})));
         },
         "trees[0].collectablePositions: expected 1 to 64 positions [x, y, z], found 10000"},
        {"assets/field/collectables.json",
         [](Json& j) {
             // Only the maximum is out of range, yet the path names the pair as a whole and
             // carries no index.
             j["force"] = Json::array({30, 1e9});
         },
         "force: expected [minimum, maximum] from 0 to 10000"},
        {"assets/tiers/length.json", [](Json& j) { j["tiers"][0]["value"] = 1e12; },
         "tiers[0].value: expected a number from 0 to 1000000"},
        {"assets/game.json", [](Json& j) { j["sceneTransition"]["inEase"] = "Wobbly"; },
         "sceneTransition.inEase: expected an ease name such as \"OutQuad\", found \"Wobbly\""},
        {"assets/game.json",
         [](Json& j) {
             j["hud"]["money"]["rect"]["size"] = Json::array({1, 2, 3});
         },
         "hud.money.rect.size: expected 2 numbers [x, y]"},
        {"assets/game.json", [](Json& j) { j["screens"]["cycleEnd"]["rows"][0]["type"] = "Banana"; },
         "screens.cycleEnd.rows[0].type: expected one of"},
        {"assets/levels/catalogue.json", [](Json& j) { j["levels"] = Json::array(); },
         "levels: expected an array of at least one level"},
        {"assets/levels/catalogue.json",
         [](Json& j) { j["levels"][1]["environment"] = j["levels"][0]["environment"]; },
         "levels[1].environment: expected an environment template no other level names"},
        // What the authoring tool's check-catalogue refuses, the game refuses too.
        {"assets/levels/level_01.json",
         [](Json& j) {
             // Changing the blocks alone would leave them at odds with the layout, which is a
             // different fault (a later row expects it). Blocks and cells are therefore cleared
             // together, so that the lack of trees is what gets reported.
             for (Json& block : j["field"]["blocks"]) {
                 block["template"] = "Field/Ground";
                 block["tree"] = false;
             }
             for (Json& row : j["layout"]["rows"]) {
                 for (Json& cell : row) {
                     cell = "";
                 }
             }
         },
         "field: expected at least one tree block (only a grass level may have none)"},
        {"assets/levels/level_01.json", [](Json& j) { j["field"]["blocks"][0]["tree"] = true; },
         "field.blocks[0].tree: expected false for the block template \"Field/Ground\", which is not a tree "
         "block"},
        {"assets/levels/level_01.json",
         [](Json& j) {
             j["field"]["blocks"][1]["position"] = Json::array({1e30, 0, 1});
         },
         "field.blocks[1].position: expected coordinates from -1000 to 1000"},
        {"assets/levels/level_01.json", [](Json& j) { j["field"]["blocks"][1]["template"] = "Tree/Money"; },
         "field.blocks[1].template: expected \"Tree/Apple\", the layout's cell [0, 1]"},
        {"assets/levels/level_01.json", [](Json& j) { j["field"]["rows"] = 200; },
         "field.rows: expected an integer from 0 to 40, found 200"},
        {"assets/levels/level_01.json", [](Json& j) { j["forceSawBladeMoodOnEachCycle"] = true; },
         "forceSawBladeMoodOnEachCycle: expected true only with \"startUpMood\": \"SawMode\""},
        {"assets/levels/level_01.json", [](Json& j) { j["field"]["blocks"][0]["template"] = "Tree/Fig"; },
         "field.blocks[0].template: expected the name of a registered block template, found \"Tree/Fig\""},
        {"assets/levels/level_01.json",
         [](Json& j) {
             // The nested braces build an object with one key, sawBladeRate, and not an array.
             j["drain"] = {{"sawBladeRate", -1}};
         },
         "drain.sawBladeRate: expected a number from 0.01 to 10"},
        {"assets/levels/level_01.json",
         [](Json& j) {
             j["grass"] = {{"moneyAmount", 5}, {"bundleValue", 2000}};
         },
         "grass.bundleValue: expected an integer from 1 to 1000, found 2000"},
        {"assets/levels/level_01.json", [](Json& j) { j["startUpMood"] = "Sleepy"; },
         "startUpMood: expected \"Default\", \"SawMode\" or \"VacuumMode\", found \"Sleepy\""},
        {"assets/tiers/energy.json", [](Json& j) { j["tiers"][1]["price"] = -5; },
         "tiers[1].price: expected an integer from 0 to 2147483647, found -5"},
        {"assets/tiers/size.json", [](Json& j) { j["tiers"] = Json::array(); },
         "tiers: expected an array of at least one tier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The text is kept as it was, because Edit writes the file out again with its own
        // indentation.
        const std::string original = [&] {
            std::string text;
            engine::data::ReadFile(Path(c.file), &text);
            return text;
        }();
        Edit(c.file, c.edit);
        const std::string error = CreateFails();
        // With a start position of 0, rfind can match only at index 0, so a result of 0 means that
        // the message starts with this text.
        EXPECT_EQ(error.rfind(Path(c.file) + ": " + c.expected, 0), 0u) << error;
        // Several rows edit the same file and only the first message is compared, so a fault left
        // in place could hide the one the next row expects.
        Write(c.file, original);
    }
}

// A build-all stopped while it replaced the data files leaves its journal: the game will not
// start on a set that is half old and half new.
TEST_F(GameDataTest, AHalfReplacedSetOfDataFilesStopsTheStart) {
    // Every data file in the copy is still whole here, so the journal alone has to stop the start.
    Write(Pelloria::Level::LevelFileRules::BUILD_JOURNAL,
          R"({"replacing": ["assets/levels/level_01.json"]})");
    const std::string error = CreateFails();
    EXPECT_EQ(error.rfind(Path(Pelloria::Level::LevelFileRules::BUILD_JOURNAL) +
                              ": harvest-author build-all was stopped",
                          0),
              0u)
        << error;
}

TEST_F(GameDataTest, UnreadableFilesAreFaultsToo) {
    // The text ends where a value should follow, so this is a syntax fault and the message gives a
    // line instead of a JSON path.
    Write("assets/game.json", "{\"platform\": ");
    std::string error = CreateFails();
    EXPECT_EQ(error.rfind(Path("assets/game.json") + ": line 1", 0), 0u) << error;

    // Edit parses the catalogue only, but the next start reads game.json too, so the broken text
    // has to go first. Without overwrite_existing the copy would throw, as the target exists.
    fs::copy_file(fs::path(HARVEST_SOURCE_DIR) / "assets/game.json", root / "assets/game.json",
                  fs::copy_options::overwrite_existing);
    // The fault is reported under the path of the file that cannot be read, not under the
    // catalogue that names it.
    Edit("assets/levels/catalogue.json",
         [](Json& j) { j["levels"][0]["file"] = "assets/levels/level_missing.json"; });
    error = CreateFails();
    EXPECT_EQ(error.rfind(Path("assets/levels/level_missing.json") + ": cannot read the file", 0), 0u)
        << error;

    // The catalogue still names the missing level, so two faults are present now. The check holds
    // only if the first message mentions the tier file.
    fs::remove(root / "assets/tiers/length.json");
    error = CreateFails();
    EXPECT_NE(error.find("assets/tiers/length.json: cannot read the file"), std::string::npos) << error;
}

// With a back end that plays, the sounds file is read as well, and the start names each of its
// faults in the file's order.
TEST_F(GameDataTest, EveryFaultOfTheSoundsFileIsReported) {
    Edit("assets/sounds.json", [](Json& j) {
        j["groups"]["ButtonClick"]["pitch"] = 2;
        j["groups"]["SawBladeStart"]["pitch"] = 2;
    });
    // The options hold only a pointer to this back end, so it is declared before the call that
    // uses it.
    engine::NullAudioBackend sound;
    harvest::GameOptions options;
    options.root = root.string();
    options.audioBackend = &sound;
    std::vector<std::string> errors;
    EXPECT_EQ(harvest::Game::Create(options, &errors), nullptr);
    // Fatal on a wrong count, because the lines below index both entries.
    ASSERT_EQ(errors.size(), 2u);
    const std::string groups = Path("assets/sounds.json") + ": groups.";
    EXPECT_EQ(errors[0].rfind(groups + "ButtonClick.pitch: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind(groups + "SawBladeStart.pitch: ", 0), 0u) << errors[1];
}

// A level's own drain rates replace the arm's tank block for that level and that tool only.
TEST_F(GameDataTest, ALevelsDrainRatesReplaceTheArmsForThatLevel) {
    Edit("assets/levels/level_01.json", [](Json& j) { j["drain"] = {{"waterPipeRate", 0.5}}; });
    float armWater = 0;
    float armSaw = 0;
    // Edit serves as a reader here: the lambda changes nothing and copies out the arm's own rates,
    // so the expected values follow the asset if it is retuned.
    Edit("assets/arm/arm.json", [&](Json& j) {
        armWater = j["tank"]["waterPipeRate"].get<float>();
        armSaw = j["tank"]["sawBladeRate"].get<float>();
    });
    // Index 0 plays the edited level and index 1 one without the override. Each game is destroyed
    // at the end of its pass, before the next is made.
    for (const int index : {0, 1}) {
        SCOPED_TRACE(index);
        // Stored before the game is made, since the start picks its level from the save.
        save.Store().SetInt(Corvane::Core::LevelDataManagerBase::CURRENT_LEVEL_INDEX, index);
        auto game = app_test::MakeGame(1, root.string());
        ASSERT_NE(game, nullptr);
        auto* tank = Pelloria::Controllers::EnergyController::Instance.Get();
        ASSERT_NE(tank, nullptr);
        EXPECT_FLOAT_EQ(tank->WaterPipeEnergyConsumptionRate(), index == 0 ? 0.5f : armWater);
        // The level sets only waterPipeRate, so the saw keeps the arm's rate on both passes.
        EXPECT_FLOAT_EQ(tank->SawBladeEnergyConsumptionRate(), armSaw);
    }
}

// The start-up mode and the forcing switch come from the level the data manager builds: a stored
// index past the catalogue's end is taken from the stored number (and left as stored).
TEST_F(GameDataTest, StoredIndexPastTheCatalogueIsTakenFromTheNumber) {
    std::string last;
    int count = 0;
    Edit("assets/levels/catalogue.json", [&](Json& j) {
        count = static_cast<int>(j["levels"].size());
        last = j["levels"].back()["file"].get<std::string>();
    });
    // Both keys are set together, because forcing the saw without SawMode is itself a fault that
    // stops the start.
    Edit(last, [](Json& j) {
        j["startUpMood"] = "SawMode";
        j["forceSawBladeMoodOnEachCycle"] = true;
    });
    // With 3 levels, for example, the stored index is 8, past the last index 2, and the stored
    // number is 6. Counted from 1 and going round the catalogue, 6 is the third level again, so
    // index 2 is expected.
    save.Store().SetInt(Corvane::Core::LevelDataManagerBase::CURRENT_LEVEL_INDEX, count + 5);
    save.Store().SetInt(Corvane::Core::LevelDataManagerBase::CURRENT_LEVEL_NO,
                        2 * count); // the last level's place
    auto game = app_test::MakeGame(1, root.string());
    ASSERT_NE(game, nullptr);
    // The shared instance is typed as the base class. The cast gives null if another kind of
    // manager is installed, and the assertion below then stops the test.
    auto* data = dynamic_cast<Pelloria::Controllers::LevelDataManager*>(
        Corvane::Core::LevelDataManagerBase::Instance.Get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->CurrentLevelIndex(), count - 1);
    EXPECT_TRUE(data->ForceSawBladeMoodOnEachCycle());
    EXPECT_EQ(Pelloria::GameStartUpModeController::Instance->GameStartUpMode(),
              Pelloria::GameStartUpModeController::GameStartUpMoods::SawMode);
    // The fallback 0 can never equal count + 5, so a deleted key fails this check as surely as a
    // rewritten one.
    EXPECT_EQ(save.Store().GetInt(Corvane::Core::LevelDataManagerBase::CURRENT_LEVEL_INDEX, 0), count + 5);
}

} // namespace
