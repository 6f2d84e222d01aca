/*
 * Creates OpenAL buffers from sample data and plays them on a limited pool of reusable sources,
 * timed against an audio clock. A start request takes a source at once if its time is near, with
 * silence queued ahead of the clip to hit the exact moment; otherwise the voice waits in the same
 * map with source 0 until Update takes it up. Update must therefore run regularly: it also removes
 * played silence, closes loops and returns the sources of ended voices to the pool. The waiting
 * count has to match the number of voices without a source, so code that changes one must change
 * the other.
 */
#include "engine/audio/openal/OpenALBackend.h"

#include "engine/base/Log.h"

#include <AL/al.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h> // the browser's OpenAL has no extension header
#endif

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include <fmt/format.h>

namespace engine {
namespace {

// The longest silence queued in front of a clip, in samples (about 6 s at 44.1 HZ): a voice
// whose start needs more waits for Update instead.
constexpr std::int64_t MAX_SILENCE_SAMPLES = std::int64_t{1} << 18;
// The buffers for bits 0 to 17 add up to at most 2^18 - 1 samples. This is why a start qualifies
// only while its silence is strictly below MAX_SILENCE_SAMPLES; the two constants must change
// together.
constexpr int SILENCE_BITS = 18;

// Several back ends may exist at once (tests make one after another, and a loopback next to a
// device); OpenAL's calls act on the current context, so every entry point makes its own current.
void MakeCurrent(ALCcontext* context) {
    if (alcGetCurrentContext() != context) {
        alcMakeContextCurrent(context);
    }
}

// A delay of 0.5 s at 44100 Hz and pitch 2 needs 44100 samples, because the source consumes them
// twice as fast. A start time already past gives 0, so the clip begins at once from its first
// sample rather than partway in.
std::int64_t SilenceSamples(double delay, int sampleRate, float pitch) {
    if (!(delay > 0.0)) {
        return 0;
    }
    // The silence plays at the voice's pitch like the clip behind it.
    return std::llround(delay * static_cast<double>(sampleRate) * static_cast<double>(pitch));
}

// Returns the text as well as storing it, so Open can fill the caller's reason and log the same
// line in one expression. A null `reason` is allowed.
std::string Fail(std::string* reason, std::string text) {
    if (reason != nullptr) {
        *reason = text;
    }
    return text;
}

} // namespace

OpenALBackend::OpenALBackend(ALCdevice* device, ALCcontext* context, bool loopback)
    : _device(device), _context(context), _loopback(loopback) {}

std::unique_ptr<OpenALBackend> OpenALBackend::Open(std::string* reason) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        Log::Warning(Fail(reason, "Sound is off: no audio output device could be opened"));
        return nullptr;
    }
    // Until the back end object exists nothing owns the device, so a failure here has to close it
    // by hand. Once the object is built, its destructor closes both context and device, which is
    // why the Init failure below only returns.
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr) {
        alcCloseDevice(device);
        Log::Warning(Fail(reason, "Sound is off: the audio device refused a playback context"));
        return nullptr;
    }
    std::unique_ptr<OpenALBackend> backend(new OpenALBackend(device, context, false));
    std::string why;
    if (!backend->Init(&why)) {
        Log::Warning(Fail(reason, "Sound is off: " + why));
        return nullptr;
    }
    return backend;
}

std::unique_ptr<OpenALBackend> OpenALBackend::OpenLoopback(int sampleRate, std::string* reason) {
#if defined(ALC_SOFT_loopback)
    // The extension is queried with a null device because it has to be known before a loopback
    // device can be opened.
    if (sampleRate <= 0 || alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        Fail(reason, "OpenAL offers no loopback device at this rate");
        return nullptr;
    }
    const auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (openLoopback == nullptr) {
        Fail(reason, "OpenAL offers no loopback device");
        return nullptr;
    }
    ALCdevice* device = openLoopback(nullptr);
    if (device == nullptr) {
        Fail(reason, "the loopback device could not be opened");
        return nullptr;
    }
    // The format has to be confirmed before the context is created, since the attributes below ask
    // for exactly this rate in mono float. RenderMix relies on that format when it passes a plain
    // float span.
    const auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(device, "alcIsRenderFormatSupportedSOFT"));
    const auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    if (supported == nullptr || render == nullptr ||
        supported(device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        alcCloseDevice(device);
        Fail(reason, fmt::format("the loopback device cannot mix mono float samples at {} Hz", sampleRate));
        return nullptr;
    }
    // A list of key and value pairs that OpenAL reads up to the closing 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        alcCloseDevice(device);
        Fail(reason, "the loopback device refused a context");
        return nullptr;
    }
    std::unique_ptr<OpenALBackend> backend(new OpenALBackend(device, context, true));
    backend->_render = reinterpret_cast<RenderFn>(render);
    std::string why;
    if (!backend->Init(&why)) {
        Fail(reason, why);
        return nullptr;
    }
    return backend;
#else
    (void)sampleRate;
    Fail(reason, "OpenAL offers no loopback device here");
    return nullptr;
#endif
}

// `reason` must not be null here, unlike in the public functions; both callers pass the address of
// a local string.
bool OpenALBackend::Init(std::string* reason) {
    if (alcMakeContextCurrent(_context) != ALC_TRUE) {
        *reason = "the audio context could not be made current";
        return false;
    }
    if (const ALCchar* name = alcGetString(_device, ALC_DEVICE_SPECIFIER); name != nullptr) {
        _deviceName = name;
    }
#if defined(AL_FORMAT_MONO_FLOAT32)
    _floatFormat = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
#endif
#if defined(ALC_SOFT_device_clock)
    if (alcIsExtensionPresent(_device, "ALC_SOFT_device_clock") == ALC_TRUE) {
        _deviceClock = reinterpret_cast<DeviceClockFn>(alcGetProcAddress(_device, "alcGetInteger64vSOFT"));
    }
    // The lookup may still yield null, in which case AudioTime falls back to the steady clock. The
    // origin is subtracted later, so audio time counts from about this point rather than from the
    // device's own zero.
    if (_deviceClock != nullptr) {
        _deviceClock(_device, ALC_DEVICE_CLOCK_SOFT, 1, &_clockOrigin);
    }
#endif
    _steadyOrigin = std::chrono::steady_clock::now();
    // The pool can never hold more than MAX_SOURCES entries, so returning a source in Release does
    // not reallocate.
    _freeSources.reserve(MAX_SOURCES);
    // Clears any error left by the probing above, so that it is not blamed on a later call.
    alGetError();
    return true;
}

// Order matters: OpenAL refuses to delete a buffer that is still attached to a source. Releasing
// the voices first detaches their buffers and moves their sources into the free list, so one loop
// can then delete all sources before the buffers go.
OpenALBackend::~OpenALBackend() {
    MakeCurrent(_context);
    for (auto& [id, voice] : _voices) {
        if (voice.source != 0) {
            Release(voice);
        }
    }
    _voices.clear();
    for (const unsigned source : _freeSources) {
        alDeleteSources(1, &source);
    }
    for (auto& [rate, buffers] : _silence) {
        for (const unsigned buffer : buffers) {
            if (buffer != 0) {
                alDeleteBuffers(1, &buffer);
            }
        }
    }
    for (const Clip& clip : _clips) {
        if (clip.buffer != 0) {
            alDeleteBuffers(1, &clip.buffer);
        }
    }
    // A context must not be current when it is destroyed. Leaving none current does not disturb
    // other back ends, since they select their own context on entry.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

AudioClipId OpenALBackend::CreateClip(const AudioClipDesc& clip) {
    if (clip.sampleRate <= 0 || clip.samples.empty()) {
        return 0; // nothing to play: this back end needs the samples
    }
    MakeCurrent(_context);
    // OpenAL keeps an error until it is read, so reading it first makes the checks below report
    // only this function's calls.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    const auto count = static_cast<ALsizei>(clip.samples.size());
#if defined(AL_FORMAT_MONO_FLOAT32)
    if (_floatFormat) {
        alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, clip.samples.data(),
                     count * static_cast<ALsizei>(sizeof(float)), clip.sampleRate);
    }
#endif
    if (!_floatFormat) {
        // Without float support the samples become 16-bit: 0.5 turns into 16384 and -1 into
        // -32767, and values outside -1 to 1 are clamped first so they cannot wrap round. The
        // temporary vector may go afterwards because alBufferData copies the data.
        std::vector<std::int16_t> pcm(clip.samples.size());
        std::transform(clip.samples.begin(), clip.samples.end(), pcm.begin(), [](float s) {
            return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), count * static_cast<ALsizei>(sizeof(std::int16_t)),
                     clip.sampleRate);
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    _clips.push_back({buffer, clip.sampleRate, static_cast<std::int64_t>(clip.samples.size())});
    // The id is the index plus one, which keeps 0 free to mean failure. Clips are never removed,
    // so an id stays valid as long as the back end lives.
    return static_cast<AudioClipId>(_clips.size());
}

AudioVoiceId OpenALBackend::StartVoice(AudioClipId clipId, float volume, float pitch, bool loop,
                                       double startTime) {
    // The pitch test is written as a negated comparison so that NaN is refused along with zero and
    // negative values.
    if (clipId == 0 || clipId > _clips.size() || !(pitch > 0.0f) || !std::isfinite(pitch)) {
        return 0;
    }
    MakeCurrent(_context);
    Voice voice;
    voice.clip = clipId;
    voice.volume = std::max(volume, 0.0f);
    voice.pitch = pitch;
    voice.loop = loop;
    voice.startTime = startTime;
    const double delay = startTime - AudioTime();
    // Both limits count. At 44100 Hz and pitch 6, a start exactly 1 s ahead is within the horizon
    // but needs 264600 samples of silence, more than the 262144 limit, so the voice waits until
    // the delay has shrunk.
    const bool due = delay <= SCHEDULE_HORIZON &&
                     SilenceSamples(delay, _clips[clipId - 1].sampleRate, pitch) < MAX_SILENCE_SAMPLES;
    if (due) {
        // The new voice is not in the map yet, so this sweep cannot touch it. If nothing has
        // ended, Begin finds no source and the call returns 0.
        if (_freeSources.empty() && _sourceCount >= MAX_SOURCES) {
            ReclaimEnded(); // out of sources between two Updates: take back those that ended
        }
        if (!Begin(voice, delay)) {
            return 0;
        }
    } else {
        ++_waitingCount;
    }
    const AudioVoiceId id = _nextVoice++;
    _voices.emplace(id, voice);
    return id;
}

void OpenALBackend::StopVoice(AudioVoiceId id) {
    const auto it = _voices.find(id);
    // A voice that ended may already have been erased by Update or ReclaimEnded, so stopping an
    // unknown id does nothing.
    if (it == _voices.end()) {
        return;
    }
    MakeCurrent(_context);
    if (it->second.source != 0) {
        Release(it->second);
    } else {
        --_waitingCount;
    }
    _voices.erase(it);
}

bool OpenALBackend::IsVoiceActive(AudioVoiceId id) const {
    const auto it = _voices.find(id);
    if (it == _voices.end()) {
        return false;
    }
    // Ended may query the source's state, which needs the right context even in this const method.
    MakeCurrent(_context);
    return !Ended(it->second);
}

double OpenALBackend::AudioTime() const {
#if defined(ALC_SOFT_device_clock)
    if (_deviceClock != nullptr) {
        std::int64_t nanoseconds = 0;
        _deviceClock(_device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
        return static_cast<double>(nanoseconds - _clockOrigin) * 1e-9;
    }
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _steadyOrigin).count();
}

void OpenALBackend::Update(double /*realSeconds*/) {
    MakeCurrent(_context);
    // First the voices that hold a source: drop silence that has played, let a loop loop, and
    // reclaim what ended. Then the waiting voices whose start has come within reach.
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& voice = it->second;
        if (voice.source == 0) {
            ++it;
            continue;
        }
        if (voice.silenceBuffers > 0) {
            ALint processed = 0;
            alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
            // The processed count can include the clip itself once it has played. Capping it at
            // the remaining silence keeps the clip's copies in the queue.
            const int drop = std::min(static_cast<int>(processed), voice.silenceBuffers);
            if (drop > 0) {
                // The names returned are ignored: the silence buffers stay owned by `_silence` and
                // are shared between voices. The vector only keeps its capacity from one Update to
                // the next.
                _unqueued.resize(static_cast<std::size_t>(drop));
                alSourceUnqueueBuffers(voice.source, drop, _unqueued.data());
                voice.silenceBuffers -= drop;
            }
            if (voice.silenceBuffers == 0 && voice.loop) {
                // The queue now holds two copies of the clip; looping the queue repeats it.
                alSourcei(voice.source, AL_LOOPING, AL_TRUE);
            }
        }
        if (voice.loop) {
            ALint state = AL_STOPPED;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                // The queue ran out before the loop could be closed (a long stall of the frame
                // loop, or a device hiccup): start the clip over, looping, rather than go quiet.
                alSourceStop(voice.source);
                // Emptying the queue first discards both clip copies and any silence left, so the
                // source then loops over a single buffer.
                alSourcei(voice.source, AL_BUFFER, 0);
                alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(_clips[voice.clip - 1].buffer));
                alSourcei(voice.source, AL_LOOPING, AL_TRUE);
                voice.silenceBuffers = 0;
                alSourcePlay(voice.source);
            }
        }
        if (Ended(voice)) {
            Release(voice);
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
    if (_waitingCount == 0) {
        return;
    }
    // The clock is read once for the whole pass, so waiting voices with the same start time and
    // clip rate get the same delay.
    const double now = AudioTime();
    // The map has no order, so when sources run short it is not necessarily the earliest start
    // that gets one.
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& voice = it->second;
        const double delay = voice.startTime - now;
        if (voice.source != 0 || delay > SCHEDULE_HORIZON ||
            SilenceSamples(delay, _clips[voice.clip - 1].sampleRate, voice.pitch) >= MAX_SILENCE_SAMPLES) {
            ++it;
            continue;
        }
        // Lowered before Begin because the voice stops waiting either way: it gains a source or is
        // erased.
        --_waitingCount;
        if (Begin(voice, delay)) {
            ++it;
        } else {
            it = _voices.erase(it); // no source: the voice is dropped, as if it had played
        }
    }
}

bool OpenALBackend::RenderMix(std::span<float> out) {
    if (!_loopback || _render == nullptr) {
        return false;
    }
    MakeCurrent(_context);
    // The count passed is in sample frames, which equals the span's size only because the loopback
    // context is mono.
    _render(_device, out.data(), static_cast<ALCsizei>(out.size()));
    return true;
}

// Changes neither the map nor the waiting count; on failure the caller must discard the voice,
// whose source is then 0.
bool OpenALBackend::Begin(Voice& voice, double delay) {
    const unsigned source = TakeSource();
    if (source == 0) {
        if (!_warnedNoSource) {
            _warnedNoSource = true;
            Log::Warning(
                fmt::format("Sound: all {} voices are in use; further sounds are dropped", MAX_SOURCES));
        }
        return false;
    }
    const Clip& clip = _clips[voice.clip - 1];
    alGetError();
    alSourcef(source, AL_GAIN, voice.volume);
    alSourcef(source, AL_PITCH, voice.pitch);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcei(source, AL_BUFFER, 0);

    // Silence as a sum of power-of-two buffers, so any start within reach is exact to the
    // sample without making a buffer per voice.
    const std::int64_t silence = SilenceSamples(delay, clip.sampleRate, voice.pitch);
    // Room for the worst case: one buffer for each silence bit plus two copies of the clip.
    ALuint queue[SILENCE_BITS + 2];
    int count = 0;
    // A silence of 5 samples is binary 101, so it queues the buffers of 4 and 1 samples and then
    // the clip.
    for (int bit = SILENCE_BITS - 1; bit >= 0; --bit) {
        if ((silence >> bit) & 1) {
            queue[count++] = Silence(clip.sampleRate, bit);
        }
    }
    voice.silenceBuffers = count;
    queue[count++] = clip.buffer;
    // Looping now would repeat the silence too, so the source plays through once until Update has
    // removed it. The second copy buys time for that: a 0.5 s clip at pitch 1 leaves about one
    // second after the silence ends.
    if (voice.loop && voice.silenceBuffers > 0) {
        queue[count++] = clip.buffer; // keeps sounding until Update closes the loop
    }
    alSourceQueueBuffers(source, count, queue);
    if (voice.loop && voice.silenceBuffers == 0) {
        alSourcei(source, AL_LOOPING, AL_TRUE);
    }
    alSourcePlay(source);
    // Set before the error check so that Release can return the source if any call since the
    // alGetError above failed, including those made in Silence.
    voice.source = source;
    if (alGetError() != AL_NO_ERROR) {
        Release(voice);
        return false;
    }
    return true;
}

// Needs a voice that holds a source. Afterwards the voice looks like a waiting one, so callers
// erase or drop it at once; keeping it in the map would put the waiting count out of step.
void OpenALBackend::Release(Voice& voice) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_LOOPING, AL_FALSE);
    // OpenAL allows this only on a source that is not playing, hence the stop first.
    alSourcei(voice.source, AL_BUFFER, 0); // unqueues everything, silence included
    _freeSources.push_back(voice.source);
    voice.source = 0;
    voice.silenceBuffers = 0;
}

bool OpenALBackend::Ended(const Voice& voice) const {
    if (voice.source == 0) {
        return false; // waiting for its start
    }
    if (voice.loop) {
        return false; // until stopped
    }
    // Starts as stopped, so a failed query counts the voice as ended and its source is not held
    // forever.
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

void OpenALBackend::ReclaimEnded() {
    for (auto it = _voices.begin(); it != _voices.end();) {
        if (Ended(it->second)) {
            Release(it->second);
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned OpenALBackend::TakeSource() {
    if (!_freeSources.empty()) {
        const unsigned source = _freeSources.back();
        _freeSources.pop_back();
        return source;
    }
    // `_sourceCount` counts sources ever created, not those in use. It never falls, because
    // released sources go to the free list instead of being deleted.
    if (_sourceCount >= MAX_SOURCES) {
        return 0;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    ++_sourceCount;
    // Sounds are not placed in space: every source sits on the listener and never fades away.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    return source;
}

// Buffers are cached per rate and size and may sit in several queues at once. A fully used rate
// holds 262143 samples, about 1 MB as floats, until the back end is destroyed.
unsigned OpenALBackend::Silence(int sampleRate, int bit) {
    std::vector<unsigned>& buffers = _silence[sampleRate];
    if (buffers.empty()) {
        buffers.assign(SILENCE_BITS, 0u);
    }
    unsigned& buffer = buffers[static_cast<std::size_t>(bit)];
    if (buffer == 0) {
        // A queue takes only buffers of one format, so the silence matches the clips'.
        alGenBuffers(1, &buffer);
        const std::size_t samples = std::size_t{1} << bit;
#if defined(AL_FORMAT_MONO_FLOAT32)
        if (_floatFormat) {
            const std::vector<float> zeros(samples, 0.0f);
            alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, zeros.data(),
                         static_cast<ALsizei>(samples * sizeof(float)), sampleRate);
            return buffer;
        }
#endif
        const std::vector<std::int16_t> zeros(samples, 0);
        alBufferData(buffer, AL_FORMAT_MONO16, zeros.data(),
                     static_cast<ALsizei>(samples * sizeof(std::int16_t)), sampleRate);
    }
    return buffer;
}

} // namespace engine
