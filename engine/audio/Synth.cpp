/*
 * Turns a sounds file into sample buffers in two passes. ParseSoundRecipes first reads the whole
 * document into recipes through the Read functions, which report a fault on the node where they
 * meet it and mostly carry on, so one run can list several faults. Rendering starts only if the
 * document is still Ok: Synth::Render works out which samples each layer covers, and RenderLayer
 * adds the layer into a shared buffer sample by sample. A loop takes a longer route, with its
 * rates tuned to the clip's length and a cross-fade over the seam. A fault in either pass leaves
 * the result with errors and no groups.
 */
#include "engine/audio/Synth.h"

#include "engine/data/Document.h"
#include "engine/data/Files.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <span>
#include <utility>

#include <fmt/format.h>

// Sections: oscillators and modulators | rendering one layer | reading one recipe |
// rendering a recipe (one-shot and seamless loop) | reading a sounds file

namespace engine {
namespace {

constexpr double TWO_PI = 6.283185307179586476925286766559;

// ---------------------------------------------------------------------------- oscillators and modulators

// The polynomial correction that rounds off a saw or square step over one sample on either
// side of it, which keeps the harsh aliased overtones of a naive step out of the clip.
double PolyBlep(double phase, double increment) {
    // A wave that does not advance has no step to round, and the divisions below need a positive
    // increment.
    if (increment <= 0.0) {
        return 0.0;
    }
    if (phase < increment) {
        // Just after the step, t runs from 0 to 1 and the correction from -1 up to 0. With an
        // increment of 0.01, phase 0.005 gives t = 0.5 and 0.5 + 0.5 - 0.25 - 1 = -0.25.
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        // Just before the wrap, t runs from -1 to 0 and the correction from 0 up to 1, so a step
        // from -1 to 1 meets at 0 from both sides once this is added.
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One cycle of a wave at `phase` in [0, 1); every wave starts at or near 0 and rises.
double Oscillate(Waveform wave, double phase, double increment) {
    switch (wave) {
    case Waveform::Sine:
        return std::sin(TWO_PI * phase);
    case Waveform::Square: {
        double value = phase < 0.5 ? 1.0 : -1.0;
        // The rise at phase 0 gets the correction added: 1 - 1 = 0 there. The fall at 0.5 is the
        // same step upside down, so its phase is moved by half a cycle and the correction is
        // subtracted.
        value += PolyBlep(phase, increment);
        value -= PolyBlep(std::fmod(phase + 0.5, 1.0), increment);
        return value;
    }
    case Waveform::Saw: {
        // Shifted by half a cycle so that it starts at 0 and its step falls mid-cycle.
        const double shifted = std::fmod(phase + 0.5, 1.0);
        // The saw drops where `shifted` wraps, so the correction is subtracted: at shifted = 0 the
        // value is -1 + 1 = 0.
        return 2.0 * shifted - 1.0 - PolyBlep(shifted, increment);
    }
    case Waveform::Triangle:
        return 1.0 - 4.0 * std::abs(std::fmod(phase + 0.75, 1.0) - 0.5);
    // Noise has no cycle to look up; RenderLayer draws it from NoiseSource instead of calling
    // here.
    case Waveform::Noise:
        break;
    }
    return 0.0;
}

// xorshift32: a small generator whose sequence depends only on its seed.
class NoiseSource {
public:
    // A state of 0 would stay 0 through the shifts and xors, so seed 0 is swapped for a fixed
    // non-zero value.
    explicit NoiseSource(std::uint32_t seed) : _state(seed == 0 ? 0x9E3779B9u : seed) {}
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // The state lies in 1..4294967295, so the result runs from just above -1 to exactly 1.
        return static_cast<double>(_state) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t _state;
};

// Value at fraction `u` of the way. A target of 0 or below means "hold `from`", and the same test
// keeps pow away from ratios it cannot use. From 400 to 100 at u = 0.5, the exponential sweep
// gives 400 * 0.25^0.5 = 200 and the linear one 250.
double Interpolate(double from, double to, double u, Sweep sweep) {
    if (to <= 0.0 || from <= 0.0 || to == from) {
        return from;
    }
    return sweep == Sweep::Exponential ? from * std::pow(to / from, u) : from + (to - from) * u;
}

// Linear attack, decay to the sustain level, and a release that reaches silence exactly at
// `length`. A layer shorter than attack + decay + release releases from wherever it got to.
double EnvelopeLevel(const SynthEnvelope& e, double t, double length) {
    // Level at x seconds if no release came. A stage is entered only while x is below its length,
    // so a decay of 0 is passed over and not divided by.
    const auto held = [&e](double x) {
        if (x < e.attack) {
            return e.attack > 0.0f ? x / e.attack : 1.0;
        }
        x -= e.attack;
        if (x < e.decay) {
            return 1.0 - (1.0 - e.sustain) * x / e.decay;
        }
        return static_cast<double>(e.sustain);
    };
    // The release starts here, clamped to the layer's beginning. With attack 0.1, release 0.05 and
    // length 0.1 the gate is 0.05: the level has climbed to 0.5 and falls from there to 0.
    const double gate = std::max(0.0, length - static_cast<double>(e.release));
    if (t < gate) {
        return held(t);
    }
    const double releaseLength = length - gate;
    if (releaseLength <= 0.0) {
        return 0.0;
    }
    return held(gate) * std::max(0.0, 1.0 - (t - gate) / releaseLength);
}

// A rate that makes whole cycles over `periodSeconds`, at least one.
double WholeCycles(double rate, double periodSeconds) {
    // 5.3 Hz over 0.5 s makes 2.65 cycles, rounded to 3, which gives 6 Hz. The minimum of one
    // keeps a slow rate from rounding to 0 and standing still. `periodSeconds` must be positive.
    return std::max(1.0, std::round(rate * periodSeconds)) / periodSeconds;
}

// ---------------------------------------------------------------------------- rendering one layer

struct LayerPlan {
    std::size_t first = 0;  // sample of `out` where the layer begins
    std::size_t length = 0; // samples it covers
    bool loop = false;
    // Shorter than `length` in a loop, because the lead-in and the tail are rendered as well.
    std::size_t period = 0; // samples of the looping clip (loop only)
};

// Adds the layer to what `out` already holds, so the caller must hand in a zeroed buffer before
// the first layer. Phase, filter and noise state start afresh on each call, which makes layers
// independent of their order apart from float rounding.
void RenderLayer(const SynthLayer& layer, int sampleRate, const LayerPlan& plan, std::span<float> out) {
    const double rate = sampleRate;
    const double lengthSeconds = static_cast<double>(plan.length) / rate;
    double frequency = layer.frequency;
    double vibratoRate = layer.vibratoRate;
    double tremoloRate = layer.tremoloRate;
    const bool vibrato = layer.vibratoRate > 0.0f && layer.vibratoDepth > 0.0f;
    const bool tremolo = layer.tremoloRate > 0.0f && layer.tremoloDepth > 0.0f;
    // Captures `vibratoRate` by reference, so the tuning below takes effect in later calls. A
    // depth of 12 semitones swings the factor between 0.5 and 2.
    const auto vibratoFactor = [&](double t) {
        return std::exp2(static_cast<double>(layer.vibratoDepth) / 12.0 * std::sin(TWO_PI * vibratoRate * t));
    };

    if (plan.loop) {
        // Tune everything periodic to whole cycles of the clip. Vibrato stretches the carrier's
        // phase by its mean factor, so the carrier is tuned on the phase it really gathers.
        const double period = static_cast<double>(plan.period) / rate;
        vibratoRate = WholeCycles(vibratoRate, period);
        tremoloRate = WholeCycles(tremoloRate, period);
        // The sum of the frequency factors over one clip, counted in samples; without vibrato each
        // factor is 1 and the sum is the period itself. The vibrato rate has to be tuned before
        // this sum is taken.
        double stretch = static_cast<double>(plan.period);
        if (vibrato) {
            stretch = 0.0;
            for (std::size_t n = 0; n < plan.period; ++n) {
                stretch += vibratoFactor(static_cast<double>(n) / rate);
            }
        }
        // The carrier gathers frequency * stretch / rate cycles per clip. Without vibrato, 441.3
        // Hz over 22050 samples at 44100 makes 220.65 cycles, rounded to 221, so the carrier
        // becomes 442 Hz.
        const double cycles = std::max(1.0, std::round(frequency * stretch / rate));
        frequency = cycles * rate / stretch;
    }

    NoiseSource noise(layer.seed);
    double phase = 0.0;
    double low1 = 0.0;
    double low2 = 0.0;
    const std::size_t end = std::min(plan.first + plan.length, out.size());
    for (std::size_t i = plan.first; i < end; ++i) {
        const double t = static_cast<double>(i - plan.first) / rate;
        // Progress through the layer, from 0 to just below 1, which drives both the pitch and the
        // cutoff sweep.
        const double u = lengthSeconds > 0.0 ? t / lengthSeconds : 0.0;

        double value = 0.0;
        if (layer.wave == Waveform::Noise) {
            value = noise.Next();
        } else {
            // A loop keeps its tuned frequency; a sweep would leave the two ends of the clip at
            // different pitches.
            double f = plan.loop ? frequency : Interpolate(frequency, layer.frequencyEnd, u, layer.sweep);
            if (vibrato) {
                f *= vibratoFactor(t);
            }
            // Vibrato can lift the pitch past the limit the reader sets, so the step is held to
            // half a cycle per sample. That also keeps the two windows in PolyBlep from
            // overlapping.
            const double increment = std::min(f / rate, 0.5);
            value = Oscillate(layer.wave, phase, increment);
            // The phase is accumulated, not computed from t, so a changing frequency bends the
            // wave without a jump. Advancing after the lookup starts the layer at phase 0, and
            // dropping whole cycles keeps the phase in the [0, 1) that Oscillate needs.
            phase += increment;
            phase -= std::floor(phase);
        }

        if (layer.lowPass > 0.0f) {
            const double cutoff =
                plan.loop ? layer.lowPass : Interpolate(layer.lowPass, layer.lowPassEnd, u, layer.sweep);
            // Smoothing factor of a one-pole filter: a cutoff of 1000 Hz at 44100 gives about
            // 0.133. It is worked out per sample because the cutoff may sweep, and the cap at half
            // the rate matters at low sample rates, where the reader still accepts 20000 Hz.
            const double a = 1.0 - std::exp(-TWO_PI * std::min(cutoff, rate * 0.5) / rate);
            // Two equal stages in series cut more steeply than one. Both start from 0, so the
            // output needs some time to settle, which is what a loop's lead-in is for.
            low1 += a * (value - low1);
            low2 += a * (low1 - low2);
            value = low2;
        }

        double level = layer.gain;
        if (tremolo) {
            // Starts at full level and dips to 1 - depth half a cycle later: a depth of 0.4 moves
            // the level between 1 and 0.6.
            level *= 1.0 - layer.tremoloDepth * (0.5 - 0.5 * std::cos(TWO_PI * tremoloRate * t));
        }
        // A loop has to hold its level across the seam, so it gets no envelope.
        if (!plan.loop) {
            level *= EnvelopeLevel(layer.envelope, t, lengthSeconds);
        }
        out[i] += static_cast<float>(value * level);
    }
}

// ---------------------------------------------------------------------------- reading one recipe

// Reports every member of `node` that is not among `known`, so a misspelt name fails loudly
// instead of leaving its value silently unused.
void RejectUnknownMembers(const data::Node& node, std::initializer_list<std::string_view> known) {
    for (const std::string& key : node.Keys()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            std::string names;
            for (const std::string_view name : known) {
                names += names.empty() ? "" : ", ";
                names += name;
            }
            node[key].Report(
                fmt::format("expected one of the known members ({}), found an unknown one", names));
        }
    }
}

// The fallback is not checked against the range, so it can lie outside it to mean "not given":
// `lowPass` accepts 20..20000 but falls back to 0, which turns the filter off.
float OptionalFloat(const data::Node& node, std::string_view key, float min, float max, float fallback) {
    return node.Has(key) ? node[key].Float(min, max) : fallback;
}

SynthEnvelope ReadEnvelope(const data::Node& node) {
    SynthEnvelope e;
    // An absent envelope is no fault; the defaults of SynthEnvelope apply.
    if (!node.Exists()) {
        return e;
    }
    if (!node.IsObject()) {
        node.Report("expected an object with attack, decay, sustain and release");
        return e;
    }
    RejectUnknownMembers(node, {"attack", "decay", "sustain", "release"});
    // Attack and release never reach zero: a clip that starts or stops on a step clicks.
    e.attack = OptionalFloat(node, "attack", 0.001f, 10.0f, e.attack);
    e.decay = OptionalFloat(node, "decay", 0.0f, 10.0f, e.decay);
    e.sustain = OptionalFloat(node, "sustain", 0.0f, 1.0f, e.sustain);
    e.release = OptionalFloat(node, "release", 0.001f, 10.0f, e.release);
    return e;
}

// Reads {"rate": Hz, "depth": d} of a vibrato or tremolo.
std::pair<float, float> ReadModulation(const data::Node& node, float maxDepth) {
    // Zero rate and depth are what RenderLayer takes as "off".
    if (!node.Exists()) {
        return {0.0f, 0.0f};
    }
    if (!node.IsObject()) {
        node.Report("expected an object with rate and depth");
        return {0.0f, 0.0f};
    }
    RejectUnknownMembers(node, {"rate", "depth"});
    return {node["rate"].Float(0.1f, 50.0f), node["depth"].Float(0.0f, maxDepth)};
}

// `soundDuration` bounds the layer's start and end, and `index` supplies the default seed. After a
// report the returned layer may be only partly filled, which does no harm because
// ParseSoundRecipes renders nothing once a fault is reported.
SynthLayer ReadLayer(const data::Node& node, int sampleRate, float soundDuration, bool loop,
                     std::size_t index) {
    SynthLayer layer;
    if (!node.IsObject()) {
        node.Report("expected an object describing a layer");
        return layer;
    }
    RejectUnknownMembers(node, {"wave", "frequency", "frequencyEnd", "sweep", "gain", "start", "duration",
                                "envelope", "lowPass", "lowPassEnd", "vibrato", "tremolo", "seed"});
    if (loop) {
        for (const std::string_view key : {"start", "duration", "envelope", "frequencyEnd", "lowPassEnd"}) {
            if (node.Has(key)) {
                node[key].Report("expected nothing here: a looping sound's layers run its whole length "
                                 "without envelope or sweep");
            }
        }
    }
    // Highest frequency accepted, a little under half the sample rate: 19845 Hz at 44100, 3600 Hz
    // at 8000, and 20000 Hz at 96000, where the fixed limit is the lower one.
    const float nyquist = std::min(20000.0f, 0.45f * static_cast<float>(sampleRate));
    // The index of the matched name is cast straight to the enum, so this list must keep the order
    // of Waveform.
    layer.wave = static_cast<Waveform>(node["wave"].OneOf({"sine", "square", "saw", "triangle", "noise"}));
    if (layer.wave == Waveform::Noise) {
        if (node.Has("frequency")) {
            node["frequency"].Report("expected no frequency for noise (shape it with lowPass)");
        }
    } else {
        layer.frequency = node["frequency"].Float(20.0f, nyquist);
    }
    layer.frequencyEnd = loop ? 0.0f : OptionalFloat(node, "frequencyEnd", 20.0f, nyquist, 0.0f);
    if (node.Has("sweep")) {
        layer.sweep =
            node["sweep"].OneOf({"exponential", "linear"}) == 0 ? Sweep::Exponential : Sweep::Linear;
    }
    layer.gain = OptionalFloat(node, "gain", 0.0f, 2.0f, 1.0f);
    if (!loop) {
        layer.start = OptionalFloat(node, "start", 0.0f, soundDuration, 0.0f);
        layer.duration = OptionalFloat(node, "duration", 0.001f, 10.0f, 0.0f);
        layer.envelope = ReadEnvelope(node["envelope"]);
        const float end =
            layer.start + (layer.duration > 0.0f ? layer.duration : soundDuration - layer.start);
        // Half a sample of slack, about 0.000011 s at 44100, absorbs float rounding in the sum, so
        // a layer meant to end exactly with the sound is accepted.
        if (end > soundDuration + 0.5f / static_cast<float>(sampleRate)) {
            node["duration"].Report(fmt::format("expected the layer to end by the sound's end at {} s, found "
                                                "it ending at {} s",
                                                soundDuration, end));
        }
    }
    layer.lowPass = OptionalFloat(node, "lowPass", 20.0f, 20000.0f, 0.0f);
    layer.lowPassEnd = loop ? 0.0f : OptionalFloat(node, "lowPassEnd", 20.0f, 20000.0f, 0.0f);
    // RenderLayer skips the filter when `lowPass` is 0, so an end cutoff alone would have no
    // effect.
    if (layer.lowPassEnd > 0.0f && layer.lowPass <= 0.0f) {
        node["lowPassEnd"].Report("expected it only together with lowPass");
    }
    std::tie(layer.vibratoRate, layer.vibratoDepth) = ReadModulation(node["vibrato"], 12.0f);
    std::tie(layer.tremoloRate, layer.tremoloDepth) = ReadModulation(node["tremolo"], 1.0f);
    // Defaults count from 1 by position, so two noise layers in one recipe get different sequences
    // instead of doubling the same one.
    layer.seed = static_cast<std::uint32_t>(node.Has("seed") ? node["seed"].Int(0, INT_MAX)
                                                             : static_cast<int>(index) + 1);
    return layer;
}

SynthRecipe ReadRecipe(const data::Node& node, int sampleRate, bool loop) {
    SynthRecipe recipe;
    if (!node.IsObject()) {
        node.Report("expected an object with duration, gain and layers");
        return recipe;
    }
    RejectUnknownMembers(node, {"duration", "gain", "layers"});
    // Read before the layers, which are checked against it.
    recipe.duration = node["duration"].Float(0.01f, 10.0f);
    recipe.gain = OptionalFloat(node, "gain", 0.0f, 4.0f, 1.0f);
    const data::Node layers = node["layers"];
    if (layers.IsArray() && layers.Size() == 0) {
        layers.Report("expected at least one layer");
    }
    std::size_t index = 0;
    for (const data::Node layer : layers) {
        recipe.layers.push_back(ReadLayer(layer, sampleRate, recipe.duration, loop, index++));
    }
    return recipe;
}

} // namespace

// ---------------------------------------------------------------------------- rendering a recipe

std::vector<float> Synth::Render(const SynthRecipe& recipe, int sampleRate, bool loop) {
    // Written as a negated comparison so that a NaN duration is turned away too.
    if (sampleRate <= 0 || !(recipe.duration > 0.0f)) {
        return {};
    }
    const double rate = sampleRate;
    const auto length = static_cast<std::size_t>(std::llround(static_cast<double>(recipe.duration) * rate));
    // A positive duration can still round to nothing: 0.00001 s at 44100 is 0.44 samples.
    if (length == 0) {
        return {};
    }

    if (!loop) {
        std::vector<float> out(length, 0.0f);
        for (const SynthLayer& layer : recipe.layers) {
            LayerPlan plan;
            plan.first = static_cast<std::size_t>(std::llround(static_cast<double>(layer.start) * rate));
            // The reader allows a start equal to the sound's end, which leaves nothing to render.
            // Skipping it also keeps the unsigned subtraction below from wrapping round.
            if (plan.first >= length) {
                continue;
            }
            const std::size_t available = length - plan.first;
            // Start and duration are rounded separately and may together overshoot by a sample,
            // hence the limit to what is left.
            plan.length = layer.duration > 0.0f
                              ? std::min(available, static_cast<std::size_t>(std::llround(
                                                        static_cast<double>(layer.duration) * rate)))
                              : available;
            RenderLayer(layer, sampleRate, plan, out);
        }
        for (float& sample : out) {
            sample *= recipe.gain;
        }
        return out;
    }

    // A loop renders a settling lead-in, the clip, and a tail as long as the cross-fade. The
    // tail is faded in over the clip's first samples, so the clip's last sample is followed, on
    // the wrap, by exactly the sample that followed it in the rendering.
    const std::size_t fade =
        std::min<std::size_t>(static_cast<std::size_t>(std::llround(0.05 * rate)), length / 4);
    const std::size_t lead = fade;
    // Laid out as lead-in, clip, tail. With a fade of 2205 and a clip of 22050, the clip occupies
    // samples 2205 to 24254 and the tail the 2205 after them.
    std::vector<float> rendered(lead + length + fade, 0.0f);
    for (const SynthLayer& layer : recipe.layers) {
        LayerPlan plan;
        plan.first = 0;
        plan.length = rendered.size();
        plan.loop = true;
        // The waves repeat after one clip, not after the whole rendering, so the tuning must use
        // `length` here.
        plan.period = length;
        RenderLayer(layer, sampleRate, plan, rendered);
    }
    std::vector<float> out(rendered.begin() + static_cast<std::ptrdiff_t>(lead),
                           rendered.begin() + static_cast<std::ptrdiff_t>(lead + length));
    for (std::size_t i = 0; i < fade; ++i) {
        // The clip's weight rises from 0 through 0.5 at the middle towards 1, and the tail gets
        // the rest. As the weights add up to 1, a wave that repeats after `length` samples passes
        // through unchanged, while noise blends from one stretch into the other.
        const double w =
            0.5 - 0.5 * std::cos(TWO_PI * 0.5 * static_cast<double>(i) / static_cast<double>(fade));
        out[i] = static_cast<float>(w * out[i] + (1.0 - w) * rendered[lead + length + i]);
    }
    for (float& sample : out) {
        sample *= recipe.gain;
    }
    return out;
}

// ---------------------------------------------------------------------------- reading a sounds file

SoundRecipes ParseSoundRecipes(std::string_view text, std::string fileName) {
    data::Document document = data::Document::Parse(text, std::move(fileName));
    SoundRecipes result;
    data::Node root = document.Root();
    if (root.IsObject()) {
        RejectUnknownMembers(root, {"sampleRate", "groups"});
    }
    result.sampleRate = root.Has("sampleRate") ? root["sampleRate"].Int(8000, 96000) : 44100;
    if (result.sampleRate == 0) {
        result.sampleRate = 44100; // reported above; keeps the reads below meaningful
    }
    const data::Node groups = root["groups"];
    // Reported only when nothing else is wrong, so that text which failed to parse does not also
    // draw a complaint about missing groups.
    if (!groups.IsObject() && document.Ok()) {
        groups.Report("expected an object of sound groups by name");
    }

    // Keeps each recipe with its node, so that a peak found after rendering can still be reported
    // against the variation it came from.
    struct Pending {
        data::Node node;
        SynthRecipe recipe;
    };
    std::vector<std::pair<SoundGroupDesc, std::vector<Pending>>> read;
    for (const std::string& name : groups.Keys()) {
        const data::Node group = groups[name];
        SoundGroupDesc desc;
        desc.name = name;
        if (!group.IsObject()) {
            group.Report("expected an object with volume, loop and variations");
            continue;
        }
        RejectUnknownMembers(group, {"volume", "loop", "variations"});
        desc.volume = OptionalFloat(group, "volume", 0.0f, 1.0f, 1.0f);
        desc.loop = group.Bool("loop", false);
        const data::Node variations = group["variations"];
        if (variations.IsArray() && variations.Size() == 0) {
            variations.Report("expected at least one variation");
        }
        std::vector<Pending> recipes;
        for (const data::Node variation : variations) {
            recipes.push_back({variation, ReadRecipe(variation, result.sampleRate, desc.loop)});
        }
        read.emplace_back(std::move(desc), std::move(recipes));
    }
    // `groups` is still empty here, so a faulty file returns errors alone.
    if (!document.Ok()) {
        result.errors = document.Errors();
        return result;
    }

    // Only a file read without fault is rendered; a clip that would clip is refused here, so
    // the file says how loud each sound is and nothing is squashed behind the designer's back.
    for (auto& [desc, recipes] : read) {
        for (std::size_t i = 0; i < recipes.size(); ++i) {
            std::vector<float> samples = Synth::Render(recipes[i].recipe, result.sampleRate, desc.loop);
            float peak = 0.0f;
            for (const float sample : samples) {
                peak = std::max(peak, std::abs(sample));
            }
            // A peak of exactly 1 passes. A louder clip is reported and the loop goes on, so all
            // the variations that are too loud are listed in one run.
            if (peak > 1.0f) {
                recipes[i].node.Report(fmt::format(
                    "expected a sound that peaks at 1 or below, found a peak of {:.2f} (lower its gain)",
                    peak));
                continue;
            }
            SoundVariationDesc variation;
            // Numbered from 1: the first variation of "ButtonClick" is "ButtonClick-1".
            variation.name = fmt::format("{}-{}", desc.name, i + 1);
            // The length has to be taken before the samples are moved out below.
            variation.lengthSamples = static_cast<std::int64_t>(samples.size());
            variation.sampleRate = result.sampleRate;
            variation.samples = std::move(samples);
            desc.variations.push_back(std::move(variation));
        }
        result.groups.push_back(std::move(desc));
    }
    // Catches the peaks reported while rendering. One refused variation drops every group, so
    // callers do not receive part of a file.
    if (!document.Ok()) {
        result.groups.clear();
        result.errors = document.Errors();
    }
    return result;
}

SoundRecipes LoadSoundRecipes(const std::string& path) {
    std::string text;
    SoundRecipes failed;
    // On failure `failed` goes back with whatever errors ReadFile added and no groups.
    if (!data::ReadFile(path, &text, &failed.errors)) {
        return failed;
    }
    return ParseSoundRecipes(text, path);
}

bool RegisterSoundGroups(SoundManager& manager, const std::vector<SoundGroupDesc>& groups,
                         std::vector<std::string>* errors) {
    bool all = true;
    for (const SoundGroupDesc& group : groups) {
        // The call stands to the left of &&, so an earlier refusal does not short-circuit it.
        all = manager.RegisterGroup(group, errors) && all;
    }
    return all;
}

} // namespace engine
