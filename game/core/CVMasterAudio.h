#pragma once
// CVMasterAudio: the one way the game plays sound. Every sound goes through these static calls
// so that the player's sound switch silences everything in one place: switching it off stops
// every sound that plays (loops included), and while `_audioEnabled` is false, Play,
// ButtonClick, PlayDelayed and PlayChainAudio do nothing. Stop always stops, whatever the switch.
//
// Sounds are named sound groups of the engine's SoundManager (SoundManager::Current()); with no
// manager installed, or a group it does not have, a call plays nothing and reports nothing.
//
// Owns: the sound switch (_audioEnabled) and the button and sound-group names.
// Listens to: nothing: every part calls its static operations; SettingUI sets the switch.
// Raises: plays and stops groups on engine::SoundManager::Current().
#include "engine/core/GameObject.h"

#include <optional>
#include <string>
#include <string_view>

namespace Corvane::Core {

class CVMasterAudio : public engine::Component {
public:
    std::string m_ButtonSFX; // sound group of the button click

    // The component created last; only ButtonClick needs it (for m_ButtonSFX).
    static inline engine::ObjectRef<CVMasterAudio> Instance;
    // The sound switch; on until the settings screen loads the player's choice into it.
    static inline bool _audioEnabled = true;

    void Awake() override; // registers as Instance

    // Plays the group once, now, at `volume` (1: the group's own volume), with `pitch` if given.
    static void Play(std::string_view sfx, float volume = 1, std::optional<float> pitch = std::nullopt);
    // Stops every playing (and scheduled) instance of the group.
    static void Stop(std::string_view sfx);
    // Play(m_ButtonSFX, 1) of the registered component; nothing without one.
    static void ButtonClick();
    // Starts the group at `delay` seconds of the audio clock: an absolute time, not a duration.
    static void PlayDelayed(std::string_view sfx, double delay);
    // Plays `loopStartSFX` now and schedules `loopSFX` on the audio clock to start exactly when
    // the start sound's clip ends, plus `extraDelay` seconds. When the start sound does not play
    // (a group the manager lacks, or one without variations), the loop is not scheduled either.
    static void PlayChainAudio(std::string_view loopStartSFX, std::string_view loopSFX, float extraDelay);
    // Whether a group has been chosen: false for "" and for "[Uncategorized]", the placeholder of
    // an unset group; true for every other name, known to the manager or not. Whatever the switch.
    static bool Exists(std::string_view soundGroup);
    // The switch; turning it off stops whatever plays or is scheduled.
    static void SetAsEnabled(bool value);
};

} // namespace Corvane::Core
