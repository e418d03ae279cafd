// The fighters' hooks to weapons, buffs and the cinematic: called when set, logged once when not.
#include "game/fighters/seams/FightHooks.h"

#include "engine/core/Log.h"

namespace game {

namespace {
void Missing(const char* what) {
    engine::Log::WarnOnce(std::string("fight-hook:") + what, std::string("fight: no ") + what + " in this scene; skipped");
}
}  // namespace

void FightHooks::Reset() {
    SpawnWeapon = nullptr;
    RegisterArm = nullptr;
    RegisterRestoreHealth = nullptr;
    RegisterActiveShield = nullptr;
    ResetShield = nullptr;
    SetRateHealth = nullptr;
    LevelMode = nullptr;
    SetAssistTarget = nullptr;
    PingDoubleWeaponStart = nullptr;
}

MODE FightHooks::CallLevelMode() {
    if (LevelMode) return LevelMode();
    Missing("campaign level");
    return MODE::None;
}

void FightHooks::CallSetAssistTarget(engine::Transform* enemy) {
    if (SetAssistTarget) return SetAssistTarget(enemy);
    Missing("weapon assist");
}

void FightHooks::CallPingDoubleWeaponStart() {
    if (PingDoubleWeaponStart) return PingDoubleWeaponStart();
    Missing("weapon manager");
}

void FightHooks::CallSpawnWeapon(engine::Transform* root, WeaponID id, bool bPlayer) {
    if (SpawnWeapon) return SpawnWeapon(root, id, bPlayer);
    Missing("weapon manager");
}

void FightHooks::CallRegisterArm(bool left, engine::HingeJoint2D* hinge) {
    if (RegisterArm) return RegisterArm(left, hinge);
    Missing("weapon arm swing");
}

void FightHooks::CallRegisterRestoreHealth(Receiver r) {
    if (RegisterRestoreHealth) return RegisterRestoreHealth(std::move(r));
    Missing("buff hub (health)");
}

void FightHooks::CallRegisterActiveShield(Receiver r) {
    if (RegisterActiveShield) return RegisterActiveShield(std::move(r));
    Missing("buff hub (shield)");
}

void FightHooks::CallResetShield() {
    if (ResetShield) return ResetShield();
    Missing("buff hub (shield reset)");
}

void FightHooks::CallSetRateHealth(float ratio) {
    if (SetRateHealth) return SetRateHealth(ratio);
    Missing("finishing cinematic");
}

}  // namespace game
