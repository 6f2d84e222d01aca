#pragma once
// Forward declarations of the sound module, for headers that only pass it around.
#include <cstdint>

namespace engine {
class AudioBackend;
class NullAudioBackend;
class SoundManager;
struct AudioClipDesc;
struct SoundGroupDesc;
struct SoundVariationDesc;
struct PlayingSound;
using AudioClipId = std::uint32_t;  // 0 names no clip
using AudioVoiceId = std::uint64_t; // 0 names no voice
} // namespace engine
