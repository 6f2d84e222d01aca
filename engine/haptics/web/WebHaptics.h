#pragma once
// WebHaptics: vibration through the page's navigator.vibrate, where the browser has it (phones
// with Chrome do; Safari and desktops have none, and every call then does nothing).
//
// Presets are patterns in milliseconds (on, off, on, ...): selection 10, light 15, medium 25,
// heavy 40, success 20-40-20, warning 30-60-30, failure 40-60-40-60-40. A constant vibration is
// one pulse of its duration (the browser has no amplitude or frequency; an amplitude of 0 is
// silence); Stop cancels whatever is playing.
//
// WebHaptics DOES NOT: wait for a user gesture (browsers ignore vibration before the first touch).
#include "engine/haptics/Haptics.h"

namespace engine {

class WebHaptics final : public Haptics {
public:
    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;
    void Stop() override;
};

} // namespace engine
