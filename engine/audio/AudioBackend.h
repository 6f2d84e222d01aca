#pragma once
// AudioBackend: the seam between the sound-group manager and whatever makes the sound. The
// manager knows groups and variations; a back end knows only clips (one per variation) and voices
// (one playing, or scheduled, instance of a clip).
//
// The audio clock is the back end's own: seconds that run with the sound output (a device's
// sample counter, or the null back end's virtual clock), not the frame loop's clocks. Scheduling
// is in absolute times of this clock.
//
// AudioBackend DOES NOT: know group names beyond the label a clip carries; mix, stream or decode
// (clips arrive as PCM or as lengths only); synchronise threads (main thread only).
#include "engine/audio/Fwd.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {

struct AudioClipDesc {
    std::string group;              // the sound group the clip belongs to, for recordings and logs
    int variation = 0;              // its index in the group
    std::int64_t lengthSamples = 0; // frames of the clip
    int sampleRate = 0;             // frames per second, > 0
    std::span<const float> samples; // mono PCM in -1..1; empty for back ends that play nothing
};

class AudioBackend {
public:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    virtual ~AudioBackend() = default;

    // Takes a clip; the samples are copied if the back end keeps them. 0 when it cannot.
    virtual AudioClipId CreateClip(const AudioClipDesc& clip) = 0;
    // Starts `clip` at `startTime` of the audio clock, or at once when that time is not in the
    // future. `pitch` > 0 scales the playback speed (and so the duration); a looping voice plays
    // until stopped. 0 when the voice cannot be made.
    virtual AudioVoiceId StartVoice(AudioClipId clip, float volume, float pitch, bool loop,
                                    double startTime) = 0;
    // Ends a voice, whether scheduled or playing; an ended or unknown voice is ignored.
    virtual void StopVoice(AudioVoiceId voice) = 0;
    // Whether the voice is scheduled or still playing.
    virtual bool IsVoiceActive(AudioVoiceId voice) const = 0;
    // The audio clock, seconds.
    virtual double AudioTime() const = 0;
    // Once per frame with the real seconds that passed: start what is due, reclaim what ended.
    virtual void Update(double realSeconds) = 0;
};

} // namespace engine
