// What the finish adds to a freshly built player hero.
#include "game/combat/finish/FinishSetup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/combat/finish/AnimSkill.h"
#include "game/combat/finish/CinematicLastHit.h"
#include "game/combat/finish/RotateSkill.h"
#include "game/combat/finish/TutorialPow.h"
#include "game/combat/finish/UIFinishHim.h"
#include "game/combat/finish/UILastHit.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/body/PartBody.h"

namespace game {

namespace {

// Hooks into the building of fighters so that a player's hero comes out with its finishing
// components. `Register` hands `Extend` to `FighterTemplate` and registers three UI templates;
// `Extend` then skips builds without a root or of another side.
int extensionId = 0;

void Extend(const FighterBuild& b) {
    if (!b.root || b.side != ClassChar::Player) return;
    // The feet marker stands at the lower of the two feet.
    float feet = 0;
    // Foot heights are taken in the root's own space and negated, so the larger value is the lower
    // foot: feet at local y -1.8 and -2.0 give 2.0. A missing limb is skipped, and with no foot
    // below the root `feet` stays 0.
    for (BodyID id : {BodyID::FootL, BodyID::FootR})
        if (auto it = b.limbs.find(id); it != b.limbs.end() && it->second)
            feet = std::max(feet, -b.root->transform()->InverseTransformPoint(it->second->transform()->Position()).y);
    b.root->AddComponent<CinematicLastHit>();
    AnimSkill::AddTo(b.root, feet);
    b.root->AddComponent<RotateSkill>();
}

}  // namespace

void FinishSetup::Register() {
    // Dropping the earlier extension first keeps a repeated call from leaving two, which would add
    // the three components to a hero twice.
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);
    extensionId = FighterTemplate::AddExtension(Extend);
    UIFinishHim::RegisterTemplate();
    UILastHit::RegisterTemplate();
    TutorialPow::RegisterTemplate();
}

// Only the extension is withdrawn; the UI templates stay registered. Resetting the id to 0 turns a
// repeated call into a no-op.
void FinishSetup::Unregister() {
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);
    extensionId = 0;
}

}  // namespace game
