// The VIP screen, opened over the menu from the VIP badge: the progress toward the next tier, the next tier's
// login hint and the five tier cards in a row that slides sideways under the finger, with a thin bar beneath that
// shows where the row is. Its controller hides the waiting overlay once it shows and unloads the scene when closed.
#pragma once
#include "engine/core/Component.h"
#include "game/shell/uikit/ScrollCustomByMrk.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class VipScreen : public engine::Behaviour {
public:
    /// Real seconds the bot looks at the screen before it closes it.
    static constexpr float kBotLook = 0.6f;
    /// Real seconds after the screen shows when the bot drags the cards once, to the row's far end.
    static constexpr float kBotDragAt = 0.1f;
    /// Frames the bot's drag moves over (the bar's handle follows meanwhile).
    static constexpr int kBotDragMoves = 8;

    engine::Ref<UIButton> btnClose;
    /// The row of tier cards: its clamped container and the link to its bar.
    engine::Ref<ScrollCustomByMrk> cards;

    /// Plays "UI_Back" and unloads the scene.
    void Close();
    void Start() override;
    void Update() override;

    /// Registers the scene "Vip".
    static void Register();

private:
    /// One frame of the bot's drag of the cards; true once it is over (or there is no row to drag).
    bool BotDrag();

    float botLook_ = 0;
    int botDragStep_ = 0;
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
