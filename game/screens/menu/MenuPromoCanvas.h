// The menu's promo canvas "QuorvelPromoCanvas", made with the menu: its first child is a float promo, a small card
// that plays another game's clip in the free space right of the modes, under the coins. The canvas's controller
// reveals it once the promotion pass has made something ready; this component keeps the card on that spot at every
// window size and hides it while anything else (a screen, a popup, a full-screen promo) lies over the spot.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace game {

class MenuPromoCanvas : public engine::Behaviour {
public:
    /// The card's size and the offset of its centre from the menu's right-middle point, menu canvas units.
    static constexpr engine::Vec2 kCardSize{250, 294};
    static constexpr engine::Vec2 kFromRightMiddle{-155, -30};
    /// The card's frame around the clip, and the height of the game's name under it.
    static constexpr float kBorder = 6, kNameHeight = 40;

    /// The menu canvas whose layout the card follows.
    engine::Ref<engine::Canvas> menuCanvas;

    /// Builds the promo canvas with its float promo (hidden until the controller reveals it).
    static engine::GameObject* Build(engine::Canvas* menuCanvas);

    /// The card's spot, screen pixels (origin bottom-left, y up).
    engine::Rect Spot() const;
    /// True while another canvas (the menu's own popups and screens included) catches taps on the spot.
    bool Covered() const;
    /// True while the card steps aside for something covering it.
    bool SteppedAside() const { return hidden_; }

    void LateUpdate() override;

private:
    void PlaceCards();
    bool hidden_ = false;
};

}  // namespace game
