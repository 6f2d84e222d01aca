#include "engine/haptics/web/WebHaptics.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// clang-format off
EM_JS(void, harvest_vibrate, (const int* pattern, int count), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") {
        return;
    }
    const steps = [];
    for (let i = 0; i < count; ++i) {
        steps.push(HEAP32[(pattern >> 2) + i]);
    }
    try {
        navigator.vibrate(steps.length === 1 ? steps[0] : steps);
    } catch (e) {
    }
});
// clang-format on

void Vibrate(std::span<const int> pattern) {
    harvest_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

} // namespace

namespace engine {

void WebHaptics::PlayPreset(HapticPreset preset) {
    static constexpr int kSelection[] = {10};
    static constexpr int kLight[] = {15};
    static constexpr int kMedium[] = {25};
    static constexpr int kHeavy[] = {40};
    static constexpr int kSuccess[] = {20, 40, 20};
    static constexpr int kWarning[] = {30, 60, 30};
    static constexpr int kFailure[] = {40, 60, 40, 60, 40};
    switch (preset) {
    case HapticPreset::Selection:
        return Vibrate(kSelection);
    case HapticPreset::LightImpact:
        return Vibrate(kLight);
    case HapticPreset::MediumImpact:
        return Vibrate(kMedium);
    case HapticPreset::HeavyImpact:
        return Vibrate(kHeavy);
    case HapticPreset::Success:
        return Vibrate(kSuccess);
    case HapticPreset::Warning:
        return Vibrate(kWarning);
    case HapticPreset::Failure:
        return Vibrate(kFailure);
    }
}

void WebHaptics::PlayConstant(float amplitude, float /*frequency*/, float duration) {
    if (!(amplitude > 0.0f) || !(duration > 0.0f)) {
        return;
    }
    const int pulse[] = {static_cast<int>(std::lround(std::min(duration, 10.0f) * 1000.0f))};
    Vibrate(pulse);
}

void WebHaptics::Stop() {
    static constexpr int kNone[] = {0};
    Vibrate(kNone);
}

} // namespace engine
