// The fight HUD's off-screen pointer: an icon with an arrow that rides a strip at the left or right screen edge,
// at the height of a target out of view, and points at it. Once up it stays at least 1 s of game time.
#pragma once
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace game {

class EnemyTarget : public engine::Behaviour {
public:
    /// Game seconds the pointer stays up at least once it appeared.
    static constexpr float kMinShown = 1;

    engine::Ref<engine::Image> imgAva;
    engine::Ref<engine::Transform> tArrow;
    /// The two edge strips (UI rectangles, pivot at their centre).
    engine::Ref<engine::Transform> tLeft, tRight;
    /// What shows and hides (the icon and the arrow).
    engine::Ref<engine::GameObject> view;
    bool lefted = true;
    /// Placed on a strip by a change of side at least once.
    bool bposed = false;
    /// The side is decided in the current tracking stretch.
    bool bPosed = false;
    bool bSync = false;
    /// Game seconds since tracking began.
    float timerOff = 0;
    /// Rest position inside a strip, canvas units from the strip's centre.
    engine::Vec2 originalPos{};
    /// Lowest and highest height inside each strip, canvas units.
    std::array<float, 2> leftLimit{}, rightLimit{};

    /// Docks on the left strip at rest and measures both strips.
    void Awake() override;
    /// Sets the icon; `nativeSize` also sizes it to the sprite.
    void SetUI(std::shared_ptr<engine::Sprite> spr, bool nativeSize);
    /// Starts tracking (when not tracking yet): shows the pointer.
    void On();
    /// One frame of pointing at `pos` (world units) from the player at `posP`.
    void SyncPos(engine::Vec2 pos, engine::Vec2 posP);
    /// One frame with the target in view: hides once up for 1 s; the side is chosen again next time.
    void Off();

    /// Part of the screen's height the strips span (fractions from the bottom): clear of the HUD's top row and
    /// of the item bar at any window shape.
    static constexpr float kStripBottom = 0.3f, kStripTop = 0.62f;
    /// The pointer under a HUD root, with its strips along the screen's left and right edges and its rest
    /// position `rest` (canvas units from a strip's centre); hidden.
    static EnemyTarget* Build(engine::Transform* hud, const char* name, engine::Vec2 rest = {});

private:
    void Dock(engine::Transform* strip, float scaleX);
};

}  // namespace game
