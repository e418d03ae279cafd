// The survival lock: survival opens once the campaign's third level is won; until then the menu's SURVIVAL button
// shows the lock notice, which says what opens it and closes with its button.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class AnimatorPopUpScript;
class UIButton;

/// When survival is open.
class SurvivalLock {
public:
    /// The campaign level to win first.
    static constexpr int kOpensAfterLevel = 3;
    /// Open once that level was won: its stars are recorded (they never go down), or the campaign has gone past it
    /// (a replay from the win screen steps the next level back, the stars keep survival open).
    static bool IsOpen();
    /// The notice's text: what opens survival.
    static std::string What();
};

/// The lock notice: opens with "UI_Popup_Open" when it starts; Exit closes it; switched off, it destroys itself.
class UISurvivalLock : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UISurvivalLock";
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<engine::Text> textInfo;
    engine::Ref<UIButton> btnExit;

    void Start() override;
    void Exit();
    void OnDisable() override;

    /// Makes the notice from its template under `parent` and starts it; null when there is no template.
    static UISurvivalLock* Open(engine::Transform* parent);
    static void RegisterTemplate();
};

}  // namespace game
