#include "engine/audio/SoundManager.h"

#include "engine/Engine.h"
#include "engine/audio/null/NullAudioBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using engine::NullAudioBackend;
using engine::SoundGroupDesc;
using engine::SoundManager;
using Kind = NullAudioBackend::Call::Kind;
using ::testing::HasSubstr;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    NullAudioBackend backend;
    SoundManager audio{backend};

    void SetUp() override {
        // Two variations of different lengths: 0.5 s and 1 s at 44.1 HZ.
        ASSERT_TRUE(audio.RegisterGroup(
            {"hit", 0.5f, false, {{"hit-a", 22050, 44100, {}}, {"hit-b", 44100, 44100, {}}}}));
        ASSERT_TRUE(audio.RegisterGroup({"hum", 1.0f, true, {{"hum", 4410, 44100, {}}}}));
        ASSERT_TRUE(audio.RegisterGroup({"silent", 1.0f, false, {}}));
    }
};

TEST_F(SoundManagerTest, PlayTakesVariationsInTurnAndReportsTheirClips) {
    auto first = audio.Play("hit", 0.8f, 1.5f);
    auto second = audio.Play("hit");
    auto third = audio.Play("hit");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->variation, 0);
    EXPECT_EQ(second->variation, 1);
    EXPECT_EQ(third->variation, 0);
    EXPECT_EQ(second->lengthSamples, 44100);
    EXPECT_EQ(second->sampleRate, 44100);
    EXPECT_DOUBLE_EQ(first->ClipSeconds(), 0.5);

    ASSERT_EQ(backend.Calls().size(), 3u);
    const auto& call = backend.Calls()[0];
    EXPECT_EQ(call.kind, Kind::Start);
    EXPECT_EQ(call.group, "hit");
    EXPECT_FLOAT_EQ(call.volume, 0.4f); // the group's 0.5 × the call's 0.8
    EXPECT_FLOAT_EQ(call.pitch, 1.5f);
    EXPECT_FLOAT_EQ(backend.Calls()[1].pitch, 1.0f); // no pitch given
    EXPECT_EQ(audio.ActiveCount("hit"), 3);
}

TEST_F(SoundManagerTest, GroupsThatCannotPlayReportNothing) {
    EXPECT_FALSE(audio.Play("nope"));
    EXPECT_FALSE(audio.Play("silent"));
    EXPECT_FALSE(audio.PlayScheduled("nope", 2.0));
    EXPECT_TRUE(backend.Calls().empty());
    EXPECT_TRUE(audio.HasGroup("silent"));
    EXPECT_FALSE(audio.HasGroup("nope"));
    audio.Stop("nope"); // harmless
}

TEST_F(SoundManagerTest, RefusedGroupsSayWhyAndAreNotAdded) {
    struct Refusal {
        SoundGroupDesc group;
        const char* reason;
    };
    const std::vector<Refusal> refusals = {
        {{"", 1, false, {}}, "needs a name"},
        {{"hit", 1, false, {}}, "registered twice"},
        {{"bad-rate", 1, false, {{"x", 100, 0, {}}}}, "sample rate"},
        {{"bad-length", 1, false, {{"x", -1, 44100, {}}}}, "length"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.group.name);
        std::vector<std::string> errors = {"an earlier fault"};
        EXPECT_FALSE(audio.RegisterGroup(r.group, &errors));
        ASSERT_EQ(errors.size(), 2u); // appended once, after what was there
        EXPECT_EQ(errors[0], "an earlier fault");
        EXPECT_THAT(errors[1], HasSubstr(r.reason));
    }
    EXPECT_FALSE(audio.HasGroup("bad-rate"));
    EXPECT_FALSE(audio.HasGroup("bad-length"));
    EXPECT_EQ(audio.Play("hit")->lengthSamples, 22050); // the first "hit" is kept
}

TEST_F(SoundManagerTest, SamplesGiveTheClipItsLength) {
    ASSERT_TRUE(audio.RegisterGroup({"pcm", 1, false, {{"pcm", 999, 8000, std::vector<float>(400, 0.25f)}}}));
    EXPECT_EQ(audio.Play("pcm")->lengthSamples, 400);
}

// Stop ends what plays and what is scheduled, of that group only.
TEST_F(SoundManagerTest, StopEndsPlayingAndScheduledInstancesOfItsGroup) {
    audio.Play("hum");
    auto later = audio.PlayScheduled("hum", 5.0, 1, 2);
    audio.Play("hit");
    ASSERT_TRUE(later);
    EXPECT_DOUBLE_EQ(backend.Calls()[1].startTime, 5.0);
    EXPECT_EQ(audio.ActiveCount("hum"), 2);

    audio.Stop("hum");
    EXPECT_EQ(audio.ActiveCount("hum"), 0);
    EXPECT_EQ(audio.ActiveCount("hit"), 1);
    int stops = 0;
    for (const auto& c : backend.Calls()) {
        stops += c.kind == Kind::Stop;
        EXPECT_TRUE(c.kind == Kind::Start || c.group == "hum");
    }
    EXPECT_EQ(stops, 2);
    audio.Update(10); // the scheduled one never starts
    EXPECT_EQ(audio.ActiveCount("hum"), 0);
}

// The manager runs as a system of the frame loop: the audio clock follows real frame time,
// whatever the time scale, and clips end when they have run (at their pitch); loops do not.
TEST_F(SoundManagerTest, TheAudioClockFollowsRealFrameTime) {
    engine::Engine engine;
    engine.AddSystem(audio);
    engine::Time::SetTimeScale(0);
    engine.Run(30, 1.0 / 60);                  // 0.5 s
    EXPECT_NEAR(audio.AudioTime(), 0.5, 1e-6); // frame times arrive as floats

    audio.Play("hit", 1, 2.0f); // 0.5 s clip at double speed: 0.25 s
    audio.Play("hum");
    ASSERT_TRUE(audio.PlayScheduled("hit", audio.AudioTime() + 1.0));
    engine.Run(12, 1.0 / 60); // 0.2 s
    EXPECT_EQ(audio.ActiveCount("hit"), 2);
    engine.Run(6, 1.0 / 60);                // 0.3 s in
    EXPECT_EQ(audio.ActiveCount("hit"), 1); // the scheduled one waits for its time
    engine.Run(120, 1.0 / 60);              // past its start and its 1 s clip
    EXPECT_EQ(audio.ActiveCount("hit"), 0);
    EXPECT_EQ(audio.ActiveCount("hum"), 1);
    engine.RemoveSystem(audio);
}

TEST(SoundManager, CurrentIsWhatWasInstalledUntilItGoes) {
    NullAudioBackend backend;
    {
        SoundManager audio(backend);
        EXPECT_EQ(SoundManager::SetCurrent(&audio), nullptr);
        EXPECT_EQ(SoundManager::Current(), &audio);
        ASSERT_TRUE(audio.RegisterGroup({"hum", 1, true, {{"hum", 10, 100, {}}}}));
        audio.Play("hum");
    }
    EXPECT_EQ(SoundManager::Current(), nullptr);
    ASSERT_EQ(backend.Calls().size(), 2u);
    EXPECT_EQ(backend.Calls()[1].kind, Kind::Stop); // its voices end with it
}

} // namespace
