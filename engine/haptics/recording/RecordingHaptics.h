#pragma once
// RecordingHaptics: a device that feels like nothing and writes every call down, with the
// unscaled time of the frame it came in. The desktop game and tests use it.
//
// RecordingHaptics DOES NOT bound its record: Clear() it where it could grow for hours.
#include "engine/haptics/Haptics.h"

#include <vector>

namespace engine {

class RecordingHaptics final : public Haptics {
public:
    struct Call {
        enum class Kind { Preset, Constant, Stop };
        Kind kind = Kind::Preset;
        HapticPreset preset = HapticPreset::Selection;    // Preset only
        float amplitude = 0, frequency = 0, duration = 0; // Constant only
        double at = 0;                                    // Time::UnscaledTime() of the call's frame

        bool operator==(const Call&) const = default;
    };

    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;
    void Stop() override;

    const std::vector<Call>& Calls() const { return _calls; }
    int Count(Call::Kind kind) const;
    int Count(HapticPreset preset) const;
    void Clear() { _calls.clear(); }

private:
    std::vector<Call> _calls;
};

} // namespace engine
