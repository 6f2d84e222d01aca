/*
 * Appends one entry per call, stamped with the unscaled time, and answers the counts by scanning
 * those entries.
 */
#include "engine/haptics/recording/RecordingHaptics.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void RecordingHaptics::PlayPreset(HapticPreset preset) {
    _calls.push_back({Call::Kind::Preset, preset, 0, 0, 0, Time::UnscaledTime()});
}

void RecordingHaptics::PlayConstant(float amplitude, float frequency, float duration) {
    _calls.push_back({Call::Kind::Constant, HapticPreset::Selection, amplitude, frequency, duration,
                      Time::UnscaledTime()});
}

void RecordingHaptics::Stop() {
    _calls.push_back({Call::Kind::Stop, HapticPreset::Selection, 0, 0, 0, Time::UnscaledTime()});
}

int RecordingHaptics::Count(Call::Kind kind) const {
    return static_cast<int>(
        std::count_if(_calls.begin(), _calls.end(), [kind](const Call& c) { return c.kind == kind; }));
}

int RecordingHaptics::Count(HapticPreset preset) const {
    return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [preset](const Call& c) {
        // Constant and Stop entries carry Selection as a filler, so the kind has to match too.
        // After one Selection preset and one Stop, Count(HapticPreset::Selection) is 1, not 2.
        return c.kind == Call::Kind::Preset && c.preset == preset;
    }));
}

} // namespace engine
