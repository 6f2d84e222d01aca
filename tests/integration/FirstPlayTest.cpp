// A fresh install played through the input layer: the first-play hint, the three tools in
// order, the cycle-end report and the shop that opens after the first cycle.
#include "GameSession.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/controllers/ArmController.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/ui/CycleEndReportData.h"
#include "game/ui/CycleEndReportItem.h"
#include "game/ui/CycleEndUI.h"
#include "game/ui/LevelStartTutorialUI.h"
#include "game/ui/PlayButtonUI.h"
#include "game/ui/UpgradeUI.h"

namespace harvest::testing {
namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Level::LevelStateCollection;

template <class T> T* Find() {
    return engine::World::Current()->FindObjectOfType<T>(true);
}

TEST(FirstPlay, TheHintLeadsIntoPlayAndTheFirstCycleUsesTheToolsInOrder) {
    GameSession session(FreshPath("first_play.db"));
    ASSERT_TRUE(session.Ok());
    session.Frame(false);
    ASSERT_EQ(CurrentLevelState(), LevelStateCollectionBase::Idle);
    auto* controller = Pelloria::Level::LevelController::Current();
    ASSERT_TRUE(controller->FirstTimePlaying());
    ASSERT_EQ(controller->CurrentCycleNumber(), 1);

    // No play button on a first play; the hint comes 2.5 s after the start, not earlier.
    auto* hint = LevelStartTutorialUI::Instance.Get();
    ASSERT_NE(hint, nullptr);
    session.RunUntil([&] { return session.frames() >= 140; }, 200, false);
    EXPECT_FALSE(hint->TutorialRunning());
    ASSERT_TRUE(session.RunUntil([&] { return hint->TutorialRunning(); }, 30, false));
    EXPECT_LE(session.frames(), 152);
    auto* play = Find<PlayButtonUI>();
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->IsVisible());
    EXPECT_EQ(CurrentLevelState(), LevelStateCollectionBase::Idle);

    // A drag on the joystick ends the hint and starts the level.
    glm::vec2 centre;
    float range = 0;
    ASSERT_TRUE(JoystickOnScreen(&centre, &range));
    session.game().Finger().Drag(0, centre, centre + glm::vec2(0.0f, 0.8f * range), 10);
    ASSERT_TRUE(
        session.RunUntil([] { return CurrentLevelState() == LevelStateCollectionBase::Started; }, 30, false));
    EXPECT_FALSE(hint->TutorialRunning());
    const std::uint64_t started = engine::Time::FrameCount();
    EXPECT_EQ(Pelloria::Controllers::ArmController::Instance->ActiveArm(),
              Pelloria::Controllers::ArmType::WaterPipe);
    session.RunUntil([&] { return session.game().Finger().Idle(); }, 30, false);

    // The bot plays on until the money of a first tree is in; then the player lets the tank run
    // dry, so the cycle ends short of a whole harvest.
    ASSERT_TRUE(EndCycleByRunningDry(session, [] {
        return !Pelloria::FarmLand::FarmLandManager::Instance->ChoppedTreesTypeCount().empty();
    }));
    const std::vector<std::string> sawThenVacuum{"SawBlade", "VacuumPipe"};
    EXPECT_EQ(session.TraceValues("tool_offer", "tool", started), sawThenVacuum);
    EXPECT_EQ(session.TraceValues("tool_swap", "tool", started), sawThenVacuum);
    EXPECT_EQ(session.store().GetInt("FIRSTPLAY", 0), 1);
    EXPECT_EQ(session.store().GetInt("CycleNumber", 0), 2);

    // The report lists the credited tree types, one row each, in the order they were first credited.
    auto* screen = Find<CycleEndUI>();
    ASSERT_NE(screen, nullptr);
    glm::vec2 unused;
    ASSERT_TRUE(session.RunUntil(
        [&] { return TouchableButtonCentre(screen->m_ContinueButton.Get(), &unused); }, 60 * 10, false));
    const auto& credited = Pelloria::FarmLand::FarmLandManager::Instance->CreditedTreesTypeCount();
    ASSERT_FALSE(credited.empty());
    std::vector<std::string> expected, shown;
    for (const auto& credit : credited) {
        expected.push_back(screen->m_CycleEndReportData->Items().at(credit.type).m_PlantName);
    }
    for (const auto& row : screen->m_CycleEndReportItems) {
        if (row && row->GetGameObject().ActiveInHierarchy()) {
            shown.push_back(row->m_TitleText->Text());
        }
    }
    EXPECT_EQ(shown, expected);

    // Continue: back to Idle, and now the shop is up.
    auto* shop = UpgradeUI::Instance.Get();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->IsVisible());
    ASSERT_TRUE(session.RunUntil([] { return CurrentLevelState() == LevelStateCollectionBase::Idle; }, 120));
    EXPECT_TRUE(shop->IsVisible());
    EXPECT_FALSE(controller->FirstTimePlaying());
    EXPECT_EQ(controller->CurrentCycleNumber(), 2);
    ExpectStoredKeysFollowTheRules(session.store());
}

} // namespace
} // namespace harvest::testing
