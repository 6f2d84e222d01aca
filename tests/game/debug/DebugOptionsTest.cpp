// The debug options page: its layout on the panel, the chosen level it stores and reloads, the
// haptics test, the start-up mode, the outline and shadow switches, and erasing the save.
#include "game/debug/DebugOptions.h"

#include "engine/Engine.h"
#include "engine/debugpanel/DebugPanel.h"
#include "engine/haptics/recording/RecordingHaptics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/OutlineEffect.h"
#include "game/controllers/GameStartUpModeController.h"
#include "game/core/DevelopmentSwitch.h"
#include "game/core/LevelCollection.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManager.h"
#include "game/core/VibrationController.h"
#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
using Corvane::Core::LevelDataManagerBase;
using Pelloria::GameStartUpModeController;
using Pelloria::Controllers::LevelDataManager;
using Pelloria::Level::LevelCollection;
using Pelloria::Level::LevelController;
using Pelloria::Level::LevelData;

// The expected indices in the LoadLevel cases depend on this size.
constexpr int LEVELS = 10;

// Runs the page against a real level scene and a saved game. The page and the vibration code keep
// static state, which is reset before and after each test so that nothing carries over to the
// next.
class DebugOptionsTest : public ::testing::Test {
protected:
    DebugOptionsTest() {
        DebugOptions::ResetStaticState();
        Corvane::Utilities::VibrationController::ResetStaticState();
        catalogue = std::make_shared<LevelCollection>();
        // The entries are alike because the tests check which index is chosen, not what a level
        // holds.
        for (int i = 0; i < LEVELS; ++i) {
            catalogue->m_LevelList.push_back(std::make_shared<LevelData>("DebugOptionsTest/Env"));
        }
    }
    ~DebugOptionsTest() override {
        DebugOptions::ResetStaticState();
        Corvane::Utilities::VibrationController::ResetStaticState();
    }

    // Loads the level scene (controller, data manager, light, main camera) and runs a frame.
    void Launch() {
        // The engine is created here and not with the fixture, so a test can fill the save or set
        // withStartUpMode first, or run with no engine at all.
        engine.emplace();
        // The lambda runs again at each reload, so the count it raises is how Reloaded()
        // recognises a new scene.
        engine->Scenes().Register("level", [this](engine::Scene&) {
            ++scenesMade;
            engine::GameObject& root = engine::GameObject::Create("Level");
            root.AddComponent<LevelController>();
            root.AddComponent<LevelDataManager>().m_LevelCollection = catalogue;
            if (withStartUpMode) {
                root.AddComponent<GameStartUpModeController>();
            }
            // Starts as Hard, which differs from both values the shadow switch sets, so either
            // toggle is visible.
            engine::GameObject::Create("Sun").AddComponent<engine::Light>().Shadows =
                engine::LightShadows::Hard;
            engine::GameObject& camera = engine::GameObject::Create("Camera");
            // The tag makes this the main camera, which the outline check asks about.
            camera.SetTag("MainCamera");
            camera.AddComponent<engine::Camera>();
        });
        engine->Scenes().LoadScene("level");
        // After this frame the scene exists, so tests can use the controllers' instances as soon
        // as Launch() returns.
        engine->Tick(1.0 / 60);
        DebugOptions::Register();
    }

    // Runs frames until a new scene has been made; false if none came.
    bool Reloaded() {
        // Read after the action was invoked, so this must be called straight after it: a scene
        // made earlier would not count as new.
        const int before = scenesMade;
        // The old scene's manager also satisfies the Instance check, so the scene count has to
        // rise as well. If 120 frames pass without a new scene, the function returns false.
        engine->RunUntil([&] { return scenesMade > before && LevelDataManagerBase::Instance; }, 120);
        engine->Tick(1.0 / 60);
        return scenesMade > before;
    }

    // No test expects -99, so a missing key cannot be mistaken for a stored 0.
    int StoredIndex() { return save.Store().GetInt("cli_", -99); }
    int StoredNumber() { return save.Store().GetInt("cln_", -99); }

    // Declared before the engine and so destroyed after it: the store is still there while the
    // scene is torn down.
    game_test::SavedGame save;
    std::shared_ptr<LevelCollection> catalogue;
    std::optional<engine::Engine> engine;
    int scenesMade = 0;
    // Must be set before Launch(), because the scene reads it while it is being made.
    bool withStartUpMode = false;
};

TEST_F(DebugOptionsTest, PageListsTheOptionsByCategoryAndRegistersOncePerRun) {
    Launch();
    // Launch() has registered the page already. The second call must not add it to the panel
    // again, hence the count of 1 below.
    DebugOptions::Register();
    ASSERT_TRUE(DebugOptions::Current);
    const auto& containers = engine::DebugPanel::Current().Containers();
    EXPECT_EQ(std::count(containers.begin(), containers.end(), DebugOptions::Current), 1);

    const DebugOptions& page = *DebugOptions::Current;
    // The order counts: both the categories and the names inside each one are compared as
    // sequences.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Level Navigation", {"NextLevel", "PreviousLevel", "LevelNumber", "LoadLevel"}},
        {"Vibration", {"VibrationDuration", "VibrationAmplitude", "VibrationFrequency", "TestVibration"}},
        {"StartingMood", {"GameStartUpMood", "SetStartingMood"}},
        {"Utilities", {"ToggleOutline", "ToggleShadow", "ClearAll", "DevelopmentKeys"}},
    };
    std::vector<std::string> categories;
    for (const auto& [category, names] : expected) {
        categories.push_back(category);
        std::vector<std::string> listed;
        for (const auto* option : page.OptionsIn(category)) {
            listed.push_back(option->name);
            // No option carries a minimum, a maximum or a step, so the page itself does not limit
            // what can be typed.
            EXPECT_FALSE(option->min || option->max || option->increment) << option->name;
        }
        EXPECT_EQ(listed, names) << category;
    }
    EXPECT_EQ(page.Categories(), categories);
    EXPECT_EQ(page.Find("LevelNumber")->kind, engine::DebugOptionKind::Int);
    // An option of this kind is set by position in the list: 1 is SawMode and 2 is VacuumMode.
    EXPECT_EQ(page.Find("GameStartUpMood")->choices,
              (std::vector<std::string>{"Default", "SawMode", "VacuumMode"}));
    ASSERT_FALSE(Corvane::Core::DevelopmentSwitch::IsOn) << "off for players";
    ASSERT_TRUE(DebugOptions::Current->SetValue("DevelopmentKeys", 1));
    EXPECT_TRUE(Corvane::Core::DevelopmentSwitch::IsOn);
    // The reset also turns the development keys off, so a test that switched them on does not
    // affect the next.
    DebugOptions::ResetStaticState();
    EXPECT_FALSE(Corvane::Core::DevelopmentSwitch::IsOn);
}

TEST_F(DebugOptionsTest, LoadLevelStoresTheChosenLevelAndReloads) {
    struct Case {
        int levelNumber;
        int index;  // stored "cli_"
        int number; // stored "cln_"
    };
    // The index is the typed number less one, wrapped at 10, while the number is stored as typed:
    // 25 gives 24 mod 10 = 4 and stores 25. Numbers below 1 become the first level in both values,
    // so -4 stores index 0 and number 1.
    const Case cases[] = {
        {3, 2, 3},   {1, 0, 1},   {10, 9, 10}, {0, 0, 1}, // no level 0 or below: the first
        {-4, 0, 1},  {11, 0, 11}, // past the end: wraps round the catalogue, number as typed
        {25, 4, 25}, {20, 9, 20},
    };
    Launch();
    // The cases share one engine, so each starts from the level the previous one left behind.
    // Repeated results such as index 0 still have to cause a reload.
    for (const Case& c : cases) {
        SCOPED_TRACE("LevelNumber " + std::to_string(c.levelNumber));
        ASSERT_TRUE(DebugOptions::Current->SetValue("LevelNumber", c.levelNumber));
        ASSERT_TRUE(DebugOptions::Current->Invoke("LoadLevel"));
        EXPECT_TRUE(Reloaded());
        // Reopened before reading, so the values checked are those that were saved.
        save.Reopen();
        EXPECT_EQ(StoredIndex(), c.index);
        EXPECT_EQ(StoredNumber(), c.number);
        // The new scene's manager must have picked up the stored index, not merely left it in the
        // save.
        EXPECT_EQ(LevelDataManagerBase::Instance->CurrentLevelIndex(), c.index);
        // The typed number lives in static storage and survives the reload.
        EXPECT_EQ(DebugOptions::Current->GetValue("LevelNumber"), c.levelNumber);
    }
}

TEST_F(DebugOptionsTest, NextAndPreviousLevelStoreAndReload) {
    Launch();
    // An empty save starts at index 0, so one step forward stores index 1 and number 2.
    DebugOptions::Current->Invoke("NextLevel");
    EXPECT_TRUE(Reloaded());
    save.Reopen();
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(StoredNumber(), 2);

    // The step back starts from what the reloaded scene read, which ties the two halves of the
    // test together.
    DebugOptions::Current->Invoke("PreviousLevel");
    EXPECT_TRUE(Reloaded());
    save.Reopen();
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_EQ(StoredNumber(), 1);
}

TEST_F(DebugOptionsTest, TestVibrationPlaysTheThreeValues) {
    engine::RecordingHaptics haptics;
    // The recorder is local to this test, so the previous haptics must be put back before it goes
    // out of scope.
    engine::Haptics* previous = engine::Haptics::SetCurrent(&haptics);
    Launch();
    const DebugOptions& page = *DebugOptions::Current;
    page.SetValue("VibrationDuration", 0.5);
    page.SetValue("VibrationAmplitude", 0.75);
    // 120 has to arrive unchanged: the page passes the frequency on without limiting or scaling
    // it.
    page.SetValue("VibrationFrequency", 120);
    page.Invoke("TestVibration");
    // Restored before the checks, because a failing ASSERT leaves the function at once and would
    // skip it.
    engine::Haptics::SetCurrent(previous);

    ASSERT_EQ(haptics.Calls().size(), 1u);
    const auto& call = haptics.Calls()[0];
    EXPECT_EQ(call.kind, engine::RecordingHaptics::Call::Kind::Constant);
    EXPECT_FLOAT_EQ(call.duration, 0.5f);
    EXPECT_FLOAT_EQ(call.amplitude, 0.75f);
    EXPECT_FLOAT_EQ(call.frequency, 120.0f);
}

TEST_F(DebugOptionsTest, SetStartingMoodAppliesTheChosenMode) {
    withStartUpMode = true;
    Launch();
    const DebugOptions& page = *DebugOptions::Current;
    // The three modes are 0 to 2, so 3 is refused and the option keeps its value.
    EXPECT_FALSE(page.SetValue("GameStartUpMood", 3)); // no such mode
    ASSERT_TRUE(page.SetValue("GameStartUpMood", 2));
    // Choosing a mode on the page changes nothing in the scene yet. It takes effect when
    // SetStartingMood is invoked.
    EXPECT_EQ(GameStartUpModeController::Instance->GameStartUpMode(),
              GameStartUpModeController::GameStartUpMoods::Default);
    page.Invoke("SetStartingMood");
    EXPECT_EQ(GameStartUpModeController::Instance->GameStartUpMode(),
              GameStartUpModeController::GameStartUpMoods::VacuumMode);
}

TEST_F(DebugOptionsTest, OutlineAndShadowSwitchesStartOnAndFlip) {
    Launch();
    auto* light = engine::World::Current()->FindObjectOfType<engine::Light>();
    ASSERT_NE(light, nullptr);
    // The switch starts on whatever the scene's light had: the first toggle turns shadows off.
    DebugOptions::ToggleShadow();
    EXPECT_FALSE(DebugOptions::ShadowEnabled());
    EXPECT_EQ(light->Shadows, engine::LightShadows::None);
    DebugOptions::Current->Invoke("ToggleShadow");
    EXPECT_TRUE(DebugOptions::ShadowEnabled());
    // Switching on sets Soft shadows whatever the light had before, so the scene's Hard setting
    // does not come back.
    EXPECT_EQ(light->Shadows, engine::LightShadows::Soft);

    // Like the shadow switch, this one starts on, so the first call removes the outline and the
    // second adds it.
    DebugOptions::Current->Invoke("ToggleOutline");
    EXPECT_FALSE(DebugOptions::OutlineEnabled());
    EXPECT_FALSE(engine::OutlineEffect::IsOnMainCamera());
    DebugOptions::Current->Invoke("ToggleOutline");
    EXPECT_TRUE(engine::OutlineEffect::IsOnMainCamera());
}

TEST_F(DebugOptionsTest, ClearAllErasesEveryStoredKeyButTheSceneKeepsItsValues) {
    const char* keys[] = {"css_", "chs_", "CURRENCY_IN_ACCOUNT", "CT_LENGTH", "cli_", "cln_", "CycleNumber"};
    for (const char* key : keys) {
        // An int will do for each key, since the test asks later whether the key exists and not
        // what it holds.
        save.Store().SetInt(key, 3);
    }
    save.Store().SetString("save_f_s", "[true]");
    // Launched after the keys are stored, so the scene starts from them and has loaded values to
    // keep.
    Launch();
    // Taken from the running scene and compared after the erasing, so the test does not depend on
    // how the stored cycle is read.
    const int cycle = LevelController::Current()->CurrentCycleNumber();
    DebugOptions::Current->Invoke("ClearAll");
    EXPECT_EQ(LevelController::Current()->CurrentCycleNumber(), cycle);

    save.Reopen();
    for (const char* key : keys) {
        EXPECT_FALSE(save.Store().HasKey(key)) << key;
    }
    EXPECT_FALSE(save.Store().HasKey("save_f_s"));
}

TEST_F(DebugOptionsTest, ActionsWithoutTheSceneManagersDoNothingButClearAllStillErases) {
    // Launch() is not called, so the optional engine stays empty and the actions find neither a
    // scene nor its managers.
    DebugOptions::Register(); // no scene at all
    save.Store().SetInt("cli_", 4);
    for (const char* action :
         {"NextLevel", "PreviousLevel", "LoadLevel", "SetStartingMood", "ToggleShadow"}) {
        // Invoke reports that the option was found, not that it had an effect. The unchanged 4
        // below shows that no level was stored.
        EXPECT_TRUE(DebugOptions::Current->Invoke(action)) << action;
    }
    EXPECT_EQ(save.Store().GetInt("cli_", 0), 4);
    DebugOptions::Current->Invoke("ClearAll");
    save.Reopen();
    EXPECT_FALSE(save.Store().HasKey("cli_"));
}

} // namespace
