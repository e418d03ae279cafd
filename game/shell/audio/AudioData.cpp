// Sound bank lookup and loading.
#include "game/shell/audio/AudioData.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

// Turns a JSON sound bank into a list of sounds and serves lookups and one-shot playback from it.
// ReadJson fills the list, and LoadCopy gives each player its own copy of a shared bank. Find
// returns a pointer into that list, which goes stale once Sounds is refilled or grows.
void Sound::PlayOneShotOn(engine::AudioSource* src, float volumeFactor) {
    if (!src || !clip) return;
    audioSource = src;
    src->volume = fVolume * volumeFactor;
    src->pitch = fPitch;
    src->PlayOneShot(clip);
}

Sound* AudioData::Find(const std::string& name) {
    for (auto& s : Sounds)
        if (s.sName == name) return &s;
    return nullptr;
}

AudioData AudioData::LoadCopy(const std::string& path) {
    auto shared = engine::Resources::Load<AudioData>(path);
    if (!shared) {
        engine::Log::WarnOnce("bank:" + path, "sound bank \"" + path + "\" is missing: its player stays silent");
        return {};
    }
    AudioData copy = *shared;
    // The copied entries still share their clips, but they start unbound so that no player
    // inherits another's source.
    for (auto& s : copy.Sounds) s.audioSource.reset();
    return copy;
}

void from_json(const nlohmann::json& j, AudioData& data) { ReadJson(engine::JsonReader(j, "sound bank"), data); }

void ReadJson(const engine::JsonReader& j, AudioData& data) {
    data.Sounds.clear();
    if (!j.Has("Sounds")) j.Warn("Sounds", "is missing: the bank has no sounds");
    for (const auto& e : j.Items("Sounds")) {
        Sound s;
        s.sName = e.String("sName");
        if (s.sName.empty()) {
            e.Warn("sName", "is missing: the entry is skipped");
            continue;
        }
        std::string clip = e.String("clip");
        // The entry is kept without a clip, so Find still succeeds and PlayOneShotOn plays
        // nothing.
        if (clip.empty())
            spdlog::warn("sound \"{}\" names no clip", engine::Excerpt(s.sName));
        else
            s.clip = engine::AudioClip::Load(clip);
        s.fVolume = e.Float("fVolume", 1.0f, 0, 16);
        s.fPitch = e.Float("fPitch", 1.0f, 0.01f, 100);
        s.loop = e.Bool("loop", false);
        data.Sounds.push_back(std::move(s));
    }
}

}  // namespace game
