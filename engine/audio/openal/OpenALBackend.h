#pragma once
// OpenALBackend: plays the sound manager's clips on an OpenAL device.
//
//     std::string why;
//     std::unique_ptr<OpenALBackend> sound = OpenALBackend::Open(&why); // nullptr: run silent
//
// Clips become OpenAL buffers (one per clip, kept until the back end ends) and voices borrow a
// source from a pool. The audio clock is the device's own sample clock where the device reports
// it (seconds of sound mixed since the back end opened), else a steady clock anchored when the
// device opened.
//
// Scheduling does not wait for a frame: a voice whose start lies ahead gets its source as soon
// as the start is less than a second away, with exactly that much silence queued in front of
// its clip, so a loop chained after a start sound begins on the sample the start sound ends
// (exact on a device clock, unless the mixer happens to run between reading the clock and
// starting the source: then one mixer update late). Voices further ahead wait and are taken up
// by Update. A looping voice with silence in front has its clip queued twice, and Update drops
// the played silence and lets the source loop; should Update come too late for that, the loop
// restarts at once rather than fall silent.
//
// OpenALBackend DOES: reclaim sources of voices that ended (in Update and when it runs out).
// It DOES NOT: stream or decode; place sounds in space (every source is relative to the
//   listener, at its position); survive losing the device (sound stops; the game goes on);
//   synchronise threads (main thread only); throw.
#include "engine/audio/AudioBackend.h"

#include <AL/alc.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class OpenALBackend final : public AudioBackend {
public:
    // Opens the default output device. nullptr when none opens (no sound card, no server):
    // `reason` (if given) then holds one line saying why, and the same line is logged once as
    // a warning, so the game can go on silent with a null back end.
    static std::unique_ptr<OpenALBackend> Open(std::string* reason = nullptr);

    // A device that mixes only when asked, into RenderMix, at `sampleRate` in mono: for tests
    // that read what was played. Its clock is the samples rendered so far. nullptr (with a
    // reason) where OpenAL offers no such device.
    static std::unique_ptr<OpenALBackend> OpenLoopback(int sampleRate, std::string* reason = nullptr);

    ~OpenALBackend() override; // stops every voice, frees sources and buffers, closes the device

    AudioClipId CreateClip(const AudioClipDesc& clip) override; // 0 for a clip without samples
    AudioVoiceId StartVoice(AudioClipId clip, float volume, float pitch, bool loop,
                            double startTime) override;
    void StopVoice(AudioVoiceId voice) override;
    bool IsVoiceActive(AudioVoiceId voice) const override;
    double AudioTime() const override;
    void Update(double realSeconds) override;

    // Loopback devices only: mixes the next out.size() samples. False on a device that plays.
    bool RenderMix(std::span<float> out);

    // Where the clock comes from: true for the device's sample clock.
    bool HasDeviceClock() const { return _deviceClock != nullptr; }
    // The device's name as OpenAL reports it.
    const std::string& DeviceName() const { return _deviceName; }
    // Voices holding a source right now (playing or waiting in their queued silence).
    int SourcesInUse() const { return static_cast<int>(_voices.size()) - _waitingCount; }

    static constexpr int MAX_SOURCES = 32;          // voices that can sound at once
    static constexpr double SCHEDULE_HORIZON = 1.0; // seconds ahead a voice takes its source

private:
    using DeviceClockFn = void (*)(ALCdevice*, ALCenum, ALCsizei, std::int64_t*);
    using RenderFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);

    struct Clip {
        unsigned buffer = 0;
        int sampleRate = 0;
        std::int64_t lengthSamples = 0;
    };
    struct Voice {
        AudioClipId clip = 0;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        double startTime = 0;
        unsigned source = 0;    // 0 while waiting beyond the horizon
        int silenceBuffers = 0; // queued in front of the clip and not yet dropped
    };

    OpenALBackend(ALCdevice* device, ALCcontext* context, bool loopback);
    bool Init(std::string* reason);

    // Gives the voice a source with its start `delay` seconds of silence ahead; false when
    // no source is free or OpenAL refused.
    bool Begin(Voice& voice, double delay);
    void Release(Voice& voice); // stops and returns its source to the pool
    bool Ended(const Voice& voice) const;
    void ReclaimEnded();
    unsigned TakeSource(); // 0 when all MAX_SOURCES are taken or OpenAL refused
    // The silence buffer of 2^bit samples at `sampleRate`, made on first use.
    unsigned Silence(int sampleRate, int bit);

    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    bool _loopback = false;
    bool _floatFormat = false;
    std::string _deviceName;
    DeviceClockFn _deviceClock = nullptr;
    RenderFn _render = nullptr;
    // The device clock at opening, in nanoseconds; unused where OpenAL has no device clock.
    [[maybe_unused]] std::int64_t _clockOrigin = 0;
    std::chrono::steady_clock::time_point _steadyOrigin;

    std::vector<Clip> _clips; // clip id - 1
    std::unordered_map<AudioVoiceId, Voice> _voices;
    int _waitingCount = 0;
    AudioVoiceId _nextVoice = 1;
    std::vector<unsigned> _freeSources;
    int _sourceCount = 0;
    std::unordered_map<int, std::vector<unsigned>> _silence; // by sample rate, index = bit
    std::vector<unsigned> _unqueued;                         // scratch for Update
    bool _warnedNoSource = false;
};

} // namespace engine
