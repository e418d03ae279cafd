// Sound bank lookup and loading.
#include "game/shell/audio/AudioData.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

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
    for (auto& s : copy.Sounds) s.audioSource.reset();
    return copy;
}

void from_json(const nlohmann::json& j, AudioData& data) {
    data.Sounds.clear();
    const auto& list = j.at("Sounds");
    if (!list.is_array()) throw std::runtime_error("\"Sounds\" is not a list");
    for (const auto& e : list) {
        try {
            Sound s;
            s.sName = e.at("sName").get<std::string>();
            std::string clip = e.value("clip", std::string());
            if (clip.empty())
                spdlog::warn("sound \"{}\" names no clip", s.sName);
            else
                s.clip = engine::AudioClip::Load(clip);
            s.fVolume = e.value("fVolume", 1.0f);
            s.fPitch = e.value("fPitch", 1.0f);
            s.loop = e.value("loop", false);
            data.Sounds.push_back(std::move(s));
        } catch (const std::exception& ex) {
            spdlog::warn("sound bank entry skipped: {}", ex.what());
        }
    }
}

}  // namespace game
