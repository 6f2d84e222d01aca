/*
 * Turns haptic requests into lists of millisecond steps for the browser. The three methods each
 * pick or compute a pattern and pass it through Vibrate to the JavaScript function, which copies
 * it out of the program's memory and calls navigator.vibrate.
 */
#include "engine/haptics/web/WebHaptics.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// clang-format off
EM_JS(void, engine_vibrate, (const int* pattern, int count), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") {
        return;
    }
    const steps = [];
    for (let i = 0; i < count; ++i) {
        // Pointers are byte addresses while HEAP32 is indexed in 4-byte ints, hence the shift by
        // 2.
        steps.push(HEAP32[(pattern >> 2) + i]);
    }
    try {
        navigator.vibrate(steps.length === 1 ? steps[0] : steps);
    } catch (e) {
    }
});
// clang-format on

void Vibrate(std::span<const int> pattern) {
    engine_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

} // namespace

namespace engine {

void WebHaptics::PlayPreset(HapticPreset preset) {
    static constexpr int SELECTION[] = {10};
    static constexpr int LIGHT[] = {15};
    static constexpr int MEDIUM[] = {25};
    static constexpr int HEAVY[] = {40};
    static constexpr int SUCCESS[] = {20, 40, 20};
    static constexpr int WARNING[] = {30, 60, 30};
    static constexpr int FAILURE[] = {40, 60, 40, 60, 40};
    switch (preset) {
    case HapticPreset::Selection:
        return Vibrate(SELECTION);
    case HapticPreset::LightImpact:
        return Vibrate(LIGHT);
    case HapticPreset::MediumImpact:
        return Vibrate(MEDIUM);
    case HapticPreset::HeavyImpact:
        return Vibrate(HEAVY);
    case HapticPreset::Success:
        return Vibrate(SUCCESS);
    case HapticPreset::Warning:
        return Vibrate(WARNING);
    case HapticPreset::Failure:
        return Vibrate(FAILURE);
    }
}

void WebHaptics::PlayConstant(float amplitude, float /*frequency*/, float duration) {
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(amplitude > 0.0f) || !(duration > 0.0f)) {
        return;
    }
    // Capping before scaling keeps the rounded value within int: 0.25 s gives 250, 30 s gives
    // 10000.
    const int pulse[] = {static_cast<int>(std::lround(std::min(duration, 10.0f) * 1000.0f))};
    Vibrate(pulse);
}

void WebHaptics::Stop() {
    // A vibration of length 0 cancels the running pattern.
    static constexpr int NONE[] = {0};
    Vibrate(NONE);
}

} // namespace engine
