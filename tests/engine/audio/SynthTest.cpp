/*
 * Checks the sound synthesizer by measuring the samples it renders, and the reader that turns a
 * JSON sounds file into playable groups. Small measuring helpers (level, peak, step size, zero
 * crossings) let the tests judge a clip by how it would sound, with loops judged by the jump from
 * last sample to first. The shipped sounds file is compared with the names in the game's data
 * files and with its own raw JSON. The last test carries the groups on through registration and
 * playback on a null audio back end.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/SoundManager.h"
#include "engine/audio/null/NullAudioBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

using engine::SoundRecipes;
using engine::Synth;
using engine::SynthLayer;
using engine::SynthRecipe;
using engine::Waveform;
using ::testing::HasSubstr;

namespace {

// Built from the source directory, so the tests do not depend on the directory they are run from.
const std::string SOUNDS_FILE = std::string(HARVEST_SOURCE_DIR) + "/assets/sounds.json";

// Root mean square, the clip's level: {0.5, -0.5} gives 0.5. It sums in double so that long clips
// lose little precision, and an empty clip gives 0 where the division would fail.
double Rms(std::span<const float> samples) {
    double sum = 0.0;
    for (const float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Largest distance from zero on either side; 0 for an empty clip.
float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// Root mean square of the steps between neighbouring samples: how far the clip moves per sample.
double StepRms(std::span<const float> samples) {
    double sum = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double step = samples[i] - samples[i - 1];
        sum += step * step;
    }
    // There is one step fewer than there are samples: {0, 1, 0} has two steps, 1 and -1, and gives
    // 1. Below two samples there is no step and the result is 0.
    return samples.size() < 2 ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size() - 1));
}

// The step a looping clip takes from its last sample back to its first, against its usual step.
double WrapJumpInSteps(std::span<const float> samples) {
    // Needs a clip that is not empty and not constant, because it reads both ends and divides by
    // the usual step. A wrap of 0.3 against a usual step of 0.1 gives 3.
    return std::abs(samples.front() - samples.back()) / StepRms(samples);
}

// Counts one crossing a cycle, from below zero to zero or above. A clip that starts at zero gets
// no count for its start, so callers allow a small tolerance.
int RisingZeroCrossings(std::span<const float> samples) {
    int count = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            ++count;
        }
    }
    return count;
}

// A recipe of one layer at half gain, with the layer's other settings left at their defaults.
// Tests adjust layers[0] from here.
SynthRecipe Tone(Waveform wave, float frequency, float duration) {
    SynthRecipe recipe;
    recipe.duration = duration;
    recipe.gain = 0.5f;
    SynthLayer layer;
    layer.wave = wave;
    layer.frequency = frequency;
    recipe.layers.push_back(layer);
    return recipe;
}

// A file that cannot be read yields empty text, on which parse throws, so a wrong path fails the
// test instead of passing as empty data.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(text.str());
}

// ---------------------------------------------------------------------------- the game's sounds file

// Every sound group name the game's data files give its components: the values of members
// whose names end in "SFX", and the tools' "sounds".
void CollectSoundNames(const nlohmann::json& value, std::set<std::string>& names) {
    // Walks the whole tree: arrays and objects are descended into, and any other value ends the
    // recursion at the object check.
    if (value.is_array()) {
        for (const auto& element : value) {
            CollectSoundNames(element, names);
        }
    }
    if (!value.is_object()) {
        return;
    }
    for (const auto& [key, member] : value.items()) {
        // Only string values count, and the size check leaves out a member called just "SFX". A
        // member such as "clickSFX": "ButtonClick" would add ButtonClick.
        if (member.is_string() && key.size() > 3 && key.ends_with("SFX")) {
            names.insert(member.get<std::string>());
        } else if (key == "sounds" && member.is_object()) {
            for (const auto& [role, group] : member.items()) {
                names.insert(group.get<std::string>());
            }
        } else {
            // Also takes an SFX member that is not a string and a "sounds" that is not an object,
            // so names nested in them are still found.
            CollectSoundNames(member, names);
        }
    }
}

TEST(SoundsFile, EveryGroupTheGameNamesIsThere) {
    const SoundRecipes sounds = engine::LoadSoundRecipes(SOUNDS_FILE);
    ASSERT_TRUE(sounds.Ok()) << sounds.FirstError();

    std::set<std::string> named;
    for (const char* file : {"/assets/game.json", "/assets/field/trees.json", "/assets/arm/arm.json"}) {
        CollectSoundNames(ReadJson(std::string(HARVEST_SOURCE_DIR) + file), named);
    }
    // The button, upgrade, level and reward sounds, the trees' two and the tools' eight.
    ASSERT_GE(named.size(), 14u);

    std::set<std::string> present;
    for (const auto& group : sounds.groups) {
        present.insert(group.name);
    }
    // Sets are compared, so a name used in several data files counts once.
    EXPECT_EQ(present, named); // all of them, and none that nothing plays
    // Every loop the tools play is a looping group, and nothing else loops.
    for (const auto& group : sounds.groups) {
        EXPECT_EQ(group.loop, group.name.ends_with("Loop")) << group.name;
    }
}

TEST(SoundsFile, EveryClipHasItsLengthAndIsAudibleCleanAndSeamless) {
    const SoundRecipes sounds = engine::LoadSoundRecipes(SOUNDS_FILE);
    ASSERT_TRUE(sounds.Ok()) << sounds.FirstError();
    // The raw JSON is read alongside the parsed groups so that the expected durations do not come
    // from the reader under test.
    const nlohmann::json file = ReadJson(SOUNDS_FILE);
    ASSERT_FALSE(sounds.groups.empty());
    for (const auto& group : sounds.groups) {
        const auto& recipes = file["groups"][group.name]["variations"];
        // Must be fatal, as the loop below uses the same index into both lists.
        ASSERT_EQ(group.variations.size(), recipes.size()) << group.name;
        for (std::size_t i = 0; i < group.variations.size(); ++i) {
            SCOPED_TRACE(group.name + " variation " + std::to_string(i));
            const auto& clip = group.variations[i];
            const std::span<const float> pcm = clip.samples;
            EXPECT_EQ(clip.sampleRate, 44100);
            EXPECT_EQ(static_cast<long long>(pcm.size()),
                      std::llround(recipes[i]["duration"].get<double>() * 44100.0));
            EXPECT_EQ(clip.lengthSamples, static_cast<std::int64_t>(pcm.size()));
            EXPECT_GT(Rms(pcm), 0.02);  // clearly audible
            EXPECT_LE(Peak(pcm), 1.0f); // never clips
            if (group.loop) {
                // A loop may begin and end at any level as long as the wrap is not much larger
                // than its usual step. A clip played once has to start and end near silence
                // instead, or it would click.
                EXPECT_LT(WrapJumpInSteps(pcm), 4.0);
            } else {
                EXPECT_LT(std::abs(pcm.front()), 0.01f);
                EXPECT_LT(std::abs(pcm.back()), 0.01f);
            }
        }
    }
}

// ---------------------------------------------------------------------------- rendering

TEST(Synth, RendersTheRecipesLengthAtItsRateAndTheSameEveryTime) {
    // Combines a pitched layer with seeded noise, so the exact comparison below also shows that
    // the noise repeats.
    SynthRecipe recipe = Tone(Waveform::Saw, 220, 0.25f);
    SynthLayer noise;
    noise.wave = Waveform::Noise;
    noise.seed = 9;
    recipe.layers.push_back(noise);
    for (const int rate : {22050, 44100, 48000}) {
        const std::vector<float> once = Synth::Render(recipe, rate, false);
        // At 22050 the length is 5512.5 samples and rounds up to 5513; the other rates give 11025
        // and 12000 exactly.
        EXPECT_EQ(once.size(), static_cast<std::size_t>(std::llround(rate * 0.25))) << rate;
        EXPECT_EQ(once, Synth::Render(recipe, rate, false));
        EXPECT_EQ(Synth::Render(recipe, rate, true).size(), once.size());
    }
    // A rate or a duration of zero gives an empty clip, not an error.
    EXPECT_TRUE(Synth::Render(recipe, 0, false).empty());
    recipe.duration = 0.0f;
    EXPECT_TRUE(Synth::Render(recipe, 44100, false).empty());
}

TEST(Synth, EveryWaveSoundsAtItsFrequencyAndSweepsToItsEnd) {
    for (const Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
        SCOPED_TRACE(static_cast<int>(wave));
        const std::vector<float> steady = Synth::Render(Tone(wave, 440, 1.0f), 44100, false);
        // The clip lasts one second, so its crossings equal its frequency in hertz.
        EXPECT_NEAR(RisingZeroCrossings(steady), 440, 2);
        EXPECT_LE(Peak(steady), 0.5f * 1.1f); // anti-aliasing rounds the steps, it adds little

        SynthRecipe sweep = Tone(wave, 200, 1.0f);
        sweep.layers[0].frequencyEnd = 800;
        const std::vector<float> swept = Synth::Render(sweep, 44100, false);
        // A tenth of a second at 44100 samples a second, taken from each end of the sweep.
        const std::span<const float> first(swept.data(), 4410);
        const std::span<const float> last(swept.data() + swept.size() - 4410, 4410);
        // The pitch follows 200 * 4^t, which adds up to about 21.5 cycles in the first tenth of a
        // second and about 74.7 in the last.
        EXPECT_NEAR(RisingZeroCrossings(first), 21, 2); // 200 Hz rising exponentially over the tenth
        EXPECT_NEAR(RisingZeroCrossings(last), 76, 3);  // up to 800 Hz at the end
    }
}

TEST(Synth, LayersStartLateAndTheEnvelopeRisesHoldsAndFallsToSilence) {
    constexpr int RATE = 48000; // 48 samples a cycle: every peak of the 1 HZ tone is a sample
    SynthRecipe recipe = Tone(Waveform::Sine, 1000, 0.5f);
    recipe.gain = 1.0f;
    SynthLayer& layer = recipe.layers[0];
    layer.start = 0.1f;
    // The layer runs from 0.1 s to 0.4 s inside a clip of 0.5 s, which leaves silence on both
    // sides to check.
    layer.duration = 0.3f;
    // Attack, decay, sustain level and release. The level peaks at 0.15 s, settles at 0.5 by 0.20
    // s, holds until 0.30 s and is gone at 0.40 s. The windows below are placed around those
    // times.
    layer.envelope = {0.05f, 0.05f, 0.5f, 0.1f};
    const std::vector<float> pcm = Synth::Render(recipe, RATE, false);
    // A view of the samples between two times in seconds: 0.14 to 0.16 starts at sample 6720 and
    // holds 960. Nothing checks the bounds, so the times must stay within the clip's 0.5 s.
    const auto window = [&](double from, double to) {
        return std::span<const float>(pcm.data() + std::lround(from * RATE),
                                      static_cast<std::size_t>(std::lround((to - from) * RATE)));
    };
    // Exactly zero, not just quiet: the only layer adds nothing outside its own span.
    EXPECT_EQ(Peak(window(0.0, 0.1)), 0.0f);             // before the layer's start
    EXPECT_NEAR(Peak(window(0.14, 0.16)), 1.0f, 0.02f);  // the attack's top
    EXPECT_NEAR(Peak(window(0.22, 0.28)), 0.5f, 0.005f); // held at the sustain level
    EXPECT_LT(Peak(window(0.38, 0.40)), 0.5f * 0.25f);   // most of the release gone
    EXPECT_EQ(Peak(window(0.40, 0.50)), 0.0f);           // after the layer's end
    // After 2 ms of a 50 ms attack the level has reached only 0.002 / 0.05 = 0.04.
    EXPECT_LT(Peak(window(0.10, 0.102)), 0.05f);         // rising from zero, no click
}

TEST(Synth, TheLowPassTakesTheEdgeOffNoise) {
    SynthRecipe recipe;
    recipe.duration = 0.5f;
    SynthLayer noise;
    noise.wave = Waveform::Noise;
    recipe.layers.push_back(noise);
    const std::vector<float> raw = Synth::Render(recipe, 44100, false);
    // Only the filter changes between the two renders; the noise layer stays the same.
    recipe.layers[0].lowPass = 500;
    const std::vector<float> soft = Synth::Render(recipe, 44100, false);
    // Steps between samples shrink far more than the level does.
    EXPECT_LT(StepRms(soft) / Rms(soft), 0.3 * StepRms(raw) / Rms(raw));
    // Guards against a filter that would meet the check above by muting the sound.
    EXPECT_GT(Rms(soft), 0.05);
}

TEST(Synth, LoopsRunFromTheirLastSampleIntoTheirFirst) {
    // A tone that does not fit the clip a whole number of times, with vibrato and tremolo, a
    // filtered noise, and both together.
    SynthRecipe tone = Tone(Waveform::Saw, 440.85f, 0.3f); // 132.25 cycles
    tone.layers[0].lowPass = 2000;
    // Over 0.3 s the vibrato makes 1.59 cycles and the tremolo 0.93, so neither fits the clip, and
    // each could cause a seam of its own.
    tone.layers[0].vibratoRate = 5.3f;
    tone.layers[0].vibratoDepth = 0.5f;
    tone.layers[0].tremoloRate = 3.1f;
    tone.layers[0].tremoloDepth = 0.4f;
    SynthRecipe noise;
    noise.duration = 0.3f;
    SynthLayer layer;
    layer.wave = Waveform::Noise;
    layer.lowPass = 800;
    noise.layers.push_back(layer);
    SynthRecipe both = tone;
    both.layers.push_back(layer);

    for (const SynthRecipe& recipe : {tone, noise, both}) {
        const std::vector<float> loop = Synth::Render(recipe, 44100, true);
        // The jump is measured against the clip's own usual step, so one limit serves both smooth
        // and rough sounds.
        EXPECT_LT(WrapJumpInSteps(loop), 3.0);
        EXPECT_GT(Rms(loop), 0.05);
    }
    // The measure tells a seam apart: a plain tone cut to the same length ends a quarter-cycle
    // away from where it began.
    SynthRecipe cut = Tone(Waveform::Sine, 440.85f, 0.3f);
    // No attack or release and full sustain, so that a fade at the ends cannot hide the seam. The
    // clip ends near its peak of 0.5 with a usual step of about 0.022, a jump of some 22 steps.
    cut.layers[0].envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    EXPECT_GT(WrapJumpInSteps(Synth::Render(cut, 44100, false)), 10.0);
    EXPECT_LT(WrapJumpInSteps(Synth::Render(cut, 44100, true)), 3.0);
}

// ---------------------------------------------------------------------------- reading a sounds file

std::string WithGroup(const std::string& group) {
    // Wraps one group's JSON as the only group, named A, which is why the expected errors below
    // start their path at groups.A.
    return R"({"groups": {"A": )" + group + "}}";
}

TEST(SoundRecipesReader, ReadsGroupsAndRendersEachVariation) {
    const SoundRecipes sounds = engine::ParseSoundRecipes(R"({"sampleRate": 22050, "groups": {
        "Hum":  {"volume": 0.5, "loop": true,
                 "variations": [{"duration": 0.2, "layers": [{"wave": "sine", "frequency": 110}]}]},
        "Blip": {"variations": [{"duration": 0.1, "layers": [{"wave": "square", "frequency": 880}]},
                                {"duration": 0.05, "gain": 0.5, "layers": [{"wave": "noise"}]}]}}})",
                                                          "s.json");
    ASSERT_TRUE(sounds.Ok()) << sounds.FirstError();
    EXPECT_EQ(sounds.sampleRate, 22050);
    ASSERT_EQ(sounds.groups.size(), 2u);
    // Hum comes first as in the text, although Blip sorts before it: the groups keep the file's
    // order.
    const auto& hum = sounds.groups[0];
    EXPECT_EQ(hum.name, "Hum");
    EXPECT_FLOAT_EQ(hum.volume, 0.5f);
    EXPECT_TRUE(hum.loop);
    ASSERT_EQ(hum.variations.size(), 1u);
    // 0.2 s at the file's own rate of 22050.
    EXPECT_EQ(hum.variations[0].samples.size(), 4410u);
    EXPECT_EQ(hum.variations[0].sampleRate, 22050);
    const auto& blip = sounds.groups[1];
    // Blip gives neither loop nor volume, so this and the next check pin the defaults: played
    // once, at full volume.
    EXPECT_FALSE(blip.loop);
    EXPECT_FLOAT_EQ(blip.volume, 1.0f);
    ASSERT_EQ(blip.variations.size(), 2u);
    EXPECT_EQ(blip.variations[1].samples.size(), 1103u); // 0.05 s at 22050 Hz, rounded
    // The text gives the variations no names, so the reader has to supply distinct ones.
    EXPECT_NE(blip.variations[0].name, blip.variations[1].name);
}

TEST(SoundRecipesReader, BadRecipesNameTheFileAndThePlace) {
    // A valid layers member, for cases whose fault lies elsewhere in the recipe.
    const std::string layer = R"("layers": [{"wave": "sine", "frequency": 440}])";
    struct Case {
        std::string text;
        std::string error;
    };
    // Each text breaks one rule, and the expected message holds the file, the path to the member
    // and the reason. The layer that overruns starts at 0.05 s and lasts 0.1 s, so it ends at 0.15
    // s in a sound of 0.1 s.
    const std::vector<Case> cases = {
        {WithGroup(R"({"variations": [{"duration": 0.1, "layers": [{"wave": "sin", "frequency": 440}]}]})"),
         R"(bad.json: groups.A.variations[0].layers[0].wave: expected one of "sine", "square", "saw", )"
         R"("triangle" or "noise", found "sin")"},
        {WithGroup(R"({"variations": [{)" + layer + "}]}"),
         "bad.json: groups.A.variations[0].duration: missing (expected a number from 0.01 to 10)"},
        {WithGroup(R"({"variations": [{"duration": 0.1, "layers": [{"wave": "sine", "frequncy": 440}]}]})"),
         "bad.json: groups.A.variations[0].layers[0].frequncy: expected one of the known members (wave, "
         "frequency, frequencyEnd, sweep, gain, start, duration, envelope, lowPass, lowPassEnd, vibrato, "
         "tremolo, seed), found an unknown one"},
        {WithGroup(R"({"variations": [{"duration": 0.1, "layers": [{"wave": "noise", "frequency": 440}]}]})"),
         "bad.json: groups.A.variations[0].layers[0].frequency: expected no frequency for noise (shape it "
         "with lowPass)"},
        {WithGroup(R"({"variations": [{"duration": 0.1, "layers": [{"wave": "sine", "frequency": 440,
                     "start": 0.05, "duration": 0.1}]}]})"),
         "bad.json: groups.A.variations[0].layers[0].duration: expected the layer to end by the sound's end "
         "at "
         "0.1 s, found it ending at 0.15 s"},
        {WithGroup(R"({"loop": true, "variations": [{"duration": 0.1, "layers": [{"wave": "sine",
                     "frequency": 440, "envelope": {"attack": 0.01}}]}]})"),
         "bad.json: groups.A.variations[0].layers[0].envelope: expected nothing here: a looping sound's "
         "layers "
         "run its whole length without envelope or sweep"},
        {WithGroup(R"({"variations": [{"duration": 0.1, "layers": [{"wave": "sine", "frequency": 440,
                     "envelope": {"release": 0}}]}]})"),
         "bad.json: groups.A.variations[0].layers[0].envelope.release: expected a number from 0.001 to 10, "
         "found 0"},
        {WithGroup(R"({"variations": [{"duration": 0.1, "gain": 3, "layers": [{"wave": "sine",
                     "frequency": 440, "gain": 1}]}]})"),
         "bad.json: groups.A.variations[0]: expected a sound that peaks at 1 or below, found a peak of 3.00 "
         "(lower its gain)"},
        {WithGroup(R"({"variations": [{"duration": 0.1, "layers": []}]})"),
         "bad.json: groups.A.variations[0].layers: expected at least one layer"},
        {WithGroup(R"({"variations": []})"),
         "bad.json: groups.A.variations: expected at least one variation"},
        {WithGroup(R"({"volume": 2, "variations": [{"duration": 0.1, )" + layer + "}]}"),
         "bad.json: groups.A.volume: expected a number from 0 to 1, found 2"},
        {R"({"groups": []})", "bad.json: groups: expected an object of sound groups by name"},
    };
    for (const Case& c : cases) {
        const SoundRecipes sounds = engine::ParseSoundRecipes(c.text, "bad.json");
        // The whole message is compared, so rewording an error in the reader means changing the
        // table too.
        EXPECT_EQ(sounds.FirstError(), c.error) << c.text;
        // A file with a fault yields no groups at all.
        EXPECT_TRUE(sounds.groups.empty()) << c.text;
    }
    const SoundRecipes missing = engine::LoadSoundRecipes("/nonexistent/sounds.json");
    EXPECT_THAT(missing.FirstError(), HasSubstr("/nonexistent/sounds.json: cannot read the file"));
}

TEST(SoundRecipesReader, TheGroupsPlayThroughTheSoundManager) {
    SoundRecipes sounds = engine::LoadSoundRecipes(SOUNDS_FILE);
    ASSERT_TRUE(sounds.Ok()) << sounds.FirstError();
    // Declared before the manager so that it outlives it: the manager stops its voices on the back
    // end when it is destroyed.
    engine::NullAudioBackend backend;
    engine::SoundManager audio(backend);
    ASSERT_TRUE(engine::RegisterSoundGroups(audio, sounds.groups));

    const auto start = audio.Play("SawBladeStart");
    ASSERT_TRUE(start);
    // Relies on SawBladeStart being the second group in the sounds file; the next line fails the
    // test if that order changes.
    const auto& clip = sounds.groups[1].variations[0];
    ASSERT_EQ(sounds.groups[1].name, "SawBladeStart");
    EXPECT_EQ(start->lengthSamples, static_cast<std::int64_t>(clip.samples.size()));
    EXPECT_EQ(start->sampleRate, 44100);
    // The audio clock has not moved from zero, so the start clip's length is also the time at
    // which it ends, and the loop takes over there.
    ASSERT_TRUE(audio.PlayScheduled("SawBladeLoop", start->ClipSeconds()));
    ASSERT_EQ(backend.Calls().size(), 2u);
    EXPECT_FALSE(backend.Calls()[0].loop);
    EXPECT_TRUE(backend.Calls()[1].loop);
    EXPECT_DOUBLE_EQ(backend.Calls()[1].startTime, start->ClipSeconds());

    // A second registration of the same groups is refused by name, every group in the file's order.
    std::vector<std::string> errors;
    EXPECT_FALSE(engine::RegisterSoundGroups(audio, sounds.groups, &errors));
    // One error for each group, so registration carries on past a refused group instead of
    // stopping at the first.
    ASSERT_EQ(errors.size(), sounds.groups.size());
    EXPECT_THAT(errors.front(), HasSubstr("'ButtonClick' is registered twice"));
    EXPECT_THAT(errors[1], HasSubstr("'SawBladeStart' is registered twice"));
}

} // namespace
