// What the economy adds to the main menu: the rolling coin and gem counters, the VIP badge with its daily gift,
// the tier keeper and the reward popups' manager.
#pragma once

namespace engine {
class Transform;
class Text;
}  // namespace engine

namespace game {

struct MenuWallet {
    /// Builds them on the menu's canvas `root`; `coinText` is the menu's coin counter text (may be null), `hud` the
    /// menu's overlay root where the daily gift opens.
    static void Attach(engine::Transform* root, engine::Text* coinText, engine::Transform* hud);
};

}  // namespace game
