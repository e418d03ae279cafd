// The stamina screen (scene "Stamina"): stamina packs priced in gems with a first-buy bonus display, and the
// not-enough-stamina popup "UI/UINotEnoughStamina". The game keeps no stamina balance: a pack bought for gems takes
// its price and records its first buy (its bonus display then goes); no stamina is credited.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/NotEnoughStaminaPopup.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

/// One stamina pack.
class Stamina : public engine::Behaviour {
public:
    std::string keyPrefix = "Stamina";
    int iStamina = 0;
    int iPrice = 0;
    int iBonus = 0;
    int indexBtn = 0;
    bool b1stPurchase = false;
    engine::Ref<UIButton> btnBuy;
    engine::Ref<engine::Text> textStamina, textPrice, textValue, textValueBonus, textRateBonus;
    engine::Ref<engine::GameObject> rectBonus;
    /// The pack's second bonus element (its second child), shown with the bonus block.
    engine::Ref<engine::GameObject> secondBonus;

    void Setup(int stamina, int price, int index, int rate);
    /// The buy button: takes the gem price (a shortage posts the wallet's not-enough event and takes nothing); the
    /// first buy records its flag and hides the bonus display. No stamina is credited.
    void ClickBuy();
    void Start() override;
};

/// Sets each pack up from the designer arrays.
class StaminaEditor : public engine::Behaviour {
public:
    std::vector<engine::Ref<Stamina>> Staminas;
    std::vector<int> statminaValues;
    std::vector<int> prices;
    std::vector<int> rateFirstPurchase;
    void Awake() override;
};

/// The stamina and clock texts; nothing feeds them.
class StaminaUI : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textStamina, textClock;
    void UpdateStamina(const std::string& stamina) {
        if (auto* t = textStamina.get()) t->text = stamina;
    }
    void UpdateTime(const std::string& time) {
        if (auto* t = textClock.get()) t->text = time;
    }
};

/// The screen's controller.
class StaminaCantro : public engine::Behaviour {
public:
    static constexpr float kShowDelay = 0.1f;
    engine::Ref<UIButton> btExit;
    engine::Ref<AnimatorPopUpScript> animPop;

    void Start() override;
    void Show();
    void Hide();
    void ClickExit();

    /// Registers the scene "Stamina" and the popup template.
    static void Register();

private:
    static void Build();
};

/// The not-enough-stamina popup.
class UINotEnoughStamina : public engine::Behaviour, public NotEnoughStaminaPopup {
public:
    static constexpr const char* kTemplate = "UI/UINotEnoughStamina";
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<engine::Text> textCurrent;

    void Show(const std::string& text) override;
    void Hide();
    void ClickBuyMore();
    void ClickExit() { Hide(); }
    void OnDisable() override;
};

}  // namespace game
