#include "game/core/VibrationController.h"

#include "engine/Engine.h"
#include "engine/haptics/recording/RecordingHaptics.h"

#include <gtest/gtest.h>

#include <cmath>

using Corvane::Utilities::VibrationController;
using engine::HapticPreset;
using engine::RecordingHaptics;
using Kind = RecordingHaptics::Call::Kind;

namespace {

class VibrationControllerTest : public ::testing::Test {
protected:
    engine::Engine engine;
    RecordingHaptics haptics;

    void SetUp() override {
        VibrationController::ResetStaticState();
        engine::Haptics::SetCurrent(&haptics);
    }
    void TearDown() override {
        engine::Haptics::SetCurrent(nullptr);
        VibrationController::ResetStaticState();
    }
    // Moves the frame loop to `seconds` of unscaled time since start.
    void At(double seconds) { engine.Tick(seconds - engine::Time::UnscaledTime()); }
    int Light() const { return haptics.Count(HapticPreset::LightImpact); }
};

TEST_F(VibrationControllerTest, InTheFirstFifthOfASecondOnlyForcedPulsesPlay) {
    At(0.1);
    VibrationController::PlayLightTrigger(false);
    EXPECT_EQ(Light(), 0);
    VibrationController::PlayLightTrigger(true);
    EXPECT_EQ(Light(), 1);
    At(0.19);
    VibrationController::PlayLightTrigger(false);
    EXPECT_EQ(Light(), 1);
    At(0.21);
    VibrationController::PlayLightTrigger(false);
    EXPECT_EQ(Light(), 2);
}

// A forced pulse inside the window plays without moving it; one outside moves it like any other.
TEST_F(VibrationControllerTest, TheThrottleLetsOnePulseThroughEveryFifthOfASecond) {
    At(1.0);
    VibrationController::PlayLightTrigger(false); // plays, window until 1.2
    At(1.1);
    VibrationController::PlayLightTrigger(false); // refused
    EXPECT_EQ(Light(), 1);
    VibrationController::PlayLightTrigger(true); // forced: plays, window unchanged
    EXPECT_EQ(Light(), 2);
    At(1.15);
    VibrationController::PlayLightTrigger(false);
    EXPECT_EQ(Light(), 2);
    At(1.25);
    VibrationController::PlayLightTrigger(false); // the window of 1.0 is over
    EXPECT_EQ(Light(), 3);

    At(2.0);
    VibrationController::PlayLightTrigger(true); // outside the window: moves it to 2.2
    At(2.1);
    VibrationController::PlayLightTrigger(false);
    EXPECT_EQ(Light(), 4);
}

TEST_F(VibrationControllerTest, TheThrottleRunsOnUnscaledTime) {
    engine::Time::SetTimeScale(0);
    At(1.0);
    VibrationController::PlayLightTrigger(false);
    At(1.3);
    VibrationController::PlayLightTrigger(false);
    EXPECT_EQ(Light(), 2);
}

// Each throttled operation plays its own preset, and all of them share one window.
TEST_F(VibrationControllerTest, EachOperationPlaysItsPresetThroughOneSharedWindow) {
    struct Op {
        void (*play)(bool);
        HapticPreset preset;
    };
    const Op ops[] = {
        {&VibrationController::PlayLightTrigger, HapticPreset::LightImpact},
        {&VibrationController::PlayMediumTrigger, HapticPreset::MediumImpact},
        {&VibrationController::PlayHeavyTrigger, HapticPreset::HeavyImpact},
        {&VibrationController::PlaySuccess, HapticPreset::Success},
        {&VibrationController::PlayWarning, HapticPreset::Warning},
        {&VibrationController::PlayFailure, HapticPreset::Failure},
    };
    double t = 1.0;
    for (const Op& op : ops) {
        SCOPED_TRACE(std::string(engine::ToString(op.preset)));
        At(t);
        haptics.Clear();
        op.play(false);
        for (const Op& other : ops) {
            other.play(false); // inside the window just opened: refused
        }
        ASSERT_EQ(haptics.Calls().size(), 1u);
        EXPECT_EQ(haptics.Calls()[0].preset, op.preset);
        t += 0.5;
    }
    At(t);
    haptics.Clear();
    VibrationController::PlaySelection(); // never throttled
    VibrationController::PlaySelection();
    EXPECT_EQ(haptics.Count(HapticPreset::Selection), 2);
}

// Switched off, nothing plays and nothing moves: neither the window nor the continuous flag.
TEST_F(VibrationControllerTest, SwitchedOffNothingPlaysAndNoStateMoves) {
    At(1.0);
    VibrationController::PlayContinuous(0.5f, 0.8f, 0.3f);
    ASSERT_EQ(haptics.Count(Kind::Constant), 1);

    VibrationController::IsEnabled = false;
    VibrationController::PlaySelection();
    VibrationController::PlayLightTrigger(true);
    VibrationController::PlayHeavyTrigger(false);
    VibrationController::StopContinuous();
    EXPECT_EQ(haptics.Calls().size(), 1u);

    VibrationController::IsEnabled = true;
    At(1.05);
    VibrationController::PlayLightTrigger(false); // the window was never opened
    EXPECT_EQ(Light(), 1);
    VibrationController::PlayContinuous(0.5f, 0.8f, 0.3f); // the first still runs
    EXPECT_EQ(haptics.Count(Kind::Constant), 1);
    VibrationController::StopContinuous();
    EXPECT_EQ(haptics.Count(Kind::Stop), 1);
}

TEST_F(VibrationControllerTest, OneContinuousVibrationUntilItIsStoppedOrItsTimeIsUp) {
    At(1.0);
    VibrationController::PlayContinuous(0.5f, 0.8f, 0.3f);
    VibrationController::PlayContinuous(2.0f, 1.0f, 1.0f);
    ASSERT_EQ(haptics.Count(Kind::Constant), 1);
    const auto& call = haptics.Calls()[0];
    EXPECT_FLOAT_EQ(call.amplitude, 0.8f);
    EXPECT_FLOAT_EQ(call.frequency, 0.3f);
    EXPECT_FLOAT_EQ(call.duration, 0.5f);

    At(1.45); // still running
    VibrationController::PlayContinuous(0.5f, 0.8f, 0.3f);
    EXPECT_EQ(haptics.Count(Kind::Constant), 1);
    At(1.5); // its time is up: the debug panel's test plays again, and again
    VibrationController::PlayContinuous(0.5f, 0.8f, 0.3f);
    EXPECT_EQ(haptics.Count(Kind::Constant), 2);
    At(3.0);
    VibrationController::PlayContinuous(0.5f, 0.8f, 0.3f);
    EXPECT_EQ(haptics.Count(Kind::Constant), 3);

    VibrationController::StopContinuous();
    VibrationController::StopContinuous(); // nothing left to stop
    EXPECT_EQ(haptics.Count(Kind::Stop), 1);
    VibrationController::PlayContinuous(1.0f, 0.5f, 0.5f);
    EXPECT_EQ(haptics.Count(Kind::Constant), 4);
}

} // namespace
