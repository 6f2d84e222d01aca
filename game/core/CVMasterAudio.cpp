/*
 * Forwards static sound calls to the current SoundManager, checking the shared switch before
 * anything starts. Stop skips that check, and PlayChainAudio goes through PlayDelayed to line up
 * two sounds on the audio clock.
 */
#include "game/core/CVMasterAudio.h"

#include "engine/audio/SoundManager.h"

namespace Corvane::Core {

void CVMasterAudio::Awake() {
    Instance = this;
}

void CVMasterAudio::Play(std::string_view sfx, float volume, std::optional<float> pitch) {
    if (!_audioEnabled) {
        return;
    }
    if (engine::SoundManager* audio = engine::SoundManager::Current()) {
        audio->Play(sfx, volume, pitch);
    }
}

void CVMasterAudio::Stop(std::string_view sfx) {
    if (engine::SoundManager* audio = engine::SoundManager::Current()) {
        audio->Stop(sfx);
    }
}

void CVMasterAudio::ButtonClick() {
    if (!_audioEnabled) {
        return;
    }
    if (CVMasterAudio* instance = Instance.Get()) {
        Play(instance->m_ButtonSFX, 1);
    }
}

void CVMasterAudio::PlayDelayed(std::string_view sfx, double delay) {
    if (!_audioEnabled) {
        return;
    }
    if (engine::SoundManager* audio = engine::SoundManager::Current()) {
        audio->PlayScheduled(sfx, delay, 1, 1);
    }
}

void CVMasterAudio::PlayChainAudio(std::string_view loopStartSFX, std::string_view loopSFX,
                                   float extraDelay) {
    if (!_audioEnabled) {
        return;
    }
    engine::SoundManager* audio = engine::SoundManager::Current();
    if (!audio) {
        return;
    }
    const std::optional<engine::PlayingSound> start = audio->Play(loopStartSFX, 1);
    // With no start sound there is no clip length to schedule from, so the chain ends here.
    if (!start) {
        return;
    }
    // PlayDelayed takes an absolute time: with the clock at 100 s, a 2 s clip and 0.5 s extra, the
    // loop starts at 102.5.
    PlayDelayed(loopSFX, audio->AudioTime() + start->ClipSeconds() + static_cast<double>(extraDelay));
}

void CVMasterAudio::SetAsEnabled(bool value) {
    _audioEnabled = value;
    // The flag only blocks new sounds, so those already playing must be stopped here; switching
    // back on restarts nothing.
    if (!value) {
        if (engine::SoundManager* audio = engine::SoundManager::Current()) {
            audio->StopAll();
        }
    }
}

bool CVMasterAudio::Exists(std::string_view soundGroup) {
    return !soundGroup.empty() && soundGroup != "[Uncategorized]";
}

} // namespace Corvane::Core
