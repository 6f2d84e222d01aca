/*
 * Draws points from part of a ring in the xy plane and checks where they land and which are
 * counted as bad. Every test starts from the same global random seed, builds its generators and
 * calls GetNext, then reads the counters or the cache of generated points. A bad point is still
 * returned, counted and cached, so the totals follow the number of calls.
 */
#include "game/utilities/RandomPoints.h"
#include "game/utilities/RandomNumber.h"

#include <gtest/gtest.h>

using namespace Corvane::Utilities;
using Direction = RandomPoints::DirectionOverride;

namespace {

class RandomPointsTest : public ::testing::Test {
protected:
    void SetUp() override { RandomNumber::SeedGlobalGenerator(99u); }
};

TEST_F(RandomPointsTest, TheDirectionOverrideChoosesTheSideOfTheSector) {
    struct Case {
        Direction direction;
        bool wantsRight, wantsLeft;
    };
    const Case cases[] = {{Direction::Positive, true, false},
                          {Direction::Negative, false, true},
                          {Direction::None, true, true}};
    for (const Case& c : cases) {
        // Angles run from 0 to 90 degrees and distances from 2 to 3, with no spacing required and
        // up to four tries per point.
        RandomPoints points(0, 90, 2, 3, 0, 4);
        points.directionOverride = c.direction;
        int right = 0, left = 0;
        for (int i = 0; i < 200; ++i) {
            const glm::vec3 p = points.GetNext();
            ASSERT_EQ(p.z, 0.0f);
            ASSERT_GE(p.y, 0.0f);
            const float m = glm::length(p);
            ASSERT_GE(m, 2.0f - 1e-4f);
            ASSERT_LE(m, 3.0f + 1e-4f);
            (p.x >= 0 ? right : left)++;
        }
        // Just the presence of a side is compared, not the balance between the two.
        EXPECT_EQ(right > 0, c.wantsRight) << static_cast<int>(c.direction);
        EXPECT_EQ(left > 0, c.wantsLeft) << static_cast<int>(c.direction);
        EXPECT_EQ(points.TotalPointsGenerated(), 200);
    }
}

TEST_F(RandomPointsTest, APointIsBadExactlyWhenItCrowdsAnEarlierOne) {
    const float radius = 0.4f;
    RandomPoints points(0, 180, 1, 3, radius, 5);
    for (int i = 0; i < 40; ++i) {
        points.GetNext();
    }
    const auto& cache = points.GeneratedPointsCache;
    ASSERT_EQ(cache.size(), 40u);
    int crowded = 0;
    for (std::size_t i = 0; i < cache.size(); ++i) {
        // Looking at earlier points alone, and stopping at the first hit, counts a point once
        // however many neighbours it has. A distance of exactly 0.8, twice the radius, is already
        // crowded.
        for (std::size_t j = 0; j < i; ++j) {
            if (glm::distance(cache[i], cache[j]) <= 2 * radius) {
                ++crowded;
                break;
            }
        }
    }
    EXPECT_EQ(points.BadPointsCount(), crowded);
    EXPECT_GT(crowded, 0);  // the ring is too small for 40 points this far apart
    EXPECT_LT(crowded, 35); // but the first ones fit
}

TEST_F(RandomPointsTest, ZeroRadiusOnlyRejectsExactDuplicates) {
    RandomPoints spread(0, 90, 1, 2, 0, 3);
    RandomPoints single(30, 30, 2, 2, 0, 3); // a sector of one point
    // Without the override the mirrored point at x = -1.732 could come up too, and there would be
    // two distinct points instead of one.
    single.directionOverride = Direction::Positive;
    for (int i = 0; i < 20; ++i) {
        spread.GetNext();
        single.GetNext();
    }
    EXPECT_EQ(spread.BadPointsCount(), 0);
    // The first draw has nothing to collide with; the other 19 lie at distance 0 from it, which
    // meets the limit of 2 * 0.
    EXPECT_EQ(single.BadPointsCount(), 19);
    EXPECT_NEAR(single.GeneratedPointsCache.back().x, 2 * std::cos(glm::radians(30.0f)), 1e-5f);
    EXPECT_NEAR(single.GeneratedPointsCache.back().y, 1.0f, 1e-5f);
}

TEST_F(RandomPointsTest, NoIterationsGiveTheOriginAsABadPoint) {
    // With no tries allowed no candidate is drawn, so the result is the origin although the ring
    // starts at distance 1.
    RandomPoints points(0, 90, 1, 2, 0.1f, 0);
    EXPECT_EQ(points.GetNext(), glm::vec3(0.0f));
    EXPECT_EQ(points.BadPointsCount(), 1);
    EXPECT_EQ(points.TotalPointsGenerated(), 1);
}

} // namespace
