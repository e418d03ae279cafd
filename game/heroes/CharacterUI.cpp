// Loading hero display assets.
#include "game/heroes/CharacterUI.h"

#include "engine/core/Resources.h"

namespace game {

std::shared_ptr<const CharacterUI> CharacterUI::Load(int heroNumber) {
    return engine::Resources::Load<CharacterUI>("CharacterUI/CUI" + std::to_string(heroNumber));
}

std::shared_ptr<const CharacterUI> CharacterUI::LoadEnemy(int heroNumber) {
    return engine::Resources::Load<CharacterUI>("CharacterUI/EUI" + std::to_string(heroNumber));
}

void from_json(const nlohmann::json& j, CharacterUI& ui) {
    ui.Spr = j.value("Spr", std::string());
    ui.SprAvatar = j.value("SprAvatar", std::string());
    ui.Name = j.value("Name", std::string());
}

}  // namespace game
