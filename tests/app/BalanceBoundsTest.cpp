// The cycle-length bound of the balance report: at most 60 s for every cycle, at least 20 but for
// a level's completing cycle and a vacuum start-up's opening; and which levels open that way.
#include "AppTestSupport.h"

#include "app/Balance.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using harvest::BoundCheck;
using harvest::LevelRun;

// Builds a run by hand. The cycle count is taken from the list, so the two agree, and it must be
// read before the list is moved into the run.
LevelRun Played(int level, std::vector<double> cycles, bool completed) {
    LevelRun run;
    run.level = level;
    run.cycles = static_cast<int>(cycles.size());
    run.completed = completed;
    run.cycleSeconds = std::move(cycles);
    return run;
}

// Passes the single run to CheckBounds and picks the cycle-length result by the start of its text
// (rfind at position 0 is a prefix test), so rewording that text makes these tests fail.
BoundCheck CycleBound(const LevelRun& run, const std::set<int>& vacuumOpenings) {
    for (const BoundCheck& check : harvest::CheckBounds({run}, {}, run.level, vacuumOpenings)) {
        if (check.what.rfind("a cycle lasts", 0) == 0) {
            return check;
        }
    }
    // ADD_FAILURE doesn't stop the test; the default BoundCheck returned next only lets the caller
    // carry on.
    ADD_FAILURE() << "no cycle bound";
    return {};
}

// The cases come in near pairs that isolate one condition: 25, 40, 5 holds when the level was
// completed and fails when it was not. The exemptions lift only the lower limit, so an opening of
// 65 or a completing cycle of 61 still fails.
TEST(BalanceBounds, OnlyALevelsCompletingCycleAndAVacuumOpeningMayBeShort) {
    const struct {
        const char* what;
        LevelRun run;
        bool vacuumOpening;
        bool holds;
    } cases[] = {
        {"every cycle inside", Played(2, {25, 40, 59}, true), false, true},
        {"a short completing cycle", Played(2, {25, 40, 5}, true), false, true},
        {"a short last cycle of a level not completed", Played(2, {25, 40, 5}, false), false, false},
        {"a short cycle before the last", Played(2, {25, 5, 40}, true), false, false},
        {"a short vacuum opening", Played(2, {5, 40, 30}, true), true, true},
        {"a short first cycle of another start", Played(2, {5, 40, 30}, true), false, false},
        {"a long vacuum opening", Played(2, {65, 40, 30}, true), true, false},
        {"a long completing cycle", Played(2, {25, 40, 61}, true), false, false},
    };
    for (const auto& c : cases) {
        // Each case plays level 2, so the set {2} marks its first cycle as a vacuum opening, and
        // an empty set leaves that cycle under the usual lower limit.
        const BoundCheck bound = CycleBound(c.run, c.vacuumOpening ? std::set<int>{2} : std::set<int>{});
        EXPECT_EQ(bound.holds, c.holds) << c.what << ": " << bound.detail;
    }
}

TEST(BalanceBounds, TheVacuumOpeningsAreTheLevelsThatStartUpWithTheVacuum) {
    app_test::TempFolder root;
    std::filesystem::create_directories(root.Path() / "assets/levels");
    // The stream is a temporary, so each file is flushed and closed before the next statement
    // runs.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(root.Path() / "assets/levels" / name) << text;
    };
    write("catalogue.json", R"({"levels": [{"file": "assets/levels/a.json"}, {"file": "assets/levels/b.json"},
                                           {"file": "assets/levels/c.json"}, {"file": "assets/levels/gone.json"}]})");
    write("a.json", R"({"startUpMood": "VacuumMode"})");
    write("b.json", R"({"startUpMood": "SawMode"})");
    write("c.json", R"({})");
    // Levels are numbered from 1 in catalogue order, so a.json is level 1. Another mood, no mood
    // at all and a listed file that was never written each leave their level out.
    EXPECT_EQ(harvest::VacuumOpenings(root.Path().string()), (std::set<int>{1}));
    // A root without a catalogue gives an empty set.
    EXPECT_TRUE(harvest::VacuumOpenings((root.Path() / "nowhere").string()).empty());
}

} // namespace
