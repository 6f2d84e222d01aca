// The bot plays a fresh install through the whole level catalogue and into its second round; the
// run's trace has to add up with the game's own state.
#include "GameSession.h"

#include "game/core/LevelDataManager.h"

namespace harvest::testing {
namespace {

using Corvane::Core::LevelStateCollectionBase;

// Cycles the bot may take for one level. Measured over the whole catalogue from a fresh install
// (seeds 3, 7 and 11): every level in one cycle except the grass level (2 or 3) and, for one
// seed, level 5 (2); the bound doubles the worst.
constexpr int kMostCyclesPerLevel = 6;

TEST(Catalogue, TheBotCompletesEveryLevelWithinBoundedCyclesAndWrapsToTheFirstWithTheNextNumber) {
    GameSession session(FreshPath("catalogue.db"), 11);
    ASSERT_TRUE(session.Ok());
    const int levels = CatalogueSize();
    ASSERT_GT(levels, 0);
    const int frameBudget = (levels + 1) * kMostCyclesPerLevel * 60 * 60; // a minute a cycle
    ASSERT_TRUE(session.RunUntil(
        [&] {
            return session.progress().LevelsCompleted() == levels &&
                   session.game().LevelScenesLoaded() == levels + 1 &&
                   CurrentLevelState() == LevelStateCollectionBase::Idle;
        },
        frameBudget))
        << "completed " << session.progress().LevelsCompleted() << " of " << levels << " levels";

    const std::vector<int>& cycles = session.progress().CyclesPerLevel();
    ASSERT_EQ(static_cast<int>(cycles.size()), levels);
    for (int i = 0; i < levels; ++i) {
        EXPECT_GE(cycles[i], 1) << "level " << i + 1;
        EXPECT_LE(cycles[i], kMostCyclesPerLevel) << "level " << i + 1;
    }
    // Past the last level: the first environment again, with the next number.
    auto* data = dynamic_cast<Pelloria::Controllers::LevelDataManager*>(
        Corvane::Core::LevelDataManagerBase::Instance.Get());
    ASSERT_TRUE(data && data->m_Environment);
    EXPECT_EQ(data->m_Environment->Name(), "Level/01");
    EXPECT_EQ(session.store().GetInt("cli_", -1), 0);
    EXPECT_EQ(session.store().GetInt("cln_", 0), levels + 1);

    EXPECT_EQ(ExpectTraceAddsUp(session), levels);
    ExpectStoredKeysFollowTheRules(session.store());
}

} // namespace
} // namespace harvest::testing
