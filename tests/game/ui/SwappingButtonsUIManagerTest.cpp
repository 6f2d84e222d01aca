// The tool-swap button: which offers show it, what taking the tool announces, and the parts of
// the game that reach it through its Instance.
#include "game/ui/SwappingButtonsUIManager.h"

#include "game/controllers/ArmController.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/TipFollower.h"
#include "game/core/LevelDataManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "tests/game/ui/HudTestSupport.h"

#include <vector>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmType;

class SwappingButtonsTest : public hud_test::HudScene {
protected:
    SwappingButtonsTest() {
        data = &engine::GameObject::Create("Data").AddComponent<Pelloria::Controllers::LevelDataManager>();
        data->m_TurnOffFarmBuildOnLoad = true;
        swap = &hud_test::MakePanel<SwappingButtonsUIManager>("Swap", [this](auto& panel,
                                                                             engine::GameObject& content) {
            panel.m_AnimateInDuration = 0.2f;
            button = &engine::CreateUIObject("Next", &content.GetTransform()).AddComponent<engine::Button>();
            panel.m_NextButton = button;
        });
        _clicks = swap->OnArmButtonClick.Subscribe([this](ArmType type) { announced.push_back(type); });
        engine.Run(1);
    }
    // The panel has finished appearing: its content is fully opaque.
    float ContentAlpha() const { return swap->m_Panel->Alpha; }

    Pelloria::Controllers::LevelDataManager* data = nullptr;
    SwappingButtonsUIManager* swap = nullptr;
    engine::Button* button = nullptr;
    std::vector<ArmType> announced;

private:
    engine::ScopedConnection _clicks;
};

TEST_F(SwappingButtonsTest, StartsHiddenAsTheScenesInstance) {
    EXPECT_EQ(SwappingButtonsUIManager::Instance.Get(), swap);
    EXPECT_FALSE(swap->IsVisible());
    EXPECT_EQ(swap->CurrentArmType(), ArmType::None);

    engine::Object::DestroyImmediate(&swap->GetGameObject());
    EXPECT_FALSE(SwappingButtonsUIManager::Instance);
}

// A repeated offer does not replay the show (the content would fade in again from 0); once the
// tool was taken, only the "return condition" switch lets the same tool be offered again.
TEST_F(SwappingButtonsTest, RepeatedOffersAndOffersAfterTakingTheTool) {
    for (bool disableReturnCondition : {false, true}) {
        SCOPED_TRACE(disableReturnCondition);
        data->m_DisableSwappingButtonReturnCondition = disableReturnCondition;
        swap->ActiveSawBladeButton(); // whatever was offered before, the vacuum pipe is new
        Wait(0.3);                    // the button takes touches once the panel has appeared
        button->Click();
        Wait(0.3);
        announced.clear();

        swap->ActiveVacuumPipeButton();
        EXPECT_TRUE(swap->IsVisible());
        EXPECT_TRUE(button->Interactable());
        Wait(0.3);
        ASSERT_FLOAT_EQ(ContentAlpha(), 1.0f);
        swap->ActiveVacuumPipeButton();
        EXPECT_FLOAT_EQ(ContentAlpha(), 1.0f) << "the second offer showed the button again";
        if (disableReturnCondition) {
            swap->ActiveSawBladeButton(); // visible: ignored, even for another tool
            EXPECT_EQ(swap->CurrentArmType(), ArmType::VacuumPipe);
        }

        button->Click();
        Wait(0.3);
        ASSERT_FALSE(swap->IsVisible());
        swap->ActiveVacuumPipeButton();
        EXPECT_EQ(swap->IsVisible(), disableReturnCondition);
        EXPECT_EQ(announced, std::vector<ArmType>{ArmType::VacuumPipe});
        if (swap->IsVisible()) {
            button->Click();
            Wait(0.3);
        }
    }
}

TEST_F(SwappingButtonsTest, TakingTheToolAnnouncesItOnceAndHidesTheButton) {
    game_test::RecordedSound sound({"click"});
    auto& audio = engine::GameObject::Create("Audio").AddComponent<Corvane::Core::CVMasterAudio>();
    audio.m_ButtonSFX = "click";
    auto& farm = engine::GameObject::Create("Farm").AddComponent<Pelloria::FarmLand::FarmLandManager>();
    farm.SetEnabled(false); // only its list of reachable trees matters here
    farm.m_ReachableTree = {engine::GameObject::Create("Tree A"), engine::GameObject::Create("Tree B")};
    auto& follower = engine::GameObject::Create("Follower").AddComponent<TipFollower>();
    follower.SetEnabled(false);
    follower.PipeChangeMinValue = -3.0f;
    follower.ToMin = 2.0f;

    swap->ActiveSawBladeButton();
    Wait(0.3);
    button->Click();
    button->Click(); // the panel went non-interactable at once: a second tap does nothing

    EXPECT_EQ(announced, std::vector<ArmType>{ArmType::SawBlade});
    EXPECT_TRUE(farm.m_ReachableTree.empty());
    EXPECT_FALSE(button->Interactable());
    EXPECT_FLOAT_EQ(follower.ToMin, -3.0f);
    EXPECT_EQ(sound.Played("click").size(), 1u);
    Wait(0.1);
    EXPECT_FALSE(swap->IsVisible());
}

// The tank reaches the scene's button through its Instance; the arm takes the tool the button
// announces.
TEST_F(SwappingButtonsTest, TheTankOffersAndTheArmTakesTheTool) {
    auto& arm = engine::GameObject::Create("Arm").AddComponent<Pelloria::Controllers::ArmController>();
    auto& tank = engine::GameObject::Create("Tank").AddComponent<Pelloria::Controllers::EnergyController>();
    tank.m_MaxEnergyAmount = 100.0f;
    engine.Run(1);
    arm.SetActiveArm(ArmType::WaterPipe);
    level->SetCurrentLevelState(LevelStateCollectionBase::Started);

    tank.SetCurrentEnergyAmount(50.0f);
    EXPECT_FALSE(swap->IsVisible());
    tank.SetCurrentEnergyAmount(40.0f);
    EXPECT_TRUE(swap->IsVisible());
    EXPECT_EQ(swap->CurrentArmType(), ArmType::SawBlade);

    Wait(0.3);
    button->Click();
    EXPECT_EQ(arm.ActiveArm(), ArmType::SawBlade);
    EXPECT_FLOAT_EQ(tank.CurrentEnergyAmount(), 100.0f); // the tank hears the same event
}

} // namespace
