// The level label and the three progress bars: growth at the configured speed, one shared
// animation slot, and the staggered reset at Idle.
#include "game/ui/LevelProgressionUI.h"

#include "game/core/LevelDataManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "tests/game/ui/HudTestSupport.h"

namespace {

using Corvane::Core::LevelStateCollectionBase;

// Raises farm events and level states by hand, then reads the bar widths around the moment an
// animation is due to end or begin. The constructor stores a level number, builds a frame 400
// units wide with three bars and runs one frame, so each test begins with the panel started. A
// bar's target is the event's fraction of the frame width, and its time is the distance divided by
// the speed.
class LevelProgressionUITest : public hud_test::HudScene {
protected:
    LevelProgressionUITest() {
        // Stored before the data manager and the panel are created, so that the label can name
        // level 7 at its start.
        save.Store().SetInt("cln_", 7);
        auto& data =
            engine::GameObject::Create("Data").AddComponent<Pelloria::Controllers::LevelDataManager>();
        data.SetEnabled(false);
        farm = &engine::GameObject::Create("Farm").AddComponent<Pelloria::FarmLand::FarmLandManager>();
        farm->SetEnabled(false); // only its events are raised here
        bars = &hud_test::MakePanel<LevelProgressionUI>(
            "Bars", [this](LevelProgressionUI& panel, engine::GameObject& content) {
                auto bar = [&](const char* name) {
                    auto* rect = engine::CreateUIObject(name, &content.GetTransform())
                                     .GetComponent<engine::RectTransform>();
                    // Neither empty nor full, so a width of 0 after the start proves the reset,
                    // while the height of 20 has to survive it.
                    rect->SizeDelta = {55.0f, 20.0f};
                    return rect;
                };
                panel.m_ParentSlider = bar("Frame");
                panel.m_ParentSlider->SizeDelta = {400.0f, 30.0f};
                panel.m_Watering = watering = bar("Watering");
                panel.m_Chopping = chopping = bar("Chopping");
                panel.m_Vacuuming = vacuum = bar("Vacuum");
                panel.m_LevelNumberUI = label =
                    &engine::CreateUIObject("Level", &content.GetTransform()).AddComponent<engine::Label>();
                panel.m_SliderSpeed = 200.0f;
            });
        Wait(0.01);
    }
    Pelloria::FarmLand::FarmLandManager* farm = nullptr;
    LevelProgressionUI* bars = nullptr;
    engine::RectTransform *watering = nullptr, *chopping = nullptr, *vacuum = nullptr;
    engine::Label* label = nullptr;
};

TEST_F(LevelProgressionUITest, StartEmptiesTheBarsAndNamesTheLevel) {
    EXPECT_EQ(label->Text(), "Level 7");
    EXPECT_FLOAT_EQ(bars->MaxSliderWidth(), 400.0f);
    for (auto* bar : {watering, chopping, vacuum}) {
        EXPECT_FLOAT_EQ(bar->SizeDelta.x, 0.0f);
        EXPECT_FLOAT_EQ(bar->SizeDelta.y, 20.0f);
    }
}

// 0.5 of 400 units at 200 units/s takes 1 s. The chopping event half-way stops the watering bar.
TEST_F(LevelProgressionUITest, BarsGrowAtTheirSpeedAndANewBarStopsTheRunningOne) {
    farm->OnWateringTree.Raise(0.5f);
    Wait(0.5);
    const float stopped = watering->SizeDelta.x;
    // Half of the time has passed, yet more than half of the 200 units is expected: the growth is
    // ahead of an even pace here.
    EXPECT_GT(stopped, 100.0f);
    EXPECT_LT(stopped, 200.0f);
    farm->OnChoppingTree.Raise(0.25f); // 100 units: 0.5 s
    Wait(0.45);
    EXPECT_LT(chopping->SizeDelta.x, 100.0f);
    Wait(0.1);
    EXPECT_FLOAT_EQ(chopping->SizeDelta.x, 100.0f);
    // The stopped bar keeps its width; it neither jumps to its target of 200 nor falls back to 0.
    EXPECT_FLOAT_EQ(watering->SizeDelta.x, stopped);
    farm->OnMonyBundleCollected.Raise(1.0f);
    // The full 400 units at 200 units/s take 2 s, and 0.05 s is left over for the last frames.
    Wait(2.05);
    EXPECT_FLOAT_EQ(vacuum->SizeDelta.x, 400.0f);
}

TEST_F(LevelProgressionUITest, IdleResetsTheVacuumBarFirstAndTheWateringBarLast) {
    watering->SizeDelta.x = chopping->SizeDelta.x = vacuum->SizeDelta.x = 400.0f;
    level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    level->SetCurrentLevelState(LevelStateCollectionBase::Idle);
    // The looks fall at 0.04, 0.09 and 0.37 s after Idle: first the vacuum bar alone has begun to
    // shrink, then the chopping bar too, and at the end all three are empty.
    Wait(0.04);
    EXPECT_LT(vacuum->SizeDelta.x, 400.0f);
    EXPECT_FLOAT_EQ(chopping->SizeDelta.x, 400.0f);
    EXPECT_FLOAT_EQ(watering->SizeDelta.x, 400.0f);
    Wait(0.05);
    EXPECT_LT(chopping->SizeDelta.x, 400.0f);
    EXPECT_FLOAT_EQ(watering->SizeDelta.x, 400.0f);
    Wait(0.28);
    for (auto* bar : {watering, chopping, vacuum}) {
        EXPECT_FLOAT_EQ(bar->SizeDelta.x, 0.0f);
    }
}

} // namespace
