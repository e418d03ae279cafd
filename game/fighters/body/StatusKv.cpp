// An enemy's drawing layer comes from the fight's router when its flags are created.
#include "game/fighters/body/StatusKv.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/fighters/seams/FightRouter.h"

namespace game {

// Keeps a list of awake fighters and wakes limbs when a posture flag changes. Limbs register as
// listeners; assigning a new value to bDown or bOver ends in PostureChanged, which resumes their
// paused Updates.
void StatusKv::Awake() {
    std::erase_if(awake_, [](const engine::Ref<StatusKv>& r) { return !r; });
    awake_.emplace_back(this);
    if (classChar != ClassChar::Enemy) return;
    if (auto* router = FightRouter::Get()) _layerGraphics = router->GetLayerGraphics(ClassChar::Enemy);
}

PostureFlag& PostureFlag::operator=(bool v) {
    // Writing the same value again returns early, so code may assign the flag every frame without
    // waking resting limbs.
    if (v == value_) return *this;
    value_ = v;
    owner_->PostureChanged();
    return *this;
}

void StatusKv::PostureChanged() {
    auto* w = engine::World::Current();
    if (!w) return;
    for (auto& r : postureListeners_)
        if (engine::Component* c = r.get()) w->SetFrameCallbackPaused(c, engine::FrameCallback::Update, false);
}

std::vector<StatusKv*> StatusKv::Fighters() {
    std::erase_if(awake_, [](const engine::Ref<StatusKv>& r) { return !r; });
    std::vector<StatusKv*> out;
    out.reserve(awake_.size());
    for (auto& r : awake_) out.push_back(r.get());
    return out;
}

}  // namespace game
