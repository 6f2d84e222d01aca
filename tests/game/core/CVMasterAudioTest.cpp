#include "game/core/CVMasterAudio.h"

#include "engine/Engine.h"
#include "engine/audio/SoundManager.h"
#include "engine/audio/null/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Corvane::Core::CVMasterAudio;
using engine::NullAudioBackend;
using Kind = NullAudioBackend::Call::Kind;

namespace {

class CVMasterAudioTest : public ::testing::Test {
protected:
    // The order matters: the manager refers to the backend, so the backend is declared first and
    // destroyed later. The engine outlives both, which is why TearDown takes the manager out of it
    // before the members go.
    engine::Engine engine;
    NullAudioBackend backend;
    engine::SoundManager audio{backend};
    engine::SoundManager* previous = nullptr;

    void SetUp() override {
        CVMasterAudio::_audioEnabled = true;
        previous = engine::SoundManager::SetCurrent(&audio);
        engine.AddSystem(audio);
        // A start sound of 1000 samples at 44.1 HZ (not a round number of seconds) and its loop.
        ASSERT_TRUE(audio.RegisterGroup({"saw-start", 1, false, {{"saw-start", 1000, 44100, {}}}}));
        ASSERT_TRUE(audio.RegisterGroup({"saw-loop", 1, true, {{"saw-loop", 44100, 44100, {}}}}));
        ASSERT_TRUE(audio.RegisterGroup({"click", 0.5f, false, {{"click", 441, 44100, {}}}}));
        ASSERT_TRUE(audio.RegisterGroup({"empty", 1, false, {}}));
    }
    void TearDown() override {
        engine.RemoveSystem(audio);
        engine::SoundManager::SetCurrent(previous);
        CVMasterAudio::_audioEnabled = true;
    }

    // Picks one group's starts out of the record, in call order. A sound scheduled for later is
    // listed as soon as it is scheduled, with its planned time in startTime. The result is a copy
    // and does not grow with later calls.
    std::vector<NullAudioBackend::Call> Starts(const std::string& group) const {
        std::vector<NullAudioBackend::Call> out;
        for (const auto& c : backend.Calls()) {
            if (c.kind == Kind::Start && c.group == group) {
                out.push_back(c);
            }
        }
        return out;
    }
};

TEST_F(CVMasterAudioTest, PlayPassesVolumeAndPitchToTheGroup) {
    CVMasterAudio::Play("click");
    // The caller's volume multiplies the group's: 0.5 * 0.5 = 0.25. The pitch is passed on as
    // given.
    CVMasterAudio::Play("click", 0.5f, 2.0f);
    const auto starts = Starts("click");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_FLOAT_EQ(starts[0].volume, 0.5f); // the group's own volume
    EXPECT_FLOAT_EQ(starts[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(starts[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(starts[1].pitch, 2.0f);
}

// The loop is scheduled on the audio clock for the instant the start sound's clip ends.
TEST_F(CVMasterAudioTest, ChainedAudioSchedulesTheLoopWhenTheStartSoundEnds) {
    // 20 frames are about 0.33 s. With the clock still at 0, a time counted from now and an
    // absolute time would be equal, and the checks below could not tell them apart.
    engine.Run(20, 1.0 / 60); // let the audio clock leave 0
    const double now = audio.AudioTime();
    ASSERT_GT(now, 0.3);
    CVMasterAudio::PlayChainAudio("saw-start", "saw-loop", 0.25f);
    const auto start = Starts("saw-start");
    const auto loop = Starts("saw-loop");
    ASSERT_EQ(start.size(), 1u);
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_DOUBLE_EQ(start[0].startTime, now);
    // 1000 / 44100 is about 0.0227 s, so the loop is due about 0.2727 s after now, the extra delay
    // included. The comparison is at double precision: a length rounded to milliseconds or kept as
    // a float would fail and could be heard as a gap or overlap.
    EXPECT_DOUBLE_EQ(loop[0].startTime, now + 1000.0 / 44100.0 + 0.25);
    EXPECT_FLOAT_EQ(loop[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(loop[0].pitch, 1.0f);

    CVMasterAudio::PlayDelayed("click", 42.0); // an absolute clock time, not a delay from now
    ASSERT_EQ(Starts("click").size(), 1u);
    EXPECT_DOUBLE_EQ(Starts("click")[0].startTime, 42.0);
}

// Without a playing start sound there is no end to attach the loop to. Both ways of failing are
// covered, a name that is not registered and a group with no clips, and in neither may the loop
// start alone.
TEST_F(CVMasterAudioTest, NoLoopIsScheduledWhenTheStartSoundDoesNotPlay) {
    CVMasterAudio::PlayChainAudio("unknown", "saw-loop", 0);
    CVMasterAudio::PlayChainAudio("empty", "saw-loop", 0);
    EXPECT_TRUE(backend.Calls().empty());
}

// A tool stopped during its start sound stops the loop that was waiting to follow it.
TEST_F(CVMasterAudioTest, StoppingTheLoopCancelsItsScheduledStart) {
    CVMasterAudio::PlayChainAudio("saw-start", "saw-loop", 0);
    CVMasterAudio::Stop("saw-start");
    // At this point the loop is only scheduled. Stop must reach such waiting sounds as well as
    // those already playing.
    CVMasterAudio::Stop("saw-loop");
    // One second, far beyond the 0.0227 s at which the loop would have begun.
    engine.Run(60, 1.0 / 60);
    EXPECT_EQ(audio.ActiveCount("saw-loop"), 0);
    EXPECT_EQ(audio.ActiveCount("saw-start"), 0);
}

TEST_F(CVMasterAudioTest, ButtonClickPlaysTheButtonSoundOfTheLastComponent) {
    CVMasterAudio::ButtonClick(); // no component yet: nothing
    EXPECT_TRUE(backend.Calls().empty());
    auto& first = engine::GameObject::Create("audio-1").AddComponent<CVMasterAudio>();
    first.m_ButtonSFX = "saw-start";
    // Both components stay alive, so the newer one must take over from the first and not merely
    // fill an empty place.
    auto& second = engine::GameObject::Create("audio-2").AddComponent<CVMasterAudio>();
    second.m_ButtonSFX = "click";
    CVMasterAudio::ButtonClick();
    EXPECT_EQ(Starts("click").size(), 1u);
    EXPECT_TRUE(Starts("saw-start").empty());
}

// Switching off silences at once: the loop that plays and the one scheduled after a start sound
// stop, and nothing new plays or is scheduled until the switch is back on.
TEST_F(CVMasterAudioTest, SwitchingOffStopsWhatPlaysAndNothingNewStarts) {
    engine::GameObject::Create("audio").AddComponent<CVMasterAudio>().m_ButtonSFX = "click";
    CVMasterAudio::Play("saw-loop");
    CVMasterAudio::PlayChainAudio("saw-start", "saw-loop", 0);
    ASSERT_EQ(audio.ActiveCount("saw-loop"), 2);

    CVMasterAudio::SetAsEnabled(false);
    EXPECT_EQ(audio.ActiveCount("saw-loop"), 0);
    EXPECT_EQ(audio.ActiveCount("saw-start"), 0);
    const std::size_t before = backend.Calls().size();
    CVMasterAudio::Play("click");
    CVMasterAudio::ButtonClick();
    CVMasterAudio::PlayDelayed("click", 1.0);
    CVMasterAudio::PlayChainAudio("saw-start", "saw-loop", 0);
    CVMasterAudio::Stop("saw-loop"); // stopping is always allowed, and here has nothing to stop
    engine.Run(10, 1.0 / 60);
    EXPECT_EQ(backend.Calls().size(), before);

    CVMasterAudio::SetAsEnabled(true);
    CVMasterAudio::Play("saw-loop");
    EXPECT_EQ(audio.ActiveCount("saw-loop"), 1);
}

// Exists does not look at the registered groups: a name nobody registered still counts as
// existing, so a true result does not promise that Play will make a sound. The reserved name is
// matched with its exact capitals. The last pass leaves the switch off, and TearDown turns it on
// again.
TEST_F(CVMasterAudioTest, ExistsIsFalseOnlyForNoGroupWhateverTheSwitch) {
    for (bool enabled : {true, false}) {
        CVMasterAudio::SetAsEnabled(enabled);
        EXPECT_FALSE(CVMasterAudio::Exists(""));
        EXPECT_FALSE(CVMasterAudio::Exists("[Uncategorized]"));
        EXPECT_TRUE(CVMasterAudio::Exists("click"));
        EXPECT_TRUE(CVMasterAudio::Exists("a group nobody registered"));
        EXPECT_TRUE(CVMasterAudio::Exists("[uncategorized]"));
    }
}

} // namespace
