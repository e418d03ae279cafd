// Bobbing speech box.
#include "game/shell/uikit/TalkBox.h"

#include "engine/core/GameObject.h"
#include "game/shell/uikit/LocalPosition.h"

namespace game {

// Bobs the box by chaining moves: Out's arrival callback calls Back, and Back's calls Out. Both
// targets come from the position recorded in Start, so the box does not drift over many rounds.
void TalkBox::Start() {
    originalLocalPos = GetLocalPosition(this);
    mover = gameObject()->AddComponent<Mover>();
    Out();
}

void TalkBox::OnDisable() {
    // The moves belong to the Mover, a separate component, so they are stopped there.
    if (auto* m = mover.get()) m->StopAllCoroutines();
}

void TalkBox::Out() {
    engine::Ref<TalkBox> self(this);
    if (auto* m = mover.get())
        m->_Move(originalLocalPos + engine::Vec2{rangeX, rangeY}, fSpeed, [self] {
            // An arrival after the box was disabled must not start the next leg.
            if (auto* t = self.get(); t && t->isActiveAndEnabled()) t->Back();
        });
}

void TalkBox::Back() {
    engine::Ref<TalkBox> self(this);
    if (auto* m = mover.get())
        m->_Move(originalLocalPos, fSpeed, [self] {
            if (auto* t = self.get(); t && t->isActiveAndEnabled()) t->Out();
        });
}

}  // namespace game
