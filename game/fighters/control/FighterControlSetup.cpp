// What the hit, motion and control parts add to a freshly built fighter.
#include "game/fighters/control/FighterControlSetup.h"

#include "engine/core/GameObject.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/body/PartBody.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/fighters/control/PlayerControl.h"
#include "game/fighters/hits/BodyHit.h"
#include "game/fighters/motion/ArmControl.h"
#include "game/fighters/motion/CheckGround.h"
#include "game/fighters/motion/LimbReflexes.h"
#include "game/fighters/motion/LegCheckGround.h"
#include "game/fighters/motion/Movement.h"

namespace game {

namespace {

// Hooks the hit, motion and control parts into the fighter templates. Register hands Extend and
// AddLegSensor to the body code. Extend then hangs components on a built fighter's root, on the
// children of its "checkGround" node and on its limbs, while AddLegSensor serves one leg at a
// time. extensionId keeps the handle of the added extension between Register and Unregister, with
// 0 meaning that none is held.
int extensionId = 0;

void Extend(const FighterBuild& b) {
    if (!b.root) return;
    b.root->AddComponent<Movement>();
    if (b.side == ClassChar::Player) {
        b.root->AddComponent<PlayerControl>();
        if (AutoPlay::bEnabled) b.root->AddComponent<AutoPlay>();
    }
    if (auto* ground = b.root->transform()->Find("checkGround")) {
        for (auto* side : ground->Children()) {
            auto* check = side->gameObject()->AddComponent<CheckGround>();
            // Any child not named exactly "Left" senses the right side.
            check->direction = side->gameObject()->name == "Left" ? DIRECTION::Left : DIRECTION::Right;
        }
    }
    for (auto& [id, part] : b.limbs) {
        if (!part) continue;
        part->gameObject()->AddComponent<BodyHit>();
        // The feet stand on the floor for their lower legs: they feed the same flags (no jump push of their own).
        if (id == BodyID::FootL || id == BodyID::FootR)
            part->gameObject()->AddComponent<LegCheckGround>()->Setup(nullptr, id == BodyID::FootL ? 0 : 1);
        // Both arms share one component type, so bLeft tells it which side it locks.
        if (id == BodyID::ArmL || id == BodyID::ArmR) part->gameObject()->AddComponent<ArmControl>()->bLeft = id == BodyID::ArmL;
    }
    LimbReflexes::Add(b);
}

// The callback holds a Ref, not the bare leg, so a push that arrives after the leg is destroyed
// does nothing.
void AddLegSensor(PartBody& leg, int index) {
    auto* sensor = leg.gameObject()->AddComponent<LegCheckGround>();
    engine::Ref<PartBody> ref(&leg);
    sensor->Setup(
        [ref](engine::Vec2 power) {
            if (ref) ref->Jump(power);
        },
        index);
}

}  // namespace

void FighterControlSetup::Register() {
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);  // the list may have been cleared
    extensionId = FighterTemplate::AddExtension(Extend);
    PartBody::addLegSensor = AddLegSensor;
}

void FighterControlSetup::Unregister() {
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);
    // Back to 0, so that a second Unregister removes nothing and a later Register starts afresh.
    extensionId = 0;
    PartBody::addLegSensor = nullptr;
}

}  // namespace game
