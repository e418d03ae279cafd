// Where the module's run state lives.
#include "game/services/promo/CrossPromoFlag.h"

namespace game::PelmarSDK::CrossPromotion {

PromoRunState& PromoRunState::Current() {
    if (auto* world = engine::World::Current()) return world->GetSystem<PromoRunState>();
    static PromoRunState spare;
    spare = PromoRunState{};
    return spare;
}

}  // namespace game::PelmarSDK::CrossPromotion
