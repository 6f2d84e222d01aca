#pragma once
// Forward declarations of the haptics module.
namespace engine {
class Haptics;
class RecordingHaptics;
enum class HapticPreset;
} // namespace engine
