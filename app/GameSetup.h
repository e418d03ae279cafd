// Registers the game's scenes, templates and services with the engine.
#pragma once
#include <string>

namespace engine {
class World;
}

namespace game {

/// Called once the engine exists, before the first scene loads.
void SetupGame(engine::World& world);
/// The scene the game starts in.
std::string FirstSceneName();

}  // namespace game
