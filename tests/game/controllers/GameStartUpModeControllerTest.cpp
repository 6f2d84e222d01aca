// The start-up mode across cycles, level completion and restarts, with the played flag kept in
// a real save file.
#include "game/controllers/GameStartUpModeController.h"

#include "engine/Engine.h"
#include "game/controllers/ArmController.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManager.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/ScenePartsSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::GameStartUpModeController;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;
using Pelloria::Level::LevelController;
using Pelloria::Level::LevelStateCollection;
using Mode = GameStartUpModeController::GameStartUpMoods;

// Rebuilds a whole level scene on each Launch while the save stays the same, so a second Launch
// acts like a restart or the loading of the next level. The tests move the level through its
// states and check which tools are announced and which played flag is stored. The flag becomes 1
// when a cycle ends, and goes back to 0 when the level is completed or the saw blade is forced.
// While it is 1, a start gives the water pipe instead of the configured tool.
class GameStartUpModeControllerTest : public ::testing::Test {
protected:
    // A level scene as made after a (re)load; `tools` hears every tool the swap button announces.
    void Launch(Mode mode, bool forceSawBlade = false) {
        // The old connection goes first, while the swap button it belongs to still exists; the
        // engine reset then takes down the whole previous scene.
        _announced = {};
        engine.reset();
        tools.clear();
        engine.emplace();
        level = &engine::GameObject::Create("Level").AddComponent<LevelController>();
        engine::GameObject::Create("LevelData")
            .AddComponent<Pelloria::Controllers::LevelDataManager>()
            .m_ForceSawBladeMoodOnEachCycle = forceSawBlade;
        arm = &engine::GameObject::Create("Arm").AddComponent<ArmController>();
        // Listens before the first frame runs, since the start-up tool is announced during that
        // frame.
        _announced = scene_parts::AddSwapButton().OnArmButtonClick.Subscribe(
            [this](ArmType type) { tools.push_back(type); });
        arm->SetEnabled(false); // only its active tool is read
        controller = &engine::GameObject::Create("StartUp").AddComponent<GameStartUpModeController>();
        // Mode and arm must be set before the first frame, when the controller applies them.
        controller->m_GameStartUpMode = mode;
        controller->m_ARMController = arm;
        engine->Run(1);
    }
    // Plays one cycle that closes with the given state. The final Idle matters, as the tool for
    // the next cycle is chosen there.
    void Cycle(const Corvane::Core::LevelState* end) {
        level->SetCurrentLevelState(LevelStateCollectionBase::Started);
        level->SetCurrentLevelState(end);
        level->SetCurrentLevelState(LevelStateCollectionBase::Idle);
    }
    // Returns -1 when the key is absent, so a missing flag cannot be mistaken for a stored 0.
    int Stored() {
        save.Reopen(); // what a restart would read
        return save.Store().GetInt("a_p_o", -1);
    }

    // Declared before the engine and so destroyed after it; Launch never replaces it, which lets
    // the flag carry over from one scene to the next.
    game_test::SavedGame save;
    std::optional<engine::Engine> engine;
    LevelController* level = nullptr;
    ArmController* arm = nullptr;
    GameStartUpModeController* controller = nullptr;
    std::vector<ArmType> tools;

private:
    engine::ScopedConnection _announced;
};

TEST_F(GameStartUpModeControllerTest, TheFirstCycleOfALevelGetsTheConfiguredTool) {
    const std::pair<Mode, ArmType> cases[] = {
        {Mode::Default, ArmType::WaterPipe},
        {Mode::SawMode, ArmType::SawBlade},
        {Mode::VacuumMode, ArmType::VacuumPipe},
    };
    for (const auto& [mode, tool] : cases) {
        // Each mode has to meet a level not yet played, because a stored 1 would turn every case
        // into the water pipe.
        save.Store().DeleteAll();
        Launch(mode);
        EXPECT_EQ(GameStartUpModeController::Instance.Get(), controller);
        // Comparing the whole list also proves that the tool is announced exactly once.
        EXPECT_EQ(tools, std::vector<ArmType>{tool});
        EXPECT_EQ(arm->ActiveArm(), tool);
    }
}

TEST_F(GameStartUpModeControllerTest, PlayedOnceSurvivesARestartUntilTheLevelIsCompleted) {
    Launch(Mode::SawMode);
    EXPECT_FALSE(controller->IsPlayedOnce());
    Cycle(LevelStateCollection::CycleEnd);
    EXPECT_EQ(tools.back(), ArmType::WaterPipe) << "the next Idle starts the default way";
    EXPECT_EQ(Stored(), 1);

    Launch(Mode::SawMode); // quit in the second cycle and come back
    EXPECT_TRUE(controller->IsPlayedOnce());
    EXPECT_EQ(tools, std::vector<ArmType>{ArmType::WaterPipe});

    // Completing the level, unlike ending a cycle, clears the flag, so the following launch gets
    // the saw blade again.
    level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    level->SetCurrentLevelState(LevelStateCollectionBase::Completed);
    EXPECT_EQ(Stored(), 0);
    Launch(Mode::SawMode); // the next level's scene
    EXPECT_EQ(tools, std::vector<ArmType>{ArmType::SawBlade});
}

TEST_F(GameStartUpModeControllerTest, ForcingTheSawBladeReplaysTheModeEveryCycle) {
    // Without forcing, this stored 1 would make the launch start with the water pipe, as in the
    // test above.
    save.Store().SetInt("a_p_o", 1); // even over a stored flag
    Launch(Mode::SawMode, true);
    EXPECT_EQ(tools, std::vector<ArmType>{ArmType::SawBlade});
    Cycle(LevelStateCollection::CycleEnd);
    EXPECT_EQ(tools.back(), ArmType::SawBlade);
    // Forcing also overwrites the stored flag: it was preset to 1 and reads 0 even after a
    // finished cycle.
    EXPECT_EQ(Stored(), 0);
}

TEST_F(GameStartUpModeControllerTest, TheDebugSwitchAndTheEditorHookApplyAtOnce) {
    Launch(Mode::Default);
    level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    // Applied in the middle of play, so the switch neither waits for Idle nor depends on the
    // played flag.
    controller->SetStartUpMood(Mode::VacuumMode);
    EXPECT_EQ(tools.back(), ArmType::VacuumPipe);
    EXPECT_EQ(arm->ActiveArm(), ArmType::VacuumPipe);
    const std::size_t before = tools.size();
    // The cast gives a value outside the three modes; an unchanged announcement count shows that
    // it is ignored.
    controller->SetStartUpMood(static_cast<Mode>(7)); // not a mode: nothing happens
    EXPECT_EQ(tools.size(), before);

    level->SetCurrentLevelState(LevelStateCollection::CycleEnd); // played: stores 1
    // The hook deletes the stored key but not the controller's own memory of having played. The
    // last tool therefore changes from the vacuum pipe to the water pipe.
    controller->OnStartUpModeChangeInEditor();
    EXPECT_FALSE(save.Store().HasKey("a_p_o"));
    EXPECT_EQ(tools.back(), ArmType::WaterPipe) << "this scene still counts the mode as played";
}

} // namespace
