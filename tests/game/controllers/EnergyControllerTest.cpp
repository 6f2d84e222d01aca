// The tank in a level scene: capacity from the energy tier, refills, and what an announcement
// at 40 % or less and at empty sets off during play.
#include "game/controllers/EnergyController.h"

#include "engine/Engine.h"
#include "engine/time/Time.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/TargetController.h"
#include "game/core/LevelController.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeManager.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/ScenePartsSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;
using Pelloria::Controllers::EnergyController;
using Pelloria::Controllers::TargetController;
using Pelloria::Level::LevelController;
using Pelloria::Level::LevelStateCollection;

// Sets up a small level scene around an energy tank and logs the tank's gauge, capacity and empty
// announcements as strings, so that tests can compare their order as well as their values. A
// content change always reaches the gauge, but only during play does it go further: a low tank
// offers the next tool, and an empty one is announced and, with the vacuum, ends the cycle. Tests
// of play go through Play, which sets the tool, starts the level and empties the log.
class EnergyControllerTest : public ::testing::Test {
protected:
    EnergyControllerTest() {
        save.Store().SetInt("FIRSTPLAY", 1);
        swap = &scene_parts::AddSwapButton();
        level = &engine::GameObject::Create("Level").AddComponent<LevelController>();
        auto& upgrades = engine::GameObject::Create("Upgrades").AddComponent<UpgradeManager>();
        auto tiers = std::make_shared<TierData>();
        // The second number of each tier is the tank's capacity: 80 at the start and 120 after one
        // buy.
        tiers->TierDataList = {{10, 80}, {20, 120}};
        upgrades.m_EnergyData = tiers;
        energyButton = &engine::GameObject::Create("EnergyButton").AddComponent<UpgradeButton>();
        energyButton->m_UpgradeType = UpgradeType::Energy;
        engine::GameObject& armObject = engine::GameObject::Create("Arm");
        arm = &armObject.AddComponent<ArmController>();
        arm->SetEnabled(false); // only its active tool is read
        target = &engine::GameObject::Create("Target").AddComponent<TargetController>();
        tank = &engine::GameObject::Create("Tank").AddComponent<EnergyController>();
        // Subscribed before the first frame, because the tank announces its capacity and a full
        // gauge while starting, and the first test expects both in the log.
        _ui = tank->SetEnergyUI.Subscribe([this](float f) { heard.push_back("ui " + std::to_string(f)); });
        _upgrade = tank->OnEnergyTankUpgrade.Subscribe(
            [this](float c) { heard.push_back("upgrade " + std::to_string(c)); });
        _empty = tank->OnEnergyTankEmpty.Subscribe([this] { heard.push_back("empty"); });
        engine.Run(1);
    }
    // One test sets the time scale to 0; restoring it here works even when that test fails early,
    // so the next one starts at normal speed.
    ~EnergyControllerTest() override { engine::Time::SetTimeScale(1.0f); }
    // The log is cleared last, so it holds only what the test itself causes afterwards.
    void Play(ArmType tool) {
        arm->SetActiveArm(tool);
        level->SetCurrentLevelState(LevelStateCollectionBase::Started);
        heard.clear();
    }
    // Uses the same float formatting as the subscription, so the strings match exactly: Ui(0.4f)
    // gives "ui 0.400000".
    static std::string Ui(float f) { return "ui " + std::to_string(f); }

    game_test::SavedGame save;
    engine::Engine engine;
    SwappingButtonsUIManager* swap = nullptr;
    LevelController* level = nullptr;
    UpgradeButton* energyButton = nullptr;
    ArmController* arm = nullptr;
    TargetController* target = nullptr;
    EnergyController* tank = nullptr;
    std::vector<std::string> heard;

private:
    // Declared last and so destroyed first, while the tank and the log used by the callbacks still
    // exist.
    engine::ScopedConnection _ui, _upgrade, _empty;
};

TEST_F(EnergyControllerTest, TheCapacityComesFromTheEnergyTierAndABuyRefills) {
    EXPECT_EQ(EnergyController::Instance.Get(), tank);
    EXPECT_FLOAT_EQ(tank->MaxEnergyAmount(), 80.0f);
    EXPECT_FLOAT_EQ(tank->CurrentEnergyAmount(), 80.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"upgrade 80.000000", Ui(1)}));

    // Drained to 20 so that the refill shows: the buy must bring the content to the new 120, not
    // just raise the limit.
    tank->SetCurrentEnergyAmount(20);
    heard.clear();
    energyButton->IncreaseTier(1); // bought during Idle
    EXPECT_EQ(heard, (std::vector<std::string>{"upgrade 120.000000", Ui(1)}));
    EXPECT_FLOAT_EQ(tank->CurrentEnergyAmount(), 120.0f);

    heard.clear();
    // The limit becomes 200 and then 250 while the content stays at 120, so the percentage drops
    // to 0.48 without an announcement.
    tank->SetMaxEnergyLevel(200); // content and gauge unchanged
    tank->IncreaseMaxEnergyLevel(50);
    EXPECT_TRUE(heard.empty());
    EXPECT_FLOAT_EQ(tank->CurrentEnergyPercentage(), 120.0f / 250.0f);
}

TEST_F(EnergyControllerTest, ChangesStayWithinTheTankAndRefillAtIdleAndOnEveryToolTaken) {
    // The content is held between 0 and the capacity: 80 + 500 stays 80, and 80 - 500 stops at 0.
    tank->IncreaseCurrentEnergyAmount(500);
    EXPECT_FLOAT_EQ(tank->CurrentEnergyAmount(), 80.0f);
    tank->DecreaseCurrentEnergyAmount(500);
    EXPECT_FLOAT_EQ(tank->CurrentEnergyAmount(), 0.0f);
    EXPECT_EQ(heard.back(), Ui(0)) << "outside play only the gauge hears of it";
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "empty"), 0);

    Play(ArmType::WaterPipe);
    tank->SetCurrentEnergyAmount(50);
    // Taking a tool fills the tank at once, even in the middle of play.
    swap->UpdateArmStateChange(ArmType::SawBlade);
    EXPECT_FLOAT_EQ(tank->CurrentEnergyAmount(), 80.0f);
    tank->SetCurrentEnergyAmount(50);
    // The end of a cycle alone leaves the 50 in place; the refill comes with the return to Idle.
    level->SetCurrentLevelState(LevelStateCollection::CycleEnd);
    EXPECT_FLOAT_EQ(tank->CurrentEnergyAmount(), 50.0f);
    level->SetCurrentLevelState(LevelStateCollectionBase::Idle);
    EXPECT_FLOAT_EQ(tank->CurrentEnergyAmount(), 80.0f);

    EXPECT_FLOAT_EQ(tank->GetEnergyConsumeAmount(ArmType::None), 0.0f);
    tank->m_SawBladeEnergyConsumptionRate = 2.5f;
    EXPECT_FLOAT_EQ(tank->GetEnergyConsumeAmount(ArmType::SawBlade), 2.5f);
}

// What the trees, the collectables and the plants ask before they answer a tool.
TEST_F(EnergyControllerTest, ThePlayerSteersWithWaterOnlyWhileTheTargetMovesAndTheTankIsNotDry) {
    struct Case {
        bool moving;
        float content;
        bool expected;
    };
    // The 0.01 case shows that the smallest remainder still counts as water; only a content of
    // exactly 0 is dry.
    const Case cases[] = {
        {true, 80.0f, true}, {true, 0.01f, true}, {false, 80.0f, false}, {true, 0.0f, false}};
    for (const Case& c : cases) {
        target->SetIsMoving(c.moving);
        tank->SetCurrentEnergyAmount(c.content);
        EXPECT_EQ(EnergyController::PlayerSteersWithWater(), c.expected) << c.moving << " " << c.content;
    }
    // Both conditions are made true again, so the missing target is the only thing left that can
    // turn the answer to false.
    target->SetIsMoving(true);
    tank->SetCurrentEnergyAmount(80.0f);
    engine::Object::DestroyImmediate(&target->GetGameObject());
    EXPECT_FALSE(EnergyController::PlayerSteersWithWater()) << "no steering target in the scene";
}

TEST_F(EnergyControllerTest, DuringPlayALowTankOffersTheNextTool) {
    struct Case {
        ArmType tool;
        float content; // of 80
        std::vector<std::string> heard;
        ArmType offered;
    };
    // The limit is inclusive: 32.8 / 80 = 0.41 offers nothing, while 32 / 80 = 0.4 does. The water
    // pipe leads to the saw blade and the saw blade to the vacuum pipe, which has no successor, so
    // a quarter-full tank offers nothing there.
    const Case cases[] = {
        {ArmType::WaterPipe, 32.8f, {Ui(0.41f)}, ArmType::None},
        {ArmType::WaterPipe, 32.0f, {Ui(0.4f)}, ArmType::SawBlade},
        {ArmType::SawBlade, 8.0f, {Ui(0.1f)}, ArmType::VacuumPipe},
        {ArmType::SawBlade, 0.0f, {Ui(0), "empty"}, ArmType::VacuumPipe},
        {ArmType::VacuumPipe, 20.0f, {Ui(0.25f)}, ArmType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // Each case offers to a new button: a button ignores an offer of the tool it offered last.
        engine::Object::DestroyImmediate(&swap->GetGameObject());
        swap = &scene_parts::AddSwapButton();
        Play(c.tool);
        tank->SetCurrentEnergyAmount(c.content);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(scene_parts::Offered(*swap), c.offered);
        EXPECT_TRUE(target->CanMove());
        // Half a second, twice the delay after which an empty vacuum tank ends the cycle, so a
        // wrongly scheduled end would have happened by now.
        engine.Run(30);
        EXPECT_EQ(level->CurrentState(), LevelStateCollectionBase::Started)
            << "only the vacuum ends the cycle";
        // Idle refills the tank, so the next case starts from a full 80 again.
        level->SetCurrentLevelState(LevelStateCollectionBase::Idle);
    }
}

TEST_F(EnergyControllerTest, RunningDryWithTheVacuumEndsTheCycleAQuarterSecondLaterInRealTime) {
    Play(ArmType::VacuumPipe);
    engine::Time::SetTimeScale(0.0f); // the delay ignores the time scale
    // Takes more than the 80 in the tank; the content stops at 0, which is what triggers the end
    // of the cycle.
    tank->DecreaseCurrentEnergyAmount(100);
    EXPECT_EQ(heard, (std::vector<std::string>{Ui(0), "empty"}));
    EXPECT_FALSE(target->CanMove()) << "the steering target freezes at once";
    engine.Run(13); // 0.217 s
    EXPECT_EQ(level->CurrentState(), LevelStateCollectionBase::Started);
    // Now 17 frames or about 0.283 s have passed, just beyond the quarter second that 13 frames
    // fell short of.
    engine.Run(4);
    EXPECT_EQ(level->CurrentState(), LevelStateCollection::CycleEnd);
}

} // namespace
