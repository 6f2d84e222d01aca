#include "engine/audio/openal/OpenALBackend.h"

#include "engine/audio/SoundManager.h"
#include "engine/audio/Synth.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

using engine::AudioClipDesc;
using engine::AudioClipId;
using engine::AudioVoiceId;
using engine::OpenALBackend;

namespace {

// OpenAL reads its driver list once, on its first call: point it at its null output before any
// test runs, so the tests need no sound card and never make a noise. The death test below runs
// in a fresh process that asks for a driver that does not exist instead.
constexpr const char* DRIVER_OVERRIDE = "HARVEST_TEST_ALSOFT_DRIVERS";
const bool NULL_DRIVER = [] {
    const char* drivers = std::getenv(DRIVER_OVERRIDE);
    setenv("ALSOFT_DRIVERS", drivers != nullptr ? drivers : "null", 1);
    return drivers == nullptr;
}();

constexpr int RATE = 44100;

std::vector<float> SineClip(int samples, double frequency, float level = 0.5f) {
    std::vector<float> pcm(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        pcm[static_cast<std::size_t>(i)] =
            level * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / RATE));
    }
    return pcm;
}

AudioClipId AddClip(OpenALBackend& backend, const std::vector<float>& pcm, const char* name = "clip") {
    AudioClipDesc desc;
    desc.group = name;
    desc.lengthSamples = static_cast<std::int64_t>(pcm.size());
    desc.sampleRate = RATE;
    desc.samples = pcm;
    return backend.CreateClip(desc);
}

// ---------------------------------------------------------------------------- the null output device

// Real time, on the device's own clock.

class OpenALDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(NULL_DRIVER);
        std::string reason;
        backend = OpenALBackend::Open(&reason);
        // No silent pass: the null driver ships with OpenAL Soft, so a device must open.
        ASSERT_NE(backend, nullptr) << "the OpenAL null output did not open: " << reason;
    }

    // Runs frames (Update every 5 ms) until `done` holds; false if it never did within `limit`
    // seconds of the audio clock. The limit only keeps a broken back end from hanging the test.
    bool RunUntil(const std::function<bool()>& done, double limit = 3.0) {
        const double until = backend->AudioTime() + limit;
        const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit + 2.0);
        while (!done()) {
            if (backend->AudioTime() > until || std::chrono::steady_clock::now() > wallLimit) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            backend->Update(0.005);
        }
        return true;
    }

    // Like RunUntil, but the frame loop stands still: nothing calls Update.
    bool WaitWithoutUpdate(const std::function<bool()>& done, double limit = 3.0) {
        const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (!done()) {
            if (std::chrono::steady_clock::now() > wallLimit) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::unique_ptr<OpenALBackend> backend;
};

TEST_F(OpenALDeviceTest, PlaysAClipForItsLengthOnTheDevicesClock) {
    EXPECT_TRUE(backend->HasDeviceClock()) << backend->DeviceName();
    const double opened = backend->AudioTime();
    ASSERT_TRUE(RunUntil([&] { return backend->AudioTime() > opened + 0.02; }))
        << "the audio clock stands still";

    const AudioClipId clip = AddClip(*backend, SineClip(RATE / 10, 440)); // 0.1 s
    ASSERT_NE(clip, 0u);
    const double started = backend->AudioTime();
    const AudioVoiceId voice = backend->StartVoice(clip, 1.0f, 1.0f, false, 0.0); // a past time: at once
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(backend->IsVoiceActive(voice));
    EXPECT_EQ(backend->SourcesInUse(), 1);
    ASSERT_TRUE(RunUntil([&] { return !backend->IsVoiceActive(voice); }));
    EXPECT_GE(backend->AudioTime() - started, 0.1 - 1e-6);
    EXPECT_EQ(backend->SourcesInUse(), 0); // reclaimed by Update

    // Twice the pitch, half the time: still over, and not before 0.05 s of the clock.
    const double again = backend->AudioTime();
    const AudioVoiceId fast = backend->StartVoice(clip, 0.5f, 2.0f, false, again);
    ASSERT_TRUE(RunUntil([&] { return !backend->IsVoiceActive(fast); }));
    EXPECT_GE(backend->AudioTime() - again, 0.05 - 1e-6);
}

TEST_F(OpenALDeviceTest, ScheduledVoicesWaitForTheirAbsoluteStart) {
    const AudioClipId clip = AddClip(*backend, SineClip(RATE / 20, 660)); // 0.05 s
    const double now = backend->AudioTime();
    // Within reach: takes its source at once, silence queued in front of the clip.
    const AudioVoiceId near = backend->StartVoice(clip, 1.0f, 1.0f, false, now + 0.3);
    // Beyond reach: waits without a source until Update brings it within a second.
    const AudioVoiceId far =
        backend->StartVoice(clip, 1.0f, 1.0f, false, now + OpenALBackend::SCHEDULE_HORIZON + 0.2);
    ASSERT_NE(near, 0u);
    ASSERT_NE(far, 0u);
    EXPECT_TRUE(backend->IsVoiceActive(near));
    EXPECT_TRUE(backend->IsVoiceActive(far));
    EXPECT_EQ(backend->SourcesInUse(), 1);

    // The far one takes its source once its start is within reach, not before.
    ASSERT_TRUE(RunUntil([&] { return backend->SourcesInUse() == 2; }));
    EXPECT_GE(backend->AudioTime(), now + 0.2 - 1e-6);
    ASSERT_TRUE(RunUntil([&] { return !backend->IsVoiceActive(near); }));
    EXPECT_GE(backend->AudioTime(), now + 0.35 - 1e-6); // its start, then its 0.05 s
    EXPECT_TRUE(backend->IsVoiceActive(far));
    ASSERT_TRUE(RunUntil([&] { return !backend->IsVoiceActive(far); }));
    EXPECT_GE(backend->AudioTime(), now + OpenALBackend::SCHEDULE_HORIZON + 0.25 - 1e-6);

    // Stopping a waiting voice ends it before it ever sounds.
    const AudioVoiceId dropped = backend->StartVoice(clip, 1.0f, 1.0f, false, backend->AudioTime() + 5.0);
    backend->StopVoice(dropped);
    EXPECT_FALSE(backend->IsVoiceActive(dropped));
}

TEST_F(OpenALDeviceTest, LoopsPlayUntilStoppedAndGiveTheirSourceBack) {
    const AudioClipId clip = AddClip(*backend, SineClip(RATE / 50, 500)); // 0.02 s
    const double now = backend->AudioTime();
    const AudioVoiceId atOnce = backend->StartVoice(clip, 1.0f, 1.0f, true, now);
    const AudioVoiceId chained = backend->StartVoice(clip, 1.0f, 1.0f, true, now + 0.05); // behind silence
    ASSERT_TRUE(RunUntil([&] { return backend->AudioTime() > now + 0.4; }));
    EXPECT_TRUE(backend->IsVoiceActive(atOnce));
    EXPECT_TRUE(backend->IsVoiceActive(chained)); // far past its two queued copies of the clip
    EXPECT_EQ(backend->SourcesInUse(), 2);

    backend->StopVoice(atOnce);
    EXPECT_FALSE(backend->IsVoiceActive(atOnce));
    EXPECT_TRUE(backend->IsVoiceActive(chained));
    backend->StopVoice(chained);
    backend->StopVoice(chained); // an ended voice is ignored
    EXPECT_EQ(backend->SourcesInUse(), 0);
}

TEST_F(OpenALDeviceTest, RunningOutOfSourcesRefusesAndEndedVoicesAreTakenBack) {
    const AudioClipId shortClip = AddClip(*backend, SineClip(RATE / 100, 800)); // 0.01 s
    const AudioClipId hum = AddClip(*backend, SineClip(RATE / 10, 200));
    std::vector<AudioVoiceId> loops;
    for (int i = 0; i < OpenALBackend::MAX_SOURCES - 1; ++i) {
        loops.push_back(backend->StartVoice(hum, 0.01f, 1.0f, true, 0.0));
        ASSERT_NE(loops.back(), 0u) << i;
    }
    const AudioVoiceId last = backend->StartVoice(shortClip, 1.0f, 1.0f, false, 0.0);
    ASSERT_NE(last, 0u);
    std::vector<std::string> warnings;
    engine::Log::SetEcho(false);
    engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { warnings.emplace_back(line); });
    EXPECT_EQ(backend->StartVoice(hum, 1.0f, 1.0f, true, 0.0), 0u); // every source sounds
    EXPECT_EQ(backend->StartVoice(hum, 1.0f, 1.0f, true, 0.0), 0u);
    engine::Log::SetSink(nullptr);
    engine::Log::SetEcho(true);
    EXPECT_EQ(warnings,
              std::vector<std::string>{"Sound: all 32 voices are in use; further sounds are dropped"});

    // Once the short voice has ended, a start takes its source back even before Update does.
    ASSERT_TRUE(WaitWithoutUpdate([&] { return !backend->IsVoiceActive(last); }));
    const AudioVoiceId next = backend->StartVoice(shortClip, 1.0f, 1.0f, false, 0.0);
    EXPECT_NE(next, 0u);
    for (const AudioVoiceId voice : loops) {
        backend->StopVoice(voice);
    }
    EXPECT_LE(backend->SourcesInUse(), 1);
}

TEST_F(OpenALDeviceTest, TakesTheGamesSoundsThroughTheSoundManager) {
    engine::SoundRecipes sounds =
        engine::LoadSoundRecipes(std::string(HARVEST_SOURCE_DIR) + "/assets/sounds.json");
    ASSERT_TRUE(sounds.Ok()) << sounds.FirstError();
    engine::SoundManager audio(*backend);
    ASSERT_TRUE(engine::RegisterSoundGroups(audio, sounds.groups));

    const auto start = audio.Play("SawBladeStart");
    ASSERT_TRUE(start);
    ASSERT_TRUE(audio.PlayScheduled("SawBladeLoop", audio.AudioTime() + start->ClipSeconds()));
    EXPECT_EQ(audio.ActiveCount("SawBladeLoop"), 1);
    ASSERT_TRUE(RunUntil([&] {
        audio.Update(0.0);
        return audio.ActiveCount("SawBladeStart") == 0;
    }));
    EXPECT_EQ(audio.ActiveCount("SawBladeLoop"), 1);
    audio.Stop("SawBladeLoop");
    EXPECT_EQ(audio.ActiveCount("SawBladeLoop"), 0);

    // A clip without samples has nothing for this back end to play.
    EXPECT_FALSE(audio.RegisterGroup({"Silent", 1.0f, false, {{"silent", 4410, RATE, {}}}}));
}

TEST(OpenALDeviceless, WithoutAnOutputDeviceOpenSaysWhyOnceAndGivesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a new process, whose OpenAL starts afresh
    setenv(DRIVER_OVERRIDE, "no-such-driver", 1);
    EXPECT_EXIT(
        {
            int warnings = 0;
            engine::Log::SetSink([&](engine::LogLevel level, std::string_view) {
                warnings += level == engine::LogLevel::Warning ? 1 : 0;
            });
            std::string reason;
            const bool none = OpenALBackend::Open(&reason) == nullptr;
            std::fprintf(stderr, "[%s] %d\n", reason.c_str(), warnings);
            std::exit(none ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "\\[Sound is off: no audio output device could be opened\\] 1");
    unsetenv(DRIVER_OVERRIDE);
}

// ---------------------------------------------------------------------------- a loopback device

// The mix itself, sample by sample.

class OpenALMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        backend = OpenALBackend::OpenLoopback(RATE, &reason);
        ASSERT_NE(backend, nullptr) << reason;
    }

    std::vector<float> Render(std::size_t samples) {
        std::vector<float> out(samples, 1e9f);
        EXPECT_TRUE(backend->RenderMix(out));
        return out;
    }

    // The largest difference between `mix` from `at` on and `clip` repeated from its start.
    static float Mismatch(const std::vector<float>& mix, std::size_t at, const std::vector<float>& clip,
                          std::size_t count) {
        float worst = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            worst = std::max(worst, std::abs(mix[at + i] - clip[i % clip.size()]));
        }
        return worst;
    }

    std::unique_ptr<OpenALBackend> backend;
};

TEST_F(OpenALMixTest, TheClockIsTheSamplesMixed) {
    EXPECT_DOUBLE_EQ(backend->AudioTime(), 0.0);
    Render(4410);
    EXPECT_NEAR(backend->AudioTime(), 0.1, 1e-6);
}

TEST_F(OpenALMixTest, AVoiceSoundsItsClipAndAChainedOneStartsOnTheSampleItEnds) {
    const std::vector<float> first = SineClip(300, 441);
    const std::vector<float> second = SineClip(200, 882, 0.25f);
    const AudioClipId a = AddClip(*backend, first);
    const AudioClipId b = AddClip(*backend, second);
    Render(1000); // the clock is not at 0: starts are absolute times

    const double now = backend->AudioTime();
    ASSERT_NE(backend->StartVoice(a, 1.0f, 1.0f, false, now), 0u);
    ASSERT_NE(backend->StartVoice(b, 1.0f, 1.0f, false, now + 300.0 / RATE), 0u);
    const std::vector<float> mix = Render(700);
    EXPECT_LT(Mismatch(mix, 0, first, 300), 1e-4f);
    EXPECT_LT(Mismatch(mix, 300, second, 200), 1e-4f);
    EXPECT_LT(Mismatch(mix, 500, std::vector<float>{0.0f}, 200), 1e-6f); // and then silence
}

TEST_F(OpenALMixTest, AScheduledLoopRepeatsSeamlesslyAfterItsSilenceAndStopsWhenStopped) {
    const std::vector<float> clip = SineClip(147, 300); // a whole number of cycles: 147 samples
    const AudioClipId id = AddClip(*backend, clip);
    const double now = backend->AudioTime();
    const AudioVoiceId voice = backend->StartVoice(id, 1.0f, 1.0f, true, now + 0.01); // 441 samples ahead
    ASSERT_NE(voice, 0u);
    std::vector<float> mix = Render(500);
    EXPECT_LT(Mismatch(mix, 0, std::vector<float>{0.0f}, 441), 1e-6f);
    EXPECT_LT(Mismatch(mix, 441, clip, 59), 1e-4f);

    // Update closes the loop before the two queued copies of the clip have run out; from then on
    // the clip repeats for as long as it is mixed.
    backend->Update(0.0);
    const std::vector<float> more = Render(147 * 20);
    EXPECT_LT(Mismatch(more, 0, std::vector<float>(clip.begin() + 59, clip.end()), 88), 1e-4f);
    EXPECT_LT(Mismatch(more, 88, clip, 147 * 19), 1e-4f);
    EXPECT_TRUE(backend->IsVoiceActive(voice));

    backend->StopVoice(voice);
    const std::vector<float> after = Render(1000);
    EXPECT_LT(Mismatch(after, 200, std::vector<float>{0.0f}, 800), 1e-6f); // past any fade-out
}

TEST_F(OpenALMixTest, VolumeAndPitchShapeTheMix) {
    const std::vector<float> clip = SineClip(4410, 100);
    const AudioClipId id = AddClip(*backend, clip);
    const AudioVoiceId voice = backend->StartVoice(id, 0.5f, 2.0f, false, backend->AudioTime());
    ASSERT_NE(voice, 0u);
    const std::vector<float> mix = Render(4410);
    // Half as loud, twice as fast: the clip's sample 2i at mix sample i, and over by 2205.
    float worst = 0.0f;
    for (std::size_t i = 0; i < 2000; ++i) {
        worst = std::max(worst, std::abs(mix[i] - 0.5f * clip[2 * i]));
    }
    EXPECT_LT(worst, 2e-3f);
    EXPECT_LT(Mismatch(mix, 2300, std::vector<float>{0.0f}, 2000), 1e-6f);
    backend->Update(0.0);
    EXPECT_FALSE(backend->IsVoiceActive(voice));
}

} // namespace
