// The running percent boosts of one value (a limb's attack, the hero's speed): a boost of +p adds p % of the
// value and remembers what it added; its end (-p) takes back exactly that amount, so boost and end leave the
// value as it was.
#pragma once
#include <vector>

namespace game {

class PercentBoosts {
public:
    /// Applies a start (+p) or an end (-p) to `value` and returns the new value. An end takes back what the
    /// oldest running boost of the same percent added; an end without one changes nothing.
    float Apply(float value, float percent) {
        if (percent >= 0) {
            float added = value * percent / 100;
            running_.push_back({percent, added});
            return value + added;
        }
        for (auto it = running_.begin(); it != running_.end(); ++it)
            if (it->percent == -percent) {
                float added = it->added;
                running_.erase(it);
                return value - added;
            }
        return value;
    }
    /// Boosts started and not yet ended.
    int Running() const { return int(running_.size()); }

private:
    struct Boost {
        float percent;
        float added;
    };
    std::vector<Boost> running_;
};

}  // namespace game
