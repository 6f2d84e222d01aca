/*
 * Builds sequences of tweens on local floats, advances them by hand through the fixture, and
 * checks the values, callbacks and handles afterwards. Times and steps are mostly binary
 * fractions, so many results can be compared exactly. The tweened floats and captured counters are
 * locals that the sequences refer to, so they must outlive the steps that update them.
 */
#include "TweenFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
namespace Tweens = engine::Tweens;
using ::testing::ElementsAre;

namespace {

using Sequences = test::Tweening;

// Join starts b together with a, not after it, while Insert and InsertCallback take a time on the
// timeline as it stands when they are called. PrependInterval comes last and shifts what was
// placed before, so the callback inserted at 0.75 fires at 1.25.
TEST_F(Sequences, TimelineOfAppendJoinInsertIntervalsAndCallbacks) {
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> log;
    float now = 0;
    // The time is read through the reference when the callback fires, but the label is copied
    // because the parameter is gone by then.
    auto mark = [&](const char* what) { return [&, what] { log.push_back(what + std::to_string(now)); }; };
    Sequence seq = Tweens::Sequence()
                       .Append(Linear(a, 1.0f, 1.0f))        // 0 .. 1
                       .Join(Linear(b, 2.0f, 0.5f))          // 0 .. 0.5
                       .AppendInterval(0.5f)                 // 1 .. 1.5
                       .Append(Linear(c, 1.0f, 1.0f))        // 1.5 .. 2.5
                       .Insert(0.25f, Linear(d, 1.0f, 0.5f)) // 0.25 .. 0.75
                       .InsertCallback(0.75f, mark("insert@"))
                       .AppendCallback(mark("end@"))
                       .PrependInterval(0.5f); // everything half a second later
    seq.OnComplete(mark("complete@"));
    // 1 + 0.5 + 1 for the appended parts, plus 0.5 in front.
    EXPECT_EQ(seq.Duration(), 3.0f);

    const struct {
        float time;
        float a, b, c, d;
    } expected[] = {
        {0.25f, 0, 0, 0, 0}, {0.75f, 0.25f, 1, 0, 0}, {1.0f, 0.5f, 2, 0, 0.5f}, {1.25f, 0.75f, 2, 0, 1},
        {1.75f, 1, 2, 0, 1}, {2.5f, 1, 2, 0.5f, 1},   {3.0f, 1, 2, 1, 1},
    };
    for (const auto& e : expected) {
        while (now < e.time) {
            // Moved on before the step, so a callback fired during it logs the time at which the
            // step ends.
            now += 0.25f;
            Step(0.25f);
        }
        EXPECT_EQ(a, e.a) << "at " << e.time;
        EXPECT_EQ(b, e.b) << "at " << e.time;
        EXPECT_EQ(c, e.c) << "at " << e.time;
        EXPECT_EQ(d, e.d) << "at " << e.time;
    }
    EXPECT_THAT(log, ElementsAre("insert@1.250000", "end@3.000000", "complete@3.000000"));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, EaseOfTheSequenceWarpsItsWholeTimeline) {
    float a = 0, b = 0;
    // The handle is dropped at once and the sequence still runs, so its life does not depend on
    // the handle.
    Tweens::Sequence().Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 1.0f, 1.0f)).SetEase(Ease::InQuad);
    Step(1.0f); // half of the 2 s: the timeline stands at 0.5² × 2 = 0.5 s
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    Step(0.5f); // 0.75² × 2 = 1.125 s
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.125f);
    Step(0.5f);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(Sequences, LoopsReplayTheWholeTimeline) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        float a = 0, b = 0;
        int calls = 0, completes = 0;
        Sequence seq = Tweens::Sequence()
                           .Append(Linear(a, 1.0f, 1.0f))
                           .Append(Linear(b, 1.0f, 1.0f))
                           .AppendCallback([&] { ++calls; })
                           .SetLoops(2, type)
                           .OnComplete([&] { ++completes; });
        // One step crosses the end of the first 2 s loop and lands 0.5 s into the second. Restart
        // then stands at 0.5 on the timeline, yoyo at 2 - 0.5 = 1.5.
        Step(2.5f); // into the second loop
        if (type == LoopType::Restart) {
            EXPECT_EQ(a, 0.5f) << "restart: a plays again from its start";
            EXPECT_EQ(b, 0.0f) << "restart: b is back at its start";
        } else {
            EXPECT_EQ(a, 1.0f) << "yoyo: b plays backwards first";
            EXPECT_EQ(b, 0.5f);
        }
        // Reaches 4 s, the end of both loops. The sequence must be over before this iteration
        // ends, because it refers to the iteration's variables.
        Step(1.5f);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(calls, type == LoopType::Restart ? 2 : 1) << "callbacks fire going forwards";
        EXPECT_EQ(a, type == LoopType::Restart ? 1.0f : 0.0f);
        EXPECT_EQ(b, type == LoopType::Restart ? 1.0f : 0.0f);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(Sequences, NestedTweensBelongToTheSequence) {
    float a = 0;
    int childCompletes = 0, childKills = 0;
    Tween child = Linear(a, 1.0f, 1.0f).OnComplete([&] { ++childCompletes; }).OnKill([&] { ++childKills; });
    // Append takes the child over: from here its updates, pauses and end come from the sequence.
    Sequence seq = Tweens::Sequence().AppendInterval(0.5f).Append(child);
    EXPECT_EQ(manager.ActiveCount(), 1u) << "the child no longer counts alone";
    seq.Pause();
    Step(1.0f);
    EXPECT_EQ(a, 0.0f) << "a nested tween does not update alone";
    seq.Play();
    // The paused second did not count, so this one covers the 0.5 s interval and half of the
    // child.
    Step(1.0f);
    EXPECT_EQ(a, 0.5f);
    EXPECT_TRUE(child.IsActive());
    // Killing the sequence kills the unfinished child too, which reports a kill and no completion.
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(childKills, 1);
    EXPECT_EQ(childCompletes, 0);
}

TEST_F(Sequences, SequenceNestedInASequence) {
    float a = 0, b = 0;
    Sequence inner = Tweens::Sequence().Append(Linear(a, 1.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    // Inner's two loops fill 1 to 3 on the outer timeline, so b runs from 3 to 4.
    Tweens::Sequence().AppendInterval(1.0f).Append(inner).Append(Linear(b, 1.0f, 1.0f));
    Step(1.5f);
    EXPECT_EQ(a, 0.5f);
    Step(1.0f); // inner's second loop, backwards
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    Step(1.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.5f);
}

// The shape of a repeating wiggle: when a sequence completes, its OnComplete kills it (a no-op
// by then) and builds the next one.
TEST_F(Sequences, OnCompleteCanRebuildTheSequence) {
    float angle = 0;
    int rounds = 0;
    Sequence current;
    std::function<void()> build = [&] {
        // On the first call the handle is still empty, so Kill must accept that as well.
        current.Kill();
        ++rounds;
        current = Tweens::Sequence()
                      .AppendInterval(0.5f)
                      .Append(Linear(angle, 2.5f, 0.25f))
                      .Append(Linear(angle, 0.0f, 0.25f))
                      .OnComplete(build);
    };
    build();
    // Rounds start at 0, 1, 2 and 3 s, the last one from the completion that falls on the final
    // step.
    Run(3.0f, 0.125f); // 1 s a round
    EXPECT_EQ(rounds, 4);
    EXPECT_EQ(manager.ActiveCount(), 1u);
    EXPECT_TRUE(current.IsActive());
}

} // namespace
