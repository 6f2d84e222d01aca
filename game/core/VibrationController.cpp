/*
 * Gates haptic feedback behind one switch and two independent timers. The light, medium, heavy,
 * success, warning and failure pulses go through PlayThrottled, which shares a single time window
 * among them; the selection pulse checks only the switch. Continuous vibration ignores that window
 * and blocks itself with a flag plus an end time. Both timers use unscaled time, so a game time
 * scale of 0 doesn't stop them.
 */
#include "game/core/VibrationController.h"

#include "engine/haptics/Haptics.h"
#include "engine/time/Time.h"

namespace Corvane::Utilities {
namespace {
void Preset(engine::HapticPreset preset) {
    if (engine::Haptics* haptics = engine::Haptics::Current()) {
        haptics->PlayPreset(preset);
    }
}
} // namespace

bool VibrationController::AllowVibrateAndSetNewTime() {
    const float now = static_cast<float>(engine::Time::UnscaledTime());
    // With the last pulse at 1.0, a call at 1.15 returns false and leaves 1.0 in place; a call at
    // 1.25 returns true and stores 1.25. Refused calls don't extend the wait.
    if (now > _lastVibrationPlayedAt + VIBRATION_DELAY) {
        _lastVibrationPlayedAt = now;
        return true;
    }
    return false;
}

void VibrationController::PlayThrottled(engine::HapticPreset preset, bool forced) {
    if (!IsEnabled) {
        return;
    }
    // The throttle is consulted first, so a forced pulse outside the window moves it as well.
    if (AllowVibrateAndSetNewTime() || forced) {
        Preset(preset);
    }
}

void VibrationController::PlaySelection() {
    if (IsEnabled) {
        Preset(engine::HapticPreset::Selection);
    }
}

void VibrationController::PlayLightTrigger(bool forced) {
    PlayThrottled(engine::HapticPreset::LightImpact, forced);
}
void VibrationController::PlayMediumTrigger(bool forced) {
    PlayThrottled(engine::HapticPreset::MediumImpact, forced);
}
void VibrationController::PlayHeavyTrigger(bool forced) {
    PlayThrottled(engine::HapticPreset::HeavyImpact, forced);
}
void VibrationController::PlaySuccess(bool forced) {
    PlayThrottled(engine::HapticPreset::Success, forced);
}
void VibrationController::PlayWarning(bool forced) {
    PlayThrottled(engine::HapticPreset::Warning, forced);
}
void VibrationController::PlayFailure(bool forced) {
    PlayThrottled(engine::HapticPreset::Failure, forced);
}

void VibrationController::PlayContinuous(float duration, float amplitude, float frequency) {
    const float now = static_cast<float>(engine::Time::UnscaledTime());
    // A vibration whose time is up has ended by itself; only a running one blocks a new one.
    if (!IsEnabled || (_isPlayingContinuous && now < _continuousEndsAt)) {
        return;
    }
    if (engine::Haptics* haptics = engine::Haptics::Current()) {
        haptics->PlayConstant(amplitude, frequency, duration);
    }
    // Set even when no device is present. Started at 10 with duration 3, it blocks new calls until
    // 13; a negative duration counts as 0 and blocks nothing.
    _isPlayingContinuous = true;
    _continuousEndsAt = now + (duration > 0.0f ? duration : 0.0f);
}

void VibrationController::StopContinuous() {
    if (!IsEnabled || !_isPlayingContinuous) {
        return;
    }
    if (engine::Haptics* haptics = engine::Haptics::Current()) {
        haptics->Stop();
    }
    // The end time may stay stale, because PlayContinuous looks at it only while this flag is set.
    _isPlayingContinuous = false;
}

void VibrationController::ResetStaticState() {
    IsEnabled = true;
    _lastVibrationPlayedAt = 0;
    _isPlayingContinuous = false;
    _continuousEndsAt = 0;
}

} // namespace Corvane::Utilities
