// The survival result: this run's and the best time, the statistics, the coins (with the VIP bonus), gems and
// experience, all paid when it shows; Back to the menu, Retry (the entry screen again) or Upgrade.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class AnimatorPopUpScript;
class UIButton;

/// One reward line of the result.
class CardReward : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textValue;
    void Setup(const std::string& text);
};

/// The run's turn, damage, kills and time.
class StatisticsMrk : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textTurn, textDamage, textKill, textSurvivalTime;
    void Start() override;
    void Show();
    void Hide();
};

class UISurvivalWin : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UISurvivalWin";
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<CardReward> coinReward, gemReward, expReward, coinVipReward, gemVipReward;
    engine::Ref<engine::Text> textTime, textHighTime;
    engine::Ref<UIButton> btnBack, btnRetry, btnUpgrade;
    /// What Show paid, for the log and the tests.
    int paidCoins = 0, paidGems = 0, paidExp = 0;

    /// Opens the result and pays the run (once).
    void Show();
    void ClickBack();
    void ClickRetry();
    void ClickUpgrade();
    void Update() override;
    static void RegisterTemplate();

private:
    bool shown_ = false;
    bool left_ = false;
    float botLook_ = 0;
    void Leave();
};

}  // namespace game
