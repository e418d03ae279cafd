// Loading hero display assets.
#include "game/heroes/CharacterUI.h"

#include "engine/core/Resources.h"

namespace game {

// Joins a fixed prefix and the hero number into a resource path, so hero 3 loads
// "CharacterUI/CUI3" and the same hero as an enemy "CharacterUI/EUI3"; ReadJson fills the three
// strings from the asset's keys.
std::shared_ptr<const CharacterUI> CharacterUI::Load(int heroNumber) {
    return engine::Resources::Load<CharacterUI>("CharacterUI/CUI" + std::to_string(heroNumber));
}

std::shared_ptr<const CharacterUI> CharacterUI::LoadEnemy(int heroNumber) {
    return engine::Resources::Load<CharacterUI>("CharacterUI/EUI" + std::to_string(heroNumber));
}

void ReadJson(const engine::JsonReader& j, CharacterUI& ui) {
    ui.Spr = j.String("Spr");
    ui.SprAvatar = j.String("SprAvatar");
    ui.Name = j.String("Name");
}

}  // namespace game
