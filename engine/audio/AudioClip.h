// A sound as decoded PCM: loaded from assets/<path>.wav or .ogg, else synthesised from a sound recipe.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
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
    /// A clip of `samples` frames whose data `render` makes on first use (padded or cut to that length);
    /// null when the format is unusable. Lets a run without an output device skip synthesis altogether.
    static std::shared_ptr<const AudioClip> CreateDeferred(std::string name, int frequency, int channels, int samples,
                                                           std::function<std::vector<float>()> render);
    /// From now on (true) deferred clips are made as soon as they load: an output device will play them, and
    /// its thread must never wait for a synthesis. Set by the audio service while its device is open.
    static void SetRenderAtLoad(bool value) { renderAtLoad_ = value; }
    static bool RenderAtLoad() { return renderAtLoad_; }

    const std::string& name() const { return name_; }
    /// Duration in seconds.
    float length() const { return frequency_ > 0 ? float(double(samples_) / frequency_) : 0.f; }
    /// Sample rate in Hz.
    int frequency() const { return frequency_; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return channels_; }
    /// Sample frames per channel.
    int samples() const { return samples_; }
    /// Interleaved samples in -1..1, samples() * channels() values (made now when deferred).
    const std::vector<float>& Data() const {
        Prepare();
        return data_;
    }
    /// Makes the samples of a deferred clip now (safe from any thread; a no-op once made).
    void Prepare() const;
    /// True once the samples exist (always for clips that were not deferred).
    bool Prepared() const { return prepared_.load(std::memory_order_acquire); }

private:
    AudioClip() = default;
    std::string name_;
    int frequency_ = 0;
    int channels_ = 0;
    int samples_ = 0;
    mutable std::vector<float> data_;
    std::function<std::vector<float>()> render_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> prepared_{true};
    static inline bool renderAtLoad_ = false;
};

}  // namespace engine
