// The main menu's controller, as the other screens reach it. The menu scene is not part of this build
// yet: Instance() is null while no menu is loaded, and the static operations log what they would do.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

class MenuManager : public engine::Behaviour {
public:
    /// The controller of the live menu scene; null when the menu is not loaded.
    static MenuManager* Instance() { return instance_.get(); }
    /// Shows the waiting overlay and opens the shop scene "InApp" on top of the menu.
    void ClickShop(bool unused = false);
    /// Shows the waiting overlay and opens "Upgrade" on top of the menu.
    void ClickUpgrade();
    /// Opens "Stamina" on top of the menu.
    void GetMoreStamina();
    /// Opens "SurvivalReady" (build position 15) asynchronously on top of the menu.
    void ToSurvivalReady();
    /// Opens "Upgrade" on top of the menu.
    void ToUpgrade();
    void ShowBlock(bool show);
    void ShowTutorialFight();
    void HideTutorialFight();

    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_.get() == this) instance_.reset();
    }

private:
    static inline engine::Ref<MenuManager> instance_;
};

}  // namespace game
