// Levels that open in a later stage of the loop (the saw mode, the vacuum mode) and the grass
// level, played by the bot from the store a returning player would have at that level.
#include "GameSession.h"

#include "engine/time/Time.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/EnergyController.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectablesManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/Trees.h"

namespace harvest::testing {
namespace {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;
using Pelloria::FarmLand::TreeState;

constexpr int MINUTE = 60 * 60; // frames

std::vector<TreeState> TreeStates() {
    std::vector<TreeState> states;
    for (auto* block : Pelloria::FarmLand::FarmLandManager::Instance->FarmLandBlocks()) {
        if (auto* tree = dynamic_cast<Pelloria::FarmLand::Trees*>(block)) {
            states.push_back(tree->CurrentTreeState());
        }
    }
    return states;
}

bool All(const std::vector<TreeState>& states, TreeState state) {
    return !states.empty() &&
           std::all_of(states.begin(), states.end(), [&](TreeState s) { return s == state; });
}

int LooseCollectables() {
    int n = 0;
    for (auto* c :
         CollectablesManager::Instance->GetGameObject().GetComponentsInChildren<Collectable>(false)) {
        n += c->IsCollected() ? 0 : 1;
    }
    return n;
}

ArmType Tool() {
    return ArmController::Instance->ActiveArm();
}

bool Is(const Corvane::Core::LevelState* state) {
    return CurrentLevelState() == state;
}

struct Cycle {
    std::uint64_t from = 0, to = 0;    // its frames of play
    std::vector<TreeState> treesAtEnd; // the trees when it ended
};

// Plays a cycle to its end (a cycle end, not a completion) and continues into the next Idle.
Cycle PlayCycleAndContinue(GameSession& session) {
    Cycle cycle;
    EXPECT_TRUE(session.RunUntil([] { return Is(LevelStateCollectionBase::Started); }, MINUTE));
    cycle.from = engine::Time::FrameCount();
    // Short of a whole harvest, so the level goes on: the tank runs dry once a tree's money is in.
    EXPECT_TRUE(EndCycleByRunningDry(session, [] {
        return !Pelloria::FarmLand::FarmLandManager::Instance->ChoppedTreesTypeCount().empty();
    }));
    cycle.to = engine::Time::FrameCount();
    cycle.treesAtEnd = TreeStates();
    EXPECT_EQ(session.store().GetInt("a_p_o", 0), 1);
    EXPECT_TRUE(session.RunUntil([] { return Is(LevelStateCollectionBase::Idle); }, MINUTE));
    return cycle;
}

TEST(StartUpMode, TheSawModeOpensGrownWithTheSawAndLaterCyclesStartWithTheWaterPipe) {
    const int level = LevelWhere("startUpMood", "SawMode");
    ASSERT_GE(level, 0) << "no saw-mode level in the catalogue";
    GameSession session(SaveAtLevel("saw_mode.db", level), 7);
    ASSERT_TRUE(session.Ok());
    session.Frame();
    ASSERT_TRUE(Is(LevelStateCollectionBase::Idle));
    EXPECT_TRUE(All(TreeStates(), TreeState::FullyGrown));
    EXPECT_EQ(Tool(), ArmType::SawBlade);
    auto* tank = Pelloria::Controllers::EnergyController::Instance.Get();
    EXPECT_EQ(tank->CurrentEnergyAmount(), tank->MaxEnergyAmount());

    const Cycle first = PlayCycleAndContinue(session);
    EXPECT_EQ(session.TraceValues("tool_swap", "tool", first.from, first.to),
              (std::vector<std::string>{"VacuumPipe"}));

    // The next cycle is an ordinary one with the water pipe. The field goes back to soil where
    // trees were chopped; in a saw-mode level the trees still standing when the vacuum was taken
    // stand again.
    EXPECT_EQ(Tool(), ArmType::WaterPipe);
    const std::vector<TreeState> now = TreeStates();
    ASSERT_EQ(now.size(), first.treesAtEnd.size());
    int bare = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(i);
        const TreeState before = first.treesAtEnd[i];
        EXPECT_EQ(now[i], before == TreeState::FullyGrown ? TreeState::FullyGrown : TreeState::NotGrown);
        bare += now[i] == TreeState::NotGrown ? 1 : 0;
    }
    EXPECT_GT(bare, 0) << "the first cycle chopped nothing";
    const Cycle second = PlayCycleAndContinue(session);
    EXPECT_EQ(session.TraceValues("tool_swap", "tool", second.from, second.to),
              (std::vector<std::string>{"SawBlade", "VacuumPipe"}));
}

TEST(StartUpMode, TheVacuumModeOpensWithTheMoneyOnTheGroundAndLaterCyclesStartFromBareSoil) {
    const int level = LevelWhere("startUpMood", "VacuumMode");
    ASSERT_GE(level, 0) << "no vacuum-mode level in the catalogue";
    GameSession session(SaveAtLevel("vacuum_mode.db", level), 8);
    ASSERT_TRUE(session.Ok());
    session.Frame();
    ASSERT_TRUE(Is(LevelStateCollectionBase::Idle));
    EXPECT_EQ(Tool(), ArmType::VacuumPipe);
    EXPECT_GT(LooseCollectables(), 0);

    const Cycle first = PlayCycleAndContinue(session);
    EXPECT_TRUE(session.TraceValues("tool_swap", "tool", first.from, first.to).empty())
        << "the vacuum is the last tool";
    EXPECT_FALSE(session.TraceValues("credit", "amount", first.from, first.to).empty())
        << "the vacuum collected nothing";

    EXPECT_TRUE(All(TreeStates(), TreeState::NotGrown));
    EXPECT_EQ(Tool(), ArmType::WaterPipe);
}

// The vacuum start-up's cycle is a prologue: it ends when the bot has collected every bundle
// (or the tank has run dry), and never completes the level, whose field is then farmed from bare
// soil. Some seeds collect everything, which used to complete the level outright.
TEST(StartUpMode, TheVacuumPrologueEndsTheCycleButNeverCompletesTheLevel) {
    const int level = LevelWhere("startUpMood", "VacuumMode");
    ASSERT_GE(level, 0) << "no vacuum-mode level in the catalogue";
    int collectedAll = 0;
    for (std::uint32_t seed = 0; seed < 10; ++seed) {
        SCOPED_TRACE(seed);
        GameSession session(SaveAtLevel("vacuum_prologue.db", level, 500), seed);
        ASSERT_TRUE(session.Ok());
        ASSERT_TRUE(session.RunUntil([] { return Is(LevelStateCollectionBase::Started); }, MINUTE));
        ASSERT_TRUE(session.RunUntil([] { return !Is(LevelStateCollectionBase::Started); }, 2 * MINUTE))
            << "the prologue did not end";
        EXPECT_TRUE(Is(Pelloria::Level::LevelStateCollection::CycleEnd));
        EXPECT_FALSE(Pelloria::FarmLand::FarmLandManager::Instance->IsAllLandFarmed());
        EXPECT_EQ(session.store().GetInt("cln_", 0), level + 1) << "the level stays";
        collectedAll += LooseCollectables() == 0 ? 1 : 0;
    }
    EXPECT_GT(collectedAll, 0) << "no seed collected every bundle: the case that matters is not played";
}

TEST(StartUpMode, TheGrassLevelIsMownCollectedAndCompletedKeepingTheTiers) {
    const int level = LevelWhere("grass", "");
    ASSERT_GE(level, 0) << "no grass level in the catalogue";
    // With the money a player brings from the levels before, so the shop can lengthen the arm.
    GameSession session(SaveAtLevel("grass.db", level, 5000), 9);
    ASSERT_TRUE(session.Ok());
    ASSERT_TRUE(session.RunUntil([] { return Is(LevelStateCollectionBase::Completed); }, 20 * MINUTE))
        << "cycles ended: " << session.progress().CyclesEnded();
    // Measured: 7 and 8 cycles (seeds 9 and 1).
    EXPECT_LE(session.progress().CyclesEnded(), 15);
    EXPECT_EQ(session.store().GetInt("cln_", 0), level + 2);
    EXPECT_EQ(session.store().GetInt("a_p_o", -1), 0);
    // The grass field forces the completion, which keeps the tiers bought on the level.
    ASSERT_GT(session.bot().GetStats().purchases, 0);
    EXPECT_GT(session.store().GetInt("CT_LENGTH", 0) + session.store().GetInt("CT_SIZE", 0) +
                  session.store().GetInt("CT_ENERGY", 0),
              0);
}

} // namespace
} // namespace harvest::testing
