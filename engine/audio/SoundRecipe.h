// Sound recipes: a clip described as layers of simple waveforms, rendered to PCM when first needed, so that
// every sound the game names is audible without recorded files.
//
// A recipe is a JSON object (assets/sounds/<path>.json); every field is optional, defaults in brackets:
//   length      clip duration in seconds [the end of the last layer that has a length]
//   sampleRate  Hz, 8000..96000 [44100]
//   peak        the mix is scaled so that its loudest sample has this level, 0..1 [0.9]
//   seed        seed of the noise layers: the same recipe always renders the same samples [1]
//   layers      list of layers, each:
//     wave      sine | square | triangle | saw | noise [sine]
//     freq      Hz at the layer's start [440]; for noise, how often a new random value is drawn
//               [0: every sample, white noise]
//     freqEnd   Hz at the layer's end [freq]; exponential sweep (linear when either end is 0)
//     volume    level relative to the other layers, before normalisation [1]
//     start     seconds from the start of the clip [0]
//     length    seconds [to the end of the clip]
//     attack    seconds to rise from 0 to full level [0.005]
//     decay     seconds to fall from full level to the sustain level [0]
//     sustain   level held after the decay, 0..1 [1]
//     release   seconds of fade to 0 at the end of the layer [0.01]
// Example: {"length": 0.3, "layers": [{"wave": "noise", "freq": 3000, "freqEnd": 300, "release": 0.2},
//                                     {"wave": "square", "freq": 120, "freqEnd": 40, "volume": 0.5}]}
// Layers are summed, then the whole clip is scaled to "peak". Attack plus release longer than the
// layer are shortened in proportion. Out-of-range values are clamped (clips to 60 s, 128 layers); a field of
// the wrong type is logged and takes its default.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::SoundRecipe {

/// Reads a recipe into a mono clip named `name` whose samples are rendered on first use (at once while
/// AudioClip::RenderAtLoad holds); null (and one log line) when it is malformed or empty.
std::shared_ptr<const AudioClip> Render(const std::string& name, const nlohmann::json& recipe);

}  // namespace engine::SoundRecipe
