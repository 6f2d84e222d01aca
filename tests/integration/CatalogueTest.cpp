// The bot plays the catalogue's first levels from a fresh install and on into the next round (on
// a copy of the assets whose catalogue ends after them): the levels meet the bounds the catalogue
// is tuned to, and the run's trace adds up with the game's own state. The whole catalogue on ten
// seeds, with every bound (the later levels' cycles, the upgrades each level buys, what the
// `none` strategy needs), is the balance report's: `harvest-arm --balance DIR` exits with 3 when a
// bound does not hold, and the test CatalogueBalance.EveryBoundHoldsOnTenSeeds
// (tests/CMakeLists.txt) runs it.
#include "GameSession.h"

#include "app/Balance.h"
#include "app/CycleLog.h"
#include "game/core/LevelDataManager.h"

#include <filesystem>

namespace harvest::testing {
namespace {

namespace fs = std::filesystem;
using Corvane::Core::LevelStateCollectionBase;

constexpr int LEVELS = 3;
constexpr int MOST_CYCLES_PER_LEVEL = 8;

// A copy of the assets whose catalogue is the repository's first `levels` levels.
fs::path FirstLevelsRoot(int levels) {
    const fs::path root = fs::path(FreshPath("first-levels")).concat("-root");
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(HARVEST_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);
    std::ifstream in(root / "assets/levels/catalogue.json");
    nlohmann::json catalogue = nlohmann::json::parse(in);
    in.close();
    catalogue["levels"].erase(catalogue["levels"].begin() + levels, catalogue["levels"].end());
    std::ofstream(root / "assets/levels/catalogue.json") << catalogue.dump(2);
    return root;
}

TEST(Catalogue, TheFirstLevelsMeetTheirBoundsAndTheCatalogueWrapsToTheFirstWithTheNextNumber) {
    ASSERT_GE(CatalogueSize(), 20);
    GameSession session(FreshPath("catalogue.db"), 11, FirstLevelsRoot(LEVELS).string());
    ASSERT_TRUE(session.Ok());
    CycleLog log(11);
    session.game().GetEngine().AddSystem(log);
    session.bot().OnCycleEnd = [&](CycleEnd end) { log.CycleEnded(end); };
    const int frameBudget = (LEVELS + 1) * MOST_CYCLES_PER_LEVEL * 60 * 60; // a minute a cycle
    const bool wrapped = session.RunUntil(
        [&] {
            return session.progress().LevelsCompleted() == LEVELS &&
                   session.game().LevelScenesLoaded() == LEVELS + 1 &&
                   CurrentLevelState() == LevelStateCollectionBase::Idle;
        },
        frameBudget);
    session.game().GetEngine().RemoveSystem(log);
    ASSERT_TRUE(wrapped) << "completed " << session.progress().LevelsCompleted() << " of " << LEVELS
                         << " levels";

    // Level 1 in one or two cycles, levels 2 and 3 in two to four.
    std::vector<CycleRow> rows;
    for (const CycleRow& row : log.Rows()) {
        if (row.level <= LEVELS) {
            rows.push_back(row);
        }
    }
    for (const BoundCheck& bound : CheckBounds(LevelRunsOf(rows), {}, LEVELS)) {
        if (bound.what.find("cycles") != std::string::npos) {
            EXPECT_TRUE(bound.holds) << bound.what << ": " << bound.detail;
        }
    }
    // From 1 to 4 minutes of play a level, 20 to 60 s a cycle.
    for (const LevelRun& run : LevelRunsOf(rows)) {
        EXPECT_LE(run.playSeconds, 240) << "level " << run.level;
        EXPECT_GE(run.playSeconds, 60) << "level " << run.level;
    }
    for (const CycleRow& row : rows) {
        EXPECT_LE(row.playSeconds, 60) << "level " << row.level << " cycle " << row.cycle;
        EXPECT_GE(row.playSeconds, 20) << "level " << row.level << " cycle " << row.cycle;
    }
    // Every cycle's end was read: by reach, tank or a slow tool, and each level's last collected.
    for (const CycleRow& row : rows) {
        EXPECT_EQ(row.end == "collected", row.completed) << "level " << row.level << " cycle " << row.cycle;
    }

    // Past the last level: the first environment again, with the next number.
    auto* data = dynamic_cast<Pelloria::Controllers::LevelDataManager*>(
        Corvane::Core::LevelDataManagerBase::Instance.Get());
    ASSERT_TRUE(data && data->m_Environment);
    EXPECT_EQ(data->m_Environment->Name(), "Level/01");
    EXPECT_EQ(session.store().GetInt("cli_", -1), 0);
    EXPECT_EQ(session.store().GetInt("cln_", 0), LEVELS + 1);

    EXPECT_EQ(ExpectTraceAddsUp(session), LEVELS);
    ExpectStoredKeysFollowTheRules(session.store());
}

} // namespace
} // namespace harvest::testing
