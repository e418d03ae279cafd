// The published fight router: one per fight scene, read as null once its object is gone.
#include "game/fighters/seams/FightRouter.h"

#include "engine/core/World.h"

namespace game {

FightRouter* FightRouter::Get() {
    if (owner_) return router_;
    router_ = nullptr;
    // A router whose object is not awake yet (it is built after the asking fighter) is still the scene's.
    if (auto* w = engine::World::Current())
        for (auto& go : w->Objects()) {
            if (!go || !go->IsAlive() || !go->activeInHierarchy()) continue;
            for (auto& c : go->Components())
                if (auto* r = dynamic_cast<FightRouter*>(c.get()); r && c->IsAlive()) {
                    Publish(c.get(), r);
                    return r;
                }
        }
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
