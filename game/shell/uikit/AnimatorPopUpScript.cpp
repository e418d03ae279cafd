// Popup driver and the plain info popup.
#include "game/shell/uikit/AnimatorPopUpScript.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

// Opens and closes popups through their animator and reports the end through one stored callback.
// show and hide store the callback and restart the animator; the animation's events then call
// disableAnim or disablePanel, which run it and finish the state change. When there is no
// animation to play, show and hide call those end methods directly, so callers get their callback
// either way. InfoUI is a thin popup that forwards to this driver.
void AnimatorPopUpScript::Awake() { Anim(); }

void AnimatorPopUpScript::Update() {
    // Real time lets popups play while the game is paused or slowed; only a very fast game clock takes over.
    if (auto* a = _anim.get())
        a->updateMode =
            engine::Time::deltaTime >= 1 ? engine::AnimatorUpdateMode::Normal : engine::AnimatorUpdateMode::UnscaledTime;
}

engine::Animator* AnimatorPopUpScript::Anim() {
    if (!_anim) _anim = gameObject()->GetComponent<engine::Animator>();
    auto* a = _anim.get();
    // Binding happens once, on the first call that finds an animator; later calls return it
    // without registering the events again.
    if (a && !eventsBound_) {
        eventsBound_ = true;
        a->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        a->RegisterEvent(
            "disableAnim", [this] { disableAnim(); }, this);
        a->RegisterEvent(
            "disablePanel", [this] { disablePanel(); }, this);
        a->RegisterEvent(
            "DESTROYGAMEOBJECT", [this] { DESTROYGAMEOBJECT(); }, this);
    }
    return a;
}

engine::GameObject* AnimatorPopUpScript::Panel() {
    // The search runs once. Its result is kept in Panels, and the flag prevents a repeat even if
    // that reference becomes empty.
    if (!Panels && !panelLooked_) {
        panelLooked_ = true;
        engine::Transform* second = transform()->GetChild(1);
        engine::Transform* first = second ? second->GetChild(0) : nullptr;
        if (first) {
            Panels = first->gameObject();
        } else {
            spdlog::warn("popup \"{}\" has no content panel (first child of its second child): the popup itself is shown",
                         gameObject()->name);
            Panels = gameObject();
        }
    }
    return Panels.get();
}

bool AnimatorPopUpScript::Restart() {
    auto* a = Anim();
    if (!a || !a->controller()) {
        engine::Log::WarnOnce("popup-anim:" + gameObject()->name,
                              "popup \"" + gameObject()->name + "\" has no animation: it opens and closes at once");
        return false;
    }
    a->enabled = true;
    // Setting the same controller again is what rewinds the animation to its default state;
    // enabling alone would not ask for a restart.
    a->SetController(a->controller());
    return true;
}

void AnimatorPopUpScript::RunCallback() {
    // The member is emptied before the call, so the callback can start another show or hide and
    // its new callback is not wiped.
    auto cb = std::move(callback);
    callback = nullptr;
    if (cb) cb();
}

void AnimatorPopUpScript::show(std::function<void()> cb) {
    gameObject()->SetActive(true);
    callback = std::move(cb);
    if (!Restart()) disableAnim();
}

void AnimatorPopUpScript::hide(std::function<void()> cb) {
    // Replaces any callback still pending from show; that earlier one will not run.
    callback = std::move(cb);
    // An inactive popup plays nothing, so its end would never come: it is closed already.
    if (!gameObject()->activeInHierarchy()) {
        RunCallback();
        return;
    }
    if (!Restart()) {
        disablePanel();
        return;
    }
    // Restart returned true, so _anim is set here. The trigger follows the restart so that it acts
    // on the fresh default state.
    _anim->SetTrigger("hide");
}

void AnimatorPopUpScript::showII() {
    gameObject()->SetActive(true);
    if (Restart()) _anim->SetTrigger("showII");
}

void AnimatorPopUpScript::hideII() {
    if (Restart()) _anim->SetTrigger("hideII");
}

void AnimatorPopUpScript::disableAnim() {
    // The callback runs before the content panel is shown and the animator stopped.
    RunCallback();
    if (auto* p = Panel()) p->SetActive(true);
    if (auto* a = _anim.get()) a->enabled = false;
}

void AnimatorPopUpScript::disablePanel() {
    // The popup is still active while the callback runs; switching it off is the last step.
    RunCallback();
    gameObject()->SetActive(false);
}

void AnimatorPopUpScript::DESTROYGAMEOBJECT() { engine::Destroy(gameObject()); }

void AnimatorPopUpScript::disableAnimManual(bool state) {
    if (auto* a = Anim()) a->enabled = state;
}

void InfoUI::Awake() {
    // A driver assigned beforehand is kept; only an unset one is looked up on this object.
    if (!animPop) animPop = gameObject()->GetComponent<AnimatorPopUpScript>();
}

void InfoUI::Show() {
    if (auto* p = animPop.get()) p->show([] {});
}

void InfoUI::Hide() {
    if (auto* p = animPop.get()) p->hide([] {});
}

}  // namespace game
