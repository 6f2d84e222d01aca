// The tank gauge: its length follows the capacity, its value the fill, and its warning sign
// pulses from the first low reading until the next tool is taken or the cycle returns to Idle.
#include "game/ui/WaterTankUI.h"

#include "engine/tween/TweenManager.h"
#include "game/controllers/EnergyController.h"
#include "game/ui/SwappingButtonsUIManager.h"
#include "tests/game/ui/HudTestSupport.h"

#include <cmath>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmType;

class WaterTankUITest : public hud_test::HudScene {
protected:
    WaterTankUITest() {
        swap = &hud_test::MakePanel<SwappingButtonsUIManager>("Swap");
        tank = &engine::GameObject::Create("Tank").AddComponent<Pelloria::Controllers::EnergyController>();
        gauge = &hud_test::MakePanel<WaterTankUI>(
            "Tank gauge", [this](WaterTankUI& panel, engine::GameObject& content) {
                engine::GameObject& sliderObject = engine::CreateUIObject("Slider", &content.GetTransform());
                slider = &sliderObject.AddComponent<engine::Slider>();
                sliderRect = sliderObject.GetComponent<engine::RectTransform>();
                sliderRect->SizeDelta = {300.0f, 60.0f};
                sign = engine::CreateUIObject("Warning", &content.GetTransform())
                           .GetComponent<engine::RectTransform>();
                sign->SizeDelta = {100.0f, 80.0f};
                sign->AnchoredPosition = {33.0f, 0.0f};
                panel.m_WaterSlider = slider;
                panel.m_WarningImageRect = sign;
            });
        Wait(0.01);
        slider->SetValue(1.0f);
    }
    bool SignShown() const { return sign->GetGameObject().ActiveSelf(); }

    SwappingButtonsUIManager* swap = nullptr;
    Pelloria::Controllers::EnergyController* tank = nullptr;
    WaterTankUI* gauge = nullptr;
    engine::Slider* slider = nullptr;
    engine::RectTransform* sliderRect = nullptr;
    engine::RectTransform* sign = nullptr;
};

TEST_F(WaterTankUITest, LengthFollowsTheCapacityAfterAnUnscaledDelayAndTheSignMovesAtOnce) {
    EXPECT_FALSE(SignShown());
    struct {
        float capacity;
        float length;
    } const cases[] = {{3000.0f, 950.0f}, {1500.0f, 950.0f}, {100.0f, 250.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        EXPECT_FLOAT_EQ(WaterTankUI::GaugeLength(c.capacity), c.length);
        const float before = sliderRect->SizeDelta.x;
        engine::Time::SetTimeScale(0.0f); // the delay runs on real time
        gauge->UpdateEnergyTank(c.capacity, false);
        EXPECT_FLOAT_EQ(sign->AnchoredPosition.y, c.length * 0.5f + 80.0f);
        EXPECT_FLOAT_EQ(sign->AnchoredPosition.x, 33.0f);
        Wait(0.15);
        EXPECT_FLOAT_EQ(sliderRect->SizeDelta.x, before);
        Wait(0.1);
        EXPECT_FLOAT_EQ(sliderRect->SizeDelta.x, c.length);
        EXPECT_FLOAT_EQ(sliderRect->SizeDelta.y, 60.0f);
        engine::Time::SetTimeScale(1.0f);
    }
    // The tank's upgrade animates the length: 0.2 s wait, then a 0.15 s resize.
    tank->OnEnergyTankUpgrade.Raise(600.0f);
    Wait(0.25);
    EXPECT_GT(sliderRect->SizeDelta.x, 250.0f);
    EXPECT_LT(sliderRect->SizeDelta.x, 500.0f);
    Wait(0.15);
    EXPECT_FLOAT_EQ(sliderRect->SizeDelta.x, 500.0f);
}

TEST_F(WaterTankUITest, TheValueReachesEachReadingInHalfASecond) {
    tank->SetEnergyUI.Raise(0.5f);
    Wait(0.25);
    EXPECT_GT(slider->Value(), 0.5f);
    EXPECT_LT(slider->Value(), 1.0f);
    tank->SetEnergyUI.Raise(0.3f); // a reading while the gauge still moves
    Wait(0.3);
    Wait(0.25);
    EXPECT_NEAR(slider->Value(), 0.3f, 1e-5f);
}

TEST_F(WaterTankUITest, TheWarningPulsesOnceFromTheFirstLowReadingUntilTheToolSwap) {
    tank->SetEnergyUI.Raise(0.1f); // the gauge was full when this came: no warning yet
    Wait(0.6);
    EXPECT_FALSE(SignShown());

    tank->SetEnergyUI.Raise(0.05f);
    EXPECT_TRUE(SignShown());
    Wait(0.07);
    tank->SetEnergyUI.Raise(0.0f); // a second low reading in mid-pulse starts no second pulse
    Wait(0.08);
    EXPECT_NEAR(sign->SizeDelta.x, 50.0f, 0.5f); // half size after 0.15 s ...
    EXPECT_NEAR(sign->SizeDelta.y, 40.0f, 0.5f);
    Wait(0.15);
    EXPECT_NEAR(sign->SizeDelta.x, 100.0f, 0.5f); // ... and back after as long again
    Wait(1.0);
    EXPECT_TRUE(gauge->IsWarningPulsing());

    swap->UpdateArmStateChange(ArmType::VacuumPipe);
    Wait(0.15);
    EXPECT_TRUE(SignShown());
    Wait(0.1);
    EXPECT_FALSE(SignShown());
    EXPECT_FALSE(gauge->IsWarningPulsing());
    EXPECT_FLOAT_EQ(sign->SizeDelta.x, 100.0f);
    EXPECT_FLOAT_EQ(sign->SizeDelta.y, 80.0f);

    // Idle turns it off at once.
    slider->SetValue(0.1f);
    tank->SetEnergyUI.Raise(0.1f);
    ASSERT_TRUE(SignShown());
    level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    level->SetCurrentLevelState(LevelStateCollectionBase::Idle);
    EXPECT_FALSE(SignShown());
    EXPECT_FALSE(gauge->IsWarningPulsing());
}

} // namespace
