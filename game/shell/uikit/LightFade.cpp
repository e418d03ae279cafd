// Hero card lights.
#include "game/shell/uikit/LightFade.h"

#include "engine/core/GameObject.h"

namespace game {

void LightFade::Awake() {
    fader = gameObject()->GetComponent<Fader>();
    if (!fader) fader = gameObject()->AddComponent<Fader>();
    if (!img) img = gameObject()->GetComponent<engine::Image>();
    // The colour is saved before a fade writes to the image. Later alphas are scaled from this
    // copy, so the peak stays at the image's own alpha however often the light pulses.
    if (auto* i = img.get()) temp = i->color;
    gameObject()->SetActive(false);
}

void LightFade::Play(engine::Transform* t) {
    // The light sits behind what it lights: first child of `t`, centred on it.
    if (t && transform()->Parent() != t) {
        transform()->SetParent(t, false);
        transform()->SetAsFirstSibling();
        transform()->SetLocalPosition({0, 0});
    }
    // Must be set before FadeHalf, which does nothing while the light is off.
    bOn = true;
    gameObject()->SetActive(true);
    FadeHalf(true);
}

void LightFade::Stop() {
    // With the flag cleared, a late completion callback cannot start another half.
    bOn = false;
    if (auto* f = fader.get()) f->StopAllCoroutines();
    gameObject()->SetActive(false);
}

// Runs one half of the pulse and, on completion, calls itself the other way, so the pulse is a
// chain of fades. The link to the next half is held by the fader's coroutine, so stopping that
// breaks the chain.
void LightFade::FadeHalf(bool in) {
    auto* f = fader.get();
    if (!f || !bOn) return;
    engine::Ref<LightFade> self(this);
    f->Fade(
        [self](uint8_t a) {
            auto* l = self.get();
            if (!l) return;
            // An image whose own alpha is 0.5 gets about 0.25 when the fader hands over 128.
            if (auto* i = l->img.get()) i->color = {l->temp.r, l->temp.g, l->temp.b, l->temp.a * float(a) / 255.f};
        },
        in ? 0.f : 255.f, in ? 255.f : 0.f, kHalf,
        [self, in] {
            if (auto* l = self.get()) l->FadeHalf(!in);
        });
}

void LightFade::OnDisable() {
    if (auto* f = fader.get()) f->StopAllCoroutines();
}

void LightFade::OnApplicationPause(bool paused) {
    if (paused)
        if (auto* f = fader.get()) f->StopAllCoroutines();
}

void EffectFocus_Select::Focus(engine::Transform* t) {
    if (auto* l = lightFocus.get()) l->Play(t);
}
void EffectFocus_Select::Select(engine::Transform* t) {
    if (auto* l = lightSelect.get()) l->Play(t);
}
void EffectFocus_Select::StopFocus() {
    if (auto* l = lightFocus.get()) l->Stop();
}
void EffectFocus_Select::StopSelect() {
    if (auto* l = lightSelect.get()) l->Stop();
}

}  // namespace game
