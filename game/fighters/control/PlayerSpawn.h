// The fight scene's player spawner: picks the hero (the trial hero, "C11" during the first-fight tutorial, else the
// selected one; "None" falls back to "C1") and creates it from its template at the start point.
#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class PlayerSpawn : public engine::Behaviour {
public:
    /// Resource path of the hero template table.
    static constexpr const char* kTablePath = "CharacterConfig/CharResources";

    /// The chosen hero's "C" name.
    std::string idChar;
    /// Hero id -> template name under "CharacterPrefabs/".
    std::map<std::string, std::string> listCharResources;
    /// Where the hero is placed (world units).
    engine::Vec2 posStart{};
    /// When set, no hero is created.
    bool bTEST = false;

    /// The hero of this fight by the rules above.
    static std::string ChooseHero();
    /// Fills listCharResources from the table text ("C1_C1" lines); malformed lines are logged and skipped.
    void GetData(const std::string& text);
    /// Creates the hero named by idChar at the top level, named "Player " + template name, at posStart.
    engine::GameObject* SpawnPlayer();
    void _Start() {}

    void Start() override;
};

}  // namespace game
