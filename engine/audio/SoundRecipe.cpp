// Renders sound recipes (layers of waves with sweeps and envelopes) into clips.
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"

namespace engine::SoundRecipe {
namespace {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Layer {
    Wave wave = Wave::Sine;
    double freq = 440, freqEnd = 440;
    double volume = 1;
    double start = 0, length = -1;  // seconds; length < 0: to the end of the clip
    double attack = 0.005, decay = 0, sustain = 1, release = 0.01;
};

/// Small deterministic generator, so that noise does not disturb the game's random sequence.
struct NoiseGen {
    uint64_t state;
    explicit NoiseGen(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (state == 0) state = 1;
    }
    float Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        uint64_t v = state * 0x2545F4914F6CDD1Dull;
        return float(double(v >> 11) / double(1ull << 53)) * 2.f - 1.f;
    }
};

Wave ParseWave(const std::string& name, const std::string& recipe) {
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    Resources::ReportBadAsset("sounds/" + recipe, "unknown wave \"" + name + "\", using sine");
    return Wave::Sine;
}

// A recipe describes short effects and loops: longer clips or more layers than this are cut (logged).
constexpr double kMaxSeconds = 60;
constexpr size_t kMaxLayers = 128;

Layer ParseLayer(const JsonReader& j, const std::string& recipe) {
    Layer l;
    l.wave = ParseWave(j.String("wave", "sine"), recipe);
    l.freq = j.Double("freq", l.wave == Wave::Noise ? 0.0 : 440.0, 0, 48000);
    l.freqEnd = j.Double("freqEnd", l.freq, 0, 48000);
    l.volume = j.Double("volume", 1.0, 0, 16);
    l.start = j.Double("start", 0.0, 0, kMaxSeconds);
    if (j.Has("length")) l.length = j.Double("length", l.length, 0, kMaxSeconds);
    l.attack = j.Double("attack", l.attack, 0, kMaxSeconds);
    l.decay = j.Double("decay", l.decay, 0, kMaxSeconds);
    l.sustain = j.Double("sustain", l.sustain, 0, 1);
    l.release = j.Double("release", l.release, 0, kMaxSeconds);
    return l;
}

double Envelope(const Layer& l, double t, double length) {
    double a = l.attack, r = l.release;
    if (a + r > length && a + r > 0) {
        double k = length / (a + r);
        a *= k;
        r *= k;
    }
    double d = std::min(l.decay, std::max(0.0, length - a - r));
    double e;
    if (t < a)
        e = t / a;
    else if (t < a + d)
        e = 1 - (1 - l.sustain) * (t - a) / d;
    else
        e = l.sustain;
    if (r > 0 && t > length - r) e *= std::max(0.0, (length - t) / r);
    return e;
}

void RenderLayer(const Layer& l, double clipLength, int rate, uint64_t seed, std::vector<float>& out) {
    double length = l.length >= 0 ? l.length : clipLength - l.start;
    length = std::min(length, clipLength - l.start);
    if (length <= 0 || l.volume <= 0) return;
    int first = int(std::lround(l.start * rate));
    int count = std::min(int(std::lround(length * rate)), int(out.size()) - first);
    bool exponential = l.freq > 0 && l.freqEnd > 0;
    double ratio = exponential ? l.freqEnd / l.freq : 0;
    NoiseGen noise(seed);
    double phase = 0;
    float held = noise.Next();
    for (int i = 0; i < count; ++i) {
        double t = double(i) / rate;
        double u = t / length;
        double f = exponential ? l.freq * std::pow(ratio, u) : l.freq + (l.freqEnd - l.freq) * u;
        double v = 0;
        switch (l.wave) {
            case Wave::Sine:
                v = std::sin(2 * M_PI * phase);
                break;
            case Wave::Square:
                v = phase < 0.5 ? 1 : -1;
                break;
            case Wave::Triangle:
                v = 4 * std::abs(phase - 0.5) - 1;
                break;
            case Wave::Saw:
                v = 2 * phase - 1;
                break;
            case Wave::Noise:
                v = held;
                break;
        }
        out[size_t(first + i)] += float(v * l.volume * Envelope(l, t, length));
        phase += f / rate;
        if (phase >= 1) {
            phase -= std::floor(phase);
            if (l.wave == Wave::Noise) held = noise.Next();
        }
        if (l.wave == Wave::Noise && f <= 0) held = noise.Next();
    }
}

}  // namespace

std::shared_ptr<const AudioClip> Render(const std::string& name, const nlohmann::json& json) {
    try {
        JsonReader recipe(json, "sounds/" + name + ".json");
        if (!recipe.IsObject()) throw std::runtime_error("a recipe is a JSON object");
        int rate = recipe.Int("sampleRate", 44100, 8000, 96000);
        double peak = recipe.Double("peak", 0.9, 0, 1);
        uint64_t seed = uint64_t(recipe.Double("seed", 1, 0, 1e15));
        std::vector<Layer> layers;
        if (auto* list = recipe.Find("layers"); list && !list->is_array()) throw std::runtime_error("\"layers\" is not a list");
        for (const auto& j : recipe.Items("layers", kMaxLayers)) {
            if (!j.IsObject()) throw std::runtime_error("a layer is not an object");
            layers.push_back(ParseLayer(j, name));
        }
        double length = 0;
        if (recipe.Has("length"))
            length = recipe.Double("length", 0, 0, kMaxSeconds);
        else
            for (const auto& l : layers) length = std::max(length, l.start + std::max(0.0, l.length));
        int frames = int(std::lround(length * rate));
        if (frames <= 0) throw std::runtime_error("the recipe has no length");

        // The samples are made when first needed (or at once while an output device is open).
        return AudioClip::CreateDeferred(name, rate, 1, frames, [layers = std::move(layers), length, rate, seed, peak, frames] {
            std::vector<float> pcm(size_t(frames), 0.f);
            for (size_t i = 0; i < layers.size(); ++i) RenderLayer(layers[i], length, rate, seed + i, pcm);
            float loudest = 0;
            for (float v : pcm) loudest = std::max(loudest, std::abs(v));
            if (loudest > 0) {
                float k = float(peak) / loudest;
                for (float& v : pcm) v *= k;
            }
            return pcm;
        });
    } catch (const std::exception& e) {
        Resources::ReportBadAsset("sounds/" + name, e.what());
        return nullptr;
    }
}

}  // namespace engine::SoundRecipe
