// The authoring generator of tier tables: prices keep two digits, values follow the curves,
// whole-number values round halves to even, and the one-tier and empty tables.
#include "game/economy/TierData.h"

#include <gtest/gtest.h>

namespace {

TEST(TierData, TheDefaultTableRunsFromFreeTo9900InHundredTiers) {
    TierData data;
    data.Update();
    ASSERT_EQ(data.TierDataList.size(), 100u);
    struct Row {
        int tier;
        int price;
        float value;
    };
    // Raw prices 0, 101, just below 5,050 in floats (5,049), 9,898 and 9,999.
    const Row rows[] = {
        {0, 0, 1.0f}, {1, 100, 11.0909f}, {50, 5000, 505.5455f}, {98, 9800, 989.9091f}, {99, 9900, 1000.0f}};
    for (const Row& r : rows) {
        EXPECT_EQ(data.TierDataList[r.tier].Price, r.price) << "tier " << r.tier;
        EXPECT_NEAR(data.TierDataList[r.tier].Value, r.value, 1e-3f) << "tier " << r.tier;
    }
}

TEST(TierData, WholeNumberValuesRoundHalvesToTheEvenNeighbour) {
    struct Case {
        std::uint32_t start, end;
        float middle; // the value of the middle of three tiers
    };
    const Case cases[] = {{12, 13, 12.0f}, {13, 14, 14.0f}, {0, 5, 2.0f}, {0, 7, 4.0f}};
    for (const Case& c : cases) {
        TierData data;
        data.m_TotalLevels = 3;
        data.m_StartValue = c.start;
        data.m_EndValue = c.end;
        data.m_AllowFloatValue = false;
        data.Update();
        ASSERT_EQ(data.TierDataList.size(), 3u);
        EXPECT_EQ(data.TierDataList[1].Value, c.middle) << c.start << ".." << c.end;
    }
    TierData floats;
    floats.m_TotalLevels = 3;
    floats.m_StartValue = 12;
    floats.m_EndValue = 13;
    floats.Update();
    EXPECT_EQ(floats.TierDataList[1].Value, 12.5f) << "fractions stay while they are allowed";
}

TEST(TierData, CurvesShapeTheProgressionAndAreClampedToTheRange) {
    TierData data;
    data.m_TotalLevels = 5;
    data.m_StartPrice = 1000;
    data.m_EndPrice = 2000;
    data.m_PriceScale =
        engine::AnimationCurve::Linear(0, -1, 1, 3); // below 0 until t = 0.25, above 1 after 0.5
    data.m_StartValue = 10;
    data.m_EndValue = 20;
    data.m_ValueScale = engine::AnimationCurve::Linear(0, 1, 1, 0); // falling
    data.Update();
    const int prices[] = {1000, 1000, 2000, 2000, 2000};
    const float values[] = {20, 17.5f, 15, 12.5f, 10};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(data.TierDataList[i].Price, prices[i]) << i;
        EXPECT_FLOAT_EQ(data.TierDataList[i].Value, values[i]) << i;
    }
}

TEST(TierData, RegeneratingReplacesTheTableAndDegenerateSizesAreSafe) {
    TierData data;
    data.m_TotalLevels = 1; // no span to spread over: the start price (two digits kept) and value
    data.m_StartPrice = 1234;
    data.m_StartValue = 7;
    data.m_PriceScale = engine::AnimationCurve::Linear(0, 1, 1, 1);
    data.Update();
    ASSERT_EQ(data.TierDataList.size(), 1u);
    EXPECT_EQ(data.TierDataList[0], (Tier{1200, 7.0f}));

    data.m_TotalLevels = 0;
    data.Update();
    EXPECT_TRUE(data.TierDataList.empty());

    data.m_TotalLevels = 2;
    data.m_StartPrice = 0;
    data.m_EndPrice = 4'000'000'000u; // beyond the price range: held at its top, then two digits kept
    data.Update();
    ASSERT_EQ(data.TierDataList.size(), 2u);
    EXPECT_EQ(data.TierDataList[1].Price, 2'100'000'000);
}

} // namespace
