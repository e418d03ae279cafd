// What the persistent manager needs of the not-enough-stamina popup (built by the stamina screen's folder): the
// popup template's component implements it.
#pragma once
#include <string>

namespace game {

class NotEnoughStaminaPopup {
public:
    virtual ~NotEnoughStaminaPopup() = default;
    /// Opens the popup with `text` as its current-stamina line.
    virtual void Show(const std::string& text) = 0;
};

}  // namespace game
