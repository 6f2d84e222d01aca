/*
 * Checks that pausing eases the global time scale from 1 to 0 on real time and calls back at the
 * end, and that resuming cancels a running pause and restores 1. The scale and the running pause
 * are shared state, so a second pause must replace the first.
 */
#include "game/utilities/HelperTime.h"

#include "engine/Engine.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

namespace Helper = Corvane::Utilities::Helper;

namespace {

constexpr double FRAME = 1.0 / 60.0;

class HelperTimeTest : public ::testing::Test {
protected:
    engine::Engine engine;
    int calls = 0;
};

TEST_F(HelperTimeTest, PauseTimeRunsOnRealTimeToZeroAndThenCallsBack) {
    Helper::PauseTime(0.5f, [&] { ++calls; });
    // 15 frames are half of the 0.5 s pause; the 20 allowed below leave five to spare.
    engine.Run(15, FRAME);
    const float halfway = engine::Time::TimeScale();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    // The tween slows scaled time down to nothing, so only real time can take it to the end.
    EXPECT_TRUE(engine.RunUntil([&] { return calls == 1; }, 20, FRAME));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    engine.Run(30, FRAME);
    EXPECT_EQ(calls, 1);
}

TEST_F(HelperTimeTest, APauseOfNoDurationStopsTimeAtTheNextStep) {
    Helper::PauseTime(0.0f, [&] { ++calls; });
    // PauseTime itself changes nothing yet, even with no duration; the next tick does.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    engine.Tick(FRAME);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(HelperTimeTest, UnPauseTimeCancelsThePauseWithoutItsCallback) {
    Helper::PauseTime(1.0f, [&] { ++calls; });
    engine.Run(20, FRAME);
    Helper::UnPauseTime();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Runs past the pause's full second, so a surviving tween would show in the scale or in calls.
    engine.Run(90, FRAME);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(calls, 0);

    // Without a running pause it only sets normal speed.
    engine::Time::SetTimeScale(0.4f);
    Helper::UnPauseTime();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(HelperTimeTest, ANewPauseReplacesTheRunningOneSoOneResumeIsEnough) {
    // Separate counters show that neither the replaced pause nor the cancelled one calls back.
    int firstCalls = 0;
    Helper::PauseTime(1.0f, [&] { ++firstCalls; });
    engine.Run(10, FRAME);
    Helper::PauseTime(1.0f, [&] { ++calls; });
    engine.Run(10, FRAME);
    Helper::UnPauseTime();
    engine.Run(90, FRAME);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "no forgotten pause drags time down again";
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(calls, 0);
}

} // namespace
