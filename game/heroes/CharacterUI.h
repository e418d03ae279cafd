// How a hero is shown on screens: the data asset "CharacterUI/CUI<n>" (heroes) or "CharacterUI/EUI<n>"
// (the fight HUD's enemy queue), n the hero number.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonReader.h"

namespace game {

struct CharacterUI {
    /// Sprite path of the whole figure (engine::Sprite::Load).
    std::string Spr;
    /// Sprite path of the head icon.
    std::string SprAvatar;
    /// Display name.
    std::string Name;

    /// The shared display asset of hero number 1..15; null with one log line when missing.
    static std::shared_ptr<const CharacterUI> Load(int heroNumber);
    /// The shared display asset of hero number 1..15 as an enemy.
    static std::shared_ptr<const CharacterUI> LoadEnemy(int heroNumber);
};

void ReadJson(const engine::JsonReader& j, CharacterUI& ui);

}  // namespace game
