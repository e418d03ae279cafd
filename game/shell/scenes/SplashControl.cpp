// Splash and loading tip.
#include "game/shell/scenes/SplashControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

// Plays the splash animations and picks the loading tip. SplashControl::Start plays both splashes,
// and the end of the first one leads through its callback to the particle burst. Setup has to come
// before Play, because a splash without an animator finishes inside Play.
void Splash::Play() {
    auto* a = anim.get();
    if (!a) a = (anim = gameObject()->GetComponent<engine::Animator>()).get();
    if (!a) {
        DisableAnim();
        return;
    }
    // The event handler holds a Ref and checks it, so it does nothing once the splash is gone.
    engine::Ref<Splash> self(this);
    a->RegisterEvent(
        "DisableAnim",
        [self] {
            if (auto* s = self.get()) s->DisableAnim();
        },
        this);
    a->enabled = true;
    if (a->controller()) a->Play(a->controller()->defaultState, 0);
}

void Splash::DisableAnim() {
    if (auto* a = anim.get()) a->enabled = false;
    // Taking the callback out before running it makes a repeated end event harmless and lets the
    // callback store a new one.
    auto run = std::move(cb);
    cb = nullptr;
    if (run) run();
}

void SplashControl::Awake() {
    if (InitAds)
        InitAds();
    else
        spdlog::info("splash: no ads facade in this build");
}

void SplashControl::Play() {
    engine::Ref<SplashControl> self(this);
    if (auto* s = p1.get()) {
        s->Setup([self] {
            if (auto* c = self.get()) c->PlayDone();
        });
        s->Play();
    }
    if (auto* s = p2.get()) s->Play();
}

void SplashControl::PlayDone() {
    if (auto* p = pars.get()) p->Play();
}

void LoadingTip::Start() {
    // The 8 repeats the size of Texts; change both together.
    if (auto* t = textTip.get()) t->text = std::string("Tip: ") + LoadingText::Texts[engine::Random::Range(0, 8)];
}

}  // namespace game
