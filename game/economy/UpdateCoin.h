// The animated counter of one wallet total on a screen: on each change it rolls from the last total to the new
// one in plain digits for a quarter of a second of real time (also while the game is paused), then shows the
// exact total with group separators; its first child pulses.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/shell/core/EventParam.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/Scaler.h"

namespace game {

class UpdateCoin : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textCoin;
    /// Coin or Gem: the total shown.
    TypePurchase Type = TypePurchase::Coin;
    /// The pulse on the first child (added when the counter wakes, when there is a child).
    engine::Ref<Scaler> scaler;
    /// Idle (true) or rolling.
    bool updateCoin = true;
    /// Real seconds left of the roll.
    float timer = 0;
    /// Real seconds of a roll.
    float duration = 0.25f;
    /// The value shown during a roll.
    int coinLate = 0;
    /// The last total received (the roll's target).
    int coinCur = 0;
    /// Step per frame of the roll.
    int amout = 0;

    /// The wallet's listener: starts a roll toward the new total (an int).
    void UpdateStat(const EventParam& ob);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void EndRoll();
    int Total() const;
    void Show(int value, bool grouped);
    int token_ = 0;
    bool registered_ = false;
};

}  // namespace game
