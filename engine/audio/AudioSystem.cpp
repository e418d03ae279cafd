// Audio device set-up, the frame-clock fallback, voice bookkeeping and the probe.
#include <spdlog/spdlog.h>
#include "engine/audio/AudioSystem.h"

#include <dlfcn.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// ALSA prints its own lines to stderr while SDL probes for a device (a machine without sound cards gets a
// dozen). Its error handler is process-wide: when the library is present, give it one that stays quiet;
// SDL's own error text still reaches our log line.
void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsaHandler);
    // The library stays loaded: SDL uses the same instance, and the handler must outlive it.
}
}  // namespace

AudioSystem::AudioSystem() {
    World* w = World::Current();
    if (w && !w->Config().headless) OpenDevice();
}

AudioSystem::~AudioSystem() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        AudioClip::SetRenderAtLoad(false);
    }
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::OpenDevice() {
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("no audio device ({}); playing silently", SDL_GetError());
        return;
    }
    subsystemUp_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioSystem::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts our float stereo to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        spdlog::warn("no audio device ({}); playing silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp_ = false;
        return;
    }
    deviceRate_ = have.freq;
    AudioClip::SetRenderAtLoad(true);
    spdlog::info("audio device open: {} Hz, {} channels", have.freq, int(have.channels));
    SDL_PauseAudioDevice(device_, 0);
}

void AudioSystem::Callback(void* self, Uint8* stream, int bytes) {
    auto* sys = static_cast<AudioSystem*>(self);
    sys->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)), sys->deviceRate_);
}

void AudioSystem::BeginFrame() {
    if (!device_) mixer_.Advance(Time::unscaledDeltaTime);
    for (auto& v : mixer_.TakeFinished()) {
        auto it = owners_.find(v.id);
        if (it == owners_.end()) continue;
        Owner owner = std::move(it->second);
        owners_.erase(it);
        Record(AudioEvent::Kind::Finish, owner, v);
        if (auto* s = owner.source.get()) s->ForgetVoice(v.id);
    }
    SyncAll();
}

void AudioSystem::EndFrame() { SyncAll(); }

AudioMixer::Params AudioSystem::ParamsFor(const Owner& owner) const {
    AudioMixer::Params p;
    const AudioSource* s = owner.source.get();
    if (!s) return p;
    float volume = std::isfinite(s->volume) ? std::clamp(s->volume, 0.f, 1.f) : 0.f;
    p.gain = s->mute ? 0.f : volume * owner.volumeScale;
    p.pitch = std::isfinite(s->pitch) ? std::clamp(s->pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch) : 1.f;
    p.loop = !owner.oneShot && s->loop;
    p.paused = s->paused_;
    return p;
}

uint64_t AudioSystem::StartVoice(AudioSource* source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot,
                                 double startSeconds) {
    if (!source || !clip) return 0;
    if (device_) clip->Prepare();  // here rather than on the device's thread (clips loaded before it opened)
    Owner owner{Ref<AudioSource>(source), source->gameObject() ? source->gameObject()->name : std::string(), volumeScale,
                oneShot, {}, {}, false};
    owner.applied = ParamsFor(owner);
    uint64_t id = mixer_.Start(std::move(clip), owner.applied, startSeconds);
    if (!id) return 0;
    if (auto v = mixer_.Get(id)) Record(AudioEvent::Kind::Play, owner, *v);
    owners_[id] = std::move(owner);
    return id;
}

void AudioSystem::StopVoice(uint64_t id) {
    auto v = mixer_.Get(id);
    mixer_.Remove(id);
    auto it = owners_.find(id);
    if (it == owners_.end()) return;
    if (v) Record(AudioEvent::Kind::Stop, it->second, *v);
    owners_.erase(it);
}

namespace {
// Bit for bit (a -0 volume, a NaN scale count as changes).
bool SameBits(float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); }
}  // namespace

void AudioSystem::Apply(uint64_t id, Owner& owner) {
    // The level, pitch and flags follow from the source's settings alone (with the owner's own fixed scale):
    // settings unchanged since the last look give what the mixer already holds.
    if (const AudioSource* s = owner.source.get()) {
        const Owner::Settings now{s->volume, s->pitch, s->loop, s->mute, s->paused_};
        const Owner::Settings& was = owner.seen;
        if (owner.seenValid && SameBits(now.volume, was.volume) && SameBits(now.pitch, was.pitch) && now.loop == was.loop &&
            now.mute == was.mute && now.paused == was.paused)
            return;
        owner.seen = now;
        owner.seenValid = true;
    }
    const AudioMixer::Params p = ParamsFor(owner);
    // Bit for bit, so the mixer ends up holding exactly p.
    const AudioMixer::Params& a = owner.applied;
    if (SameBits(p.gain, a.gain) && SameBits(p.pitch, a.pitch) && p.loop == a.loop && p.paused == a.paused) return;
    mixer_.Set(id, p);
    owner.applied = p;
}

void AudioSystem::Sync(AudioSource* source) {
    for (auto& [id, owner] : owners_)
        if (owner.source.get() == source) Apply(id, owner);
}

void AudioSystem::SyncAll() {
    for (auto& [id, owner] : owners_)
        if (owner.source) Apply(id, owner);
}

void AudioSystem::Record(AudioEvent::Kind kind, const Owner& owner, const AudioMixer::VoiceState& voice) {
    if (probe_.size() >= kProbeLimit) probe_.erase(probe_.begin(), probe_.begin() + kProbeLimit / 2);
    AudioEvent e;
    e.kind = kind;
    e.clip = voice.clip ? voice.clip->name() : std::string();
    e.source = owner.sourceName;
    e.realTime = Time::realtimeSinceStartup;
    e.volume = voice.params.gain;
    e.pitch = voice.params.pitch;
    e.loop = voice.params.loop;
    e.oneShot = owner.oneShot;
    probe_.push_back(std::move(e));
}

std::vector<PlayingSound> AudioSystem::Playing() {
    SyncAll();
    std::vector<PlayingSound> out;
    for (auto& v : mixer_.Voices()) {
        auto it = owners_.find(v.id);
        if (v.finished || it == owners_.end()) continue;
        PlayingSound p;
        p.clip = v.clip->name();
        p.source = it->second.sourceName;
        p.volume = v.params.gain;
        p.pitch = v.params.pitch;
        p.time = float(v.time);
        p.loop = v.params.loop;
        p.oneShot = it->second.oneShot;
        p.paused = v.params.paused;
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace engine
