// The wallet.
#include "game/economy/CoinManager.h"

#include <cstdlib>

#include "engine/core/Math.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"

namespace game {

// Keeps the two balances in memory over the saved "COIN" and "GEM" values and tells listeners
// about changes. A purchase computes the new total, saves it, updates the cached field, then
// notifies, plays a sound and adjusts the spending statistics. CheckCoin and CheckGem only compare
// and post an event, so a caller still has to make the purchase itself.
int CoinManager::coin() {
    if (_coin == 0) _coin = TaskUtil::GetInt("COIN", 0);
    return _coin;
}

// Zero doubles as "not loaded yet": the saved value is read on first use, and again on each call
// while the balance really is zero.
int CoinManager::Gem() {
    if (gem == 0) gem = TaskUtil::GetInt("GEM", 0);
    return gem;
}

std::string CoinManager::Convert(int value) { return TaskUtil::Convert(value); }

bool CoinManager::PurchaseCoin(int value, bool toast) {
    // Widened before adding so a large credit cannot overflow int. With 300 held, a value of -500
    // gives -200 and is refused.
    long long total = (long long)coin() + value;
    if (total < 0) {
        spdlog::warn("wallet: spending {} coins refused, only {} held", -value, coin());
        return false;
    }
    const bool saved = TaskUtil::SetInt("COIN", engine::mathf::SaturatingInt(double(total)));
    // A spend that cannot be saved stops before _coin changes, so nothing is bought with coins
    // that would be back after a restart. A credit goes on and is held in memory.
    if (!saved && value < 0) {
        spdlog::error("wallet: spending {} coins refused: the new balance could not be saved", -value);
        return false;
    }
    _coin = engine::mathf::SaturatingInt(double(total));
    spdlog::info("wallet: {:+} coins, {} {}", value, _coin, saved ? "saved" : "held for this run only");
    // Runs after _coin is set, so a listener that calls coin() sees the new total.
    Notify(TypePurchase::Coin, _coin);
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_AddGold");
    if (toast) Manager::ShowToast_TypeReward(TypeReward::Gold, Convert(std::abs(value)), value >= 0);
    // value is negative here, so subtracting it raises the spent total: -200 adds 200.
    if (value < 0) GameData::SetGoldSpend(GameData::GoldSpend() - value);
    return true;
}

bool CoinManager::PurchaseGem(int value, bool counting) {
    long long total = (long long)Gem() + value;
    if (total < 0) {
        spdlog::warn("wallet: spending {} gems refused, only {} held", -value, Gem());
        return false;
    }
    const bool saved = TaskUtil::SetInt("GEM", engine::mathf::SaturatingInt(double(total)));
    if (!saved && value < 0) {
        spdlog::error("wallet: spending {} gems refused: the new balance could not be saved", -value);
        return false;
    }
    gem = engine::mathf::SaturatingInt(double(total));
    spdlog::info("wallet: {:+} gems, {} {}", value, gem, saved ? "saved" : "held for this run only");
    Notify(TypePurchase::Gem, gem);
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_AddGem");
    Manager::ShowToast_TypeReward(TypeReward::Gem, Convert(std::abs(value)), value >= 0);
    if (value < 0) {
        GameData::SetGemSpend(GameData::GemSpend() - value);
    } else if (counting) {
        // Reached for credits alone; the total is stored before UpdateVip is posted, so its
        // handlers can read the new figure.
        GameData::SetTotalGem(GameData::TotalGem() + value);
        PostEvent(EventID::UpdateVip);
    }
    return true;
}

bool CoinManager::CheckCoin(int price) {
    int held = coin();
    if (held >= price) return true;
    spdlog::info("K du coin");
    int missing = price - held;
    // The text carries the held amount, the shortfall for display and the raw shortfall: 500 held
    // against a price of 2000 posts "GOLD_500_+1,500_1500".
    PostEvent(EventID::NotEnoughCoin, "GOLD_" + Convert(held) + "_+" + Convert(missing) + "_" + std::to_string(missing));
    return false;
}

bool CoinManager::CheckGem(int price) {
    int held = Gem();
    if (held >= price) return true;
    spdlog::info("K du gem");
    int missing = price - held;
    PostEvent(EventID::NotEnoughCoin,
              "GEM_" + std::to_string(held) + "_+" + std::to_string(missing) + "_" + std::to_string(missing));
    return false;
}

// Tokens come from one counter shared by both currencies, so none repeats, but RemoveUpdate must
// get the same id the listener was registered under.
int CoinManager::RegisterUpdate(TypePurchase id, Listener cb) {
    int t = nextToken_++;
    Listeners[int(id)].push_back({t, std::move(cb)});
    return t;
}

void CoinManager::RemoveUpdate(TypePurchase id, int token) {
    auto it = Listeners.find(int(id));
    if (it == Listeners.end()) return;
    auto& v = it->second;
    for (auto e = v.begin(); e != v.end(); ++e)
        if (e->token == token) {
            v.erase(e);
            return;
        }
}

int CoinManager::LastShown(TypePurchase id) const {
    auto it = lastShown_.find(int(id));
    return it == lastShown_.end() ? -1 : it->second;
}

void CoinManager::Notify(TypePurchase id, int total) {
    auto it = Listeners.find(int(id));
    if (it == Listeners.end()) return;
    // Iterates over a copy because a callback may register or remove listeners, which would
    // invalidate iterators into the live vector. One removed during the round is still called in
    // that round.
    auto copy = it->second;
    for (auto& e : copy)
        if (e.cb) e.cb(EventParam(total));
}

}  // namespace game
