// Hero card lights.
#include "game/shell/uikit/LightFade.h"

#include "engine/core/GameObject.h"

namespace game {

void LightFade::Awake() {
    fader = gameObject()->GetComponent<Fader>();
    if (!fader) fader = gameObject()->AddComponent<Fader>();
    if (!img) img = gameObject()->GetComponent<engine::Image>();
    if (auto* i = img.get()) temp = i->color;
    gameObject()->SetActive(false);
}

void LightFade::Play(engine::Transform*) {}
void LightFade::Stop() {}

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
