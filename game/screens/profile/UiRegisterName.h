// The name popup of the profile overlay: a first registration (free) or a change of name (5,000 coins).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class UiRegisterName : public engine::Behaviour {
public:
    /// Price in coins of a change of name.
    static constexpr int gold_change_name = 5000;

    bool bRegister = true;
    engine::Ref<engine::InputField> inputName;
    engine::Ref<UIButton> btnConfirm, btnExit;
    /// The pay button of the change group.
    engine::Ref<UIButton> btnChangeName;
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<engine::Text> textTitle, textPrice, textSub;
    engine::Ref<engine::GameObject> rectRegister, rectChangeName, rectExit;
    std::string curName;
    std::function<void()> callback;
    const char* TitlePrefix[2] = {"NAME", "CHANGE NAME"};
    const char* SubPrefix[2] = {"PLEASE TYPE YOUR NAME", "TYPE YOUR NAME YOU WANT TO CHANGE"};

    /// Opens the popup in register (true) or change mode; `cb` runs once it has closed.
    void Show(std::function<void()> cb, bool reg);
    /// Saves the typed name for free and closes; an empty or blank name is refused.
    void OnClickConfirm();
    /// Saves the typed name for 5,000 coins and closes, once the coins are taken; too few coins: the wallet's
    /// popup and nothing else; a failed payment or a blank name: nothing.
    void ClickChangeName();
    /// Plays the closing; Exit runs when it has ended.
    void Hide();
    void Exit();
    void Start() override;

private:
    void SaveName(const std::string& name);
    /// The typed name without blanks at either end; empty when nothing but blanks was typed.
    std::string TypedName() const;
    /// Set once a name has been confirmed: both buttons stay blocked while the popup closes.
    bool bConfirmed_ = false;
};

}  // namespace game
