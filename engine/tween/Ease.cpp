/*
 * Turns progress t into the eased fraction of a change, and maps eases to and from their names.
 * Evaluate settles the ends first and then picks a formula; the in-out forms run an "in" curve
 * over the first half and an "out" curve over the second, meeting at 0.5. ReadEase finds an ease
 * by comparing the node's text with EaseName, so both directions share one table.
 */
#include "engine/tween/Ease.h"

#include "engine/data/Node.h"

#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;

// Multiplies n - 1 times, so n must be at least 1: Power(0.5, 3) is 0.125.
float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) {
        r *= t;
    }
    return r;
}

float InPower(float t, int n) {
    return Power(t, n);
}
// InPower turned about the centre: for t = 0.5 and n = 2 it gives 1 - 0.25 = 0.75.
float OutPower(float t, int n) {
    return 1.0f - Power(1.0f - t, n);
}
// Each half is a power curve at double speed and half height. With n = 2, t = 0.25 gives 0.5 *
// 0.25 = 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, int n) {
    if (t < 0.5f) {
        return 0.5f * Power(2.0f * t, n);
    }
    return 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

// Four parabolas, each shifted to its own lowest point, with the added constant as the height
// there. As n equals d * d, the first reaches exactly 1 at t = 1/d, and the second starts and ends
// at 1 around its low of 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic swings: the amplitude can only grow the swing; below 1 it falls back to 1 with the
// phase that starts the wave at zero (the classic formulation).
struct Elastic {
    float a;
    float p;
    float s;
};

// Picks the shift s so that a * sin(2π * s / p) is 1, which makes OutElastic start at 0 and
// InElastic end at 1. An amplitude of 2 gives asin(0.5) = π/6, so s = p/12. Below 1 the asin would
// have no result, hence the raised amplitude with s = p/4. A period of zero or less selects the
// default.
Elastic MakeElastic(const EaseParams& params, float defaultPeriod) {
    Elastic e{params.amplitude, params.period > 0.0f ? params.period : defaultPeriod, 0.0f};
    if (e.a < 1.0f) {
        e.a = 1.0f;
        e.s = e.p / 4.0f;
    } else {
        e.s = e.p / (2.0f * PI) * std::asin(1.0f / e.a);
    }
    return e;
}

// The factor grows from 2^-10 at the start to 1 at the end, so the swings widen towards t = 1.
float InElastic(float t, const Elastic& e) {
    const float u = t - 1.0f;
    return -(e.a * std::exp2(10.0f * u) * std::sin((u - e.s) * 2.0f * PI / e.p));
}

float OutElastic(float t, const Elastic& e) {
    return e.a * std::exp2(-10.0f * t) * std::sin((t - e.s) * 2.0f * PI / e.p) + 1.0f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, EaseParams{});
}

float Evaluate(Ease ease, float t, const EaseParams& params) {
    // The ends are exact here because some formulas miss them: InExpo would give 2^-10, about
    // 0.001, at t = 0. This also keeps the square roots below in range. Between the ends, the back
    // and elastic eases can leave 0..1.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::OutSine:
        return std::sin(t * PI / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(PI * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return InPower(t, 2);
    case Ease::OutQuad:
        return OutPower(t, 2);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return InPower(t, 3);
    case Ease::OutCubic:
        return OutPower(t, 3);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InQuart:
        return InPower(t, 4);
    case Ease::OutQuart:
        return OutPower(t, 4);
    case Ease::InOutQuart:
        return InOutPower(t, 4);
    case Ease::InQuint:
        return InPower(t, 5);
    case Ease::OutQuint:
        return OutPower(t, 5);
    case Ease::InOutQuint:
        return InOutPower(t, 5);
    case Ease::InExpo:
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(10.0f - 20.0f * t)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) / 2.0f;
    case Ease::InBack: {
        const float s = params.overshoot;
        // Negative while t is below s / (s + 1): with s = 1, t = 0.25 gives 0.0625 * -0.5 =
        // -0.03125.
        return t * t * ((s + 1.0f) * t - s);
    }
    case Ease::OutBack: {
        const float s = params.overshoot;
        const float u = t - 1.0f;
        return 1.0f + u * u * ((s + 1.0f) * u + s);
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, and the larger overshoot makes up for that: 1.70158
        // dips to about -0.1 both here and in InBack.
        const float s = params.overshoot * 1.525f;
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((s + 1.0f) * u - s) / 2.0f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((s + 1.0f) * u + s) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        return InElastic(t, MakeElastic(params, 0.3f));
    case Ease::OutElastic:
        return OutElastic(t, MakeElastic(params, 0.3f));
    case Ease::InOutElastic: {
        // Each half runs at double speed, so a period of 0.45 covers 0.225 of t.
        const Elastic e = MakeElastic(params, 0.45f);
        return t < 0.5f ? InElastic(2.0f * t, e) / 2.0f : (OutElastic(2.0f * t - 1.0f, e) + 1.0f) / 2.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value without a case above, which then plays as linear.
    return t;
}

const char* EaseName(Ease ease) {
    // Indexed by the enum's value, so the order must match Ease; a name out of place would make
    // ReadEase pick the wrong curve.
    static const char* const NAMES[EASE_COUNT] = {
        "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce",
    };
    const int i = static_cast<int>(ease);
    return i >= 0 && i < EASE_COUNT ? NAMES[i] : "?";
}

Ease ReadEase(const data::Node& node) {
    if (node.IsString()) {
        const std::string name = node.String();
        for (int i = 0; i < EASE_COUNT; ++i) {
            // The match is exact, including case: "outquad" is not found.
            if (name == EaseName(static_cast<Ease>(i))) {
                return static_cast<Ease>(i);
            }
        }
    }
    // Both a node that is not a string and an unknown name end up here.
    node.ReportExpected("an ease name such as \"OutQuad\"");
    return DEFAULT_EASE;
}

} // namespace engine
