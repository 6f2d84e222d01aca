#pragma once
// Easing: how a tween's progress (0..1 of its time) maps to the fraction of its change.
//
// Every standard ease is a closed formula with Ease(0) = 0 and Ease(1) = 1 exactly; Back and
// Elastic overshoot in between. Back's overshoot and Elastic's amplitude and period can be set
// per tween (EaseParams); the defaults are the usual 1.70158, 1 and 0.3 (0.45 for InOutElastic).
//
// Ease DOES NOT clamp what Back or Elastic return inside (0, 1): overshoot is the point.
#include "engine/data/Fwd.h"

#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

constexpr Ease DEFAULT_EASE = Ease::OutQuad; // of every tween that names no ease
constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

struct EaseParams {
    float overshoot = 1.70158f; // Back: how far it pulls back / shoots past
    float amplitude = 1.0f;     // Elastic: peak of the swing, at least 1
    float period = 0.0f;        // Elastic: seconds of one swing per second of tween; 0 = default
};

// The eased fraction at progress `t`; t outside 0..1 is clamped first.
float Evaluate(Ease ease, float t);
float Evaluate(Ease ease, float t, const EaseParams& params);

const char* EaseName(Ease ease); // "OutQuad", for logs and the debug panel

// An ease named in a data file ("OutQuad"); an unknown name is reported like any other bad value
// (see engine/data/Readers.h) and reads as DEFAULT_EASE.
Ease ReadEase(const data::Node& node);

} // namespace engine
