// Analytics reporting: the progression and income of each cycle as the level flow raises them,
// the level and cycle numbers they carry, the score's rounding, and the reward.
#include "game/analytics/AnalyticsController.h"

#include "engine/Engine.h"
#include "game/controllers/ArmController.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "tests/game/core/GameTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace {
using engine::AnalyticsEvent;
using engine::ProgressionEvent;
using engine::ProgressionStatus;
using engine::ResourceEvent;
using engine::ResourceFlow;
using Pelloria::Controllers::AnalyticsController;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;
using Pelloria::FarmLand::FarmLandManager;
using Pelloria::Level::LevelController;
using ::testing::ElementsAre;

// The score is 100 times collected over total, rounded to a whole number. Exact halves go to the
// even neighbour, so truncating or always rounding halves up would fail here.
TEST(AnalyticsScore, IsTheHarvestedShareRoundedToNearestWithTiesToEven) {
    struct Case {
        float collected;
        int total;
        int score;
    };
    // 1 of 8 is 12.5 and goes down to 12, 3 of 8 is 37.5 and goes up to 38, and 5 of 8 is 62.5 and
    // goes down to 62. The last case has a total of zero and must give 0 instead of dividing.
    const Case cases[] = {{7, 20, 35}, {1, 8, 12},    {3, 8, 38},  {5, 8, 62},
                          {0, 12, 0},  {12, 12, 100}, {2.5f, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(AnalyticsController::Score(c.collected, c.total), c.score)
            << c.collected << " of " << c.total;
    }
}

// Values a test wants loaded at start-up go into the save before Launch. Launch then builds the
// level and ticks once, so that the components have started when the test drives the level states.
class AnalyticsControllerTest : public ::testing::Test {
protected:
    void Launch() {
        engine.emplace();
        engine::GameObject& root = engine::GameObject::Create("Level");
        root.AddComponent<LevelController>();
        root.AddComponent<ArmController>();
        // The tests need just the number of blocks, which is the total the score divides by: 7
        // collected of 20 gives 35. The entries themselves stay null.
        root.AddComponent<FarmLandManager>().m_FarmLandBlocks.assign(20, nullptr); // 20 tree blocks
        root.AddComponent<CurrencyManager>();
        // Analytics starts, and so subscribes, before the level data manager.
        root.AddComponent<AnalyticsController>();
        root.AddComponent<Pelloria::Controllers::LevelDataManager>();
        engine->Tick(1.0 / 60);
    }
    LevelController& Controller() { return *LevelController::Current(); }

    // Members are destroyed in reverse order, so the engine and its components go first, while the
    // save and the captured analytics still exist.
    game_test::SavedGame save;
    game_test::CapturedAnalytics analytics;
    std::optional<engine::Engine> engine;
};

TEST_F(AnalyticsControllerTest, ACycleReportsItsStartItsScoreAndItsIncome) {
    // These become "Level_3" and "Cycle_2" in the events. They have to be stored before Launch
    // creates the components.
    save.Store().SetInt("cln_", 3);
    save.Store().SetInt("CycleNumber", 2);
    Launch();
    EXPECT_TRUE(analytics.Events().empty()) << "Idle reports nothing";
    Controller().SetCurrentLevelState(Corvane::Core::LevelStateCollectionBase::Started);
    CurrencyManager::Instance->AddCurrencyToAccount(1200);
    CurrencyManager::Instance->AddCurrencyToAccount(-300); // spending leaves the income alone
    // Seven whole units of the 20 blocks make the expected score of 35.
    for (int tree = 0; tree < 7; ++tree) {
        FarmLandManager::Instance->UpdateCollectedCollectiblesCount(1.0f);
    }
    ArmController::Instance->SetActiveArm(ArmType::VacuumPipe);
    // Ending the cycle raises the completion and then the income. The completion still carries
    // cycle 2, while the Start raised by the second Started below carries cycle 3.
    Controller().SetAppropriateLevelState(false, false);
    Controller().SetCurrentLevelState(Corvane::Core::LevelStateCollectionBase::Idle);
    Controller().SetCurrentLevelState(Corvane::Core::LevelStateCollectionBase::Started);

    EXPECT_THAT(
        analytics.Events(),
        ElementsAre(
            AnalyticsEvent(ProgressionEvent{ProgressionStatus::Start, "Level_3", "Cycle_2", {}}),
            AnalyticsEvent(ProgressionEvent{ProgressionStatus::Complete, "Level_3", "Cycle_2", 35}),
            AnalyticsEvent(ResourceEvent{ResourceFlow::Source, "Money", 1200, "Gameplay", "CycleEndIncome"}),
            AnalyticsEvent(ProgressionEvent{ProgressionStatus::Start, "Level_3", "Cycle_3", {}})));
}

// The completion must name level 4 although the stored number becomes 5 within the same
// notification. That depends on analytics being subscribed ahead of the level data manager, as
// Launch arranges.
TEST_F(AnalyticsControllerTest, ACompletionCarriesTheCompletedLevelAndTheRewardComesLater) {
    save.Store().SetInt("cln_", 4);
    Launch();
    Controller().SetCurrentLevelState(Corvane::Core::LevelStateCollectionBase::Started);
    CurrencyManager::Instance->AddCurrencyToAccount(500);
    // Each tree arrives in two parts, 0.25 and 0.75. Both are exact in binary, so the sum reaches
    // exactly 20 and the land counts as fully farmed.
    for (int tree = 0; tree < 20; ++tree) {
        FarmLandManager::Instance->UpdateCollectedCollectiblesCount(0.25f);
        FarmLandManager::Instance->UpdateCollectedCollectiblesCount(0.75f);
    }
    ASSERT_TRUE(FarmLandManager::Instance->m_IsAllLandFarmed);
    ArmController::Instance->SetActiveArm(ArmType::VacuumPipe);
    // Drops the Start event, so that the list below begins with the completion.
    analytics.Clear();
    Controller().SetAppropriateLevelState(false, false);
    EXPECT_EQ(save.Store().GetInt("cln_", -1), 5) << "the next level is stored during the same notification";
    // The reward is an event of its own: the 1000 is not added to the 500 of cycle income, and it
    // is reported when the button is clicked, not when the level completes.
    AnalyticsController::Instance->OnContinueButtonClicked(1000);

    EXPECT_THAT(
        analytics.Events(),
        ElementsAre(
            AnalyticsEvent(ProgressionEvent{ProgressionStatus::Complete, "Level_4", "Cycle_1", 100}),
            AnalyticsEvent(ResourceEvent{ResourceFlow::Source, "Money", 500, "Gameplay", "CycleEndIncome"}),
            AnalyticsEvent(ResourceEvent{ResourceFlow::Source, "Money", 1000, "Gameplay", "LevelEndBonus"})));
}

// The level stays in Idle, so the purchase is the only event expected, and the name passed in
// comes out unchanged as the last field.
TEST_F(AnalyticsControllerTest, AnUpgradePurchaseIsASinkNamedAfterTheUpgrade) {
    Launch();
    AnalyticsController::Instance->OnUpgradeButtonClicked(250, "SIZE");
    EXPECT_THAT(analytics.Events(), ElementsAre(AnalyticsEvent(
                                        ResourceEvent{ResourceFlow::Sink, "Money", 250, "Upgrade", "SIZE"})));
}

} // namespace
