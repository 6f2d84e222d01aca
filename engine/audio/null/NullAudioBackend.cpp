/*
 * Keeps clips as bare lengths and voices as end times on a virtual clock, so starting a voice is
 * only arithmetic. Update advances the clock and then erases the voices whose end it has reached;
 * starts and effective stops go to the call list when recording is on.
 */
#include "engine/audio/null/NullAudioBackend.h"

#include <algorithm>
#include <limits>

namespace engine {

AudioClipId NullAudioBackend::CreateClip(const AudioClipDesc& clip) {
    if (clip.sampleRate <= 0 || clip.lengthSamples < 0) {
        return 0;
    }
    _clips.push_back({clip.group, clip.variation,
                      static_cast<double>(clip.lengthSamples) / static_cast<double>(clip.sampleRate)});
    return static_cast<AudioClipId>(_clips.size());
}

AudioVoiceId NullAudioBackend::StartVoice(AudioClipId clipId, float volume, float pitch, bool loop,
                                          double startTime) {
    if (clipId == 0 || clipId > _clips.size() || !(pitch > 0.0f)) {
        return 0;
    }
    const Clip& clip = _clips[clipId - 1];
    // A start in the past is moved up to now. With the clock at 3, a one-second clip at pitch 2
    // asked for at 2 runs from 3 to 3.5.
    const double start = std::max(startTime, _time);
    const double end = loop ? std::numeric_limits<double>::infinity() : start + clip.seconds / pitch;
    const AudioVoiceId id = _nextVoice++;
    _voices.emplace(id, Voice{clipId, end});
    if (_record) {
        _calls.push_back(
            {Call::Kind::Start, clip.group, clip.variation, id, volume, pitch, loop, start, _time});
    }
    return id;
}

void NullAudioBackend::StopVoice(AudioVoiceId voice) {
    const auto it = _voices.find(voice);
    if (it == _voices.end()) {
        return;
    }
    // Judged before the erase, so stopping a voice that has already run out leaves no Stop entry.
    const bool wasActive = !Ended(it->second);
    const Clip& clip = _clips[it->second.clip - 1];
    if (_record && wasActive) {
        _calls.push_back({Call::Kind::Stop, clip.group, clip.variation, voice, 0, 0, false, 0, _time});
    }
    _voices.erase(it);
}

bool NullAudioBackend::IsVoiceActive(AudioVoiceId voice) const {
    const auto it = _voices.find(voice);
    return it != _voices.end() && !Ended(it->second);
}

void NullAudioBackend::Update(double realSeconds) {
    _time += std::max(realSeconds, 0.0);
    std::erase_if(_voices, [this](const auto& entry) { return Ended(entry.second); });
}

} // namespace engine
