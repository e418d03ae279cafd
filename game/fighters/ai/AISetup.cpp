// What the AI adds to a freshly built enemy.
#include "game/fighters/ai/AISetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/fighters/ai/AIMovement.h"
#include "game/fighters/ai/AInguvkl.h"
#include "game/fighters/ai/AIthongminhvkl.h"
#include "game/fighters/ai/TriggerObject.h"
#include "game/fighters/body/AutoGravity.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/body/PartBody.h"

namespace game {

namespace {

// Hooks into fighter building, so that each enemy root gets its AI and arm grab, and registers the
// two object templates the AI uses. The id of the hook is shared by Register and Unregister, and 0
// means that none is installed.
int extensionId = 0;

// Returns null when the limb is not in the build, its entry is empty or it carries no ArmControl;
// the grab then stays idle.
ArmControl* ArmOf(const FighterBuild& b, BodyID id) {
    auto it = b.limbs.find(id);
    return it != b.limbs.end() && it->second ? it->second->GetComponent<ArmControl>() : nullptr;
}

void Extend(const FighterBuild& b) {
    if (!b.root || b.side != ClassChar::Enemy) return;
    auto* ai = b.root->AddComponent<AIMovement>();
    if (auto* gravity = b.root->GetComponent<AutoGravity>()) ai->tCenter = gravity->tCenter;
    auto* grab = b.root->AddComponent<AIthongminhvkl>();
    grab->armControl_L = ArmOf(b, BodyID::ArmL);
    grab->armControl_R = ArmOf(b, BodyID::ArmR);
}

}  // namespace

void AISetup::Register() {
    // Without this removal a second call would leave two hooks, and each enemy would get two AIs.
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);
    extensionId = FighterTemplate::AddExtension(Extend);
    engine::Resources::RegisterTemplate(AInguvkl::kPath, [] { return AInguvkl::BuildTemplate(); });
    engine::Resources::RegisterTemplate(TriggerObject::kPath, [] { return TriggerObject::BuildTemplate(); });
}

void AISetup::Unregister() {
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);
    extensionId = 0;
}

}  // namespace game
