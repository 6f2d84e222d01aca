#pragma once
// TierData: one upgrade's tier table and the parameters it is generated from.
//
// The running game reads TierDataList as stored and never regenerates it; Update is the
// authoring step that fills the table from the parameters. Prices keep their first two digits
// (1,234 → 1,200), so a table reads well on the buttons.
#include "engine/tween/AnimationCurve.h"
#include "game/economy/Tier.h"

#include <cstdint>
#include <vector>

class TierData {
public:
    std::uint32_t m_TotalLevels = 100; // tiers to generate
    std::uint32_t m_StartPrice = 0;    // price at the first tier
    std::uint32_t m_EndPrice = 9999;   // price at the last tier
    engine::AnimationCurve m_PriceScale = engine::AnimationCurve::Linear(0, 0, 1, 1); // over [0, 1]
    std::uint32_t m_StartValue = 1;  // value at the first tier
    std::uint32_t m_EndValue = 1000; // value at the last tier
    bool m_AllowFloatValue = true;   // false: values are rounded to whole numbers, halves to even
    engine::AnimationCurve m_ValueScale = engine::AnimationCurve::Linear(0, 0, 1, 1); // over [0, 1]
    std::vector<Tier> TierDataList; // the table; index 0 is the starting tier

    // Replaces TierDataList by m_TotalLevels tiers generated from the parameters, all in 32-bit
    // floats: tier i sits at t = i / (m_TotalLevels − 1) on both curves (each clamped to
    // [0, 1]); its price is truncated and keeps its first two digits. A one-tier table takes the
    // start price and the start value.
    void Update();
};
