// The whole game composed from the repository's assets: a fresh install comes up in Idle with
// every part in place, and a cycle played through the scripted finger waters the field.
#include "tests/app/AppTestSupport.h"

#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/ChainIK.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/TargetController.h"
#include "game/core/GameControllerBase.h"
#include "game/core/LevelController.h"
#include "game/core/LevelDataManager.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneTransition.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectablesManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/Trees.h"
#include "game/ui/CurrencyUI.h"
#include "game/ui/CycleEndUI.h"
#include "game/ui/LevelProgressionUI.h"
#include "game/ui/LevelStartTutorialUI.h"
#include "game/ui/PlayButtonUI.h"
#include "game/ui/SwappingButtonsUIManager.h"
#include "game/ui/UpgradeUI.h"
#include "game/ui/WaterTankUI.h"

namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;
using Pelloria::Controllers::EnergyController;
using Pelloria::Controllers::TargetController;
using Pelloria::FarmLand::FarmLandManager;
using Pelloria::FarmLand::Trees;
using Pelloria::FarmLand::TreeState;
using Pelloria::Level::LevelController;

class GameTest : public ::testing::Test {
protected:
    GameTest() : save(folder.Path() / "save.db") {}
    ~GameTest() override { engine::Time::SetTimeScale(1.0f); }

    static int TreesIn(TreeState state) {
        int n = 0;
        for (auto* block : FarmLandManager::Instance->FarmLandBlocks()) {
            if (auto* tree = dynamic_cast<Trees*>(block); tree && tree->CurrentTreeState() == state) {
                ++n;
            }
        }
        return n;
    }

    app_test::TempFolder folder;
    app_test::Save save;
};

TEST_F(GameTest, FreshInstallComesUpInIdleWithEveryPartInPlace) {
    auto game = app_test::MakeGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->LevelScenesLoaded(), 1);
    game->GetEngine().Run(3);

    LevelController* level = LevelController::Current();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->CurrentState(), LevelStateCollectionBase::Idle);
    EXPECT_TRUE(level->FirstTimePlaying());

    // The first level's field: every tree block of its built layout, none grown yet.
    ASSERT_NE(FarmLandManager::Instance.Get(), nullptr);
    const int trees = app_test::TreeBlocksIn("assets/levels/level_01.json");
    EXPECT_GT(trees, 0);
    EXPECT_EQ(FarmLandManager::Instance->TotalNoOfFarmLand(), trees);
    EXPECT_EQ(TreesIn(TreeState::NotGrown), trees);
    EXPECT_NE(Pelloria::Controllers::LevelDataManager::Instance.Get(), nullptr);

    // Tier 0 of every table: the arm's pieces, the tank's capacity, full tank.
    ASSERT_NE(UpgradeManager::Instance.Get(), nullptr);
    ArmController* arm = ArmController::Instance.Get();
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->CurrentNoOfArmPiece(), static_cast<int>(UpgradeManager::Instance->CurrentLengthValue()));
    EXPECT_EQ(arm->ArmPieces().size(), static_cast<std::size_t>(arm->CurrentNoOfArmPiece()) + 1);
    EXPECT_EQ(arm->ActiveArm(), ArmType::WaterPipe);
    EnergyController* tank = EnergyController::Instance.Get();
    ASSERT_NE(tank, nullptr);
    EXPECT_FLOAT_EQ(tank->MaxEnergyAmount(), UpgradeManager::Instance->CurrentEnergyValue());
    EXPECT_FLOAT_EQ(tank->CurrentEnergyPercentage(), 1.0f);
    ASSERT_NE(CurrencyManager::Instance.Get(), nullptr);
    EXPECT_EQ(CurrencyManager::Instance->TotalCurrencyInAccount(), 0);

    // The HUD of a new player: money, tank, bars and a transparent joystick that already steers.
    ASSERT_NE(CurrencyUI::Instance.Get(), nullptr);
    EXPECT_TRUE(CurrencyUI::Instance->IsVisible());
    EXPECT_TRUE(LevelProgressionUI::Instance->IsVisible());
    EXPECT_FALSE(UpgradeUI::Instance->IsVisible());
    ASSERT_NE(JoystickUI::Instance.Get(), nullptr);
    EXPECT_TRUE(JoystickUI::Instance->IsVisible());
    EXPECT_EQ(TargetController::Instance->Joystick(), JoystickUI::Instance->Joystick());
    EXPECT_FALSE(SwappingButtonsUIManager::Instance->IsVisible());

    // The objects kept across loads.
    ASSERT_NE(Corvane::Core::GameControllerBase::Instance.Get(), nullptr);
    EXPECT_NE(CVF::SceneLoading::SceneLoader::Instance.Get(), nullptr);
    EXPECT_NE(CVF::SceneLoading::SceneTransition::Instance.Get(), nullptr);
}

// Where the finger steers next: the nearest tree the active tool still has work on, or the
// nearest money lying on the field for the vacuum pipe.
std::optional<glm::vec3> NextGoal(glm::vec3 from) {
    std::optional<glm::vec3> best;
    const auto consider = [&](glm::vec3 at) {
        if (!best || glm::distance(at, from) < glm::distance(*best, from)) {
            best = at;
        }
    };
    const ArmController* arm = ArmController::Instance.Get();
    const float reach = arm->GetArmLength();
    const glm::vec3 base = arm->GetTransform().Position();
    if (arm->ActiveArm() == ArmType::VacuumPipe) {
        for (Collectable* money :
             CollectablesManager::Instance->GetGameObject().GetComponentsInChildren<Collectable>()) {
            if (!money->IsCollected()) {
                consider(money->GetTransform().Position());
            }
        }
        return best;
    }
    for (auto* block : FarmLandManager::Instance->FarmLandBlocks()) {
        auto* tree = dynamic_cast<Trees*>(block);
        const glm::vec3 at = block->GetTransform().Position();
        if (!tree || glm::distance(at, base) > reach) {
            continue;
        }
        const TreeState state = tree->CurrentTreeState();
        const bool work = arm->ActiveArm() == ArmType::SawBlade
                              ? state == TreeState::FullyGrown
                              : state == TreeState::NotGrown || state == TreeState::Growing;
        if (work) {
            consider(at);
        }
    }
    return best;
}

// What one played first cycle came to.
struct CycleOutcome {
    bool started = false;
    int grown = 0;   // most trees fully grown (or further) at once
    int chopped = 0; // most trees chopped (or further) at once
    std::vector<ArmType> tools{ArmType::WaterPipe};
    int frames = 0;          // from Started to the end of the cycle
    float throwSpeed = 0.0f; // fastest money of a chopped tree two frames after its throw
};

// Plays a new player's first cycle through the finger: the hint's push starts it, the joystick
// steers to the next piece of work, and every offered tool is taken from the swap button. With
// `collectAll` false the vacuum pipe wanders about the play area's front corner, away from the
// money, until the tank runs dry.
CycleOutcome PlayFirstCycle(harvest::Game& game, int (*treesIn)(TreeState), bool collectAll = true) {
    CycleOutcome outcome;
    engine::Engine& engine = game.GetEngine();
    const auto state = [] { return LevelController::Current()->CurrentState(); };
    app_test::Steering steering(game);
    if (!engine.RunUntil([] { return LevelStartTutorialUI::Instance->TutorialRunning(); }, 60 * 4)) {
        return outcome;
    }
    for (int frame = 0; frame < 60 && state() != LevelStateCollectionBase::Started; ++frame) {
        steering.Toward({0.0f, 0.0f, 5.0f}, TargetController::Instance->GetTransform().Position());
    }
    outcome.started = state() == LevelStateCollectionBase::Started;
    // Each chop throws the tree's money out of its crown, where the tree's resistance capsule
    // stands solid for the saw; the money must leave at the throw's own speed, not kicked out.
    std::vector<std::pair<Trees*, std::uint64_t>> throws;
    std::vector<engine::ScopedConnection> chops;
    for (auto* block : FarmLandManager::Instance->FarmLandBlocks()) {
        if (auto* tree = dynamic_cast<Trees*>(block)) {
            chops.emplace_back(tree->OnTreeStateChange.Subscribe([&throws, tree](TreeState to) {
                const bool thrown = std::any_of(throws.begin(), throws.end(),
                                                [tree](const auto& t) { return t.first == tree; });
                if (to == TreeState::Chopped && !thrown) { // the first chop throws; later reports do not
                    throws.emplace_back(tree, engine::Time::FrameCount() + 2);
                }
            }));
        }
    }
    for (; outcome.frames < 60 * 150 && state() == LevelStateCollectionBase::Started; ++outcome.frames) {
        outcome.grown = std::max(outcome.grown, treesIn(TreeState::FullyGrown) + treesIn(TreeState::Chopped) +
                                                    treesIn(TreeState::CollectedMoney));
        outcome.chopped =
            std::max(outcome.chopped, treesIn(TreeState::Chopped) + treesIn(TreeState::CollectedMoney));
        for (const auto& [tree, frame] : throws) {
            if (frame == engine::Time::FrameCount()) {
                for (const auto& fruit : tree->m_Fruits) {
                    outcome.throwSpeed =
                        std::max(outcome.throwSpeed, glm::length(fruit->m_Rigidbody->Velocity()));
                }
            }
        }
        SwappingButtonsUIManager* swap = SwappingButtonsUIManager::Instance.Get();
        if (swap->IsVisible()) {
            // Take the offered tool once the button has popped in, and wait for the arm to come
            // out of its base with it.
            steering.Release();
            engine.Run(30);
            game.Finger().Tap(0, app_test::CentreOf(*swap->m_NextButton));
            engine.Run(3);
            EXPECT_FALSE(swap->IsVisible() && swap->m_NextButton->IsInteractable());
            outcome.tools.push_back(ArmController::Instance->ActiveArm());
            engine.RunUntil(
                [] {
                    return !ArmController::Instance->IK()->IsGettingInside() &&
                           !ArmController::Instance->IK()->IsGettingOutside();
                },
                300);
            continue;
        }
        const glm::vec3 at = TargetController::Instance->GetTransform().Position();
        if (!collectAll && ArmController::Instance->ActiveArm() == ArmType::VacuumPipe) {
            const float depth = (outcome.frames / 40) % 2 == 0 ? -1.0f : 0.0f;
            steering.Toward({-4.5f, 0.0f, depth}, at);
            continue;
        }
        steering.Toward(NextGoal(at).value_or(at), at);
    }
    steering.Release();
    return outcome;
}

TEST_F(GameTest, CyclePlayedThroughTheFingerWatersChopsAndCollects) {
    auto game = app_test::MakeGame();
    ASSERT_NE(game, nullptr);
    engine::Engine& engine = game->GetEngine();
    engine.Run(3);
    const auto state = [] { return LevelController::Current()->CurrentState(); };

    const CycleOutcome played = PlayFirstCycle(*game, &GameTest::TreesIn, false);
    ASSERT_TRUE(played.started) << "the hint's push did not start play";
    EXPECT_FALSE(LevelStartTutorialUI::Instance->TutorialRunning());
    const int grown = played.grown;
    const int chopped = played.chopped;
    const std::vector<ArmType>& tools = played.tools;
    EXPECT_GT(grown, 0) << "nothing was watered to its full size";
    EXPECT_GT(chopped, 0) << "nothing was chopped";
    EXPECT_GT(played.throwSpeed, 0.0f);
    EXPECT_LT(played.throwSpeed, 5.0f) << "thrown money was kicked out of the tree";
    EXPECT_GT(CurrencyManager::Instance->TotalCurrencyInAccount(), 0) << "nothing was collected";
    EXPECT_EQ(tools, (std::vector<ArmType>{ArmType::WaterPipe, ArmType::SawBlade, ArmType::VacuumPipe}));
    ASSERT_EQ(state(), Pelloria::Level::LevelStateCollection::CycleEnd) << state()->StateName();

    // The report offers its continue button; taking it starts the next cycle at Idle, where a
    // returning player finds the shop and the play button.
    CycleEndUI* report = engine::World::Current()->FindObjectOfType<CycleEndUI>();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(engine.RunUntil([&] { return report->m_ContinueButton->IsInteractable(); }, 60 * 10));
    game->Finger().Tap(0, app_test::CentreOf(*report->m_ContinueButton));
    ASSERT_TRUE(engine.RunUntil([&] { return state() == LevelStateCollectionBase::Idle; }, 10));
    EXPECT_EQ(LevelController::Current()->CurrentCycleNumber(), 2);
    EXPECT_FALSE(LevelController::Current()->FirstTimePlaying());
    PlayButtonUI* play = engine::World::Current()->FindObjectOfType<PlayButtonUI>();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(engine.RunUntil(
        [&] { return play->m_Next->IsInteractable() && UpgradeUI::Instance->IsVisible(); }, 60));
    game->Finger().Tap(0, app_test::CentreOf(*play->m_Next));
    EXPECT_TRUE(engine.RunUntil([&] { return state() == LevelStateCollectionBase::Started; }, 60));
}

} // namespace
