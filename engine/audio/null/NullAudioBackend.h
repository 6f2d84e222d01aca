#pragma once
// NullAudioBackend: plays into nothing, for the headless game and for tests. Its audio clock is
// virtual and moves only by Update(realSeconds); a voice is active from its call until its clip
// has run (length / (sample rate × pitch) seconds after its start time) or, if it loops, until
// stopped. Every start, and every stop that ended an active voice, is recorded, so tests can read
// what would have sounded and when.
//
// NullAudioBackend DOES NOT keep samples, and its recording grows with every call: construct it
// with record = false where nobody reads the calls.
#include "engine/audio/AudioBackend.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    struct Call {
        enum class Kind { Start, Stop };
        Kind kind = Kind::Start;
        std::string group; // the clip's group
        int variation = 0; // the clip's index in its group
        AudioVoiceId voice = 0;
        float volume = 0;     // Start only
        float pitch = 0;      // Start only
        bool loop = false;    // Start only
        double startTime = 0; // Start only: when the voice begins on the audio clock
        double calledAt = 0;  // the audio clock when the call was made
    };

    explicit NullAudioBackend(bool record = true) : _record(record) {}

    const std::vector<Call>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

    AudioClipId CreateClip(const AudioClipDesc& clip) override;
    AudioVoiceId StartVoice(AudioClipId clip, float volume, float pitch, bool loop,
                            double startTime) override;
    void StopVoice(AudioVoiceId voice) override;
    bool IsVoiceActive(AudioVoiceId voice) const override;
    double AudioTime() const override { return _time; }
    void Update(double realSeconds) override;

private:
    struct Clip {
        std::string group;
        int variation = 0;
        double seconds = 0; // at pitch 1
    };
    struct Voice {
        AudioVoiceId id = 0;
        AudioClipId clip = 0;
        double endTime = 0; // infinity for a loop
    };
    bool Ended(const Voice& voice) const { return _time >= voice.endTime; }
    // The voice with `id`, or nullptr; _voices is sorted by id (ids only go up).
    const Voice* Find(AudioVoiceId id) const;

    bool _record;
    double _time = 0;
    std::vector<Clip> _clips;   // clip id - 1
    std::vector<Voice> _voices; // live voices by id; keeps its capacity, so a voice allocates nothing
    AudioVoiceId _nextVoice = 1;
    std::vector<Call> _calls;
};

} // namespace engine
