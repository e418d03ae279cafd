// AudioSource playback control; the audio system owns the voices and records what happens to them.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// With `create` false the result may be null even in a live world, so stopping or querying a
// source doesn't bring up the audio system.
AudioSystem* AudioSource::System(bool create) const {
    World* w = World::Current();
    if (!w) return nullptr;
    return create ? &w->GetSystem<AudioSystem>() : w->FindSystem<AudioSystem>();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::WarnOnce("audio:disabled:" + name(), "cannot play the disabled audio source on \"" + name() + "\"");
        return;
    }
    auto* sys = System(true);
    if (!sys) return;
    // Only the main voice is replaced; one-shots already sounding carry on.
    if (main_) sys->StopVoice(main_);
    main_ = 0;
    paused_ = false;
    // Clearing `paused_` also concerns one-shots held by an earlier Pause; this passes the change
    // to the mixer now.
    sys->Sync(this);
    double start = startTime_;
    // A time set while stopped counts for one Play; the next starts from 0 again.
    startTime_ = 0;
    if (clip) main_ = sys->StartVoice(this, clip, 1, false, start);
}

void AudioSource::Stop() {
    startTime_ = 0;
    paused_ = false;
    auto* sys = System(false);
    // Without a system no voice can exist, so the ids are simply dropped.
    if (!sys) {
        main_ = 0;
        oneShots_.clear();
        return;
    }
    if (main_) sys->StopVoice(main_);
    for (auto id : oneShots_) sys->StopVoice(id);
    main_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    paused_ = true;
    // The system reads `paused_` when it builds a voice's parameters; syncing here applies it
    // without waiting for the next frame.
    if (auto* sys = System(false)) sys->Sync(this);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (auto* sys = System(false)) sys->Sync(this);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        Log::WarnOnce("audio:disabled:" + name(), "cannot play the disabled audio source on \"" + name() + "\"");
        return;
    }
    auto* sys = System(true);
    if (!sys) return;
    // A scale that isn't finite counts as 1, and a negative one as 0.
    float scale = std::isfinite(volumeScale) ? std::max(0.f, volumeScale) : 1.f;
    if (uint64_t id = sys->StartVoice(this, std::move(oneShot), scale, true, 0)) oneShots_.push_back(id);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    auto* sys = System(false);
    if (!sys) return false;
    auto sounding = [sys](uint64_t id) {
        auto v = sys->Mixer().Get(id);
        // The mixer holds a finished voice until it is collected, so being found is not enough.
        return v && !v->finished;
    };
    return (main_ && sounding(main_)) || std::any_of(oneShots_.begin(), oneShots_.end(), sounding);
}

float AudioSource::time() const {
    auto* sys = System(false);
    if (main_ && sys)
        if (auto v = sys->Mixer().Get(main_)) return float(v->time);
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    seconds = std::max(0.f, seconds);
    auto* sys = System(false);
    // A paused clip still has its voice and is moved directly; once the voice is gone, the time is
    // kept for the next Play.
    if (main_ && sys && sys->Mixer().Get(main_))
        sys->Mixer().Seek(main_, seconds);
    else
        startTime_ = seconds;
}

void AudioSource::Start() {
    startedOnce_ = true;
    if (playOnAwake) Play();
}

void AudioSource::OnEnable() {
    // Does nothing before Start has run, so the first enabling doesn't play the clip twice.
    if (startedOnce_ && playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::ForgetVoice(uint64_t id) {
    if (main_ == id) main_ = 0;
    oneShots_.erase(std::remove(oneShots_.begin(), oneShots_.end(), id), oneShots_.end());
}

}  // namespace engine
