// The update popup "UI/UIUpdate" the loading scene shows when the remote configuration announces a newer
// version: the announced text, an update button (the store page), a later button and the community page.
// Either answer saves "CheckUpdate_Mrk", so the popup is not offered again until the daily reset.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class AnimatorPopUpScript;

class UpdateCantro : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UIUpdate";

    engine::Ref<engine::Text> textUpdate;
    engine::Ref<AnimatorPopUpScript> animPop;
    /// Run with true when the player has answered.
    std::function<void(bool)> cbLoadScene;

    /// Stores the callback run when the popup closes.
    void Register(std::function<void(bool)> callback) { cbLoadScene = std::move(callback); }
    void ClickUpdate();
    void ClickLater();
    void ClickFB();

    /// Shows the announced text and opens the popup.
    void Start() override;

    static void RegisterTemplate();
    /// Makes the popup in the current scene and registers `callback`; false when it cannot be made.
    static bool Open(std::function<void(bool)> callback);

private:
    void Answer();
};

}  // namespace game
