/*
 * Plays nothing but keeps account of what would be playing. A started voice is stored with the
 * time it will end, measured on a clock that Update moves forward and that decides when voices are
 * dropped. While `_record` is set, starts and effective stops are also logged in `_calls`.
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
    // Ids are positions counted from 1, which leaves 0 to mean refused.
    return static_cast<AudioClipId>(_clips.size());
}

AudioVoiceId NullAudioBackend::StartVoice(AudioClipId clipId, float volume, float pitch, bool loop,
                                          double startTime) {
    if (clipId == 0 || clipId > _clips.size() || !(pitch > 0.0f)) {
        return 0;
    }
    const Clip& clip = _clips[clipId - 1];
    // A start time already past becomes now. A 2 s clip at pitch 2 then ends 1 s after its start.
    const double start = std::max(startTime, _time);
    const double end = loop ? std::numeric_limits<double>::infinity() : start + clip.seconds / pitch;
    const AudioVoiceId id = _nextVoice++;
    _voices.push_back({id, clipId, end});
    if (_record) {
        _calls.push_back(
            {Call::Kind::Start, clip.group, clip.variation, id, volume, pitch, loop, start, _time});
    }
    return id;
}

// Binary search works because rising ids are appended and erasing keeps their order.
const NullAudioBackend::Voice* NullAudioBackend::Find(AudioVoiceId id) const {
    const auto it = std::lower_bound(_voices.begin(), _voices.end(), id,
                                     [](const Voice& v, AudioVoiceId key) { return v.id < key; });
    return it != _voices.end() && it->id == id ? &*it : nullptr;
}

void NullAudioBackend::StopVoice(AudioVoiceId voice) {
    const Voice* found = Find(voice);
    if (!found) {
        return;
    }
    // A voice that has run out is removed without logging a stop.
    const bool wasActive = !Ended(*found);
    const Clip& clip = _clips[found->clip - 1];
    if (_record && wasActive) {
        _calls.push_back({Call::Kind::Stop, clip.group, clip.variation, voice, 0, 0, false, 0, _time});
    }
    // Comes last, since `found` points into `_voices`.
    _voices.erase(_voices.begin() + (found - _voices.data()));
}

bool NullAudioBackend::IsVoiceActive(AudioVoiceId voice) const {
    const Voice* found = Find(voice);
    return found && !Ended(*found);
}

void NullAudioBackend::Update(double realSeconds) {
    _time += std::max(realSeconds, 0.0);
    std::erase_if(_voices, [this](const Voice& v) { return Ended(v); });
}

} // namespace engine
