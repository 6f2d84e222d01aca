#pragma once
// VibrationController: the one way the game vibrates. While `IsEnabled` is false every call does
// nothing (StopContinuous included).
//
// The frequent pulses (a pulse a frame while watering, one per physics step while sawing) are
// throttled: a preset plays only when more than VIBRATION_DELAY seconds of unscaled time have
// passed since the last throttled one, so they come as one pulse every 0.2 s at most. A forced
// preset plays even inside that window, without moving it. The window starts at time 0, so for the
// first 0.2 s after start only forced presets play.
//
// Vibration goes to the engine's haptics device (Haptics::Current()); with none installed
// nothing is felt, but the throttle and the continuous flag keep their bookkeeping.
//
// Owns: the haptics switch and the throttle's last pulse time.
// Listens to: nothing: every part calls its static operations; SettingUI sets the switch.
// Raises: presets and constant vibrations on engine::Haptics.
#include "engine/haptics/Fwd.h"

namespace Corvane::Utilities {

class VibrationController {
public:
    // The haptics switch; on until the settings screen loads the player's choice into it.
    static inline bool IsEnabled = true;
    static constexpr float VIBRATION_DELAY = 0.2f; // seconds between throttled pulses

    static void PlaySelection(); // not throttled
    static void PlayLightTrigger(bool forced);
    static void PlayMediumTrigger(bool forced);
    static void PlayHeavyTrigger(bool forced);
    static void PlaySuccess(bool forced);
    static void PlayWarning(bool forced);
    static void PlayFailure(bool forced);

    // Starts a constant vibration unless one started here is still running: it runs until
    // StopContinuous or until `duration` (seconds of unscaled time) has passed, after which the
    // next call plays again.
    static void PlayContinuous(float duration, float amplitude, float frequency);
    // Stops the device's playback and clears the flag, if a continuous vibration was started.
    static void StopContinuous();

    // Puts the static state back as it is when the class is first used (switch on, window at 0,
    // no continuous vibration). Each test of a program full of "application starts" calls it.
    static void ResetStaticState();

private:
    // Whether the throttle window has passed; if so it starts a new one now.
    static bool AllowVibrateAndSetNewTime();
    static void PlayThrottled(engine::HapticPreset preset, bool forced);

    static inline float _lastVibrationPlayedAt = 0; // unscaled seconds since start
    static inline bool _isPlayingContinuous = false;
    static inline float _continuousEndsAt = 0; // unscaled seconds since start
};

} // namespace Corvane::Utilities
