/*
 * Maps group names to clips held by a sound back end and starts voices from them. RegisterGroup
 * hands each variation to the back end and keeps the returned ids; Play and PlayScheduled both go
 * through Start, which picks the variation and records the new voice in its group. Stop, StopAll
 * and the destructor end voices from those lists, and Update prunes them. The back end must
 * outlive the manager, since even the destructor calls it.
 */
#include "engine/audio/SoundManager.h"

#include "engine/base/Errors.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

namespace engine {
namespace {
SoundManager* g_current = nullptr;
} // namespace

SoundManager::SoundManager(AudioBackend& backend) : _backend(backend) {}

SoundManager::~SoundManager() {
    for (auto& [name, group] : _groups) {
        for (AudioVoiceId voice : group.voices) {
            _backend.StopVoice(voice);
        }
    }
    // Clears the pointer only if it is this manager, so one installed since stays current.
    if (g_current == this) {
        g_current = nullptr;
    }
}

bool SoundManager::RegisterGroup(const SoundGroupDesc& desc, std::vector<std::string>* errors) {
    const auto refuse = [errors](std::string why) {
        AppendError(errors, std::move(why));
        return false;
    };
    if (desc.name.empty()) {
        return refuse("a sound group needs a name");
    }
    if (_groups.contains(desc.name)) {
        return refuse(fmt::format("sound group '{}' is registered twice", desc.name));
    }
    // All variations are checked before the first clip is created, so a group that fails these
    // checks never reaches the back end.
    for (std::size_t i = 0; i < desc.variations.size(); ++i) {
        const SoundVariationDesc& v = desc.variations[i];
        if (v.sampleRate <= 0) {
            return refuse(fmt::format("sound group '{}', variation {}: the sample rate must be positive",
                                      desc.name, i));
        }
        if (v.samples.empty() && v.lengthSamples < 0) {
            return refuse(
                fmt::format("sound group '{}', variation {}: the length must not be negative", desc.name, i));
        }
    }
    Group group;
    group.volume = std::max(desc.volume, 0.0f);
    group.loop = desc.loop;
    for (std::size_t i = 0; i < desc.variations.size(); ++i) {
        const SoundVariationDesc& v = desc.variations[i];
        AudioClipDesc clip;
        clip.group = desc.name;
        clip.variation = static_cast<int>(i);
        clip.lengthSamples =
            v.samples.empty() ? v.lengthSamples : static_cast<std::int64_t>(v.samples.size());
        clip.sampleRate = v.sampleRate;
        clip.samples = v.samples;
        const AudioClipId id = _backend.CreateClip(clip);
        if (id == 0) {
            return refuse(fmt::format("sound group '{}', variation {}: the sound back end refused the clip",
                                      desc.name, i));
        }
        group.variations.push_back({id, clip.lengthSamples, clip.sampleRate});
    }
    // The group becomes visible only now, once every clip was accepted, so Start never meets a
    // half-built one.
    _groups.emplace(desc.name, std::move(group));
    return true;
}

bool SoundManager::HasGroup(std::string_view group) const {
    return _groups.find(group) != _groups.end();
}

std::optional<PlayingSound> SoundManager::Play(std::string_view group, float volume,
                                               std::optional<float> pitch) {
    // The present audio time counts as not in the future, so the back end starts the voice at
    // once.
    return Start(group, volume, pitch.value_or(1.0f), _backend.AudioTime());
}

std::optional<PlayingSound> SoundManager::PlayScheduled(std::string_view group, double audioTime,
                                                        float volume, float pitch) {
    return Start(group, volume, pitch, audioTime);
}

std::optional<PlayingSound> SoundManager::Start(std::string_view name, float volume, float pitch,
                                                double startTime) {
    const auto it = _groups.find(name);
    if (it == _groups.end() || it->second.variations.empty()) {
        return std::nullopt;
    }
    Group& group = it->second;
    const std::size_t index = group.next;
    // With three variations the turns go 0, 1, 2, 0. The turn moves on before the voice is
    // requested, so a refused start uses it up too. The empty check above keeps the divisor from
    // being zero.
    group.next = (group.next + 1) % group.variations.size();
    const Variation& variation = group.variations[index];
    // A pitch that is not a positive number would stop or reverse time; such a call plays at 1.
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) {
        pitch = 1.0f;
    }
    // A group at 0.5 played at 0.8 gives 0.4; a negative volume counts as 0.
    const float gain = group.volume * std::max(volume, 0.0f);
    const AudioVoiceId voice = _backend.StartVoice(variation.clip, gain, pitch, group.loop, startTime);
    if (voice == 0) {
        return std::nullopt;
    }
    group.voices.push_back(voice);
    return PlayingSound{voice, static_cast<int>(index), variation.lengthSamples, variation.sampleRate};
}

void SoundManager::Stop(std::string_view name) {
    const auto it = _groups.find(name);
    if (it == _groups.end()) {
        return;
    }
    for (AudioVoiceId voice : it->second.voices) {
        _backend.StopVoice(voice);
    }
    it->second.voices.clear();
}

void SoundManager::StopAll() {
    for (auto& [name, group] : _groups) {
        for (AudioVoiceId voice : group.voices) {
            _backend.StopVoice(voice);
        }
        group.voices.clear();
    }
}

int SoundManager::ActiveCount(std::string_view name) const {
    const auto it = _groups.find(name);
    if (it == _groups.end()) {
        return 0;
    }
    // Asks the back end about each voice, because the list can still hold ones that ended since
    // the last Update.
    return static_cast<int>(std::count_if(it->second.voices.begin(), it->second.voices.end(),
                                          [this](AudioVoiceId v) { return _backend.IsVoiceActive(v); }));
}

void SoundManager::Update(double realSeconds) {
    // The back end moves first, so voices that end in this frame are pruned in the same call. A
    // negative time counts as 0.
    _backend.Update(std::max(realSeconds, 0.0));
    for (auto& [name, group] : _groups) {
        std::erase_if(group.voices, [this](AudioVoiceId v) { return !_backend.IsVoiceActive(v); });
    }
}

void SoundManager::BeginFrame() {
    // Unscaled, so the back end's clock runs on while the time scale slows or stops game time.
    Update(Time::UnscaledDeltaTime());
}

SoundManager* SoundManager::Current() {
    return g_current;
}

SoundManager* SoundManager::SetCurrent(SoundManager* manager) {
    return std::exchange(g_current, manager);
}

} // namespace engine
