#pragma once
// Haptics: the device that vibrates. Presets are short patterns the platform defines; a constant
// vibration runs at one amplitude and frequency for a duration, or until Stop.
//
//     if (engine::Haptics* h = engine::Haptics::Current()) h->PlayPreset(HapticPreset::LightImpact);
//
// Haptics DOES NOT: throttle, remember settings or know whether the player wants vibration (the
// game's facade does); synchronise threads (main thread only); throw. Where a platform cannot
// vibrate, a call simply does nothing.
#include <string_view>

namespace engine {

enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

std::string_view ToString(HapticPreset preset); // "Selection", "LightImpact", ...

class Haptics {
public:
    Haptics() = default;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;
    virtual ~Haptics();

    virtual void PlayPreset(HapticPreset preset) = 0;
    // amplitude and frequency in the device's 0..1 range; duration in seconds.
    virtual void PlayConstant(float amplitude, float frequency, float duration) = 0;
    // Ends whatever is playing.
    virtual void Stop() = 0;

    // The device game code uses; nullptr until one is installed (no vibration then).
    static Haptics* Current();
    // Installs `haptics` (not owned; nullptr uninstalls) and returns the previous one. A device
    // being destroyed uninstalls itself.
    static Haptics* SetCurrent(Haptics* haptics);
};

} // namespace engine
