// The main menu's controller: resumes a jump a result screen asked for, starts the menu fight tutorial, and
// opens the secondary screens on top of the menu.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

class MenuUI;

class MenuManager : public engine::Behaviour {
public:
    /// The controller of the live menu scene; null when the menu is not loaded.
    static MenuManager* Instance() { return instance_.get(); }
    /// Seconds of game time between the menu's start and a jump a result screen asked for.
    static constexpr float kJumpDelay = 0.5f;

    /// The menu's button panel.
    engine::Ref<MenuUI> menuUI;
    /// The menu's overlay root.
    engine::Ref<engine::Transform> tHUD;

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
    /// Shows (in front of its siblings) or hides the menu's input blocker.
    void ShowBlock(bool show);
    /// Only the campaign button stays pressable.
    void ShowTutorialFight();
    void HideTutorialFight();

    void Awake() override;
    void Start() override;
    void OnDestroy() override {
        events_.Clear();
        if (instance_.get() == this) instance_.reset();
    }

private:
    static inline engine::Ref<MenuManager> instance_;
    /// "OpenShop" from the popups below the menu.
    EventSubscriptions events_;
};

}  // namespace game
