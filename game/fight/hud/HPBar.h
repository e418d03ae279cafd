// What a health bar offers whoever feeds it: show a health ratio, hide, and (where the bar keeps it) read the
// ratio back.
#pragma once

namespace game {

class HPBar {
public:
    virtual ~HPBar() = default;
    /// Shows a health ratio, 0..1.
    virtual void Change(float ratio) = 0;
    /// Hides the bar.
    virtual void Disable() = 0;
    /// The ratio shown; a bar that does not keep it answers 0.
    virtual float Ratio() const = 0;
};

}  // namespace game
