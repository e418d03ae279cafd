// The player's health bar on the fight screen: shows each ChangeHealth text as "HP<health>", a fill and a
// percentage, with a 0.1 s flash of the bar. Its texts and images are set by the scene.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

class PlayerManager : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textHealth, textRatioHealth;
    /// Filled horizontally by the health ratio; the effect image flashes over the bar after each change.
    engine::Ref<engine::Image> imgFillbar, imgFillEffect;

    /// Shows a health event text ("57.5_0.5"): "HP57.5", fill 0.5, "50%", and the flash for 0.1 s of game time.
    void ChangeHealth(const std::string& health);
    /// Hides the flash.
    void Reset();

    /// Builds the bar (background, fill, flash, two texts) on a canvas at the top-left of the screen and binds it.
    void BuildBar(engine::Transform* canvas);

    void Awake() override;
    void OnDestroy() override { _ChangeHealth.Clear(); }

private:
    EventSubscriptions _ChangeHealth;
    engine::RoutineHandle reset_;
};

}  // namespace game
