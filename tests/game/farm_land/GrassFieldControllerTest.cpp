// A grass level: money from the mown carpet during the saw phase, the vacuum phase ending
// the cycle or completing the level, and the carpet regrown for a player who can reach no more.
#include "game/farm_land/GrassFieldController.h"

#include "engine/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/tip/SawBladeController.h"
#include "game/core/LevelController.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeManager.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectablesManager.h"
#include "game/farm_land/Trees.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/ScenePartsSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;
using Pelloria::Controllers::GrassFieldController;
using Pelloria::Level::LevelController;
using Pelloria::Level::LevelStateCollection;

class GrassFieldControllerTest : public ::testing::Test {
protected:
    GrassFieldControllerTest() {
        engine::Templates::Register("GrassMoney", [](engine::GameObject& root) {
            root.AddComponent<engine::Rigidbody>();
            auto value = std::make_shared<Plant_Data::CollectableValue>();
            value->m_Value = 10;
            root.AddComponent<Collectable>().m_Value = std::move(value);
        });
        level = &engine::GameObject::Create("Level").AddComponent<LevelController>();
        swap = &scene_parts::AddSwapButton();
        engine::GameObject& armObject = engine::GameObject::Create("Arm");
        arm = &armObject.AddComponent<ArmController>();
        armObject.SetActive(false); // answers ActiveArm only
        arm->SetActiveArm(ArmType::SawBlade);
        saw =
            &engine::GameObject::Create("Saw").AddComponent<Pelloria::Controllers::Tip::SawBladeController>();
        saw->GetTransform().SetPosition({2.0f, 0.5f, 3.0f});
        collectables = &engine::GameObject::Create("Collectables").AddComponent<CollectablesManager>();
        collectables->m_Money = "GrassMoney";

        engine::GameObject& field = engine::GameObject::Create("Grass");
        carpet = &field.AddComponent<engine::ParticleSystem>();
        carpet->Main.PlayOnAwake = false;
        carpet->Main.StartLifetime = engine::ParticleValue::Constant(1e6f);
        carpet->Main.StartSpeed = engine::ParticleValue::Constant(0.0f);
        carpet->Emission.Enabled = false;
        carpet->SetMaxParticles(5000);
        grass = &field.AddComponent<GrassFieldController>();
        grass->m_ParticleSystem = carpet;
    }

    // The carpet holds `count` live particles from now on.
    void Carpet(int count) {
        carpet->Clear();
        carpet->Emit(count);
    }
    void Frame() { engine.Tick(1.0 / 60); }
    // The account and the length upgrade (next tiers at 100, 250, 400), before the first frame.
    void Shop(int balance, int lengthTier) {
        save.Store().SetInt(CurrencyManager::CURRENCY_IN_ACCOUNT_KEY, balance);
        save.Store().SetInt(std::string(UpgradeButton::CURRENT_TIER_KEY) + "LENGTH", lengthTier);
        engine::GameObject& economy = engine::GameObject::Create("Economy");
        economy.AddComponent<CurrencyManager>();
        auto data = std::make_shared<TierData>();
        data->TierDataList = {{0, 4}, {100, 5}, {250, 6}, {400, 7}};
        economy.AddComponent<UpgradeManager>().m_LengthData = std::move(data);
        engine::GameObject::Create("Length").AddComponent<UpgradeButton>().m_UpgradeType =
            UpgradeType::Length;
    }
    // A cycle with the saw: `standing` blades left when it has mown, every bundle made so far
    // collected, then the vacuum ends it. The saw is taken away before mowing with `sawIdle`.
    void Cycle(int standing, bool sawIdle = false) {
        level->SetCurrentLevelState(LevelStateCollectionBase::Idle);
        arm->SetActiveArm(sawIdle ? ArmType::WaterPipe : ArmType::SawBlade);
        level->SetCurrentLevelState(LevelStateCollectionBase::Started);
        Frame();
        if (standing != grass->ParticleCount()) {
            Carpet(standing);
        }
        Frame();
        arm->SetActiveArm(ArmType::VacuumPipe);
        while (grass->NoOfParticleCollected() < grass->NumberOfParticleSpawned()) {
            grass->IncreaseNoOfParticleCollected();
        }
        Frame();
    }
    ArmType Offered() const { return scene_parts::Offered(*swap); }
    // A carpet of one bundle mown whole in play, with the vacuum then in hand; false if the
    // bundle was not made.
    bool MowTheOnlyBundle() {
        grass->m_MoneyAmount = 1;
        Frame();
        level->SetCurrentLevelState(LevelStateCollectionBase::Started);
        Carpet(5000);
        Frame();
        Carpet(0);
        Frame();
        arm->SetActiveArm(ArmType::VacuumPipe);
        return grass->NumberOfParticleSpawned() == 1;
    }

    game_test::SavedGame save;
    engine::Engine engine;
    LevelController* level = nullptr;
    ArmController* arm = nullptr;
    Pelloria::Controllers::Tip::SawBladeController* saw = nullptr;
    CollectablesManager* collectables = nullptr;
    engine::ParticleSystem* carpet = nullptr;
    GrassFieldController* grass = nullptr;
    SwappingButtonsUIManager* swap = nullptr;
};

TEST_F(GrassFieldControllerTest, OneBundlePerHundredCutAtMostOneAFrameAtTheBlade) {
    Frame(); // start: an empty carpet is skipped once
    EXPECT_EQ(grass->NoOfParticleToCutToSpawnMoney(), 100);
    level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    EXPECT_TRUE(carpet->Collision.Enabled) << "the saw cuts only while Started";
    Carpet(5000);
    Frame();
    EXPECT_EQ(grass->NumberOfParticleSpawned(), 0);
    Carpet(4750); // 250 cut in one frame
    Frame();
    EXPECT_EQ(grass->NumberOfParticleSpawned(), 1);
    Frame();
    EXPECT_EQ(grass->NumberOfParticleSpawned(), 2);
    Frame();
    EXPECT_EQ(grass->NumberOfParticleSpawned(), 2) << "50 left over wait for the next cut";
    const auto money = collectables->GetTransform().ChildCount();
    ASSERT_EQ(money, 2u);
    const glm::vec3 at = collectables->GetTransform().GetChild(0)->Position();
    EXPECT_NEAR(at.x, 2.0f, 0.41f) << "thrown from the blade";
    EXPECT_EQ(collectables->GetTransform().GetChild(0)->GetGameObject().GetComponent<Collectable>()->Value(),
              10)
        << "worth the money template's value";

    arm->SetActiveArm(ArmType::WaterPipe);
    Carpet(0);
    Frame();
    EXPECT_EQ(grass->NumberOfParticleSpawned(), 2) << "only the saw mows money";
    level->SetCurrentLevelState(LevelStateCollection::CycleEnd);
    EXPECT_FALSE(carpet->Collision.Enabled);
}

// A level's own bundle value replaces the money template's (10 here, kept in the test above).
TEST_F(GrassFieldControllerTest, ABundleIsWorthTheLevelsOwnValue) {
    grass->m_BundleValue = 60;
    Frame();
    level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    Carpet(5000);
    Frame();
    Carpet(4800);
    Frame();
    Frame();
    const engine::Transform& thrown = collectables->GetTransform();
    ASSERT_EQ(thrown.ChildCount(), 2u);
    for (std::size_t i = 0; i < thrown.ChildCount(); ++i) {
        const auto* bundle = thrown.GetChild(i)->GetGameObject().GetComponent<Collectable>();
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->Value(), 60);
    }
}

TEST_F(GrassFieldControllerTest, AllBundlesOfferTheVacuumCollectingEndsCycleThenCompletes) {
    grass->m_MoneyAmount = 2; // 2500 particles a bundle
    Frame();
    level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    Carpet(5000);
    Frame();
    Carpet(0); // everything mown at once: still one bundle a frame
    Frame();
    EXPECT_EQ(Offered(), ArmType::None);
    Frame();
    EXPECT_EQ(grass->NumberOfParticleSpawned(), 2);
    EXPECT_EQ(Offered(), ArmType::VacuumPipe);

    arm->SetActiveArm(ArmType::VacuumPipe);
    grass->IncreaseNoOfParticleCollected(); // the collectables' report
    Frame();
    EXPECT_EQ(level->CurrentState(), LevelStateCollectionBase::Started) << "one of two collected";
    grass->IncreaseNoOfParticleCollected();
    Frame();
    EXPECT_EQ(level->CurrentState(), LevelStateCollectionBase::Started) << "completion waits 0.2 s";
    EXPECT_TRUE(
        engine.RunUntil([&] { return level->CurrentState() == LevelStateCollectionBase::Completed; }, 30));
}

// The tank may run dry while the completion waits its 0.2 s: the level still completes, where the
// cycle's end used to come first and the completion, coming after it, was lost for good.
TEST_F(GrassFieldControllerTest, ATankRunningDryWhileTheCompletionWaitsDoesNotEndTheCycle) {
    ASSERT_TRUE(MowTheOnlyBundle());
    grass->IncreaseNoOfParticleCollected();
    Frame();
    level->SetAppropriateLevelState(false, false); // the dry tank's call, as it comes 0.25 s on
    level->SetAppropriateLevelState(true, false);
    EXPECT_EQ(level->CurrentState(), LevelStateCollectionBase::Started);
    arm->SetActiveArm(ArmType::SawBlade); // whatever is in hand when it comes
    EXPECT_TRUE(
        engine.RunUntil([&] { return level->CurrentState() == LevelStateCollectionBase::Completed; }, 30));
}

// The last bundle counted only after the dry tank has ended the cycle: nothing completes outside
// play, and the next cycle's vacuum completes the level.
TEST_F(GrassFieldControllerTest, ALastBundleCountedAfterTheCycleEndedCompletesInTheNextCycle) {
    ASSERT_TRUE(MowTheOnlyBundle());
    level->SetAppropriateLevelState(false, false); // the dry tank's end
    ASSERT_EQ(level->CurrentState(), LevelStateCollection::CycleEnd);
    grass->IncreaseNoOfParticleCollected(); // the bundle starts up the arm
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
    }
    EXPECT_EQ(level->CurrentState(), LevelStateCollection::CycleEnd);
    level->SetCurrentLevelState(LevelStateCollectionBase::Idle);
    level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    Frame();                                       // the vacuum in hand in play: the completion is on its way
    level->SetAppropriateLevelState(false, false); // a cycle's end asked before it comes
    EXPECT_EQ(level->CurrentState(), LevelStateCollectionBase::Started);
    EXPECT_TRUE(
        engine.RunUntil([&] { return level->CurrentState() == LevelStateCollectionBase::Completed; }, 30));
}

TEST_F(GrassFieldControllerTest, TakingTheVacuumWithEverythingCollectedEndsTheCycleAtOnce) {
    grass->m_MoneyAmount = 2;
    Frame();
    level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    Carpet(5000);
    Frame();
    // Half the carpet is cut, which makes one bundle of the two. Everything thrown so far is then
    // collected, but the level still has grass to mow, so the cycle ends instead of the level
    // completing, and without the delay that completion has.
    Carpet(2500);
    Frame(); // one bundle
    grass->IncreaseNoOfParticleCollected();
    arm->SetActiveArm(ArmType::VacuumPipe);
    Frame();
    EXPECT_EQ(level->CurrentState(), LevelStateCollection::CycleEnd);
}

// Mowed grass stays mowed and tiers stay bought, so a player who cannot pay for more length and
// has mowed all it reaches would cut nothing for ever; its empty cycle regrows the carpet. Two
// bundles of 2500 here: half the carpet is in the arm's reach.
TEST_F(GrassFieldControllerTest, AStrandedPlayersEmptyCycleRegrowsTheCarpetAndTheLevelCompletes) {
    grass->m_MoneyAmount = 2;
    Shop(50, 0);
    Carpet(5000);
    Frame();
    Cycle(2500);
    ASSERT_EQ(level->CurrentState(), LevelStateCollection::CycleEnd);
    EXPECT_EQ(grass->NumberOfParticleSpawned(), 1);
    EXPECT_EQ(grass->ParticleCount(), 2500);

    Cycle(2500); // nothing left in reach
    ASSERT_EQ(level->CurrentState(), LevelStateCollection::CycleEnd);
    EXPECT_EQ(grass->ParticleCount(), 5000) << "regrown";

    level->SetCurrentLevelState(LevelStateCollectionBase::Idle);
    arm->SetActiveArm(ArmType::SawBlade);
    level->SetCurrentLevelState(LevelStateCollectionBase::Started);
    Frame();
    EXPECT_EQ(grass->NumberOfParticleSpawned(), 1) << "the fresh carpet owes nothing yet";
    Carpet(2500);
    Frame();
    EXPECT_EQ(grass->NumberOfParticleSpawned(), 2) << "the bundles count on from the first carpet";
    EXPECT_EQ(Offered(), ArmType::VacuumPipe);
    arm->SetActiveArm(ArmType::VacuumPipe);
    grass->IncreaseNoOfParticleCollected(); // the second of two
    EXPECT_TRUE(
        engine.RunUntil([&] { return level->CurrentState() == LevelStateCollectionBase::Completed; }, 30));
}

// Only the stranded player regrows: the same two cycles, changed in one thing each.
struct RegrowCase {
    const char* name;
    int balance, lengthTier;
    int standingAfterSecond; // 2500: the second cycle cuts nothing
    bool sawIdle;            // neither cycle uses the saw, so the first cut's bundle stays owed
    int carpetAfterSecond;
};

void PrintTo(const RegrowCase& c, std::ostream* os) {
    *os << c.name;
}

class GrassRegrowTest : public GrassFieldControllerTest, public ::testing::WithParamInterface<RegrowCase> {};

TEST_P(GrassRegrowTest, OnlyACycleThatCutNothingWithLengthBeyondTheBalanceRegrows) {
    const RegrowCase& c = GetParam();
    grass->m_MoneyAmount = 2;
    Shop(c.balance, c.lengthTier);
    Carpet(5000);
    Frame();
    Cycle(2500, c.sawIdle);
    Cycle(c.standingAfterSecond, c.sawIdle);
    ASSERT_EQ(level->CurrentState(), LevelStateCollection::CycleEnd);
    EXPECT_EQ(grass->ParticleCount(), c.carpetAfterSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrassRegrowTest,
    ::testing::Values(RegrowCase{"Stranded", 50, 0, 2500, false, 5000},
                      RegrowCase{"CanPayForTheNextLengthTier", 100, 0, 2500, false, 2500},
                      RegrowCase{"OwnsTheLastLengthTier", 0, 3, 2500, false, 2500},
                      RegrowCase{"CutSomeGrass", 50, 0, 2400, false, 2400},
                      RegrowCase{"ABundleIsStillOwed", 50, 0, 2500, true, 2500}),
    [](const ::testing::TestParamInfo<RegrowCase>& info) { return std::string(info.param.name); });

} // namespace
