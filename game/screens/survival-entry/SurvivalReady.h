// The survival entry over the menu: the ticket counters (ordinary plus bought, and "+" the VIP ones), Start, the
// ticket shop and the offer to start at the best turn for gems. A ticket is spent when a run really starts.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class AnimatorPopUpScript;
class UIButton;

/// Buys tickets with gems, 50 each; stays open after a purchase.
class UIBuyTicket : public engine::Behaviour {
public:
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<engine::Text> textTicket, textPrice;
    int count = 1;
    int price = 50;
    std::function<void(int)> callbackBuy;

    void RegisterBuy(std::function<void(int)> callback) { callbackBuy = std::move(callback); }
    void Start() override;
    void Show();
    void Hide();
    void Next();
    void Preview();
    void ClickBuy();
    void Refresh();
};

/// The offer to start at the best turn (best turn 10 or more).
class UISkipFight : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textHigh, textGem;
    engine::Ref<AnimatorPopUpScript> animPop;
    int _turnHigh = 0;
    int price = 0;
    /// Starts the run (the entry screen spends the ticket): true when it starts at the best turn.
    std::function<void(bool skip)> startRun;

    /// True when the run may start at once (no offer needed); otherwise the offer opens.
    bool ShowPopup();
    void ClickOK();
    void ClickNO();
    void HidePopup();
    bool Open() const { return open_; }

private:
    bool open_ = false;
    bool leaving_ = false;
};

class SurvivalReady : public engine::Behaviour {
public:
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<UISkipFight> uiSkipFight;
    engine::Ref<UIBuyTicket> uiBuyTicket;
    engine::Ref<engine::Text> textCountVip, textCount;
    int countPlayVip = 0, countPlay = 0, countStatic = 0;

    void Start() override;
    void Update() override;
    void ClickStart();
    void ClickBack();
    void ShowBuyTicket();
    void BuyTicket(int count);
    void BuyMore(int count) { BuyTicket(count); }
    /// Spends one ticket (bought, ordinary, VIP) and changes to the survival scene; false when none was left.
    bool StartRun(bool skip);
    void ShowText();

    static void Register();
    static void Build();

private:
    bool started_ = false;
    float botLook_ = 0;
};

}  // namespace game
