// What the shell's popup manager needs of the not-enough-currency popup (built by the wallet's screens):
// the popup template's component implements it.
#pragma once
#include <string>

namespace game {

class NotEnoughCoinPopup {
public:
    virtual ~NotEnoughCoinPopup() = default;
    /// Fills and opens the popup: gems or coins, the current total and the shortfall as shown ("+750"), and the
    /// shortfall as a number (negative when unknown).
    virtual void Show(bool gem, const std::string& cur, const std::string& need, int e) = 0;
};

}  // namespace game
