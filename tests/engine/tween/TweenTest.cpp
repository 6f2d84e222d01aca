/*
 * Pins down the rules of value tweens with no engine running: easing, delays, loops, killing,
 * handle reuse and delayed calls. The fixture makes its own manager current, so whatever the
 * factory functions create lands there and moves only when a test steps it. Getters and setters
 * hold references to locals of the test, and the checks read those locals, callback counters and
 * the tween handles. Many steps are binary fractions such as 0.25, which add up without rounding
 * and allow exact comparison.
 */
#include "TweenFixture.h"

#include "engine/tween/AnimationCurve.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::AnimationCurve;
using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;
namespace Tweens = engine::Tweens;
using ::testing::ElementsAre;

namespace {

using TweenBasics = test::Tweening;

TEST_F(TweenBasics, DefaultEaseIsOutQuadAndTheEndIsExact) {
    float x = 0;
    int completes = 0;
    Tween t =
        Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f).OnComplete([&] { ++completes; });
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 7.5f); // 1 - (1 - 0.5)^2
    EXPECT_TRUE(t.IsPlaying());
    // The steps add up to 1.2 seconds, past the duration of 1. The value must still land on
    // exactly 10, hence the exact comparison here and the tolerant one above.
    Step(0.7f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, StartReadsTheValueAfterTheDelayAndCallbacksComeInOrder) {
    float x = 0;
    std::vector<std::string> log;
    Linear(x, 8.0f, 1.0f)
        .SetDelay(0.5f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Step(0.25f);
    EXPECT_TRUE(log.empty());
    x = 4;      // changed while the tween waits: this is where it starts from
    Step(0.5f); // delay over after 0.25 of it; the rest plays
    // A quarter of the way from 4 to 8. Had the start been read at creation, the result would be 0
    // + 8 * 0.25 = 2.
    EXPECT_FLOAT_EQ(x, 5.0f);
    Step(1.0f);
    EXPECT_EQ(x, 8.0f);
    // The last step overshoots the end, yet still reports one update before complete, and kill
    // comes last.
    EXPECT_THAT(log, ElementsAre("start", "update", "update", "complete", "kill"));
}

TEST_F(TweenBasics, LoopsRestartYoyoAndIncrement) {
    // Each loop lasts one second and runs from 0 to 1, so the whole part of the time is the loop
    // number and the fraction is the progress in it. Yoyo runs odd loops backwards: at 7.75 loop 7
    // is on its way down, 1 - 0.75 = 0.25. Two yoyo loops therefore finish at 0, the start.
    // Incremental adds the range once per finished loop: 1 + 0.25 at 1.25. A count of -1 never
    // ends.
    const struct {
        LoopType type;
        int loops;
        float time;
        float expected;
        bool complete;
    } cases[] = {
        {LoopType::Restart, 3, 1.25f, 0.25f, false},     {LoopType::Restart, 3, 3.0f, 1.0f, true},
        {LoopType::Yoyo, 3, 1.25f, 0.75f, false},        {LoopType::Yoyo, 3, 2.5f, 0.5f, false},
        {LoopType::Yoyo, 3, 3.0f, 1.0f, true},           {LoopType::Yoyo, 2, 2.0f, 0.0f, true},
        {LoopType::Incremental, 3, 1.25f, 1.25f, false}, {LoopType::Incremental, 3, 3.0f, 3.0f, true},
        {LoopType::Restart, -1, 5.25f, 0.25f, false},    {LoopType::Yoyo, -1, 7.75f, 0.25f, false},
    };
    for (const auto& c : cases) {
        float x = 0;
        int completes = 0;
        Tween t = Linear(x, 1.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        Run(c.time, 0.25f);
        const std::string what = "loop type " + std::to_string(int(c.type)) + " x" + std::to_string(c.loops) +
                                 " at " + std::to_string(c.time);
        EXPECT_NEAR(x, c.expected, 1e-5f) << what;
        EXPECT_EQ(completes, c.complete ? 1 : 0) << what;
        EXPECT_EQ(t.IsActive(), !c.complete) << what;
        if (!c.complete) {
            // Converting to int drops the fraction: 7.75 seconds are 7 finished loops.
            EXPECT_EQ(t.CompletedLoops(), int(c.time)) << what;
        }
        // Unfinished tweens, the endless ones above all, must go before the next pass: their
        // setters refer to this pass's x, which is about to leave scope.
        t.Kill();
    }
}

TEST_F(TweenBasics, KillWithoutCompletingSkipsOnCompleteAndKillWithCompletingJumpsToTheEnd) {
    for (bool complete : {false, true}) {
        float x = 0;
        int completes = 0, kills = 0;
        Tween t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f)
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
        Step(0.5f);
        // The flag alone decides whether the end value is written and OnComplete runs. OnKill runs
        // once either way.
        t.Kill(complete);
        EXPECT_FLOAT_EQ(x, complete ? 10.0f : 7.5f);
        EXPECT_EQ(completes, complete ? 1 : 0);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
        Step(0.5f);
        EXPECT_FLOAT_EQ(x, complete ? 10.0f : 7.5f) << "a killed tween never writes again";
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(TweenBasics, CompleteEndsAnEndlessTweenAtTheEndOfItsCurrentLoop) {
    float x = 0;
    int completes = 0;
    Tween t = Linear(x, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    Step(1.25f); // on the way back
    // The second loop of a yoyo runs from 1 back to 0, so completing there gives 0 and not the
    // tween's end value of 1.
    t.Complete();
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, WithoutAutoKillACompleteTweenStaysUntilKilled) {
    float x = 0;
    Tween t = Linear(x, 1.0f, 0.5f).SetAutoKill(false);
    // Finishing and dying are separate here: the tween is complete and no longer playing, but its
    // handle stays valid until the explicit Kill.
    Step(0.5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.Elapsed(), 0.5f);
    t.Complete(); // already complete: nothing more happens
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, PausedTweenStandsStill) {
    float x = 0;
    Tween t = Linear(x, 1.0f, 1.0f);
    Step(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Step(0.5f);
    EXPECT_EQ(x, 0.25f);
    t.Play();
    Step(0.25f);
    EXPECT_EQ(x, 0.5f);
    // The half second spent paused does not count: 0.25 before and 0.25 after.
    EXPECT_EQ(t.Elapsed(), 0.5f);
}

// Running tweens step on a fast path until something about them changes. A setting changed
// mid-way must show from the next step exactly as if the tween had been made with it; the
// setter's capture is small (one reference) or too big to sit with the tween's hot data.
TEST_F(TweenBasics, SettingsChangedWhileRunningShowFromTheNextStepAsIfSetAtTheStart) {
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and work only
        // on the handle they are given.
        void (*apply)(Tween&);
        float scaled; // the deltas of the steps after the change
        float unscaled;
    } cases[] = {
        {"ease", [](Tween& t) { t.SetEase(Ease::InOutCubic); }, 0.05f, 0.05f},
        {"back ease, other overshoot", [](Tween& t) { t.SetEase(Ease::OutBack, 3.0f); }, 0.05f, 0.05f},
        {"yoyo loops", [](Tween& t) { t.SetLoops(-1, LoopType::Yoyo); }, 0.05f, 0.05f},
        {"incremental loops", [](Tween& t) { t.SetLoops(3, LoopType::Incremental); }, 0.05f, 0.05f},
        {"real time", [](Tween& t) { t.SetUpdate(true); }, 0.0f, 0.05f},
        {"curve", [](Tween& t) { t.SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1)); }, 0.05f, 0.05f},
    };
    for (const auto& c : cases) {
        for (const bool bigCapture : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bigCapture ? ", big capture" : ""));
            // The scale stays 1: it makes the capture larger without changing the value written.
            float reference = 0, changed = 0, scale = 1;
            Tween ref = Linear(reference, 2.0f, 0.5f);
            // The reference has the setting before its first step; the other tween gets it only
            // after four steps, at 0.2 of its 0.5 seconds.
            c.apply(ref);
            Tween t = bigCapture
                          ? Tweens::To([&] { return changed; },
                                       [&changed, &scale](float v) { changed = v * scale; }, 2.0f, 0.5f)
                                .SetEase(Ease::Linear)
                          : Linear(changed, 2.0f, 0.5f);
            Run(0.2f, 0.05f);
            c.apply(t);
            // Thirty steps of 0.05 reach 1.7 seconds in all. That goes past the end of the
            // single-loop tweens and of the three incremental loops (1.5 seconds), and through
            // several yoyo turns.
            for (int i = 0; i < 30; ++i) {
                manager.Update(c.scaled, c.unscaled);
                // Compared exactly, not within a tolerance: both tweens must arrive at the same
                // float at each step.
                ASSERT_EQ(changed, reference) << "step " << i;
            }
            // The endless yoyo pair would otherwise go on writing to locals of a finished pass.
            ref.Kill();
            t.Kill();
        }
    }
}

TEST_F(TweenBasics, HandlesOfDeadOrRecycledTweensAreHarmless) {
    float a = 0, b = 0;
    Tween old = Linear(a, 1.0f, 0.5f);
    Step(0.5f);
    ASSERT_FALSE(old.IsActive());
    Tween fresh = Linear(b, 1.0f, 1.0f);
    // With the index shared, it cannot tell the two handles apart by itself, which is what makes
    // the calls below a real test.
    ASSERT_EQ(fresh.Id().index, old.Id().index) << "the slot is reused";

    // Any of these reaching the new tween would show in b after the half step: a delay of 5 would
    // leave it at 0, and InBack would pull it below 0.
    old.SetEase(Ease::InBack).SetLoops(3).SetDelay(5).OnComplete([] {
        FAIL() << "a dead handle set a callback";
    });
    old.Pause();
    old.Kill();
    old.Complete();
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Elapsed(), 0.0f);

    Step(0.5f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(b, 0.5f) << "the new tween kept its own settings";
    EXPECT_EQ(Tween().IsActive(), false);

    // A handle read through another manager names nothing there.
    TweenManager other;
    // Handles are looked up in whichever manager is current, so swapping it changes what the same
    // handle finds.
    TweenManager* mine = TweenManager::SetCurrent(&other);
    EXPECT_FALSE(fresh.IsActive());
    fresh.Kill();
    TweenManager::SetCurrent(mine);
    // The Kill made under the other manager must not have reached this tween, even though the
    // handle was the same.
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenBasics, IntTweenStepsThroughRoundedValues) {
    std::vector<int> seen;
    Tweens::Value(0, 10, 1.0f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Run(1.0f, 0.125f);
    // The raw values are 1.25, 2.5, 3.75, 5, 6.25, 7.5, 8.75 and 10. Halves go up, 2.5 to 3 and
    // 7.5 to 8; cutting off the fraction would give 2 and 7.
    EXPECT_THAT(seen, ElementsAre(1, 3, 4, 5, 6, 8, 9, 10));
}

TEST_F(TweenBasics, VectorQuaternionAndAlphaTweens) {
    glm::vec3 p(0);
    Tweens::To([&] { return p; }, [&](glm::vec3 v) { p = v; }, glm::vec3(2, 4, -8), 1.0f)
        .SetEase(Ease::Linear);

    // From no turn to 350 degrees about y: the short way is 10 degrees back.
    glm::quat q(1, 0, 0, 0);
    const glm::quat end = glm::angleAxis(glm::radians(350.0f), glm::vec3(0, 1, 0));
    Tweens::To([&] { return q; }, [&](glm::quat v) { q = v; }, end, 1.0f).SetEase(Ease::Linear);

    glm::vec4 colour(1, 0, 0, 1);
    Tweens::Alpha([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);

    Step(0.5f);
    EXPECT_EQ(p, glm::vec3(1, 2, -4));
    const glm::quat halfway = glm::angleAxis(glm::radians(-5.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(q, halfway)), 1.0f, 1e-6f);
    EXPECT_EQ(colour, glm::vec4(1, 0, 0, 0.5f));

    colour.r = 0.25f; // someone else recolours meanwhile: the alpha tween keeps it
    Step(0.5f);
    // Red stays at 0.25 only because a step combines the new alpha with the colour as it is now,
    // not with one remembered from the start.
    EXPECT_EQ(colour, glm::vec4(0.25f, 0, 0, 0));
    EXPECT_NEAR(std::abs(glm::dot(q, end)), 1.0f, 1e-6f);
}

TEST_F(TweenBasics, RelativeEndAndExplicitStart) {
    float x = 10, y = 0;
    // The end counts from the starting value: 10 + 5 = 15, with 12.5 halfway.
    Linear(x, 5.0f, 1.0f).SetRelative();
    // The explicit start replaces the current 0, so halfway lies between 4 and 10, at 7.
    Linear(y, 10.0f, 1.0f).From(4.0f);
    EXPECT_EQ(y, 4.0f) << "From writes its value at once";
    Step(0.5f);
    EXPECT_EQ(x, 12.5f);
    EXPECT_EQ(y, 7.0f);
    Step(0.5f);
    EXPECT_EQ(x, 15.0f);
    EXPECT_EQ(y, 10.0f);
}

TEST_F(TweenBasics, AuthoredCurveServesAsEase) {
    float x = 0;
    Linear(x, 2.0f, 1.0f).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    Step(0.25f);
    // At s = 0.25 this is 0.1875 - 0.03125 = 0.15625 of the range; a linear ease would give 0.25.
    EXPECT_NEAR(x, 2 * 0.15625f, 1e-6f); // 2 * (3s² - 2s³)
}

TEST_F(TweenBasics, UnscaledTweensAdvanceByRealTime) {
    float scaled = 0, unscaled = 0;
    Linear(scaled, 1.0f, 1.0f);
    Linear(unscaled, 1.0f, 1.0f).SetUpdate(true);
    manager.Update(0.0f, 0.5f); // time scale 0
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 0.5f);
}

TEST_F(TweenBasics, TweenMadeInACallbackFirstStepsInTheNextUpdate) {
    float a = 0, b = 0;
    Tween second;
    // OnStart runs once, in the middle of the first update, so exactly one tween is added while
    // the manager is stepping.
    Linear(a, 1.0f, 1.0f).OnStart([&] { second = Linear(b, 1.0f, 1.0f); });
    Step(0.5f);
    EXPECT_EQ(a, 0.5f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(second.Elapsed(), 0.0f);
    Step(0.5f);
    EXPECT_EQ(b, 0.5f);
}

TEST_F(TweenBasics, KillAllFromInsideACallbackStopsEverythingWithoutCompleting) {
    float a = 0, b = 0, c = 0;
    int completes = 0, kills = 0, laterWrites = 0;
    // The handle is passed by value, but callbacks set through the copy belong to the same tween.
    auto count = [&](Tween t) { t.OnComplete([&] { ++completes; }).OnKill([&] { ++kills; }); };
    count(Linear(a, 1.0f, 1.0f).OnUpdate([&] { Tweens::KillAll(); }));
    count(Tweens::To([&] { return b; }, [&](float v) { b = v, ++laterWrites; }, 1.0f, 1.0f));
    // With no delay this call would be due in the very update that kills it.
    count(Tweens::DelayedCall(0.0f, [&] { ++completes; }));
    engine::Sequence seq =
        Tweens::Sequence().Append(Linear(c, 1.0f, 1.0f)).AppendCallback([&] { ++completes; });
    count(seq);

    Step(0.25f);
    EXPECT_EQ(laterWrites, 0) << "killed before its turn in this update";
    EXPECT_EQ(completes, 0);
    // The two value tweens, the delayed call and the sequence. The tween inside the sequence has
    // no OnKill of its own to count.
    EXPECT_EQ(kills, 4);
    EXPECT_EQ(manager.ActiveCount(), 0u);

    Linear(a, 0.0f, 1.0f); // the manager works on afterwards
    Step(0.5f);
    // The first tween had written 0.25 before its callback killed it, so the new one goes from
    // 0.25 to 0 and is halfway at 0.125.
    EXPECT_EQ(a, 0.125f);
}

TEST_F(TweenBasics, KillingOwnAndOtherTweensFromCallbacksIsSafe) {
    float a = 0, b = 0, c = 0;
    Tween later = Linear(c, 1.0f, 1.0f);
    // Declared before it is assigned so that the callback can refer to it; by the time the
    // callback runs, it names the tween.
    Tween self;
    self = Linear(a, 1.0f, 1.0f).OnUpdate([&] {
        self.Kill();
        later.Kill(true); // completes a tween further down this very update
    });
    // Lasts exactly one step, so its OnComplete runs in the same update as the kills above.
    Tween done = Linear(b, 1.0f, 0.25f);
    done.OnComplete([&] { done.Kill(); }); // killing itself while it completes
    Step(0.25f);
    EXPECT_EQ(a, 0.25f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenBasics, KillAllWithoutCompletingCallsNoOnComplete) {
    float x = 0;
    int completes = 0;
    for (int i = 0; i < 5; ++i) {
        // The delays run from 0 to 0.4, so after 0.25 seconds three tweens are playing and two
        // still wait. KillAll counts both kinds, plus the delayed call: 6.
        Linear(x, 1.0f, 1.0f).SetDelay(0.1f * i).OnComplete([&] { ++completes; });
    }
    Tweens::DelayedCall(0.5f, [&] { ++completes; });
    Step(0.25f);
    EXPECT_EQ(Tweens::KillAll(false), 6);
    EXPECT_EQ(completes, 0);
    // Longer than the 1.4 seconds the last tween would have needed, so a survivor would show up as
    // a completion.
    Run(2.0f, 0.5f);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenBasics, DelayedCallFiresOnceAfterItsTimeAndZeroMeansTheNextUpdate) {
    int scaled = 0, unscaled = 0, now = 0, negative = 0;
    Tweens::DelayedCall(0.5f, [&] { ++scaled; });
    Tweens::DelayedCall(
        0.5f, [&] { ++unscaled; }, true);
    Tweens::DelayedCall(0.0f, [&] { ++now; });
    // A negative delay behaves like zero and fires in the next update.
    Tweens::DelayedCall(-2.0f, [&] { ++negative; });
    EXPECT_EQ(now, 0) << "not at creation";
    manager.Update(0.0f, 0.25f);
    EXPECT_EQ(now, 1) << "even with time standing still";
    EXPECT_EQ(negative, 1);
    // Real time has now reached 0.5 while scaled time is still 0, so only the unscaled call is
    // due.
    manager.Update(0.0f, 0.25f);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    manager.Update(0.5f, 0.5f);
    EXPECT_EQ(scaled, 1);
    manager.Update(1.0f, 1.0f);
    // After another full second the sum is still four, so no call fired twice.
    EXPECT_EQ(scaled + unscaled + now + negative, 4);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

} // namespace
