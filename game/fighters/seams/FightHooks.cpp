// The fighters' hooks to weapons, buffs and the cinematic: called when set, logged once when not.
#include "game/fighters/seams/FightHooks.h"

#include "engine/core/Log.h"
#include "game/fighters/seams/FightSeams.h"

namespace game {

namespace {
// Forwards the fighters' requests to the functions stored in the current FightSeams. The seams are
// looked up afresh on every call, so no pointer is carried from one fight to the next. Absent
// seams and an empty function end the same way, in Missing, whose key is built from the part's
// name.
void Missing(const char* what) {
    engine::Log::WarnOnce(std::string("fight-hook:") + what, std::string("fight: no ") + what + " in this scene; skipped");
}
}  // namespace

// The result points into the seams object and lives no longer than it does, so fetch it again
// instead of storing it.
FightHooks* FightHooks::Live() {
    auto* seams = FightSeams::Current();
    return seams ? &seams->fight : nullptr;
}

MODE FightHooks::CallLevelMode() {
    auto* seams = FightSeams::Current();
    // The level is optional even while a fight runs, so a call made before it is set also yields
    // None and the warning.
    if (seams && seams->level) return seams->level->mode;
    Missing("campaign level");
    return MODE::None;
}

void FightHooks::CallSetAssistTarget(engine::Transform* enemy) {
    // Returning the void call is what skips the warning below.
    if (auto* h = Live(); h && h->SetAssistTarget) return h->SetAssistTarget(enemy);
    Missing("weapon assist");
}

void FightHooks::CallPingDoubleWeaponStart() {
    if (auto* h = Live(); h && h->PingDoubleWeaponStart) return h->PingDoubleWeaponStart();
    // Shares its text with CallSpawnWeapon, so the two together log one line.
    Missing("weapon manager");
}

void FightHooks::CallSpawnWeapon(engine::Transform* root, WeaponID id, bool bPlayer) {
    if (auto* h = Live(); h && h->SpawnWeapon) return h->SpawnWeapon(root, id, bPlayer);
    Missing("weapon manager");
}

void FightHooks::CallRegisterArm(bool left, engine::HingeJoint2D* hinge) {
    if (auto* h = Live(); h && h->RegisterArm) return h->RegisterArm(left, hinge);
    Missing("weapon arm swing");
}

void FightHooks::CallRegisterRestoreHealth(Receiver r) {
    // With the hook unset the receiver is destroyed on return and not queued, so a hook filled
    // later never learns of it; the hook must be in place before the fighter registers.
    if (auto* h = Live(); h && h->RegisterRestoreHealth) return h->RegisterRestoreHealth(std::move(r));
    Missing("buff hub (health)");
}

void FightHooks::CallRegisterActiveShield(Receiver r) {
    if (auto* h = Live(); h && h->RegisterActiveShield) return h->RegisterActiveShield(std::move(r));
    Missing("buff hub (shield)");
}

void FightHooks::CallResetShield() {
    if (auto* h = Live(); h && h->ResetShield) return h->ResetShield();
    Missing("buff hub (shield reset)");
}

void FightHooks::CallSetRateHealth(float ratio) {
    if (auto* h = Live(); h && h->SetRateHealth) return h->SetRateHealth(ratio);
    Missing("finishing cinematic");
}

}  // namespace game
