// The field's stored standing-tree flags: the exact stored text, what a load keeps or discards,
// and what survives closing and reopening the save.
#include "game/farm_land/FarmLandState.h"

#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using FarmLand::FarmLandState;

constexpr const char* KEY = "save_f_s";

TEST(FarmLandState, SavesTheCompactJsonTextAndReadsItBackAfterAReopen) {
    game_test::SavedGame save;
    FarmLandState state;
    state.states = {true, false, true};
    state.SaveData();
    EXPECT_EQ(save.Store().GetString(KEY), R"({"states":[true,false,true]})");

    save.Reopen();
    FarmLandState loaded;
    loaded.LoadData(3);
    EXPECT_EQ(loaded.states, (std::vector<bool>{true, false, true}));
}

// What LoadData(count) makes of each stored value: kept only when it is a list of exactly
// `count` booleans; anything else is every tree standing (all false).
TEST(FarmLandState, LoadKeepsOnlyAStoredListOfTheRightLengthAndType) {
    struct Case {
        std::optional<std::string> stored; // nullopt: the key is absent
        int count;
        std::vector<bool> expected;
    };
    const std::vector<bool> twelveStanding(12, false);
    const std::vector<Case> cases = {
        {std::nullopt, 3, {false, false, false}},
        {"", 3, {false, false, false}},
        {R"({"states":[true,false,true]})", 3, {true, false, true}},
        {R"({"states":[true,false]})", 12, twelveStanding}, // another field's flags
        {R"({"states":[]})", 0, {}},
        {R"({"states":[true,false,true]})", 0, {}},
        {R"({"states":[true,false,true]})", -1, {}},                  // no tree blocks, never a negative size
        {"{\"states\":[true,", 3, {false, false, false}},             // cut short: not JSON
        {"save me", 3, {false, false, false}},                        // not JSON
        {R"({"states":[1,0,1]})", 3, {false, false, false}},          // not booleans
        {R"({"states":[true,null,true]})", 3, {false, false, false}}, // not all booleans
        {R"({"states":"true"})", 1, {false}},                         // not an array
        {R"([true,false,true])", 3, {false, false, false}},           // not an object
        {R"({"other":[true]})", 1, {false}},                          // no "states"
        {R"( { "states" : [ true , true ] , "extra" : 1 } )", 2, {true, true}}, // spacing is fine
    };
    game_test::SavedGame save;
    for (const Case& c : cases) {
        if (c.stored) {
            save.Store().SetString(KEY, *c.stored);
        } else {
            save.Store().DeleteKey(KEY);
        }
        FarmLandState state;
        state.states = {true}; // replaced by every load
        state.LoadData(c.count);
        EXPECT_EQ(state.states, c.expected) << c.stored.value_or("(absent)") << " count " << c.count;
    }
}

TEST(FarmLandState, AnUnreadableStoredTextIsOverwrittenAtTheNextSave) {
    game_test::SavedGame save;
    save.Store().SetString(KEY, "{broken");
    FarmLandState state;
    state.LoadData(2);
    state.states[1] = true;
    state.SaveData();
    save.Reopen();
    EXPECT_EQ(save.Store().GetString(KEY), R"({"states":[false,true]})");
}

TEST(FarmLandState, ClearDeletesTheStoredValueAndEmptiesTheFlags) {
    game_test::SavedGame save;
    FarmLandState state;
    state.states = {false};
    state.SaveData();
    state.ClearData();
    EXPECT_TRUE(state.states.empty());
    save.Reopen();
    EXPECT_FALSE(save.Store().HasKey(KEY));
    state.ClearData(); // nothing stored: nothing happens
    EXPECT_FALSE(save.Store().HasKey(KEY));
}

} // namespace
