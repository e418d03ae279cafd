// The slide-out panel.
#include "game/screens/menu/NewUICantro.h"

#include "engine/core/GameObject.h"
#include "game/shell/core/BadLogic.h"

namespace game {

// Slides the menu's panel in and out. Show and Hide fire the animation's triggers, and its end
// events come back through NewUIContact to OnShow, which stops the animator, and OnHide, which
// switches the panel off. bShow changes when a move starts, so repeating the same request does
// nothing.
void NewUICantro::Awake() {
    bShow = false;
    if (auto* b = btnShow.get()) b->interactable = true;
    if (auto* b = btnHide.get()) b->interactable = false;
    if (auto* a = anim.get()) {
        // Stepped on real time while switched on, so the panel moves also while the game is paused.
        a->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        a->enabled = false;
        a->gameObject()->SetActive(false);
    }
}

// The flag is static: the call that finds it false only sets it, and the next one shows the panel.
void NewUICantro::AutoShow() {
    if (BadLogic::bShowSetting)
        Show();
    else
        BadLogic::bShowSetting = true;
}

void NewUICantro::Show() {
    if (bShow) return;
    if (auto* a = anim.get()) {
        a->gameObject()->SetActive(true);
        a->enabled = true;
        a->SetTrigger("show");
    }
    bShow = true;
    if (auto* b = btnShow.get()) b->interactable = false;
    if (auto* b = btnHide.get()) b->interactable = true;
}

void NewUICantro::Hide() {
    if (!bShow) return;
    if (auto* a = anim.get()) {
        // OnShow stopped the animator, so it must run again for the trigger to play.
        a->enabled = true;
        a->SetTrigger("hide");
    }
    bShow = false;
    if (auto* b = btnShow.get()) b->interactable = true;
    if (auto* b = btnHide.get()) b->interactable = false;
}

void NewUICantro::OnShow() {
    if (auto* a = anim.get()) a->enabled = false;
}

void NewUICantro::OnHide() {
    // Waits for the end event, since switching off earlier would cut the slide short.
    if (auto* a = anim.get()) a->gameObject()->SetActive(false);
}

void NewUIContact::Awake() {
    auto* a = gameObject()->GetComponent<engine::Animator>();
    if (!a) return;
    engine::Ref<NewUIContact> self(this);
    a->RegisterEvent(
        "Show",
        [self] {
            if (auto* c = self.get()) c->Show();
        },
        this);
    a->RegisterEvent(
        "Hide",
        [self] {
            if (auto* c = self.get()) c->Hide();
        },
        this);
}

void NewUIContact::Show() {
    if (auto* c = newUICantro.get()) c->OnShow();
    if (auto* r = rectTarget.get()) r->SetSize(sizeDelta);
}

void NewUIContact::Hide() {
    if (auto* c = newUICantro.get()) c->OnHide();
}

}  // namespace game
