#include "game/combat/finish/CinematicLastHit.h"

namespace game {

void CinematicLastHit::ActionLastHit() {}
void CinematicLastHit::LastHit(engine::Transform* t, const std::string&) {
    target = t;
    ActionLastHit();
}
void CinematicLastHit::BreakBody() {}
void CinematicLastHit::Revival() {}
void CinematicLastHit::EndLastHit() { bPowing = false; }
void CinematicLastHit::StartTutorialPow() {}
void CinematicLastHit::CreateFinishHim(const std::string&) {}
void CinematicLastHit::EndWaitLastHit() {}

}  // namespace game
