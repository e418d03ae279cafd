// Menu operations used by other screens.
#include "game/shell/scenes/MenuManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/scenes/Manager.h"

namespace game {
using engine::LoadSceneMode;
using engine::SceneManager;

// Opens other screens additively, so the menu stays loaded beneath them. The two click handlers
// raise the manager's waiting overlay before the load; the remaining openers do not. Nothing here
// lowers that overlay again: the opened screen or the overlay's own close button has to.
void MenuManager::ClickShop(bool) {
    Manager::ShowWaiting();
    SceneManager::LoadScene(Name(SceneName::InApp), LoadSceneMode::Additive);
}

void MenuManager::ClickUpgrade() {
    Manager::ShowWaiting();
    SceneManager::LoadScene(Name(SceneName::Upgrade), LoadSceneMode::Additive);
}

void MenuManager::GetMoreStamina() { SceneManager::LoadScene(Name(SceneName::Stamina), LoadSceneMode::Additive); }

// Loads in the background by build position, unlike the other openers, which load by name.
void MenuManager::ToSurvivalReady() { SceneManager::LoadSceneAsync(int(SceneName::SurvivalReady), LoadSceneMode::Additive); }

void MenuManager::ToUpgrade() { SceneManager::LoadScene(Name(SceneName::Upgrade), LoadSceneMode::Additive); }

void MenuManager::ShowBlock(bool show) {
    spdlog::info("menu input blocker {} (the menu screen is not part of this build)", show ? "on" : "off");
}

void MenuManager::ShowTutorialFight() { ShowBlock(true); }

void MenuManager::HideTutorialFight() { ShowBlock(false); }

}  // namespace game
