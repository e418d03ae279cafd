// Sound banks: named clips with their own volume, pitch and loop flag, loaded by resource path
// ("AudioData/AudioData" ...) and played by exact name by the sound and music players.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Object.h"

namespace game {

/// One named sound of a bank.
struct Sound {
    /// The name callers ask for (exact: case and spaces count).
    std::string sName;
    std::shared_ptr<const engine::AudioClip> clip;
    /// The clip's own level 0..1, multiplied by the player's volume factor at each play.
    float fVolume = 1;
    /// Playback pitch (1: as recorded).
    float fPitch = 1;
    bool loop = false;
    /// The source the sound was last bound to; set by the players, never by the bank.
    engine::Ref<engine::AudioSource> audioSource;

    /// Binds the sound to `src` and plays it once there, over whatever still plays, at its own volume times
    /// `volumeFactor` and its pitch; nothing without a source or a clip.
    void PlayOneShotOn(engine::AudioSource* src, float volumeFactor);
};

/// A bank: {"Sounds": [{"sName", "clip" (clip resource path), "fVolume", "fPitch", "loop"}]}.
class AudioData {
public:
    std::vector<Sound> Sounds;

    /// The first sound named exactly `name`; null when none is.
    Sound* Find(const std::string& name);
    /// A copy of the shared bank at `path`, for a player to bind its sources to; empty (logged) when missing.
    static AudioData LoadCopy(const std::string& path);
};

/// Reads a bank; an entry without a name is skipped (logged), a clip that cannot be loaded stays null (logged).
void ReadJson(const engine::JsonReader& j, AudioData& data);
void from_json(const nlohmann::json& j, AudioData& data);

}  // namespace game
