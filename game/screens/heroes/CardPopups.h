// The hero card popups: the confirm-unlock popup (UIConfirmUnlockCharacter) and the hero-shown popup
// (UICharacterShow), which celebrates a new hero or converts a hero already owned into coins or gems.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class UICharacterShow : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UICharacterShow";
    engine::Ref<engine::Image> imgPreview, imgConvert;
    engine::Ref<AnimatorPopUpScript> Anim;
    engine::Ref<UIButton> btnOk;
    engine::Ref<engine::GameObject> rectShow, rectConvert, rectGem, rectGold;
    engine::Ref<engine::Text> textGem, textCoin;
    /// None: a new hero; Gold or Gem: a hero already owned, converted into `iValueReward`.
    TYPE_UNLOCK typeUl = TYPE_UNLOCK::None;
    int iValueReward = 0;

    void SETUP(std::shared_ptr<engine::Sprite> sprite, TYPE_UNLOCK type, int amount);
    /// OK: pays a conversion once, then closes.
    void Close();
    void Start() override;

private:
    void ShowEnd();
    bool paid_ = false;
};

class UIConfirmUnlockCharacter : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UIConfirmUnlockCharacter";
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<UIButton> btnYes, btnNo;
    /// The yes action answers whether it went through (a refused payment shows no new hero).
    std::function<bool()> cbYes;
    std::function<void()> cbNo;
    std::string pathPrefixUICharshow = UICharacterShow::kTemplate;
    engine::Ref<UICharacterShow> uiCharShow;
    std::shared_ptr<engine::Sprite> spChar;
    engine::Ref<engine::Image> imgPreview;
    engine::Ref<engine::Text> textPrice;

    void SETUP(std::function<bool()> yes, std::function<void()> no, std::shared_ptr<engine::Sprite> sprite);
    /// Runs the yes action and closes; once closed, the hero-shown popup opens.
    void Yes();
    void No();
    void Start() override;

private:
    bool answered_ = true;
};

/// Registers both popup templates.
void RegisterCardPopups();

}  // namespace game
