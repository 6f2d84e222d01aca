#pragma once
// Forward declarations of the tween module, for headers that only pass handles around.
#include <cstdint>

namespace engine {
enum class Ease : std::uint8_t;
enum class LoopType : std::uint8_t;
enum class RotateMode : std::uint8_t;
struct EaseParams;
struct TweenId;
class AnimationCurve;
class TweenHandle;
class Tween;
class Sequence;
class TweenWait;
class TweenManager;
} // namespace engine
