// Mixing: linear-interpolation resampling for pitch and rate, summed and clipped to -1..1.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// The finite check comes first because std::clamp lets NaN through. The result is above zero, so
// playback moves only forward: 5 becomes 3, and -1 becomes 0.1.
float SafePitch(float p) { return std::isfinite(p) ? std::clamp(p, AudioMixer::kMinPitch, AudioMixer::kMaxPitch) : 1.f; }
float SafeGain(float g) { return std::isfinite(g) ? std::max(0.f, g) : 0.f; }
}  // namespace

uint64_t AudioMixer::Start(std::shared_ptr<const AudioClip> clip, const Params& params, double startSeconds) {
    if (!clip || clip->samples() <= 0) return 0;
    std::lock_guard lock(mutex_);
    // Ids count up from 1, which leaves 0 free to mean that no voice was started.
    Voice v{nextId_++, std::move(clip), params};
    double start = std::isfinite(startSeconds) ? startSeconds : 0;
    // Positions are in frames of the clip, not of the output: 1.5 s at 44100 Hz is 66150.
    v.position = std::clamp(start * v.clip->frequency(), 0.0, double(v.clip->samples()));
    if (v.position >= v.clip->samples()) v.position = v.params.loop ? 0 : v.position;
    // A voice started at the very end without looping is finished at once, yet still stored, so
    // TakeFinished hands it out like any other.
    v.finished = v.position >= v.clip->samples();
    if (v.finished) finishedWaiting_.store(true, std::memory_order_release);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// The caller must hold `mutex_`, and may use the pointer only while it does: adding or erasing
// voices moves them in the vector.
AudioMixer::Voice* AudioMixer::Find(uint64_t id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioMixer::Set(uint64_t id, const Params& params) {
    std::lock_guard lock(mutex_);
    if (auto* v = Find(id)) v->params = params;
}

void AudioMixer::Seek(uint64_t id, double seconds) {
    std::lock_guard lock(mutex_);
    auto* v = Find(id);
    // A finished voice stays finished; seeking cannot revive it while it waits to be collected.
    if (!v || v->finished || !std::isfinite(seconds)) return;
    v->position = std::clamp(seconds * v->clip->frequency(), 0.0, double(v->clip->samples()));
    // A move of zero frames applies the end rules: a seek to or past the end restarts a looping
    // voice at 0 and finishes the others.
    Move(*v, 0);
}

void AudioMixer::Remove(uint64_t id) {
    std::lock_guard lock(mutex_);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; }), voices_.end());
}

AudioMixer::VoiceState AudioMixer::StateOf(const Voice& v) {
    return {v.id, v.clip, v.params, v.position / v.clip->frequency(), v.finished};
}

std::optional<AudioMixer::VoiceState> AudioMixer::Get(uint64_t id) const {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.id == id) return StateOf(v);
    return std::nullopt;
}

std::vector<AudioMixer::VoiceState> AudioMixer::Voices() const {
    std::lock_guard lock(mutex_);
    std::vector<VoiceState> out;
    for (auto& v : voices_) out.push_back(StateOf(v));
    return out;
}

std::vector<AudioMixer::VoiceState> AudioMixer::TakeFinished() {
    // Cleared before the lock is taken: a voice that ends meanwhile is collected now or at the next call.
    if (!finishedWaiting_.exchange(false, std::memory_order_acq_rel)) return {};
    std::lock_guard lock(mutex_);
    std::vector<VoiceState> out;
    for (auto& v : voices_)
        if (v.finished) out.push_back(StateOf(v));
    // Erased under the same lock as the copies above, so no voice can finish between the two steps
    // and be lost unreported.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.finished; }), voices_.end());
    return out;
}

// Shared by Seek, Advance and Mix, which call it with `mutex_` held, so the end of a clip is
// treated alike with or without a device.
void AudioMixer::Move(Voice& v, double frames) {
    const double n = v.clip->samples();
    v.position += frames;
    // A small tolerance keeps a clip from lingering a frame because of rounding in the accumulated steps.
    if (v.position < n - 1e-3) return;
    if (v.params.loop) {
        // fmod copes with steps longer than the clip: with 100 frames, position 250 becomes 50.
        // The check after it sends a remainder such as 99.9995 to 0.
        v.position = std::fmod(v.position, n);
        if (v.position > n - 1e-3) v.position = 0;
    } else {
        // Pinned to the length, so the time reported for a finished voice is the clip's full
        // duration.
        v.position = n;
        v.finished = true;
        finishedWaiting_.store(true, std::memory_order_release);
    }
}

void AudioMixer::Advance(double seconds) {
    // Written this way round so that NaN is rejected along with zero and negative times.
    if (!(seconds > 0)) return;
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (!v.finished && !v.params.paused) Move(v, seconds * v.clip->frequency() * SafePitch(v.params.pitch));
}

void AudioMixer::Mix(float* out, int frames, int rate) {
    std::fill(out, out + size_t(frames) * 2, 0.f);
    if (rate <= 0) return;
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        if (v.finished || v.params.paused) continue;
        const AudioClip& clip = *v.clip;
        const float* data = clip.Data().data();
        const int n = clip.samples(), ch = clip.channels();
        // Clip frames per output frame: a 22050 Hz clip at pitch 2 on a 48000 Hz output moves
        // 0.91875 a step.
        const double step = double(clip.frequency()) * SafePitch(v.params.pitch) / rate;
        const float gain = SafeGain(v.params.gain);
        for (int f = 0; f < frames && !v.finished; ++f) {
            int i = std::min(int(v.position), n - 1);
            float t = float(v.position - i);
            // The neighbour after the last frame is the first one when looping, which keeps the
            // seam smooth; otherwise the last frame is held. At 99.5 of 100 frames a loop blends
            // frames 99 and 0.
            int j = i + 1 < n ? i + 1 : (v.params.loop ? 0 : i);
            float l = data[size_t(i) * ch] + (data[size_t(j) * ch] - data[size_t(i) * ch]) * t;
            float r = l;
            if (ch == 2) r = data[size_t(i) * 2 + 1] + (data[size_t(j) * 2 + 1] - data[size_t(i) * 2 + 1]) * t;
            out[2 * f] += l * gain;
            out[2 * f + 1] += r * gain;
            // May finish the voice, which ends the inner loop; the rest of the buffer keeps what
            // the other voices add.
            Move(v, step);
        }
    }
    // Clipped only after the whole sum, so voices can cancel out: 0.8 + 0.8 - 0.9 gives 0.7, where
    // clipping midway would give 0.1.
    for (size_t k = 0; k < size_t(frames) * 2; ++k) out[k] = std::clamp(out[k], -1.f, 1.f);
}

}  // namespace engine
