/*
 * Checks the haptics recorder, the installed-instance pointer and the preset names. Calls made on
 * the recorder come back as a list in call order, stamped with the engine's time.
 */
#include "engine/haptics/recording/RecordingHaptics.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using engine::HapticPreset;
using engine::Haptics;
using engine::RecordingHaptics;
using Call = RecordingHaptics::Call;

namespace {

TEST(RecordingHaptics, RecordsEachCallWithTheFramesUnscaledTime) {
    engine::Engine engine;
    RecordingHaptics haptics;
    engine.Tick(0.25);
    haptics.PlayPreset(HapticPreset::HeavyImpact);
    // Scaled time stands still from here, so the next stamp can only reach 0.25 + 0.5 = 0.75 if it
    // is taken from the unscaled clock.
    engine::Time::SetTimeScale(0);
    engine.Tick(0.5);
    haptics.PlayConstant(0.3f, 0.7f, 2.0f);
    haptics.Stop();
    ASSERT_EQ(haptics.Calls().size(), 3u);
    EXPECT_EQ(haptics.Calls()[0], (Call{Call::Kind::Preset, HapticPreset::HeavyImpact, 0, 0, 0, 0.25}));
    // A constant call has no preset, and the record then holds Selection in that field, which the
    // comparison includes.
    EXPECT_EQ(haptics.Calls()[1],
              (Call{Call::Kind::Constant, HapticPreset::Selection, 0.3f, 0.7f, 2.0f, 0.75}));
    EXPECT_EQ(haptics.Calls()[2].kind, Call::Kind::Stop);
    EXPECT_EQ(haptics.Count(HapticPreset::HeavyImpact), 1);
    EXPECT_EQ(haptics.Count(HapticPreset::LightImpact), 0);
    EXPECT_EQ(haptics.Count(Call::Kind::Constant), 1);
}

TEST(Haptics, CurrentIsWhatWasInstalledUntilItGoes) {
    {
        RecordingHaptics haptics;
        // SetCurrent returns the instance it replaces; null here also shows that nothing was left
        // installed before.
        EXPECT_EQ(Haptics::SetCurrent(&haptics), nullptr);
        EXPECT_EQ(Haptics::Current(), &haptics);
    }
    // The recorder's destructor must take it out, or Current would point at a dead object.
    EXPECT_EQ(Haptics::Current(), nullptr);
}

TEST(Haptics, EveryPresetHasItsOwnName) {
    std::set<std::string> names;
    // A set drops duplicates, so two presets sharing a name give fewer than 7. The list is written
    // by hand: a new preset must be added here and to the count.
    for (HapticPreset p :
         {HapticPreset::Selection, HapticPreset::Success, HapticPreset::Warning, HapticPreset::Failure,
          HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact}) {
        names.insert(std::string(engine::ToString(p)));
    }
    EXPECT_EQ(names.size(), 7u);
}

} // namespace
