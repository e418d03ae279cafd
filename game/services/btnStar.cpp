// A star button of the rate-us popup.
#include "game/services/btnStar.h"

namespace game {

// Keeps one star's index and choice callback and switches its lit image. A click has no effect
// until a callback is set, and IsLit reads the image itself, so no second copy of the state can
// disagree.
void btnStar::Setup(int index, std::function<void(int)> callback) {
    indexStar = index;
    rateNow = std::move(callback);
    Disable();
}

void btnStar::Click() {
    if (rateNow) rateNow(indexStar);
}

void btnStar::Active() {
    if (auto* lit = rectActive.get()) lit->SetActive(true);
}

void btnStar::Disable() {
    if (auto* lit = rectActive.get()) lit->SetActive(false);
}

bool btnStar::IsLit() const {
    auto* lit = rectActive.get();
    return lit && lit->activeSelf();
}

}  // namespace game
