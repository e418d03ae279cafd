// The animated wallet counter.
#include "game/economy/UpdateCoin.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/economy/CoinManager.h"

namespace game {

void UpdateCoin::Awake() {
    if (!scaler && transform()->ChildCount() > 0) scaler = transform()->GetChild(0)->gameObject()->AddComponent<Scaler>();
}

int UpdateCoin::Total() const {
    auto* wallet = CoinManager::Instance();
    if (!wallet) return 0;
    return Type == TypePurchase::Gem ? wallet->Gem() : wallet->coin();
}

void UpdateCoin::Show(int value, bool grouped) {
    if (auto* t = textCoin.get()) t->text = grouped ? CoinManager::Convert(value) : std::to_string(value);
}

void UpdateCoin::Start() {
    auto* wallet = CoinManager::Instance();
    if (!wallet) return;
    engine::Ref<UpdateCoin> self(this);
    token_ = wallet->RegisterUpdate(Type, [self](const EventParam& ob) {
        if (auto* p = self.get()) p->UpdateStat(ob);
    });
    registered_ = true;
    // The counter starts on the total the last counter showed (the first one from 0) and rolls to the wallet's.
    const int total = Total();
    const int last = wallet->LastShown(Type);
    coinCur = coinLate = last >= 0 ? last : 0;
    Show(coinCur, true);
    if (coinCur != total) UpdateStat(EventParam(total));
    wallet->SetLastShown(Type, total);
}

void UpdateCoin::UpdateStat(const EventParam& ob) {
    timer = duration;
    coinLate = coinCur;
    coinCur = ob.Int();
    updateCoin = false;
    if (auto* wallet = CoinManager::Existing()) wallet->SetLastShown(Type, coinCur);
    spdlog::info("Coin_{}", coinCur);
    const float frame = engine::Time::unscaledDeltaTime;
    const double diff = std::abs(double(coinLate) - double(coinCur));
    amout = frame > 0 && duration > 0 ? int(diff / (double(duration) / double(frame))) : 0;
    if (auto* s = scaler.get()) {
        engine::Ref<Scaler> pulse(s);
        s->StopAllCoroutines();
        s->Scale(1.2f, 0.01f, [pulse] {
            if (auto* p = pulse.get()) p->Scale(1.f, 0.01f);
        });
    }
}

void UpdateCoin::Update() {
    if (updateCoin) return;
    timer -= engine::Time::unscaledDeltaTime;
    bool reached = false;
    if (coinCur < coinLate) {
        coinLate -= amout;
        reached = coinLate <= coinCur;
    } else if (coinLate >= coinCur) {
        EndRoll();
        return;
    } else {
        coinLate += amout;
        reached = coinLate >= coinCur;
    }
    // A step that reaches (or passes) the total ends the roll on it, as does the end of the quarter second (within
    // a microsecond, so that whole frames summing to it end it on time).
    if (reached || timer <= 1e-6f) {
        EndRoll();
        return;
    }
    Show(coinLate, false);
}

void UpdateCoin::EndRoll() {
    if (updateCoin) return;
    updateCoin = true;
    coinLate = coinCur;
    Show(coinCur, true);
}

void UpdateCoin::OnDestroy() {
    EndRoll();
    if (!registered_) return;
    registered_ = false;
    if (auto* wallet = CoinManager::Existing()) wallet->RemoveUpdate(Type, token_);
}

}  // namespace game
