// The pick assist's offer, hand choice and drag.
#include "game/combat/weapons/PlayerWeaponPick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/weapons/PlayerButtonConnect.h"
#include "game/shell/core/ObjectPool.h"

namespace game {

// Runs one weapon offer at a time for the player. Show() stores the weapon, chooses a hand and
// turns on the marks and the HUD button; Update() then keeps the line on both ends and withdraws
// the offer once the weapon is taken or gone. Pick() starts a coroutine that only moves the hand
// and waits for the weapon's bPicked flag, which is set by the grip. The first instance to wake
// becomes the shared one.
void PlayerWeaponPick::Awake() {
    if (!Instance) Instance = this;
}

void PlayerWeaponPick::OnDestroy() {
    // Only the registered instance clears the reference, so destroying a duplicate leaves the real
    // one in place.
    if (Instance.get() == this) Instance = nullptr;
}

void PlayerWeaponPick::Start() {
    ShowMarks(false);
    engine::Ref<PlayerWeaponPick> self(this);
    // When the fight ends the hand is no longer dragged.
    subs_.Add(EventID::OnEndGame, [self](const EventParam&) {
        if (self) self->StopCoroutine(self->drag_);
    });
}

void PlayerWeaponPick::ShowMarks(bool show) {
    if (circleA) circleA->gameObject()->SetActive(show);
    if (cirlceB) cirlceB->gameObject()->SetActive(show);
    if (line) line->gameObject()->SetActive(show);
}

TriggerWPStatus* PlayerWeaponPick::ChosenStatus() const { return chosen_.get(); }

void PlayerWeaponPick::Show(engine::Transform* t, CacheWeapon* current) {
    bSwap = false;
    currentCacheWP = current;
    bShow = true;
    target = t;
    auto distance = [t](TriggerWPStatus* s) {
        // A missing hand or target counts as extremely far away, so an existing hand wins over a
        // missing one.
        return s && t ? engine::Vec2::Distance(s->transform()->Position(), t->Position()) : 1e30f;
    };
    TriggerWPStatus* right = statusRight.get();
    TriggerWPStatus* left = statusLeft.get();
    // A missing hand counts as busy. With no right hand and a full left one, both are busy and the
    // left is chosen for a swap.
    const bool rightBusy = !right || right->bPicked, leftBusy = !left || left->bPicked;
    // The right hand only when strictly nearer; at equal distance the left.
    TriggerWPStatus* nearer = right && (!left || distance(right) < distance(left)) ? right : left;
    TriggerWPStatus* hand = nullptr;
    if (rightBusy && leftBusy) {
        bSwap = true;
        hand = nearer;
    } else if (rightBusy != leftBusy) {
        // With exactly one free hand, that hand is taken even when the other is nearer.
        hand = rightBusy ? left : right;
    } else {
        hand = nearer;
    }
    chosen_ = hand;
    start = hand ? hand->transform() : nullptr;
    // The drag moves the body that carries the hand joint, not the trigger; without one,
    // currentRg2d stays null and the drag moves nothing.
    engine::Transform* jointHolder = hand ? hand->parentOfRg.get() : nullptr;
    currentRg2d = jointHolder ? jointHolder->gameObject()->GetComponent<engine::Rigidbody2D>() : nullptr;
    // The circles sit on the hand and on the weapon, placed after the frame's work by their followers.
    auto follow = [](engine::Transform* mark, engine::Transform* on) {
        if (auto* f = mark ? mark->gameObject()->GetComponent<FollowAll>() : nullptr) f->target = on;
    };
    follow(circleA.get(), start.get());
    follow(cirlceB.get(), target.get());
    ShowMarks(true);
    if (playerButtonConnect) playerButtonConnect->ShowButtonWeapon();
}

void PlayerWeaponPick::Update() {
    if (!bShow) return;
    if (start && target) {
        if (line) {
            // The line needs two points before the indexed writes below.
            if (line->positionCount() < 2) line->SetPositions({{}, {}});
            line->SetPosition(0, start->Position());
            line->SetPosition(1, target->Position());
        }
    }
    if (!currentCacheWP || currentCacheWP->bPicked) Hide();
}

void PlayerWeaponPick::Hide() {
    bShow = false;
    ShowMarks(false);
    if (resetPlayer) resetPlayer();
    if (playerButtonConnect) playerButtonConnect->HideButtonWeapon();
}

void PlayerWeaponPick::Pick() {
    // The full hand is emptied before the drag, so that it is unblocked by the time it reaches the
    // new weapon.
    if (bSwap && chosen_) chosen_->DropWeapon();
    // Two drags at once would move the same body twice per frame.
    StopCoroutine(drag_);
    drag_ = StartCoroutine(_Pick());
}

engine::Routine PlayerWeaponPick::_Pick() {
    while (currentCacheWP && !currentCacheWP->bPicked) {
        if (currentRg2d && target) {
            engine::Vec2 from = currentRg2d->Position(), to = target->Position();
            engine::Vec2 delta = to - from;
            float step = kDragSpeed * engine::Time::deltaTime;
            // The step is capped at the remaining distance. At 0.02 s per frame it is 1 unit: a
            // gap of 3 closes by 1, a gap of 0.4 closes fully without overshoot, and the hand then
            // stays on the target until the grip.
            if (delta.Length() > step) delta = delta.Normalized() * step;
            currentRg2d->MovePosition(from + delta);
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace game
