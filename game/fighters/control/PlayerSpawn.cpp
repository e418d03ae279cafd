// Hero choice, the template table and the hero's creation.
#include "game/fighters/control/PlayerSpawn.h"

#include <spdlog/spdlog.h>

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/TutorialData.h"

namespace game {

namespace {

// Creates the fight's hero from a text table of ids and template names. Start loads the table into
// listCharResources, then chooses the id, then spawns, and SpawnPlayer depends on both earlier
// steps. A missing table leaves the map empty, so the spawn logs a warning and creates nothing.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string PlayerSpawn::ChooseHero() {
    std::string id;
    if (BadLogic::bTryLevel)
        id = CharacterData::TryCharacterID;
    else if (TutorialData::bStartTutorial())
        id = "C11";
    else
        id = CharacterData::CurrentCharacterID();
    // Applies to all three sources, so an empty trial id also ends up as "C1".
    if (id == "None" || id.empty()) id = "C1";
    return id;
}

void PlayerSpawn::GetData(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Only the first "_" splits the line: "C1_C1_b" gives id "C1" and template "C1_b". Blank
        // lines are skipped without a warning.
        size_t cut = line.find('_');
        if (cut == std::string::npos) {
            if (!Trim(line).empty()) spdlog::warn("PlayerSpawn: line {} of the hero table has no \"_\": \"{}\"", n, Trim(line));
            continue;
        }
        std::string id = Trim(line.substr(0, cut)), prefab = Trim(line.substr(cut + 1));
        // emplace does not overwrite, which is what keeps the first entry of a repeated id.
        if (!listCharResources.emplace(id, prefab).second)
            spdlog::warn("PlayerSpawn: hero \"{}\" listed twice; the first line stays", id);
    }
}

engine::GameObject* PlayerSpawn::SpawnPlayer() {
    auto it = listCharResources.find(idChar);
    if (it == listCharResources.end()) {
        spdlog::warn("PlayerSpawn: hero \"{}\" is not in {}; no hero is created", idChar, kTablePath);
        return nullptr;
    }
    auto* go = engine::Instantiate("CharacterPrefabs/" + it->second, nullptr, posStart);
    // The name carries the template, not the id, and a failed creation is passed on as null.
    if (go) go->name = "Player " + it->second;
    return go;
}

void PlayerSpawn::Start() {
    // Entries left from an earlier start would be reported as duplicates and would win over the
    // new text.
    listCharResources.clear();
    if (auto text = engine::Resources::LoadText(kTablePath)) GetData(*text);
    idChar = ChooseHero();
    if (!bTEST) SpawnPlayer();
}

}  // namespace game
