// Scale pulse.
#include "game/shell/uikit/X2Anim.h"

#include "engine/core/GameObject.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

void X2Anim::OnEnable() {
    // Recorded once only: a later enabling may find the object stopped in mid-pulse, and taking
    // that scale as the rest scale would shift the pulse.
    if (!recorded_) {
        recorded_ = true;
        originalS = transform()->LocalScale().x;
        scaler = gameObject()->GetComponent<Scaler>();
        if (!scaler) scaler = gameObject()->AddComponent<Scaler>();
    }
    b = false;
    PulseStep();
}

void X2Anim::OnDisable() {
    rest_.Stop();
    if (auto* s = scaler.get()) s->StopAllCoroutines();
}

void X2Anim::PulseStep() {
    auto* s = scaler.get();
    if (!s || !isActiveAndEnabled()) return;
    bool grow = !b;
    // The phase flips before the step runs, so the next call takes the other half: with originalS
    // 1 and valueS 0.1 the targets run 1.1, 1, 1.1.
    b = !b;
    s->Scale(grow ? originalS + valueS : originalS, kStep, [this] {
        if (isActiveAndEnabled())
            rest_ = TaskUtil::Schedule(
                this, [this] { PulseStep(); }, kRest);
    });
}

}  // namespace game
