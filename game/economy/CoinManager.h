// The wallet: coins and gems, the only place that changes them.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/shell/core/EventParam.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/core/Singleton.h"

namespace game {

class CoinManager : public Singleton<CoinManager> {
public:
    using Listener = std::function<void(const EventParam&)>;

    int coinPerVideo = 500;
    int priceBoot = 500;

    /// Nothing; calling it makes the wallet exist.
    void Init() {}
    /// Coin total.
    int coin();
    /// Gem total.
    int Gem();
    /// Adds a signed amount of coins. A spend larger than the total is refused: the total is unchanged,
    /// the refusal is logged and the call answers false. Without `toast` no coin toast shows (a screen that shows
    /// the amount itself, where the toast would cover it).
    bool PurchaseCoin(int value, bool toast = true);
    /// Adds a signed amount of gems; a credit with `counting` also counts toward the VIP total.
    bool PurchaseGem(int value, bool counting = false);
    /// True when the coins cover the price; otherwise posts NotEnoughCoin and answers false. Never spends.
    bool CheckCoin(int price);
    bool CheckGem(int price);
    /// The amount with "," group separators.
    static std::string Convert(int value);
    /// Calls `cb` with the new total (an int) after every change of that total; returns a token for removal.
    int RegisterUpdate(TypePurchase id, Listener cb);
    void RemoveUpdate(TypePurchase id, int token);
    /// The total a counter showed last (-1: none yet), so that the next screen's counter rolls from it: a win's
    /// coins roll up on the menu counter.
    int LastShown(TypePurchase id) const;
    void SetLastShown(TypePurchase id, int total) { lastShown_[int(id)] = total; }

private:
    void Notify(TypePurchase id, int total);
    struct Entry {
        int token;
        Listener cb;
    };
    std::map<int, std::vector<Entry>> Listeners;
    std::map<int, int> lastShown_;
    int nextToken_ = 1;
    int _coin = 0;
    int gem = 0;
};

}  // namespace game
