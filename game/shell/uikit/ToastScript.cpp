// One reward toast.
#include "game/shell/uikit/ToastScript.h"

#include "engine/core/GameObject.h"
#include "game/shell/uikit/LocalPosition.h"

namespace game {

// Plays one toast as a chain: Show resets it and starts the move, the move's arrival starts the
// fade, and the fade's end hides it and restores alpha and place. Setup supplies the resting
// position that both the reset and the target are built on, so it must run while the toast is at
// rest.
void ToastScript::Setup() {
    originalocalPos = GetLocalPosition(this);
    if (!mover) mover = gameObject()->AddComponent<Mover>();
    if (!fader) fader = gameObject()->AddComponent<Fader>();
}

void ToastScript::SetAlpha(uint8_t a) {
    engine::Color c = colorOriginal;
    c.a = a / 255.f;
    if (auto* img = imgPreview.get()) img->color = c;
    if (auto* t = textValue.get()) t->color = c;
}

void ToastScript::Show(const std::string& text, float speed, float yPos) {
    if (!mover || !fader) Setup();
    // Both are stopped before the reset, so that the previous run cannot go on moving, fading or
    // hiding the restarted toast.
    mover->StopAllCoroutines();
    fader->StopAllCoroutines();
    SetAlpha(255);
    SetLocalPosition(this, originalocalPos);
    gameObject()->SetActive(true);
    if (auto* t = textValue.get()) t->text = text;
    engine::Ref<ToastScript> self(this);
    mover->_Move(originalocalPos + engine::Vec2{0, yPos}, speed, [self] {
        auto* me = self.get();
        if (!me || !me->fader) return;
        me->fader->Fade(
            [self](uint8_t a) {
                if (auto* m = self.get()) m->SetAlpha(a);
            },
            255, 9, kFade,
            [self] {
                auto* m = self.get();
                if (!m) return;
                // The fade ends at alpha 9, not 0, so the toast is hidden first; restoring alpha
                // and position before that would undo the fade while it is still active.
                m->gameObject()->SetActive(false);
                m->SetAlpha(255);
                SetLocalPosition(m, m->originalocalPos);
            });
    });
}

}  // namespace game
