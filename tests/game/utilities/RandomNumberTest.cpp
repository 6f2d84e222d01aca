/*
 * Checks the random helpers by drawing many samples and comparing ranges, coverage and frequencies
 * with what a uniform source would give. The fixture seeds the global generator before each test,
 * so draws taken from it repeat from run to run and the statistical limits do not fail now and
 * then. The limits are still chosen wide enough for other seeds. Adding, removing or reordering
 * draws within a test shifts the values that follow.
 */
#include "game/utilities/RandomNumber.h"
#include "game/utilities/HelperRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>

using namespace Corvane::Utilities;

namespace {

class RandomNumberTest : public ::testing::Test {
protected:
    void SetUp() override { RandomNumber::SeedGlobalGenerator(20240601u); }
};

TEST_F(RandomNumberTest, IntegersExcludeTheUpperBoundAndReachEveryOtherValue) {
    struct Case {
        int min, max;
        std::function<int()> draw;
    };
    const Case cases[] = {
        {0, 5, [] { return RandomNumber::GetNextRandomNumber(5); }},
        {-3, 2, [] { return RandomNumber::GetNextRandomNumber(-3, 2); }},
        {7, 8, [] { return RandomNumber::GetNextRandomNumber(7, 8); }},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = c.draw();
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // The bounds were checked on each draw, so a count of max - min distinct values means that
        // none was left out.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << "[" << c.min << ", " << c.max << ")";
    }
    // Empty and backward ranges give min rather than failing.
    EXPECT_EQ(RandomNumber::GetNextRandomNumber(4, 4), 4);
    // A backward range also returns its first argument, not the smaller of the two.
    EXPECT_EQ(RandomNumber::GetNextRandomNumber(4, -9), 4);
    EXPECT_EQ(RandomNumber::GetNextRandomNumber(0), 0);
}

TEST_F(RandomNumberTest, FloatsStayInsideBothBoundsAndSpreadOverTheRange) {
    struct Case {
        float min, max;
        std::function<float()> draw;
    };
    const Case cases[] = {
        {0.0f, 5.0f, [] { return RandomNumber::GetNextRandomNumber(5.0f); }},
        {-2.0f, 1.0f, [] { return RandomNumber::GetNextRandomNumber(-2.0f, 1.0f); }},
        {3.0f, 4.0f, [] { return RandomNumber::GetNextRandomNumber(glm::vec2(3.0f, 4.0f)); }},
    };
    for (const Case& c : cases) {
        // The extremes start at the opposite bounds so that the first draw replaces them.
        float lo = c.max, hi = c.min, sum = 0;
        const int n = 4000;
        for (int i = 0; i < n; ++i) {
            const float v = c.draw();
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
        }
        const float width = c.max - c.min;
        // With 4000 draws the smallest is expected about 1/4000 of the width from the bound, so 1
        // percent is generous. It still catches a generator that misses the edges of the range.
        EXPECT_LT(lo - c.min, 0.01f * width);
        EXPECT_LT(c.max - hi, 0.01f * width);
        EXPECT_NEAR(sum / n, c.min + 0.5f * width, 0.03f * width);
    }
    EXPECT_EQ(RandomNumber::GetNextRandomNumber(2.5f, 2.5f), 2.5f);
}

TEST_F(RandomNumberTest, ProbabilityIsAHundredthStepAndChecksCompareWithIt) {
    std::set<int> hundredths;
    for (int i = 0; i < 3000; ++i) {
        const float p = RandomNumber::GetProbability();
        const float scaled = p * 100.0f;
        // Hundredths have no exact float form, so scaled values are compared with the nearest
        // integer within a tolerance.
        ASSERT_NEAR(scaled, std::round(scaled), 1e-3f);
        ASSERT_GE(p, 0.0f);
        ASSERT_LE(p, 0.99f);
        hundredths.insert(static_cast<int>(std::round(scaled)));
    }
    // The values 0.00 to 0.99 make 100 steps; 1.00 is not among them.
    EXPECT_EQ(hundredths.size(), 100u);

    struct Case {
        float val;
        int minPasses, maxPasses; // out of 3000
    };
    // A check passes when the drawn step is at most the given value. So 0 still passes for one
    // step in 100, about 30 times in 3000, and 0.5 passes for 51 steps, about 1530 times. From
    // 0.99 upwards it passes every time, and below 0 it cannot.
    const Case cases[] = {
        {-0.01f, 0, 0}, {0.0f, 5, 70}, {0.5f, 1350, 1710}, {0.99f, 3000, 3000}, {2.0f, 3000, 3000}};
    for (const Case& c : cases) {
        int passes = 0;
        for (int i = 0; i < 3000; ++i) {
            passes += RandomNumber::CheckProbability(c.val);
        }
        EXPECT_GE(passes, c.minPasses) << c.val;
        EXPECT_LE(passes, c.maxPasses) << c.val;
    }
}

TEST_F(RandomNumberTest, PositiveNegativeIsOneOrMinusOneAtEvenOdds) {
    int positives = 0;
    for (int i = 0; i < 2000; ++i) {
        const int s = RandomNumber::GetRandomPositiveNegative();
        ASSERT_TRUE(s == 1 || s == -1);
        positives += s == 1;
    }
    // The standard deviation for 2000 even draws is about 22, so 100 allows more than four of
    // them.
    EXPECT_NEAR(positives, 1000, 100);
}

TEST_F(RandomNumberTest, RandomElementsComeFromTheCollectionAndEmptyGivesTheEmptyValue) {
    const std::vector<std::string> list{"a", "b", "c"};
    const std::array<int, 3> array{4, 5, 6};
    std::set<std::string> fromList;
    std::set<int> fromArray;
    for (int i = 0; i < 300; ++i) {
        fromList.insert(RandomNumber::GetRandomElement(list));
        fromArray.insert(RandomNumber::GetRandomElement(array));
    }
    EXPECT_EQ(fromList, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(fromArray, (std::set<int>{4, 5, 6}));
    // With nothing to choose from, the result is the element type's default value, here an empty
    // string and below a zero.
    EXPECT_EQ(RandomNumber::GetRandomElement(std::vector<std::string>{}), "");
    EXPECT_EQ(RandomNumber::GetRandomElement(std::array<int, 0>{}), 0);
}

TEST_F(RandomNumberTest, ASeedRepeatsTheSameDraws) {
    auto draws = [] {
        // Seeding inside the lambda restarts the sequence on each call. Integer and float draws
        // alternate, so both kinds must repeat in step with each other.
        RandomNumber::SeedGlobalGenerator(7);
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(RandomNumber::GetNextRandomNumber(1000)));
            out.push_back(RandomNumber::GetNextRandomNumber(1.0f));
        }
        return out;
    };
    EXPECT_EQ(draws(), draws());
}

// Every order of three elements is equally likely; a shuffle drawing k from [0, n - 1) instead
// would only ever make the two cyclic orders, and one drawing from the whole list every time
// would favour some orders.
TEST_F(RandomNumberTest, ShuffleMakesEveryOrderEquallyLikely) {
    std::map<std::vector<int>, int> counts;
    const int trials = 12000;
    for (int i = 0; i < trials; ++i) {
        std::vector<int> v{0, 1, 2};
        Helper::Shuffle(v);
        ++counts[v];
    }
    // The map holds only orders that occurred, so the loop below could not notice a missing one.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        // Each order is expected 2000 times with a standard deviation of about 41, so 150 leaves
        // over three and a half.
        EXPECT_NEAR(count, trials / 6, 150);
    }

    std::vector<int> big(50);
    std::iota(big.begin(), big.end(), 0);
    std::vector<int> shuffled = big;
    Helper::Shuffle(shuffled);
    // The chance that a fair shuffle leaves all 50 elements in place is 1 in 50 factorial, so
    // equality means that nothing was shuffled.
    EXPECT_NE(shuffled, big);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), big.begin()));
    // Lists of zero and one element have nothing to swap and must come back unchanged.
    std::vector<int> empty, one{9};
    Helper::Shuffle(empty);
    Helper::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
}

} // namespace
