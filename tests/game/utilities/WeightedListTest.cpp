#include "game/utilities/WeightedList.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

using namespace Corvane::Utilities;

namespace {

// The draw an untouched std::mt19937 makes from its first output (the rejection step that
// keeps the draw unbiased only discards outputs within `total` of 2^32).
std::uint32_t FirstDraw(int seed, std::uint32_t total) {
    std::mt19937 g(static_cast<std::uint32_t>(seed));
    const std::uint64_t x = g();
    EXPECT_LT(x, (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % total) << "pick another seed";
    return static_cast<std::uint32_t>(x % total);
}

WeightedList<std::string> List(std::vector<WeightedElement<std::string>> elements) {
    WeightedList<std::string> list;
    list.m_Elements = std::move(elements);
    return list;
}

// Weights 1, 3 and 6: r = 0 picks the weight-1 element, r 1..3 the weight-3 one, r 4..9 the
// weight-6 one, whatever order the list has.
TEST(WeightedList, PicksByTheRunningSumOfAscendingWeights) {
    auto list = List({{"six", 6}, {"one", 1}, {"three", 3}});
    std::set<std::string> picked;
    for (int seed = 0; seed < 60; ++seed) {
        list.SetSeed(seed);
        const std::uint32_t r = FirstDraw(seed, 10);
        const std::string expected = r == 0 ? "one" : r <= 3 ? "three" : "six";
        EXPECT_EQ(list.GetRandom(), expected) << "seed " << seed << ", r " << r;
        EXPECT_EQ(list.GetRandom(), expected) << "the same seed gives the same pick";
        picked.insert(expected);
    }
    EXPECT_EQ(picked.size(), 3u);
    list.SetSeed(5489); // std::mt19937's first output for its default seed is 3499211612
    EXPECT_EQ(list.GetRandom(), "three");
}

TEST(WeightedList, EqualWeightsKeepTheirListOrder) {
    auto list = List({{"first", 2}, {"second", 2}});
    for (int seed = 0; seed < 20; ++seed) {
        list.SetSeed(seed);
        EXPECT_EQ(list.GetRandom(), FirstDraw(seed, 4) < 2 ? "first" : "second") << seed;
    }
}

TEST(WeightedList, StringSeedsAreTheirFnv1aHash) {
    struct Case {
        const char* text;
        std::uint32_t hash;
    };
    const Case cases[] = {{"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
    WeightedList<int> list;
    for (const Case& c : cases) {
        list.SetSeed(std::string_view(c.text));
        EXPECT_EQ(list.RandomSeed(), static_cast<std::int32_t>(c.hash)) << c.text;
    }
}

TEST(WeightedList, NothingToPickGivesTheEmptyValue) {
    EXPECT_EQ(List({}).GetRandom(), "");
    EXPECT_EQ(List({{"a", 0}, {"b", 0}}).GetRandom(), "");
    EXPECT_EQ(List({{"a", -3}, {"b", 2}}).GetRandom(), "");
    WeightedList<int> numbers;
    EXPECT_EQ(numbers.GetRandom(), 0);
}

} // namespace
