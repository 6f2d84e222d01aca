/*
 * Holds the process-wide pointer to the installed device and names the presets. Installing returns
 * the previous pointer, so a caller can put it back later.
 */
#include "engine/haptics/Haptics.h"

#include <utility>

namespace engine {
namespace {
Haptics* g_current = nullptr;
} // namespace

std::string_view ToString(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return "Selection";
    case HapticPreset::Success:
        return "Success";
    case HapticPreset::Warning:
        return "Warning";
    case HapticPreset::Failure:
        return "Failure";
    case HapticPreset::LightImpact:
        return "LightImpact";
    case HapticPreset::MediumImpact:
        return "MediumImpact";
    case HapticPreset::HeavyImpact:
        return "HeavyImpact";
    }
    return "?";
}

Haptics::~Haptics() {
    // Only the installed device clears the pointer; destroying another one leaves it alone.
    // Nothing earlier is reinstated.
    if (g_current == this) {
        g_current = nullptr;
    }
}

Haptics* Haptics::Current() {
    return g_current;
}

Haptics* Haptics::SetCurrent(Haptics* haptics) {
    return std::exchange(g_current, haptics);
}

} // namespace engine
