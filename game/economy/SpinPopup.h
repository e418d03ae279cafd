// What the reward grant needs of the lucky-wheel popup, whose screen lies above it: the popup's component on
// the root of "Spin/UISpin" implements this.
#pragma once

namespace game {

class SpinPopup {
public:
    virtual ~SpinPopup() = default;
    /// Opens the wheel (its free-spin buttons when the global free-spin flag is set).
    virtual void Show() = 0;
};

}  // namespace game
