// Blood spray: play, ride the limb, come home.
#include "game/fighters/view/BloodBreak.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/fighters/view/EffectManager.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

// Runs one blood spray that is lent out to a limb and comes back by itself. Awake remembers the
// parent it started under, Play moves it under the limb and starts a timer, and the timer calls
// Reset, which restores the remembered parent and switches the object off.
void BloodBreak::Awake() {
    if (!parS) parS = GetComponent<engine::ParticleSystem>();
    home_ = transform()->Parent();
}

void BloodBreak::Play(engine::Transform* parent, engine::Vec2 pos, engine::Color color) {
    gameObject()->SetActive(true);
    StopAllCoroutines();
    color.a = 1;
    if (auto* ps = parS.get()) {
        EffectManager::SetStartColor(ps, color);
        transform()->SetPosition(pos);
        ps->Clear();  // nothing left over from its last ride
        ps->Play();
    } else {
        engine::Log::WarnOnce("BloodBreak.NoParticles", "[BloodBreak] no particle system on '" + name() + "'");
        transform()->SetPosition(pos);
    }
    if (parent) transform()->SetParent(parent, true);
    TaskUtil::Schedule(
        this,
        [self = engine::Ref<BloodBreak>(this)] {
            // The reference is empty if the spray was destroyed before the time was up, and then
            // nothing is left to reset.
            if (auto* b = self.get()) b->Reset();
        },
        kLifeSeconds);
}

void BloodBreak::Reset() {
    transform()->SetParent(home_.get(), true);
    gameObject()->SetActive(false);
}

}  // namespace game
