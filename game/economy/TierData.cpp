#include "game/economy/TierData.h"

#include "game/utilities/HelperText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Truncates toward zero, holding values beyond the integer range at its ends.
std::int32_t TruncateToInt(float value) {
    if (!(value < 2147483648.0f)) { // also NaN
        return std::isnan(value) ? 0 : std::numeric_limits<std::int32_t>::max();
    }
    if (value < -2147483648.0f) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}
} // namespace

void TierData::Update() {
    TierDataList.clear();
    TierDataList.reserve(m_TotalLevels);
    const float startPrice = static_cast<float>(m_StartPrice);
    const float endPrice = static_cast<float>(m_EndPrice);
    const float startValue = static_cast<float>(m_StartValue);
    const float endValue = static_cast<float>(m_EndValue);
    for (std::uint32_t i = 0; i < m_TotalLevels; ++i) {
        // With one tier there is no span to divide: it takes the start price and value as they
        // are, whatever the curves say (the price still keeps only its first two digits).
        const bool single = m_TotalLevels == 1;
        const float t = single ? 0.0f : static_cast<float>(i) / static_cast<float>(m_TotalLevels - 1);

        const float p = single ? 0.0f : std::clamp(m_PriceScale.Evaluate(t), 0.0f, 1.0f);
        const float rawPrice = startPrice + p * (endPrice - startPrice);
        Tier tier;
        tier.Price = Corvane::Utilities::Helper::GetRoundUpBasedOnFirstFewDigits(TruncateToInt(rawPrice), 2);

        const float v = single ? 0.0f : std::clamp(m_ValueScale.Evaluate(t), 0.0f, 1.0f);
        tier.Value = startValue + v * (endValue - startValue);
        if (!m_AllowFloatValue) {
            tier.Value = std::nearbyint(tier.Value); // the default rounding mode: halves to even
        }
        TierDataList.push_back(tier);
    }
}
