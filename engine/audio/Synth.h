#pragma once
// Synth: the game's sounds are not recordings but recipes, rendered into mono PCM at start-up.
// A recipe is a few layers (an oscillator with an optional pitch sweep, vibrato, tremolo, a
// simple low-pass and an attack-decay-sustain-release envelope) mixed over a fixed duration.
//
//     SoundRecipes sounds = LoadSoundRecipes("assets/sounds.json");
//     if (!sounds.Ok()) { show sounds.errors.front(); stop }
//     if (!RegisterSoundGroups(audio, sounds.groups, &errors)) { show errors.front(); stop }
//
// A looping sound is rendered so that its last sample runs straight into its first: its
// oscillators and modulators are tuned to whole cycles of the clip, filters are settled before
// the clip begins, and whatever is not periodic (noise) is cross-faded across the seam. Its
// layers therefore span the whole clip and carry no envelope, sweep or offset.
//
// Synth DOES: render deterministically (noise comes from a seeded generator); anti-alias the
//   square and saw waves. It DOES NOT: normalise (a recipe that peaks above 1 is refused by the
//   reader, so the data says how loud a sound is); stream; resample; throw.
#include "engine/audio/Fwd.h"
#include "engine/audio/SoundManager.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class Sweep { Exponential, Linear }; // how a frequency or cutoff moves from start to end

struct SynthEnvelope {
    float attack = 0.005f; // seconds from silence to full level
    float decay = 0.0f;    // seconds from full level down to `sustain`
    float sustain = 1.0f;  // level held until the release, 0..1
    float release = 0.02f; // seconds from the held level down to silence, ending with the layer
};

struct SynthLayer {
    Waveform wave = Waveform::Sine;
    float frequency = 440;  // Hz at the layer's start; unused by noise
    float frequencyEnd = 0; // Hz at the layer's end; 0 holds `frequency`
    Sweep sweep = Sweep::Exponential;
    float gain = 1;
    float start = 0;    // seconds into the sound where the layer begins
    float duration = 0; // seconds; 0 runs to the end of the sound
    SynthEnvelope envelope;
    float lowPass = 0;      // cutoff in Hz of a two-stage low-pass; 0 for none
    float lowPassEnd = 0;   // cutoff at the layer's end; 0 holds `lowPass`
    float vibratoRate = 0;  // Hz
    float vibratoDepth = 0; // semitones either side
    float tremoloRate = 0;  // Hz
    float tremoloDepth = 0; // 0..1: how far the level dips below full
    std::uint32_t seed = 1; // of the noise generator
};

struct SynthRecipe {
    float duration = 0.1f; // seconds: the clip's length
    float gain = 1;        // applied to the mix of the layers
    std::vector<SynthLayer> layers;
};

class Synth {
public:
    // Renders `recipe` at `sampleRate` into round(duration × rate) samples. With `loop` the clip
    // wraps seamlessly and the layers' start, duration, envelope and sweeps are not used. An empty
    // clip for a duration or rate that is not positive.
    static std::vector<float> Render(const SynthRecipe& recipe, int sampleRate, bool loop);
};

// A sounds file read and rendered: every group with its variations' PCM.
struct SoundRecipes {
    int sampleRate = 44100;
    std::vector<SoundGroupDesc> groups; // in the file's order
    std::vector<std::string> errors;    // "file: JSON path: expected ..." lines, first first

    bool Ok() const { return errors.empty(); }
    std::string FirstError() const { return errors.empty() ? std::string() : errors.front(); }
};

// Reads a sounds file and renders every variation. A failed file gives no groups at all.
//   {"sampleRate": 44100,                                     optional, 8000..96000
//    "groups": {"ButtonClick": {"volume": 0.8,                optional, 0..1
//                               "loop": false,                optional
//                               "variations": [recipe, ...]}}} one or more, played in turn
//   recipe: {"duration": s, "gain": 0..4 (1), "layers": [layer, ...]}
//   layer:  {"wave": "sine" | "square" | "saw" | "triangle" | "noise",
//            "frequency": Hz (not for noise), "frequencyEnd": Hz, "sweep": "exponential" | "linear",
//            "gain": 0..2 (1), "start": s (0), "duration": s (to the end),
//            "envelope": {"attack": s, "decay": s, "sustain": 0..1, "release": s},
//            "lowPass": Hz, "lowPassEnd": Hz, "vibrato": {"rate": Hz, "depth": semitones},
//            "tremolo": {"rate": Hz, "depth": 0..1}, "seed": integer}
// Unknown members are errors, and so is a rendered variation that peaks above 1. In a looping
// group "start", "duration", "envelope", "frequencyEnd" and "lowPassEnd" are errors.
SoundRecipes LoadSoundRecipes(const std::string& path);
SoundRecipes ParseSoundRecipes(std::string_view text, std::string fileName);

// Registers every group with `manager`, a refused one not stopping the rest. True when all went
// in; else false, with each refusal appended to `errors` in the groups' order.
bool RegisterSoundGroups(SoundManager& manager, const std::vector<SoundGroupDesc>& groups,
                         std::vector<std::string>* errors = nullptr);

} // namespace engine
