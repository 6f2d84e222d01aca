/*
 * Feeds an engine frame lengths chosen by the test and checks the clocks that Time reports. Time
 * and GameObject::Create are static and take no engine, so a test builds its engine first and then
 * creates the object whose StepCounter counts fixed steps and frames.
 */
#include "engine/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

using engine::Component;
using engine::GameObject;
using engine::Time;

namespace {

struct StepCounter : Component {
    int fixedSteps = 0, frames = 0;
    float lastFixedDelta = 0;
    void FixedUpdate() override {
        ++fixedSteps;
        // Inside FixedUpdate the delta is expected to be the fixed step, not the frame's length.
        lastFixedDelta = Time::DeltaTime();
    }
    void Update() override { ++frames; }
};

TEST(Time, FixedStepsFollowScaledTimeWithAnAccumulator) {
    engine::Engine engine;
    auto& counter = GameObject::Create("c").AddComponent<StepCounter>();
    engine.Run(60, 1.0 / 60); // one second: 50 steps of 0.02 s
    EXPECT_EQ(counter.fixedSteps, 50);
    EXPECT_FLOAT_EQ(counter.lastFixedDelta, 0.02f);
    EXPECT_EQ(counter.frames, 60);
    EXPECT_NEAR(Time::Now(), 1.0, 1e-6);

    Time::SetTimeScale(0.5f);
    // One real second at half scale adds 0.5 / 0.02 = 25 steps to the earlier 50.
    engine.Run(60, 1.0 / 60);
    EXPECT_EQ(counter.fixedSteps, 75);
    EXPECT_NEAR(Time::Now(), 1.5, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime(), 2.0, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-6);

    Time::SetTimeScale(0);
    engine.Run(10, 1.0 / 60);
    EXPECT_EQ(counter.fixedSteps, 75);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60);
    EXPECT_EQ(counter.frames, 130) << "frames go on at time scale 0";
}

TEST(Time, ALongFrameIsCappedAndCannotSpiral) {
    engine::Engine engine;
    auto& counter = GameObject::Create("c").AddComponent<StepCounter>();
    engine.Tick(10.0); // a ten-second hitch
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 10.0f);
    EXPECT_EQ(counter.fixedSteps, 16); // 1/3 s of steps of 0.02 s
    engine::Engine capped({.clock = nullptr, .maxFixedStepsPerFrame = 4});
    auto& few = GameObject::Create("c").AddComponent<StepCounter>();
    Time::SetTimeScale(10);
    capped.Tick(1.0);
    EXPECT_EQ(few.fixedSteps, 4);
    // This frame adds 0.001 × 10 = 0.01 s, half a step, so a fifth step could come only from time
    // the limit had cut off.
    capped.Tick(0.001);
    EXPECT_EQ(few.fixedSteps, 4) << "the dropped backlog does not come back";
}

TEST(Time, TimeScaleIsGlobalAndLevelTimeRestartsWithEachLoad) {
    engine::Engine engine;
    engine.Scenes().Register("level", [](engine::Scene&) {});
    engine.Scenes().LoadScene(0);
    Time::SetTimeScale(2);
    Time::SetTargetFrameRate(60);
    // Half a real second, doubled by the scale, makes 1 s of level time.
    engine.Run(30, 1.0 / 60);
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 1.0, 1e-6);
    engine.Scenes().LoadScene(0);
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.0, 1e-6);
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST(Time, AnOutsideClockIsReadForRealTime) {
    engine::ManualClock clock;
    // Starting at 100 shows that real time is counted from the engine's construction: 100.5 - 100
    // = 0.5.
    clock.Set(100);
    engine::Engine engine({.clock = &clock});
    clock.Advance(0.5);
    engine.Tick(0.5);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.5, 1e-9);
    clock.Advance(0.25); // time passes between frames
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.75, 1e-9);
}

} // namespace
