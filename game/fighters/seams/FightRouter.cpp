// The published fight router: one per fight scene, read as null once its object is gone.
#include "game/fighters/seams/FightRouter.h"


namespace game {

FightRouter* FightRouter::Get() {
    // The fight scene publishes its router as it builds it, before any fighter wakes; a router made elsewhere
    // publishes itself when it wakes.
    if (owner_) return router_;
    router_ = nullptr;
    return nullptr;
}

void FightRouter::Publish(engine::Component* owner, FightRouter* router) {
    if (owner_ && router_ != router) return;
    owner_ = owner;
    router_ = router;
}

void FightRouter::Withdraw(FightRouter* router) {
    if (router_ != router) return;
    owner_.reset();
    router_ = nullptr;
}

}  // namespace game
