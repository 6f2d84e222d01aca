// The outcomes the execution order secures, and a level change: the completed level's report,
// the start-up mode's tool on the arm, the play button's first Idle, and the reload that brings
// the next level with one kept game controller.
#include "tests/app/AppTestSupport.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/ArmPieceController.h"
#include "game/core/GameControllerBase.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/Trees.h"
#include "game/ui/LevelCompletedUI.h"
#include "game/ui/PlayButtonUI.h"

#include <algorithm>
#include <variant>

namespace {

using Corvane::Core::LevelDataManagerBase;
using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;
using Pelloria::Level::LevelController;

// Unlike a fixture that always starts as a returning player, this one leaves the store empty,
// since whether it is a first play is part of what the tests vary. Each test writes its own keys
// before it creates a game.
class SceneFlowTest : public ::testing::Test {
protected:
    SceneFlowTest() : save(folder.Path() / "save.db") {}
    ~SceneFlowTest() override { engine::Time::SetTimeScale(1.0f); }

    // Level states are shared objects compared by address, so the tests check which state it is
    // with plain pointer equality. A level controller must exist, because the result of Current()
    // is used unchecked.
    static const Corvane::Core::LevelState* State() { return LevelController::Current()->CurrentState(); }

    // Play as far as the vacuum pipe, then harvest-complete the level (the whole field's money is
    // what completes it in play; the cycle test plays that road).
    static void CompleteTheLevel(engine::Engine& engine) {
        // The level has to be started and run for two steps before the tool is changed and
        // completion is requested. The request takes effect within the call, so callers can check
        // for Completed without running the engine again.
        LevelController::Current()->SetCurrentLevelState(LevelStateCollectionBase::Started);
        engine.Run(2);
        ArmController::Instance->SetActiveArm(ArmType::VacuumPipe);
        LevelController::Current()->SetAppropriateLevelState(false, true);
    }

    std::vector<engine::ProgressionEvent> Completions(const harvest::Game& game) const {
        std::vector<engine::ProgressionEvent> found;
        for (const engine::AnalyticsEvent& event : game.AnalyticsEvents()) {
            // An analytics event is a variant. get_if gives null for the other kinds, so they are
            // passed over, and progression events with another status are dropped by the second
            // condition.
            if (const auto* p = std::get_if<engine::ProgressionEvent>(&event);
                p && p->status == engine::ProgressionStatus::Complete) {
                found.push_back(*p);
            }
        }
        return found;
    }

    app_test::TempFolder folder;
    app_test::Save save;
};

TEST_F(SceneFlowTest, CompletionReportCarriesTheCompletedLevelsNumberThenTheStoreAdvances) {
    save.Store().SetInt("FIRSTPLAY", 1);
    // The options are filled in by hand because this test needs an analytics file, placed in the
    // temporary folder so that it goes away with the fixture.
    harvest::GameOptions options;
    options.root = HARVEST_SOURCE_DIR;
    options.analyticsPath = (folder.Path() / "analytics" / "events.ndjson").string();
    std::vector<std::string> errors;
    auto game = harvest::Game::Create(options, &errors);
    ASSERT_NE(game, nullptr) << ::testing::PrintToString(errors);
    game->GetEngine().Run(3);
    CompleteTheLevel(game->GetEngine());
    ASSERT_EQ(State(), LevelStateCollectionBase::Completed);

    const auto completions = Completions(*game);
    // Exactly one, so a completion reported twice fails as well as one that is missing.
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].progression01, "Level_1");
    EXPECT_EQ(completions[0].progression02, "Cycle_1");
    // The data manager heard Completed after analytics and stored the next level.
    EXPECT_EQ(save.Store().GetInt(LevelDataManagerBase::CURRENT_LEVEL_NO, 1), 2);
    // The level number counts from 1 and the index from 0, so finishing the first level stores 2
    // and 1. The fallbacks are the values of an untouched store, which means a write that never
    // happened can't pass.
    EXPECT_EQ(save.Store().GetInt(LevelDataManagerBase::CURRENT_LEVEL_INDEX, 0), 1);

    // The file sink writes the same events, one line each.
    std::ifstream file(options.analyticsPath);
    // The file is read while the game is still alive, so the sink must have written its lines out
    // already and not be holding them until shutdown.
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), game->AnalyticsEvents().size());
    EXPECT_EQ(lines.back(), engine::ToJson(game->AnalyticsEvents().back()));
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.find("\"progression01\":\"Level_1\"") != std::string::npos &&
                                      l.find("\"complete\"") != std::string::npos;
                           }),
              lines.end());
}

TEST_F(SceneFlowTest, PlayButtonWaitsForTheSecondIdleOnAFirstPlayAndShowsAtOnceOtherwise) {
    // Both rounds share one store. The game is local to the loop body, so it is gone before the
    // next round clears the store.
    for (bool firstPlay : {true, false}) {
        SCOPED_TRACE(firstPlay ? "first play" : "returning player");
        save.Store().DeleteAll();
        if (!firstPlay) {
            save.Store().SetInt("FIRSTPLAY", 1);
        }
        auto game = app_test::MakeGame();
        ASSERT_NE(game, nullptr);
        game->GetEngine().Run(30);
        PlayButtonUI* play = engine::World::Current()->FindObjectOfType<PlayButtonUI>();
        ASSERT_NE(play, nullptr);
        // One check covers both rounds: hidden when firstPlay is true, visible when it is false.
        EXPECT_EQ(play->IsVisible(), !firstPlay);
    }
}

TEST_F(SceneFlowTest, SawStartUpModeHandsTheArmAndEveryPieceTheSawOverAGrownField) {
    // The catalogue's first level that opens in the saw mode.
    int sawLevel = -1;
    for (int i = 1; i <= 20 && sawLevel < 0; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s/assets/levels/level_%02d.json", HARVEST_SOURCE_DIR, i);
        std::ifstream in(name);
        if (!in) {
            break;
        }
        const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        // A level without the key falls back to a value that doesn't match, so it is skipped like
        // one that opens in another mode.
        if (!level.is_discarded() && level.value("startUpMood", "") == "SawMode") {
            sawLevel = i - 1;
        }
    }
    if (sawLevel < 0) {
        GTEST_SKIP() << "no level opens in the saw mode";
    }
    save.Store().SetInt("FIRSTPLAY", 1);
    // The index has to be stored before the game is created, or the game would open on the first
    // level.
    save.Store().SetInt(LevelDataManagerBase::CURRENT_LEVEL_INDEX, sawLevel);
    auto game = app_test::MakeGame();
    ASSERT_NE(game, nullptr);
    game->GetEngine().Run(5);

    ArmController* arm = ArmController::Instance.Get();
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->ActiveArm(), ArmType::SawBlade);
    ASSERT_FALSE(arm->ArmPieces().empty());
    for (const auto& piece : arm->ArmPieces()) {
        // Each piece carries both tools, so the saw being on isn't enough: the pipe must be off
        // too. ActiveSelf reads the object's own flag, whatever its parents are set to.
        EXPECT_TRUE(piece->m_SawBladeArm->GetGameObject().ActiveSelf());
        EXPECT_FALSE(piece->m_WaterPipe->GetGameObject().ActiveSelf());
    }
    auto* field = Pelloria::FarmLand::FarmLandManager::Instance.Get();
    ASSERT_NE(field, nullptr);
    for (auto* block : field->FarmLandBlocks()) {
        // The cast gives null for a block that isn't a tree, and the assertion then ends the test
        // before the pointer is used.
        auto* tree = dynamic_cast<Pelloria::FarmLand::Trees*>(block);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->CurrentTreeState(), Pelloria::FarmLand::TreeState::FullyGrown);
    }
    // The grown trees of the reset are not the player's: the watering count stays at zero.
    EXPECT_EQ(field->UnGrownTrees(), 0);
}

TEST_F(SceneFlowTest, TheLevelCompletedScreenPaysTheRewardAndReloadsWithTheNextLevel) {
    save.Store().SetInt("FIRSTPLAY", 1);
    auto game = app_test::MakeGame();
    ASSERT_NE(game, nullptr);
    engine::Engine& engine = game->GetEngine();
    int composed = 0;
    // The callback is added after the first scene has been composed, so it counts only later ones.
    // That is why composed ends at 1 while LevelScenesLoaded reaches 2.
    game->OnLevelSceneComposed([&] { ++composed; });
    engine.Run(3);
    // Taken before the level is completed, so that the reward is the only difference expected at
    // the end.
    const int balance = CurrencyManager::Instance->TotalCurrencyInAccount();
    CompleteTheLevel(engine);

    LevelCompletedUI* screen = engine::World::Current()->FindObjectOfType<LevelCompletedUI>();
    ASSERT_NE(screen, nullptr);
    // The next button can't be pressed as soon as the level completes. The wait gives up after 600
    // steps and returns false, which fails the test instead of hanging it.
    ASSERT_TRUE(engine.RunUntil([&] { return screen->m_NextButton->IsInteractable(); }, 60 * 10));
    game->Finger().Tap(0, app_test::CentreOf(*screen->m_NextButton));
    ASSERT_TRUE(engine.RunUntil([&] { return game->LevelScenesLoaded() == 2; }, 60 * 10));
    engine.Run(60);

    EXPECT_EQ(composed, 1);
    // Read from the store and not from the currency manager, so the reward must have been saved.
    // The exact sum also rules out paying it twice.
    EXPECT_EQ(save.Store().GetInt("CURRENCY_IN_ACCOUNT", 0),
              balance + LevelCompletedUI::REWARD_FOR_COMPLETION);
    // Checked first because State() in the next line dereferences the controller.
    ASSERT_NE(LevelController::Current(), nullptr);
    EXPECT_EQ(State(), LevelStateCollectionBase::Idle);
    EXPECT_EQ(LevelController::Current()->CurrentCycleNumber(), 1);
    // Index 1 is the second level, so the field is compared with the tree blocks counted in
    // level_02.json. A reload that brought back the first level would fail here.
    EXPECT_EQ(LevelDataManagerBase::Instance->CurrentLevelIndex(), 1);
    EXPECT_EQ(Pelloria::FarmLand::FarmLandManager::Instance->TotalNoOfFarmLand(),
              app_test::TreeBlocksIn("assets/levels/level_02.json"));
    // One controller kept across the load; the reloaded scene brought no second one.
    EXPECT_EQ(engine::World::Current()->FindObjectsOfType<Corvane::Core::GameControllerBase>(true).size(),
              1u);
}

} // namespace
