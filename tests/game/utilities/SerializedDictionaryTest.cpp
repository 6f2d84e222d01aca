/*
 * Moves a map's entries out to two parallel lists and back, as happens around storing and loading.
 * Storing rebuilds both lists from the map; loading rebuilds the map from the lists. The macro has
 * to precede the GLM headers, since gtx/hash.hpp, which lets ivec3 be a key, refuses to compile
 * without it.
 */
#define GLM_ENABLE_EXPERIMENTAL
#include "game/utilities/SerializedDictionary.h"

#include <glm/gtx/hash.hpp>
#include <gtest/gtest.h>

#include <string>

using namespace Corvane::Utilities;

namespace {

using GridMap = std::unordered_map<glm::ivec3, std::string>;
using IntMap = std::unordered_map<int, std::string>;

TEST(SerializedDictionary, StoringWritesParallelListsThatLoadBackTheSameEntries) {
    SerializedDictionary<glm::ivec3, std::string> grid; // the field's grid maps key by cell
    grid[{0, 0, 0}] = "corner";
    grid[{2, 0, 1}] = "middle";
    grid[{4, 0, 3}] = "edge";
    grid.keyData = {{9, 9, 9}}; // stale lists from an earlier store are replaced
    grid.OnBeforeStore();
    ASSERT_EQ(grid.keyData.size(), 3u);
    ASSERT_EQ(grid.valueData.size(), 3u);
    // An unordered_map has no fixed order, so the pairs are checked by lookup and not by position.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(grid.at(grid.keyData[i]), grid.valueData[i]);
    }

    SerializedDictionary<glm::ivec3, std::string> loaded;
    loaded[{7, 0, 7}] = "old entry";
    loaded.keyData = grid.keyData;
    loaded.valueData = grid.valueData;
    loaded.OnAfterLoad();
    // The casts compare the map entries alone, without the two lists.
    EXPECT_EQ(static_cast<const GridMap&>(loaded), static_cast<const GridMap&>(grid));
}

TEST(SerializedDictionary, LoadingPairsListsWhileBothLastAndLaterKeysWin) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::vector<std::string> values;
        IntMap expected;
    };
    // The shorter list sets the number of pairs, so keys 1, 2, 3 with two values lose key 3. With
    // keys 1, 2, 1 the last value overwrites the first, and 1 ends as "c".
    const Case cases[] = {
        {"3 keys, 2 values", {1, 2, 3}, {"a", "b"}, {{1, "a"}, {2, "b"}}},
        {"2 keys, 3 values", {1, 2}, {"a", "b", "c"}, {{1, "a"}, {2, "b"}}},
        {"duplicate key", {1, 2, 1}, {"a", "b", "c"}, {{1, "c"}, {2, "b"}}},
        {"no keys", {}, {"a"}, {}},
    };
    for (const Case& c : cases) {
        SerializedDictionary<int, std::string> d;
        // This entry must be gone after every load, even the one that brings no keys.
        d[42] = "before";
        d.keyData = c.keys;
        d.valueData = c.values;
        d.OnAfterLoad();
        EXPECT_EQ(static_cast<const IntMap&>(d), c.expected) << c.what;
    }
}

} // namespace
