// A limb's hit count as read by held weapons, and the seam through which an arm hands it to its weapon trigger.
#pragma once
#include "engine/core/Component.h"

namespace game {

/// Sits beside each CacheDefence; mirrors its Strength (0..3).
class StatusDefence : public engine::Behaviour {
public:
    int iStrength = 0;
};

/// Implemented by an upper arm's weapon pick trigger: keeps that arm's StatusDefence (a held weapon wears
/// faster as the arm is hit more often).
class StatusDefenceHolder {
public:
    virtual ~StatusDefenceHolder() = default;
    /// Receives the arm's hit count (lives as long as the arm).
    virtual void SetStatusDefence(StatusDefence* status) = 0;
};

}  // namespace game
