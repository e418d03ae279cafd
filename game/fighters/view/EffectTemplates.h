// The templates of the battle effects (the effects rig of a fight scene, pooled texts and sprays, the win
// effect, the side markers), built from the designer values in assets/Effects/EffectSettings.json.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class ParticleSystem;
class WorldText;
}  // namespace engine

namespace game {

/// Resource paths of the templates registered by RegisterEffectTemplates.
namespace EffectPaths {
inline constexpr const char* kEffectManager = "Effects/EffectManager";
inline constexpr const char* kTextDame = "Effects/TextDame";
inline constexpr const char* kTextHit = "Effects/TextHit";
inline constexpr const char* kTextLogKill = "Effects/TextLogKill";
inline constexpr const char* kBloodBreak = "Effects/BloodBreak";
inline constexpr const char* kEffectWin = "Effects/EffectWin";
inline constexpr const char* kMrk = "Effects/Mrk";
/// The data asset with the particle settings and text styles.
inline constexpr const char* kSettings = "Effects/EffectSettings";
}  // namespace EffectPaths

/// Registers every battle-effect template; the game calls it at start-up (tests call it too).
void RegisterEffectTemplates();

/// Applies one particle entry of the settings (missing keys keep the system's values; bad ones are logged).
void ApplyParticleSettings(engine::ParticleSystem& ps, const nlohmann::json& entry, const std::string& name);
/// Applies one text style of the settings.
void ApplyTextStyle(engine::WorldText& text, const nlohmann::json& entry, const std::string& name);

}  // namespace game
