// The trace of a few cycles, with shopping between them, read back against the game.
#include "GameSession.h"

#include "game/farm_land/FarmLandManager.h"

#include <algorithm>

namespace harvest::testing {
namespace {

TEST(Trace, ThreeCyclesWithPurchasesAddUpWithTheGame) {
    GameSession session(SaveAtLevel("trace.db", LargestLevel()), 2);
    ASSERT_TRUE(session.Ok());
    // Three cycles, each ended with the tank dry once a tree's money is in, and the shop between.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        ASSERT_TRUE(EndCycleByRunningDry(
            session,
            [] { return !Pelloria::FarmLand::FarmLandManager::Instance->ChoppedTreesTypeCount().empty(); }))
            << "cycle " << cycle;
    }
    ASSERT_TRUE(session.RunUntil(
        [] { return CurrentLevelState() == Corvane::Core::LevelStateCollectionBase::Idle; }, 60 * 60));
    session.RunUntil([] { return false; }, 120); // the shop of the fourth cycle
    ASSERT_GT(session.bot().GetStats().purchases, 0) << "three cycles bought nothing";
    EXPECT_EQ(ExpectTraceAddsUp(session), 0);
    // One scene line; tree lines name blocks of the field and known states.
    EXPECT_EQ(session.TraceValues("scene", "level"),
              (std::vector<std::string>{std::to_string(LargestLevel() + 1)}));
    const auto blocks = Pelloria::FarmLand::FarmLandManager::Instance->FarmLandBlocks().size();
    const std::vector<std::string> known{"NotGrown", "Growing", "FullyGrown", "Chopped", "CollectedMoney"};
    int trees = 0;
    for (const auto& line : session.TraceLines()) {
        if (line.value("event", "") == "tree") {
            ++trees;
            EXPECT_LT(line["index"].get<std::size_t>(), blocks);
            EXPECT_NE(std::find(known.begin(), known.end(), line["state"]), known.end()) << line.dump();
        }
    }
    EXPECT_GT(trees, 0);
}

} // namespace
} // namespace harvest::testing
