/*
 * Checks the easing functions and keyframe curves against values worked out independently. A table
 * of points pins the shape of each ease, and separate tests cover the exact end values, the
 * parameters of Back and Elastic, and the reading of ease names from JSON. The curve tests cover
 * interpolation between keys, the helper constructors, the empty curve and stepped spans.
 * Calculated values are compared with a small tolerance, while end points and held values must
 * match exactly.
 */
#include "engine/tween/Ease.h"
#include "engine/tween/AnimationCurve.h"

#include "engine/data/Document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::AnimationCurve;
using engine::Ease;
using engine::EaseParams;
using engine::Keyframe;

namespace {

// One expected point of an ease. For example, InQuad at 0.2 is 0.2 squared, 0.04, and InOutQuad at
// 0.8 is 1 - 2 * 0.2^2 = 0.92.
struct EaseCase {
    Ease ease;
    float t;
    float expected; // the closed formula, worked out in double precision
};

// Several points of every ease, Back and Elastic with their default parameters. Elastic and
// Bounce get more points because their shapes change within the span.
const EaseCase EASE_CASES[] = {
    // clang-format off
    {Ease::Linear, 0.20f, 0.2000000f}, {Ease::Linear, 0.50f, 0.5000000f}, {Ease::Linear, 0.80f, 0.8000000f},
    {Ease::InSine, 0.20f, 0.0489435f}, {Ease::InSine, 0.50f, 0.2928932f}, {Ease::InSine, 0.80f, 0.6909830f},
    {Ease::OutSine, 0.20f, 0.3090170f}, {Ease::OutSine, 0.50f, 0.7071068f}, {Ease::OutSine, 0.80f, 0.9510565f},
    {Ease::InOutSine, 0.20f, 0.0954915f}, {Ease::InOutSine, 0.50f, 0.5000000f}, {Ease::InOutSine, 0.80f, 0.9045085f},
    {Ease::InQuad, 0.20f, 0.0400000f}, {Ease::InQuad, 0.50f, 0.2500000f}, {Ease::InQuad, 0.80f, 0.6400000f},
    {Ease::OutQuad, 0.20f, 0.3600000f}, {Ease::OutQuad, 0.50f, 0.7500000f}, {Ease::OutQuad, 0.80f, 0.9600000f},
    {Ease::InOutQuad, 0.20f, 0.0800000f}, {Ease::InOutQuad, 0.50f, 0.5000000f}, {Ease::InOutQuad, 0.80f, 0.9200000f},
    {Ease::InCubic, 0.20f, 0.0080000f}, {Ease::InCubic, 0.50f, 0.1250000f}, {Ease::InCubic, 0.80f, 0.5120000f},
    {Ease::OutCubic, 0.20f, 0.4880000f}, {Ease::OutCubic, 0.50f, 0.8750000f}, {Ease::OutCubic, 0.80f, 0.9920000f},
    {Ease::InOutCubic, 0.20f, 0.0320000f}, {Ease::InOutCubic, 0.50f, 0.5000000f}, {Ease::InOutCubic, 0.80f, 0.9680000f},
    {Ease::InQuart, 0.20f, 0.0016000f}, {Ease::InQuart, 0.50f, 0.0625000f}, {Ease::InQuart, 0.80f, 0.4096000f},
    {Ease::OutQuart, 0.20f, 0.5904000f}, {Ease::OutQuart, 0.50f, 0.9375000f}, {Ease::OutQuart, 0.80f, 0.9984000f},
    {Ease::InOutQuart, 0.20f, 0.0128000f}, {Ease::InOutQuart, 0.50f, 0.5000000f}, {Ease::InOutQuart, 0.80f, 0.9872000f},
    {Ease::InQuint, 0.20f, 0.0003200f}, {Ease::InQuint, 0.50f, 0.0312500f}, {Ease::InQuint, 0.80f, 0.3276800f},
    {Ease::OutQuint, 0.20f, 0.6723200f}, {Ease::OutQuint, 0.50f, 0.9687500f}, {Ease::OutQuint, 0.80f, 0.9996800f},
    {Ease::InOutQuint, 0.20f, 0.0051200f}, {Ease::InOutQuint, 0.50f, 0.5000000f}, {Ease::InOutQuint, 0.80f, 0.9948800f},
    {Ease::InExpo, 0.20f, 0.0039062f}, {Ease::InExpo, 0.50f, 0.0312500f}, {Ease::InExpo, 0.80f, 0.2500000f},
    {Ease::OutExpo, 0.20f, 0.7500000f}, {Ease::OutExpo, 0.50f, 0.9687500f}, {Ease::OutExpo, 0.80f, 0.9960938f},
    {Ease::InOutExpo, 0.20f, 0.0078125f}, {Ease::InOutExpo, 0.50f, 0.5000000f}, {Ease::InOutExpo, 0.80f, 0.9921875f},
    {Ease::InCirc, 0.20f, 0.0202041f}, {Ease::InCirc, 0.50f, 0.1339746f}, {Ease::InCirc, 0.80f, 0.4000000f},
    {Ease::OutCirc, 0.20f, 0.6000000f}, {Ease::OutCirc, 0.50f, 0.8660254f}, {Ease::OutCirc, 0.80f, 0.9797959f},
    {Ease::InOutCirc, 0.20f, 0.0417424f}, {Ease::InOutCirc, 0.50f, 0.5000000f}, {Ease::InOutCirc, 0.80f, 0.9582576f},
    {Ease::InBack, 0.20f, -0.0464506f}, {Ease::InBack, 0.50f, -0.0876975f}, {Ease::InBack, 0.80f, 0.2941978f},
    {Ease::OutBack, 0.20f, 0.7058022f}, {Ease::OutBack, 0.50f, 1.0876975f}, {Ease::OutBack, 0.80f, 1.0464506f},
    {Ease::InOutBack, 0.20f, -0.0925557f}, {Ease::InOutBack, 0.50f, 0.5000000f}, {Ease::InOutBack, 0.80f, 1.0925557f},
    {Ease::InElastic, 0.15f, 0.0013811f}, {Ease::InElastic, 0.40f, 0.0156250f}, {Ease::InElastic, 0.50f, -0.0156250f},
    {Ease::InElastic, 0.70f, 0.1250000f}, {Ease::InElastic, 0.90f, -0.2500000f},
    {Ease::OutElastic, 0.15f, 1.3535534f}, {Ease::OutElastic, 0.40f, 1.0312500f}, {Ease::OutElastic, 0.50f, 1.0156250f},
    {Ease::OutElastic, 0.70f, 1.0039062f}, {Ease::OutElastic, 0.90f, 0.9980469f},
    {Ease::InOutElastic, 0.15f, -0.0036707f}, {Ease::InOutElastic, 0.40f, -0.1174616f}, {Ease::InOutElastic, 0.50f, 0.5000000f},
    {Ease::InOutElastic, 0.70f, 0.9760611f}, {Ease::InOutElastic, 0.90f, 0.9996608f},
    {Ease::InBounce, 0.15f, 0.0548438f}, {Ease::InBounce, 0.40f, 0.2275000f}, {Ease::InBounce, 0.50f, 0.2343750f},
    {Ease::InBounce, 0.70f, 0.3193750f}, {Ease::InBounce, 0.90f, 0.9243750f},
    {Ease::OutBounce, 0.15f, 0.1701562f}, {Ease::OutBounce, 0.40f, 0.9100000f}, {Ease::OutBounce, 0.50f, 0.7656250f},
    {Ease::OutBounce, 0.70f, 0.9306250f}, {Ease::OutBounce, 0.90f, 0.9881250f},
    {Ease::InOutBounce, 0.15f, 0.0346875f}, {Ease::InOutBounce, 0.40f, 0.3487500f}, {Ease::InOutBounce, 0.50f, 0.5000000f},
    {Ease::InOutBounce, 0.70f, 0.9550000f}, {Ease::InOutBounce, 0.90f, 0.9700000f},
    // clang-format on
};

TEST(Ease, EveryEaseMatchesItsClosedFormula) {
    // Counts the table's points per ease, using the enum value as index; the values must therefore
    // run from 0 to EASE_COUNT - 1 without gaps.
    int covered[engine::EASE_COUNT] = {};
    for (const EaseCase& c : EASE_CASES) {
        // The table is rounded to seven decimals, so the tolerance mainly leaves room for float
        // arithmetic in Evaluate.
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 2e-6f)
            << engine::EaseName(c.ease) << " at " << c.t;
        ++covered[static_cast<int>(c.ease)];
    }
    // Without this loop a newly added ease would go untested unnoticed; it fails until the table
    // has at least three points for it.
    for (int i = 0; i < engine::EASE_COUNT; ++i) {
        EXPECT_GE(covered[i], 3) << engine::EaseName(static_cast<Ease>(i)) << " needs points in the table";
    }
}

// Exact comparison is deliberate here, because a closed formula need not hit the ends by itself:
// 2^(10(t - 1)), which gives InExpo's points in the table, is 1/1024 at t = 0, not 0. Clamping
// applies to t and not to the result, since Back and Elastic leave the range 0 to 1 inside the
// span.
TEST(Ease, EveryEaseIsExactAtBothEndsAndClampsOutside) {
    for (int i = 0; i < engine::EASE_COUNT; ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(engine::Evaluate(e, 0.0f), 0.0f) << engine::EaseName(e);
        EXPECT_EQ(engine::Evaluate(e, 1.0f), 1.0f) << engine::EaseName(e);
        EXPECT_EQ(engine::Evaluate(e, -0.5f), 0.0f) << engine::EaseName(e);
        EXPECT_EQ(engine::Evaluate(e, 1.5f), 1.0f) << engine::EaseName(e);
    }
}

TEST(Ease, BackOvershootAndElasticShapeFollowTheirParameters) {
    EaseParams back;
    // By the formula below this gives 1 - 4 * 0.125 + 3 * 0.25 = 1.25. With the default overshoot
    // the same point is 1.0876975, so a parameter that was ignored would show.
    back.overshoot = 3.0f;
    // 1 + (s + 1)(t - 1)^3 + s (t - 1)^2 at t = 0.5, s = 3
    EXPECT_NEAR(engine::Evaluate(Ease::OutBack, 0.5f, back), 1.25f, 1e-6f);

    EaseParams elastic;
    // Here s is 0.5 / 2pi * asin(0.5) = 1/24. The sine of (0.3 - 1/24) * 4pi is about -0.10453,
    // its factor is 2 * 2^-3 = 0.25, and the result is 1 - 0.02613 = 0.97387.
    elastic.amplitude = 2.0f;
    elastic.period = 0.5f;
    // a 2^(-10t) sin((t - s) 2pi / p) + 1 with s = p / (2pi) asin(1 / a), at t = 0.3
    EXPECT_NEAR(engine::Evaluate(Ease::OutElastic, 0.3f, elastic), 0.9738679f, 1e-5f);
}

// A key lists time, value, incoming tangent and outgoing tangent. A span uses the outgoing tangent
// of its left key and the incoming one of its right key, so the middle key has a different slope
// on each side.
TEST(AnimationCurve, InterpolatesEachSpanByItsKeysAndTangents) {
    // Three keys, so both spans and the choice between them are exercised.
    const AnimationCurve curve({{2, 3, -1, 0.5f}, {0, 1, 0, 2}, {3, 0, 4, 0}}); // given out of order
    // At time 1, halfway through the span from 0 to 2, the weights are 0.5 for the values and
    // 0.125 and -0.125 for the tangents, which are scaled by the span's length of 2: 0.5 * 1 +
    // 0.125 * 2 * 2 + 0.5 * 3 - 0.125 * 2 * -1 = 2.75. At 2.75 the curve dips below 0 because it
    // reaches the last key with slope 4. The second row holds the keys themselves and times
    // outside them, where the nearest end value applies.
    const struct {
        float time;
        float expected; // cubic Hermite of the span, worked out by hand
    } cases[] = {{0.5f, 1.96875f}, {1.0f, 2.75f}, {1.5f, 3.15625f}, {2.5f, 1.0625f}, {2.75f, -0.0703125f},
                 {0.0f, 1.0f},     {2.0f, 3.0f},  {3.0f, 0.0f},     {-1.0f, 1.0f},   {9.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
    }
}

TEST(AnimationCurve, HelpersMakeALineAndAnSCurve) {
    // The arguments are start time, start value, end time and end value. The line climbs from 2 to
    // 10 in 4 units of time, so t = 0.25 means time 1 and value 4.
    const AnimationCurve line = AnimationCurve::Linear(0, 2, 4, 10);
    const AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        EXPECT_NEAR(line.Evaluate(t * 4), 2 + 8 * t, 1e-5f);
        // With flat tangents at both ends the Hermite form reduces to 3t^2 - 2t^3; at t = 0.25
        // that is 0.1875 - 0.03125 = 0.15625.
        EXPECT_NEAR(s.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f);
    }
    // A curve without keys evaluates to 0 instead of failing.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

// An infinite tangent cannot go through the Hermite formula, where it would make the result
// infinite or NaN, so such a span has to be handled separately. One infinite tangent is enough:
// the right key's incoming tangent is 0 here.
TEST(AnimationCurve, InfiniteTangentHoldsTheValueAcrossTheSpan) {
    AnimationCurve step;
    step.AddKey({0, 1, 0, std::numeric_limits<float>::infinity()});
    step.AddKey({1, 5, 0, 0});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    // The new value applies from the key's own time on, so the jump comes exactly at 1 and not
    // after it.
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

// Data files name eases as EaseName spells them; anything else is a fault that names the file.
TEST(Ease, ReadByNameFromADataFile) {
    // Goes through each ease, so a name that EaseName writes but ReadEase does not recognise fails
    // here.
    for (int i = 0; i < engine::EASE_COUNT; ++i) {
        const auto ease = static_cast<Ease>(i);
        auto document = engine::data::Document::Parse(
            std::string(R"({"ease": ")") + engine::EaseName(ease) + "\"}", "e.json");
        // Comparing the value is not enough, because a failed read returns DEFAULT_EASE and would
        // look right for that one ease; the check that the document has no errors closes this gap.
        EXPECT_EQ(engine::ReadEase(document.Root()["ease"]), ease);
        EXPECT_TRUE(document.Ok()) << document.FirstError();
    }
    // Three kinds of fault in one document: an unknown name, a value that is not a string, and a
    // missing member. ReadEase does not throw; it records the fault in the document and falls back
    // to DEFAULT_EASE.
    auto document = engine::data::Document::Parse(R"({"ease": "Wobbly", "other": 2})", "e.json");
    EXPECT_EQ(engine::ReadEase(document.Root()["ease"]), engine::DEFAULT_EASE);
    engine::ReadEase(document.Root()["other"]);
    engine::ReadEase(document.Root()["absent"]);
    // Faults accumulate in the order of the reads, and a bad value does not stop later ones. Each
    // message starts with the name given to Parse and the member's path. The texts are compared in
    // full, so rewording one means changing it here as well.
    EXPECT_EQ(document.Errors(),
              (std::vector<std::string>{
                  R"(e.json: ease: expected an ease name such as "OutQuad", found "Wobbly")",
                  R"(e.json: other: expected an ease name such as "OutQuad", found 2)",
                  R"(e.json: absent: missing (expected an ease name such as "OutQuad"))",
              }));
}

} // namespace
