// The render scale that holds the frame rate, driven by a simulated device whose frame rate
// depends on the scale it draws at.
#include "engine/render/DynamicResolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {
using engine::DynamicResolution;

// Runs `seconds` of frames on a device showing fps(scale) frames a second; the scales drawn at.
std::vector<float> Play(DynamicResolution& resolution, double& now, double seconds,
                        const std::function<double(float)>& fps) {
    std::vector<float> scales;
    const double end = now + seconds;
    while (now < end) {
        const float scale = resolution.Frame(now);
        scales.push_back(scale);
        now += 1.0 / std::min(60.0, fps(scale));
    }
    return scales;
}

// A fill-bound device: 20 fps drawing every pixel, 60 at a third of them.
double FillBound(float scale) {
    return 20.0 / (scale * scale);
}

TEST(DynamicResolution, LowersTheScaleUntilTheFrameRateHoldsAndStaysThere) {
    DynamicResolution resolution({.cap = 1.0f, .floor = 0.25f});
    double now = 0;
    Play(resolution, now, 20.0, FillBound);
    const std::vector<float> settled = Play(resolution, now, 20.0, FillBound);
    for (float scale : settled) {
        EXPECT_GE(FillBound(scale), 52.0) << scale;
        EXPECT_GE(scale, 0.25f);
    }
    const auto [low, high] = std::minmax_element(settled.begin(), settled.end());
    EXPECT_GT(*low, 0.45f) << "no lower than it needs to";
    EXPECT_LE(*high / *low, 1.11f) << "it settles instead of swinging";
}

TEST(DynamicResolution, ADeviceThatKeepsUpDrawsAtTheCap) {
    DynamicResolution resolution({.cap = 0.5f});
    double now = 0;
    for (float scale : Play(resolution, now, 10.0, [](float) { return 60.0; })) {
        EXPECT_EQ(scale, 0.5f);
    }
}

TEST(DynamicResolution, NeverUnderTheFloorAndBackToTheCapWhenTheLoadGoes) {
    DynamicResolution resolution({.cap = 1.0f, .floor = 0.4f});
    double now = 0;
    for (float scale : Play(resolution, now, 10.0, [](float) { return 10.0; })) {
        EXPECT_GE(scale, 0.4f);
    }
    EXPECT_EQ(resolution.Scale(), 0.4f);
    Play(resolution, now, 30.0, [](float) { return 60.0; });
    EXPECT_EQ(resolution.Scale(), 1.0f);
}

TEST(DynamicResolution, AFailedRaiseIsTakenBackAndNotTriedAgainAtOnce) {
    // Fast at 0.5 and below, too slow above: a cliff rather than a slope.
    auto cliff = [](float scale) { return scale <= 0.5f ? 60.0 : 40.0; };
    DynamicResolution resolution({.cap = 1.0f, .floor = 0.1f, .holdAfterFailedRaise = 10.0});
    double now = 0;
    Play(resolution, now, 15.0, cliff);
    const std::vector<float> later = Play(resolution, now, 10.0, cliff);
    const auto tooSlow = std::count_if(later.begin(), later.end(), [](float s) { return s > 0.5f; });
    // One try costs a second above the cliff (the window after a change is not judged).
    EXPECT_LT(tooSlow, 60) << "at most one try above the cliff in ten seconds";
    EXPECT_GT(later.back(), 0.4f);
    EXPECT_LE(later.back(), 0.5f);
}

} // namespace
