#pragma once
// SoundManager: sounds by group name. A group has a volume, a loop flag and variations (clips);
// each Play picks the group's next variation in turn, so repeated sounds alternate.
//
//     SoundManager audio(backend);            // the back end is not owned
//     audio.RegisterGroup({"click", 1.0f, false, {{"click-a", 4410, 44100, {}}}});
//     engine.AddSystem(audio);                // advances the back end once per frame
//     SoundManager::SetCurrent(&audio);       // what game code reaches through Current()
//     if (auto s = audio.Play("click")) { ... s->ClipSeconds() ... }
//
// Time: the manager is an EngineSystem. Its BeginFrame calls Update(Time::UnscaledDeltaTime()),
// which moves the back end on by the real seconds of the frame (the null back end's virtual
// clock), and forgets voices that ended. Without an Engine, call Update(realSeconds) yourself.
//
// Stop(group) ends every instance of the group, including those scheduled and not yet started:
// a loop chained after a start sound never begins once its group has been stopped.
//
// SoundManager DOES: report the variation that plays and its clip's length; schedule on the audio
//   clock. It DOES NOT: load sound files (groups are registered by whoever reads the data);
//   limit voices per group; synchronise threads (main thread only); throw.
#include "engine/audio/AudioBackend.h"
#include "engine/time/EngineSystem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SoundVariationDesc {
    std::string name;               // for logs; the data's name of the clip
    std::int64_t lengthSamples = 0; // ignored when `samples` is given: its size is the length
    int sampleRate = 44100;         // frames per second, > 0
    std::vector<float> samples;     // mono PCM in -1..1; may stay empty for the null back end
};

struct SoundGroupDesc {
    std::string name;
    float volume = 1; // the group's own volume; Play's volume multiplies it
    bool loop = false;
    std::vector<SoundVariationDesc> variations; // may be empty: the group exists and plays nothing
};

// What Play reports of the instance it started.
struct PlayingSound {
    AudioVoiceId voice = 0;
    int variation = 0; // index in the group's variations
    std::int64_t lengthSamples = 0;
    int sampleRate = 0;
    // The clip's length at its own rate: samples / sample rate, in double precision.
    double ClipSeconds() const {
        return static_cast<double>(lengthSamples) / static_cast<double>(sampleRate);
    }
};

class SoundManager final : public EngineSystem {
public:
    explicit SoundManager(AudioBackend& backend);
    ~SoundManager() override; // stops every voice it started; leaves Current() if it was it

    // Adds a group. A refused group (an empty or repeated name, a variation without a positive
    // sample rate or with a negative length, a clip the back end refused) is not added at all:
    // false, with why appended to `errors`, for the data reader to report with its file and path.
    bool RegisterGroup(const SoundGroupDesc& group, std::vector<std::string>* errors = nullptr);
    bool HasGroup(std::string_view group) const;

    // Plays the group's next variation now at group volume × `volume`, with `pitch` if given
    // (else 1). Nothing (and no report) for an unknown group, a group without variations, or a
    // back end that could not start it.
    std::optional<PlayingSound> Play(std::string_view group, float volume = 1,
                                     std::optional<float> pitch = std::nullopt);
    // Like Play, starting at `audioTime` of the audio clock (at once if that time has passed).
    std::optional<PlayingSound> PlayScheduled(std::string_view group, double audioTime, float volume = 1,
                                              float pitch = 1);
    // Ends every playing and scheduled instance of the group.
    void Stop(std::string_view group);
    // Ends every playing and scheduled instance of every group.
    void StopAll();
    // Instances of the group that are scheduled or playing.
    int ActiveCount(std::string_view group) const;

    double AudioTime() const { return _backend.AudioTime(); }
    AudioBackend& Backend() { return _backend; }

    // Moves the back end on by `realSeconds` and forgets ended voices; once per frame.
    void Update(double realSeconds);
    void BeginFrame() override;

    // The manager game code uses; nullptr until one is installed (sound is then silent).
    static SoundManager* Current();
    // Installs `manager` (not owned; nullptr uninstalls) and returns the previous one.
    static SoundManager* SetCurrent(SoundManager* manager);

private:
    struct Variation {
        AudioClipId clip = 0;
        std::int64_t lengthSamples = 0;
        int sampleRate = 0;
    };
    struct Group {
        float volume = 1;
        bool loop = false;
        std::vector<Variation> variations;
        std::size_t next = 0;             // the variation the next Play takes
        std::vector<AudioVoiceId> voices; // started and maybe still active
    };
    std::optional<PlayingSound> Start(std::string_view name, float volume, float pitch, double startTime);

    AudioBackend& _backend;
    std::map<std::string, Group, std::less<>> _groups;
};

} // namespace engine
