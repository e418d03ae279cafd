// A sound as decoded PCM: loaded from assets/<path>.wav or .ogg, else synthesised from a sound recipe.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// The clip at `path`: assets/<path>.wav, else assets/<path>.ogg, else the recipe
    /// assets/sounds/<path>.json. Shared and cached; missing or unreadable: one log line and null.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);
    /// A clip made from interleaved samples in -1..1 (`frequency` in Hz, 1 or 2 channels); null when the data is unusable.
    static std::shared_ptr<const AudioClip> Create(std::string name, int frequency, int channels, std::vector<float> data);

    const std::string& name() const { return name_; }
    /// Duration in seconds.
    float length() const { return frequency_ > 0 ? float(double(samples_) / frequency_) : 0.f; }
    /// Sample rate in Hz.
    int frequency() const { return frequency_; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return channels_; }
    /// Sample frames per channel.
    int samples() const { return samples_; }
    /// Interleaved samples in -1..1, samples() * channels() values.
    const std::vector<float>& Data() const { return data_; }

private:
    AudioClip() = default;
    std::string name_;
    int frequency_ = 0;
    int channels_ = 0;
    int samples_ = 0;
    std::vector<float> data_;
};

}  // namespace engine
