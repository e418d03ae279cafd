// Trap avoidance: sensing zones, the flight out and back, and handing control back to the AI.
#include "game/fighters/ai/TriggerObject.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/fighters/ai/TriggerObjectCache.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/seams/FightRouter.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

// Takes an enemy away from its AI when it senses a tagged zone, flies it to a height clear of that
// zone and then hands it back. OnTriggerEnter2D chooses the target and sets inTrapp, which shuts
// out further zones and makes Update hold the AI off. After the delay, Move starts the flight
// routine, which steers through the Movement given to Setup and tests the line to the player each
// frame. Finish clears inTrapp and enables the AI again.
engine::GameObject* TriggerObject::BuildTemplate() {
    auto* go = engine::GameObject::Create(kPath);
    auto* sensor = go->AddComponent<engine::CircleCollider2D>();
    sensor->SetRadius(1.5f);
    sensor->SetIsTrigger(true);
    return go;
}

void TriggerObject::Setup(engine::Behaviour* _m, Movement* _movement) {
    mono = _m;
    movement = _movement;
}

void TriggerObject::Start() {
    posStart = transform()->Position();
    int layer = engine::Layers::NameToLayer("Default");
    // An unknown layer gives an empty mask, which avoids a shift by a negative count.
    maskObject = layer >= 0 ? 1 << layer : 0;
    CreateCheck();
    StartCoroutine(GetPlayer());
}

void TriggerObject::CreateCheck() {
    auto* sensor = engine::Instantiate(kPath, transform(), transform()->Position());
    if (!sensor) {
        spdlog::warn("TriggerObject: no sensor template \"{}\"; {} senses no traps", kPath, gameObject()->name);
        return;
    }
    sensor->SetLayer(gameObject()->layer());  // the fighter's own layer: the line checks do not see it
}

engine::Routine TriggerObject::GetPlayer() {
    while (!player) {
        if (auto* go = engine::GameObject::FindWithTag("Player")) player = go->transform();
        if (!player) co_await engine::NextFrame{};
    }
}

void TriggerObject::OnTriggerEnter2D(engine::Collider2D* other) {
    if (inTrapp || !other || !other->gameObject()->CompareTag(kZoneTag)) return;
    auto* zone = other->GetComponent<TriggerObjectCache>();
    if (!zone) {
        spdlog::warn("TriggerObject: zone \"{}\" has no TriggerObjectCache; ignored", other->gameObject()->name);
        return;
    }
    // Leaving here before inTrapp is set keeps the AI running and lets a later zone entry start a
    // manoeuvre.
    if (!player) {
        spdlog::info("TriggerObject: {} sensed \"{}\" before the player is known; ignored", gameObject()->name,
                     other->gameObject()->name);
        return;
    }
    // A mirrored fighter may have a negative x scale, and the absolute value keeps the distance
    // positive: a range of 4 at scale -1.5 gives 6.
    float d = zone->rangeAvoid * std::fabs(transform()->LocalScale().x);
    engine::Vec2 at = other->transform()->Position();
    target = {transform()->Position().x, AvoidHeight(at.y, d)};
    // A new manoeuvre: the settling of the last one must not hand the AI back in the middle of it.
    if (findTarget_.IsRunning()) StopCoroutine(findTarget_);
    if (move_.IsRunning()) StopCoroutine(move_);
    engine::Ref<TriggerObject> self(this);
    pending_ = TaskUtil::ScheduleWithTimeScale(
        this,
        [self] {
            if (self) self->Move();
        },
        timer);
    inTrapp = true;
}

// With the floor at -10 and the ceiling at 10, the bounds are -8 and 8 and the middle is 0. A zone
// at 3 with range 5 then gives -2, while a zone at -6 with range 20 gives 14, cut to 8.
float TriggerObject::AvoidHeight(float zoneY, float range) {
    // The arena's floor and ceiling as the fight measured them; (0, 0) where it found none.
    float middle = 0, low = -1e9f, high = 1e9f;
    if (auto* router = FightRouter::Get()) {
        const engine::Vec2 up = router->GetLimit(2), down = router->GetLimit(3);
        const bool hasUp = !(up == engine::Vec2{}), hasDown = !(down == engine::Vec2{});
        if (hasUp) high = up.y - kWallGap;
        if (hasDown) low = down.y + kWallGap;
        if (hasUp && hasDown && up.y > down.y) middle = (up.y + down.y) / 2;
        // When floor and ceiling are less than two gaps apart the bounds cross, and std::clamp
        // needs low not above high. A floor at -1 and a ceiling at 1 give bounds of 1 and -1, so
        // both become 0.
        if (low > high) low = high = middle;
    }
    // Away from the trap, toward the arena's middle height, and never beyond its floor or ceiling: a point the
    // fighter cannot reach would keep its AI off for the whole flight.
    float y = zoneY >= middle ? zoneY - range : zoneY + range;
    return std::clamp(y, low, high);
}

void TriggerObject::Update() {
    // The AI is switched off here rather than on sensing the zone, and again on any frame where
    // something else has enabled it during the manoeuvre.
    if (inTrapp && mono && mono->enabled) mono->enabled = false;
}

void TriggerObject::Move() {
    bMoveContinue = false;
    // The delay just served is already over, so this shortens the next one: 1, 0.8, 0.6 and so on
    // down to 0.
    timer -= 0.2f;
    if (timer < 1e-4f) timer = 0;  // five steps of 0.2 leave a rounding rest, not a delay
    timerStep = 0;
    if (findTarget_.IsRunning()) StopCoroutine(findTarget_);
    if (move_.IsRunning()) StopCoroutine(move_);
    move_ = StartCoroutine(_Move());
}

bool TriggerObject::Blocked(bool* anyHit) const {
    if (anyHit) *anyHit = false;
    if (!player) return false;
    engine::Vec2 from = transform()->Position(), to = player->Position();
    engine::Vec2 line = to - from;
    float length = line.Length();
    // A fighter exactly on the player has no line to test, which counts as free, as does a player
    // not yet found.
    if (length <= 0) return false;
    bool blocked = false;
    for (auto& hit : engine::Physics2D::RaycastAll(from, line, length, maskObject)) {
        if (!hit.collider) continue;
        if (anyHit) *anyHit = true;
        spdlog::debug("{}_{}", hit.collider->gameObject()->name, hit.collider->gameObject()->tag);
        if (hit.collider->gameObject()->CompareTag(kZoneTag)) blocked = true;
    }
    return blocked;
}

void TriggerObject::Finish() {
    // Must be cleared along with enabling the AI, since Update would otherwise switch it off
    // again.
    inTrapp = false;
    // A fighter that died meanwhile keeps its AI off.
    auto* health = GetComponent<HealthScript>();
    if (mono && !(health && health->bEnd())) mono->enabled = true;
}

engine::Routine TriggerObject::_Move() {
    for (;;) {
        engine::Vec2 pos = transform()->Position();
        engine::Vec2 dir = (target - pos).Normalized();
        if (movement) {
            movement->Move(dir);
            // The heading is in degrees counter-clockwise from the x axis, so a flight straight
            // up, (0, 1), gives 90.
            movement->RotateAngle(std::atan2(dir.y, dir.x) * engine::kRad2Deg);
        }
        bool blocked = Blocked();
        // A clear line ends the flight at once, even before the target is reached, though at least
        // one steering step has been made by then.
        bool finished = !blocked;
        bool there = engine::Vec2::Distance(pos, target) <= kArrive;
        if (bMoveContinue) {
            if (blocked && there) {
                finished = true;
                findTarget_ = StartCoroutine(FindTarget());
            }
        } else if (blocked && there) {
            // Time counts only while the fighter is at the avoidance point and still blocked; the
            // flight there does not use up the hold.
            timerStep += engine::Time::deltaTime;
            if (timerStep >= durationStep[0]) {
                // The same loop now flies the way back, and bMoveContinue keeps the hold from
                // starting again at the entry position.
                target = posStart;
                bMoveContinue = true;
            }
        }
        if (finished) {
            Finish();
            co_await engine::NextFrame{};
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine TriggerObject::FindTarget() {
    for (;;) {
        if (movement) movement->UpdateRotate(engine::Time::deltaTime);
        bool anyHit = false;
        bool blocked = Blocked(&anyHit);
        // Stricter than the test in _Move: the line must meet something and none of it may be a
        // zone. A line that meets nothing, or a missing player, keeps this routine waiting.
        if (anyHit && !blocked) {
            Finish();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace game
