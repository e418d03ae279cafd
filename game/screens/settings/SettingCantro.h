// The settings screen "Setting" (build position 8), opened on top of the menu: the settings popup, and from it
// the info and news popups, the rate-us popup and the community page.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"

namespace game {

/// A popup of the settings screen: opening and closing sounds and animations, and one close action.
class SettingPopup : public engine::Behaviour {
public:
    engine::Ref<AnimatorPopUpScript> anim;
    /// Run when the popup has closed.
    std::function<void()> callback;
    /// Shows "VS <version> FREE" when the popup has one.
    engine::Ref<engine::Text> textVersion;

    void Show(std::function<void()> cb);
    void Hide();
};

class UISetting : public SettingPopup {};
class UIInfo : public SettingPopup {};
class UINew : public SettingPopup {};

class SettingCantro : public engine::Behaviour {
public:
    /// Key of the community page address among the settings.
    static constexpr const char* kCommunitySetting = "links.community";

    engine::Ref<UISetting> uiSetting;
    engine::Ref<UINew> uINew;
    engine::Ref<UIInfo> uiInfo;
    std::string pathRateUS = "UI/UIRateUS";

    void ExitSetting();
    void ShowInfo();
    void ShowNew();
    void ExitPop() {}
    void Rating();
    void Community();
    void Start() override;

    /// Registers the scene at its build position.
    static void Register();
    /// The scene builder.
    static void Build();
};

}  // namespace game
