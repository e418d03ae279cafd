// The VIP screen, opened over the menu from the VIP badge: the progress toward the next tier, the next tier's
// login hint and the five tier cards. Its controller hides the waiting overlay once it shows and unloads the
// scene when closed.
#pragma once
#include "engine/core/Component.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class VipScreen : public engine::Behaviour {
public:
    /// Real seconds the bot looks at the screen before it closes it.
    static constexpr float kBotLook = 0.6f;

    engine::Ref<UIButton> btnClose;

    /// Plays "UI_Back" and unloads the scene.
    void Close();
    void Start() override;
    void Update() override;

    /// Registers the scene "Vip".
    static void Register();

private:
    float botLook_ = 0;
    bool closed_ = false;
};

/// The bot's visit of the VIP screen from the menu, once per menu: it presses the VIP badge soon after the menu
/// has started.
class VipBotVisit : public engine::Behaviour {
public:
    /// Real seconds after the menu's start.
    static constexpr float kDelay = 0.3f;
    void Update() override;

private:
    float waited_ = 0;
    bool done_ = false;
};

}  // namespace game
