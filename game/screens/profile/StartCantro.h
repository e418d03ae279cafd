// The profile overlay "StartGame" (build position 7), opened on top of the menu: the player information popup,
// and from it the name popup; or the name popup alone for a first registration.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/shell/core/GameTypes.h"
#include "game/screens/profile/UiRegisterName.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"

namespace game {

/// The player information popup: name, level and experience, with the name and avatar controls.
class UIInforPlayer : public engine::Behaviour {
public:
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<engine::Text> textName, textLevel;
    std::function<void()> callback;

    void Show(std::function<void()> cb);
    void Hide();
    /// Shows the saved name again.
    void RefreshName();
    /// Shows the saved avatar again.
    void ReloadAvatar();
};

class StartCantro : public engine::Behaviour {
public:
    /// Seconds of game time between the overlay's start and its first popup.
    static constexpr float kOpenDelay = 0.5f;

    engine::Ref<UiRegisterName> uiRegisterName;
    engine::Ref<UIInforPlayer> uIInforPlayer;
    StartTypeSetup startType = StartTypeSetup::None;

    /// Infor: the information popup; Register: the name popup; any other type closes the overlay.
    void ChooseUI();
    void ShowRegister();
    void ShowInfor();
    void ShowChangeName();
    void ShowAvatar();
    void ExitScene();
    void UpdateNameAfterChange();
    void UpdateAfterChangeAvatar();
    void Start() override;

    /// Registers the scene at its build position.
    static void Register();
    /// The scene builder.
    static void Build();
};

}  // namespace game
