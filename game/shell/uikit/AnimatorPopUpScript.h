// Drives every animated popup: show and hide restart its animator (stepped on real time, so popups open and
// close while the game is paused) and keep one completion callback, run once by the animation's end events
// "disableAnim" (opened: the content panel shows, the animator stops) and "disablePanel" (closed: the popup's
// object is switched off).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

namespace game {

class AnimatorPopUpScript : public engine::Behaviour {
public:
    /// The animator on the same object; looked up on first use.
    engine::Ref<engine::Animator> _anim;
    /// The content panel; unset: the first child of the root's second child, found on first use (the root
    /// itself when there is no such child).
    engine::Ref<engine::GameObject> Panels;
    /// The pending completion callback of the last show or hide; runs at most once.
    std::function<void()> callback;

    /// Activates the popup and plays its opening from the start; `cb` runs when the opening ends.
    void show(std::function<void()> cb = {});
    /// Plays the closing (trigger "hide"); `cb` runs when it ends and the popup switches off. A popup that is
    /// already off runs `cb` at once.
    void hide(std::function<void()> cb = {});
    /// Activates the popup and fires its second opening (trigger "showII"); the pending callback stays.
    void showII();
    /// Fires the second closing (trigger "hideII").
    void hideII();

    // The animations' keyframe calls.
    /// Runs and clears the pending callback, shows the content panel and stops the animator.
    void disableAnim();
    /// Runs and clears the pending callback, then switches the popup's object off.
    void disablePanel();
    /// Destroys the popup's object.
    void DESTROYGAMEOBJECT();
    /// Enables (true) or disables the animator.
    void disableAnimManual(bool state);

    void Awake() override;
    /// Chooses the animator's clock for this frame: real time, or game time in a frame of 1 s of game time or more.
    void Update() override;

private:
    engine::Animator* Anim();
    engine::GameObject* Panel();
    /// Enables the animator and starts it over from its default state; false when there is nothing to play.
    bool Restart();
    void RunCallback();
    bool eventsBound_ = false;
    bool panelLooked_ = false;
};

/// Plays `anim`'s closing (or none when there is no driver) and then runs, once, the callback the owner keeps in
/// its member `callback` (taken out first, so a callback may store a new one). Nothing runs once the owner is gone.
template <class T>
void HideThenRun(T* owner, AnimatorPopUpScript* anim, std::function<void()> T::*callback) {
    engine::Ref<T> self(owner);
    auto closed = [self, callback] {
        T* p = self.get();
        if (!p) return;
        auto run = std::move(p->*callback);
        p->*callback = nullptr;
        if (run) run();
    };
    if (anim)
        anim->hide(closed);
    else
        closed();
}

/// The simplest popup: a panel shown and hidden through its AnimatorPopUpScript (buttons call Show and Hide).
class InfoUI : public engine::Behaviour {
public:
    /// The popup driver (the one on the same object when unset).
    engine::Ref<AnimatorPopUpScript> animPop;
    /// Opens the popup (nothing to do when it has opened).
    void Show();
    /// Closes the popup.
    void Hide();
    void Awake() override;
};

}  // namespace game
