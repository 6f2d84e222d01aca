// The level data manager and the catalogue: which environment a scene gets, how the stored
// level index and number move (wrap, clamp, completion, next and previous), and the catalogue
// file's faults.
#include "game/core/LevelDataManager.h"

#include "engine/Engine.h"
#include "engine/core/Template.h"
#include "engine/data/Files.h"
#include "engine/tween/Tweens.h"
#include "game/core/LevelCollection.h"
#include "game/core/LevelController.h"
#include "game/core/SceneLoader.h"
#include "tests/game/core/GameTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {
using Corvane::Core::LevelDataManagerBase;
using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::LevelDataManager;
using Pelloria::Level::LevelCollection;
using Pelloria::Level::LevelController;
using Pelloria::Level::LevelData;

// The case table below has its wraps worked out for a catalogue of 5, so a change here means
// recalculating those rows.
constexpr int LEVELS = 5;

// One name serves as the template's key, the level's environment and the name searched for in the
// scene, so all three must come from here.
std::string EnvironmentName(int index) {
    return "LevelDataManagerTest/Env" + std::to_string(index);
}

void RegisterEnvironments() {
    for (int i = 0; i < LEVELS; ++i) {
        // An empty builder is enough, because the tests recognise an environment by its name
        // alone.
        engine::Templates::Register(EnvironmentName(i), [](engine::GameObject&) {});
    }
}

// The environments that exist in the scene, by catalogue index.
std::vector<int> BuiltEnvironments() {
    // Comparing the whole list also proves that no other environment was left behind. The indices
    // come out in ascending order, and two copies of the same environment would show up as one.
    std::vector<int> built;
    for (int i = 0; i < LEVELS; ++i) {
        if (engine::GameObject::Find(EnvironmentName(i))) {
            built.push_back(i);
        }
    }
    return built;
}

class LevelDataManagerTest : public ::testing::Test {
protected:
    LevelDataManagerTest() {
        RegisterEnvironments();
        // Shared by every scene the fixture makes, so a manager's current level can be compared by
        // pointer with an entry of this list, even after a reload.
        catalogue = std::make_shared<LevelCollection>();
        for (int i = 0; i < LEVELS; ++i) {
            catalogue->m_LevelList.push_back(std::make_shared<LevelData>(EnvironmentName(i)));
        }
    }

    // Loads the level scene and runs its first frame (the controller enters Idle).
    void Launch() {
        // Replaces an engine that is still there, so a test can launch repeatedly while the save
        // file stays the same.
        engine.emplace();
        // The callback runs again on each reload and reads the fixture's flags at that moment.
        // They must be set before Launch, and they then hold for the reloaded scene too.
        engine->Scenes().Register("level", [this](engine::Scene&) {
            engine::GameObject& root = engine::GameObject::Create("Level");
            root.AddComponent<LevelController>();
            auto& manager = root.AddComponent<LevelDataManager>();
            // Assigned after AddComponent, which is early enough here because the manager builds
            // from the catalogue only once the scene callback has finished. Outside a scene load
            // the component wakes inside AddComponent and finds no catalogue.
            manager.m_LevelCollection = catalogue;
            manager.m_TurnOffFarmBuildOnLoad = turnOffBuild;
            if (withLoader) {
                root.AddComponent<CVF::SceneLoading::SceneLoader>();
            }
        });
        engine->Scenes().LoadScene("level");
        engine->Tick(1.0 / 60);
    }

    // Looks the instance up on each call, so after a reload it yields the new scene's manager. A
    // reference kept from before the reload would dangle. The cast throws if the instance is of
    // another type.
    LevelDataManager& Manager() { return dynamic_cast<LevelDataManager&>(*LevelDataManagerBase::Instance); }
    // The default of -1 separates an absent key from a stored 0, which is a valid index.
    int StoredIndex() { return save.Store().GetInt("cli_", -1); }
    int StoredNo() { return save.Store().GetInt("cln_", -1); }
    // Writes the raw keys past the manager, so none of its wrap or clamp rules apply.
    void Store(int index, int number) {
        save.Store().SetInt("cli_", index);
        save.Store().SetInt("cln_", number);
    }

    game_test::SavedGame save;
    std::shared_ptr<LevelCollection> catalogue;
    bool turnOffBuild = false;
    bool withLoader = false;
    // Declared last and therefore destroyed first: the save and the catalogue still exist while
    // the scene's objects are torn down.
    std::optional<engine::Engine> engine;
};

TEST_F(LevelDataManagerTest, AFreshInstallationBuildsTheFirstLevelBeforeAnythingStarts) {
    // Set up by hand because Launch also ticks a frame, and this test has to look at the scene
    // before that.
    engine.emplace();
    engine->Scenes().Register("level", [this](engine::Scene&) {
        engine::GameObject& root = engine::GameObject::Create("Level");
        root.AddComponent<LevelController>();
        root.AddComponent<LevelDataManager>().m_LevelCollection = catalogue;
    });
    engine->Scenes().LoadScene("level"); // creation steps have run, starts have not
    EXPECT_EQ(LevelController::Current()->CurrentState(), nullptr);
    EXPECT_EQ(BuiltEnvironments(), std::vector<int>{0});
    EXPECT_EQ(Manager().m_Environment->GetTransform().Parent(), nullptr) << "built at the scene's root";
    EXPECT_EQ(Manager().GetCurrentLevelIndex(), 0);
    EXPECT_EQ(Manager().GetCurrentLevelNo(), 1);
    EXPECT_EQ(Manager().TotalLevelNumber(), LEVELS);
    EXPECT_EQ(Manager().m_CurrentLevelDataBase, catalogue->LevelList()[0]);
    EXPECT_FALSE(save.Store().HasKey("cli_")) << "building stores nothing";
}

TEST_F(LevelDataManagerTest, TheStoredLevelMovesByWrapAndClampRules) {
    enum class Op { None, Next, Previous, Complete, SetMinus2, SetPastEnd };
    struct Case {
        const char* what;
        std::optional<int> index, number; // stored before launch; nullopt: absent
        Op op;
        int builtBefore; // the environment the first scene gets
        int expectedIndex, expectedNo;
        int builtAfter; // some frames later: only Next and Previous reload the scene
    };
    // The index wraps within the catalogue while the number simply counts. Next from index 4 and
    // number 7 stores (4 + 1) mod 5 = 0 and 8; previous from index 0 and number 6 stores 4 and 5.
    // With index -4 and number 9 the level is (9 - 1) mod 5 = 3, so next stores 4 and 10. With
    // index 2 and number -7 the number is taken as 2 + 1 = 3, so completion stores 3 and 4.
    const Case cases[] = {
        {"fresh install", std::nullopt, std::nullopt, Op::None, 0, -1, -1, 0},
        {"next", 1, 2, Op::Next, 1, 2, 3, 2},
        {"next from the last level wraps", 4, 7, Op::Next, 4, 0, 8, 0},
        {"previous", 2, 3, Op::Previous, 2, 1, 2, 1},
        {"previous from the first index wraps to the last", 0, 6, Op::Previous, 0, 4, 5, 4},
        {"previous at level number 1 is ignored", 3, 1, Op::Previous, 3, 3, 1, 3},
        {"completing the last level stores the first again", 4, 9, Op::Complete, 4, 0, 10, 4},
        // A stored value that cannot be right gives way to the other one, index = (number - 1) mod 5.
        {"an index past the catalogue is taken from the number, not stored", 7, 3, Op::None, 2, 7, 3, 2},
        {"completing after it goes on from the number", 57, 3, Op::Complete, 2, 3, 4, 2},
        {"a negative index is taken from the number", -4, 9, Op::Next, 3, 4, 10, 4},
        {"a number below 1 is taken from the index", 2, -7, Op::Complete, 2, 3, 4, 2},
        {"a number of 0 with no index starts at the first level", std::nullopt, 0, Op::Complete, 0, 1, 2, 0},
        {"a negative index stores 0", 2, 5, Op::SetMinus2, 2, 0, 5, 2},
        {"an index at the end stores 0", 2, 5, Op::SetPastEnd, 2, 0, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one save file, so without this an absent value would be whatever the
        // previous row stored.
        save.Store().DeleteAll();
        if (c.index) {
            save.Store().SetInt("cli_", *c.index);
        }
        if (c.number) {
            save.Store().SetInt("cln_", *c.number);
        }
        Launch();
        EXPECT_EQ(BuiltEnvironments(), std::vector<int>{c.builtBefore});
        // The manager reports the corrected index even where the stored one is out of range: for a
        // stored 7 with number 3 it gives 2, while the 7 stays in the store.
        EXPECT_EQ(Manager().CurrentLevelIndex(), c.builtBefore);
        switch (c.op) {
        case Op::None:
            break;
        case Op::Next:
            Manager().NextLevel();
            break;
        case Op::Previous:
            Manager().PreviousLevel();
            break;
        case Op::Complete:
            // Completion goes through the level controller, so these rows also check that the
            // manager reacts to its state change. The environment stays, since only the stored
            // values move.
            LevelController::Current()->SetCurrentLevelState(LevelStateCollectionBase::Completed);
            break;
        case Op::SetMinus2:
            Manager().SetCurrentLevelIndex(-2, 5);
            break;
        case Op::SetPastEnd:
            // LEVELS is the first index past the end, the smallest one that has to be replaced by
            // 0.
            Manager().SetCurrentLevelIndex(LEVELS, 6);
            break;
        }
        // Read before another frame runs: the new values must be stored by the call itself,
        // because the reloaded scene chooses its level from them.
        EXPECT_EQ(StoredIndex(), c.expectedIndex);
        EXPECT_EQ(StoredNo(), c.expectedNo);
        engine->Run(3); // a level change reloads the scene asynchronously
        EXPECT_EQ(BuiltEnvironments(), std::vector<int>{c.builtAfter});
        // Ends this row's scene before the next row clears the store, so no old object is alive
        // when new values are planted.
        engine.reset();
    }
}

TEST_F(LevelDataManagerTest, ALevelChangeReloadsTheSceneWhichBuildsTheNewLevel) {
    for (bool loader : {true, false}) {
        SCOPED_TRACE(loader ? "through the scene loader" : "without a scene loader");
        save.Store().DeleteAll();
        withLoader = loader;
        Launch();
        // This reference turns false once its object is destroyed, which is how the wait below
        // notices that the old scene has gone.
        const engine::ObjectRef<LevelDataManagerBase> first = LevelDataManagerBase::Instance;
        bool oldSceneCallback = false;
        engine::Tweens::DelayedCall(0.5f, [&] { oldSceneCallback = true; });
        Manager().NextLevel();
        EXPECT_EQ(BuiltEnvironments(), std::vector<int>{0}) << "nothing changes until the reload";
        // Both halves are needed: the old manager must be gone and a new one registered, as there
        // may be frames with neither.
        EXPECT_TRUE(engine->RunUntil([&] { return !first && LevelDataManagerBase::Instance; }, 30));
        EXPECT_EQ(BuiltEnvironments(), std::vector<int>{1});
        // Ticks on after the swap, so that a delayed call which had survived it would get its
        // chance to fire.
        engine->Run(60);
        EXPECT_FALSE(oldSceneCallback) << "every tween is stopped before the new scene opens";
        engine.reset();
    }
}

TEST_F(LevelDataManagerTest, BuildingAgainReplacesTheEnvironmentAtOnce) {
    Launch();
    const engine::ObjectRef<engine::GameObject> old = Manager().m_Environment;
    // This only stores the level; the environment in the scene changes when Build runs. No frame
    // is ticked in between, so the checks below see what Build did by itself.
    Manager().SetCurrentLevelIndex(3, 4);
    Manager().Build();
    EXPECT_FALSE(old) << "destroyed immediately, not at the end of the frame";
    EXPECT_EQ(BuiltEnvironments(), std::vector<int>{3});
    Manager().Unload();
    EXPECT_TRUE(BuiltEnvironments().empty());
    EXPECT_FALSE(Manager().m_Environment);
}

TEST_F(LevelDataManagerTest, WithTheBuildTurnedOffLevelsStillChangeButNothingIsBuilt) {
    turnOffBuild = true;
    Store(1, 2);
    Launch();
    EXPECT_TRUE(BuiltEnvironments().empty());
    EXPECT_EQ(Manager().m_CurrentLevelDataBase, nullptr);
    const engine::ObjectRef<LevelDataManagerBase> first = LevelDataManagerBase::Instance;
    // The stored level still moves from 1 and 2 to 2 and 3, and the scene still reloads. The
    // callback reads the flag again, so the new scene stays empty as well.
    Manager().NextLevel();
    EXPECT_EQ(StoredIndex(), 2);
    EXPECT_EQ(StoredNo(), 3);
    EXPECT_TRUE(engine->RunUntil([&] { return !first && LevelDataManagerBase::Instance; }, 10));
    EXPECT_TRUE(BuiltEnvironments().empty());
}

TEST_F(LevelDataManagerTest, TheFrameworkManagerBuildsTheNextLevelInPlace) {
    engine.emplace();
    engine::GameObject& root = engine::GameObject::Create("Level");
    auto& manager = root.AddComponent<LevelDataManagerBase>(); // wakes at once: no catalogue yet
    manager.m_LevelCollection = catalogue;
    // Stored after the manager woke, so the call below has to read the level from the store at
    // that moment.
    Store(4, 5);
    // The base class changes the level without a reload: no frame runs before the checks, yet the
    // current level is already entry 0, from (4 + 1) mod 5.
    manager.NextLevel();
    EXPECT_EQ(manager.m_CurrentLevelDataBase, catalogue->LevelList()[0]);
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_EQ(StoredNo(), 6);
    // From index 0 and number 6 this wraps back to the last entry, index 4.
    manager.PreviousLevel();
    EXPECT_EQ(manager.m_CurrentLevelDataBase, catalogue->LevelList()[4]);
}

TEST_F(LevelDataManagerTest, ResetErasesEveryStoredKeyOfTheGame) {
    Store(3, 4);
    // Keys other than the two level keys, planted to show that a reset empties the whole store.
    for (const char* key : {"FIRSTPLAY", "CycleNumber", "CURRENCY_IN_ACCOUNT", "CT_SIZE", "a_p_o", "css_"}) {
        save.Store().SetInt(key, 7);
    }
    save.Store().SetString("save_f_s", R"({"states":[true]})");
    Launch();
    Manager().Reset();
    EXPECT_EQ(Manager().m_CurrentLevelDataBase, nullptr);
    // Closes the file and reads it again, so the check covers what reached the disk. It also
    // replaces the store object, so a pointer to the earlier one would dangle.
    save.Reopen();
    EXPECT_TRUE(save.Store().Entries().empty());
    EXPECT_EQ(Manager().GetCurrentLevelIndex(), 0);
    EXPECT_EQ(Manager().GetCurrentLevelNo(), 1);
}

TEST_F(LevelDataManagerTest, StoredLevelKeysOfTheWrongTypeReadAsTheirDefaults) {
    // Were the values converted, this would build environment 3 and report number 4. A mismatched
    // type counts as absent instead, which gives index 0 and number 1.
    save.Store().SetString("cli_", "3");
    save.Store().SetFloat("cln_", 4.0f);
    Launch();
    EXPECT_EQ(BuiltEnvironments(), std::vector<int>{0});
    EXPECT_EQ(Manager().GetCurrentLevelNo(), 1);
}

// ---------------------------------------------------------------------------- the catalogue file

TEST(LevelCollectionFile, ReadsTheLevelsInOrderOrNamesTheFault) {
    // Loading checks each environment against the registered templates, so even the good file
    // would be refused without this.
    RegisterEnvironments();
    store_test::TempDir dir;
    const std::string path = dir.File("catalogue.json");
    struct Case {
        const char* text;
        const char* error; // "" for a good file; else the message after "<path>: "
    };
    // One bad entry rejects the whole file: in the fourth case levels[0] is valid, yet nothing is
    // loaded and the message names levels[1], counted from zero.
    const Case cases[] = {
        {R"({"levels":[{"environment":"LevelDataManagerTest/Env2"},{"environment":"LevelDataManagerTest/Env0"}]})",
         ""},
        {R"({"levels":[]})", "levels: expected at least one level, found an empty list"},
        {R"({"stages":[]})", "levels: missing (expected an array)"},
        {R"({"levels":[{"environment":"LevelDataManagerTest/Env1"},{"environment":"Nowhere"}]})",
         "levels[1].environment: expected the name of a registered template, found \"Nowhere\""},
        {R"({"levels":[{"name":"Farm"}]})", "levels[0].environment: missing (expected a string)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(engine::data::WriteFileAtomically(path, c.text));
        // A fault is appended after what an earlier loader reported, never in its place.
        std::vector<std::string> errors = {"earlier"};
        // Each case overwrites the same path, so the loader has to read the file afresh on every
        // call.
        std::shared_ptr<LevelCollection> loaded = LevelCollection::Load(path, &errors);
        if (*c.error == '\0') {
            ASSERT_NE(loaded, nullptr) << ::testing::PrintToString(errors);
            EXPECT_EQ(errors, std::vector<std::string>{"earlier"});
            ASSERT_EQ(loaded->LevelList().size(), 2u);
            // The list holds base pointers, and the environment is known only to the derived type.
            // Env2 is expected before Env0, so the file's order must be kept and not sorted.
            EXPECT_EQ(dynamic_cast<const LevelData&>(*loaded->LevelList()[0]).Environment(),
                      EnvironmentName(2));
            EXPECT_EQ(dynamic_cast<const LevelData&>(*loaded->LevelList()[1]).Environment(),
                      EnvironmentName(0));
            // A fixed label and not the location of the file just read, which lies in the
            // temporary folder.
            EXPECT_EQ(loaded->Path(), "Assets/Data/Level Data");
        } else {
            EXPECT_EQ(loaded, nullptr);
            EXPECT_EQ(errors, (std::vector<std::string>{"earlier", path + ": " + c.error}));
        }
    }
    std::vector<std::string> errors;
    EXPECT_EQ(LevelCollection::Load(dir.File("absent.json"), &errors), nullptr);
    // Stops the test here if nothing was reported, since front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    // Only the beginning is compared, which leaves the rest of the message free to give a reason.
    EXPECT_THAT(errors.front(), ::testing::StartsWith(dir.File("absent.json") + ": cannot read the file"));
}

} // namespace
