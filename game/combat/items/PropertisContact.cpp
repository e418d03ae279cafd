// The buff hub's grants, refusals and timed ends.
#include "game/combat/items/PropertisContact.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/fighters/view/EffectManager.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

// Passes buffs from whoever grants them to the fighters that registered for them, and takes the
// timed ones back. Awake publishes one hub as Instance and fills the fight's hooks, through which
// receivers arrive; a second hub returns early and stays unpublished. Each grant checks its
// bActived flag and its receiver, applies the value, and for speed and attack schedules an end
// that sends the negated value. The shield has no timer here: its flag stays set until ResetShield
// is called.
void PropertisContact::Awake() {
    if (Instance) return;
    Instance = engine::Ref<PropertisContact>(this);
    // The fighters register through the fight's hooks when they start; they reach whichever hub is published then.
    auto* seams = FightSeams::Current();
    if (!seams) {
        engine::Log::WarnOnce("buff-hub-seams", "PropertisContact: outside a fight; no fighter reaches this buff hub");
        return;
    }
    // Remembered so that OnDestroy can tell whether this same fight is still live before clearing
    // its hooks.
    seams_ = seams->Serial();
    // The hooks look up Instance at each call and capture nothing, so they do nothing once the hub
    // is gone.
    seams->fight.RegisterRestoreHealth = [](FightHooks::Receiver r) {
        if (auto* hub = Instance.get()) hub->RegisterRestoreHealth(std::move(r));
    };
    seams->fight.RegisterActiveShield = [](FightHooks::Receiver r) {
        if (auto* hub = Instance.get()) hub->RegisterActiveShield(std::move(r));
    };
    seams->fight.ResetShield = [] {
        if (auto* hub = Instance.get()) hub->ResetShield();
    };
    seams->hits.RegisterUpSpeed = [](HitHooks::PercentReceiver r) {
        if (auto* hub = Instance.get()) hub->RegisterUpSpeed(std::move(r));
    };
    seams->hits.RegisterUpATK = [](engine::Component* owner, HitHooks::PercentReceiver r) {
        if (auto* hub = Instance.get()) hub->RegisterUpATK(owner, std::move(r));
    };
}

void PropertisContact::OnDestroy() {
    // A hub that was never published must not clear the hooks that belong to the published one.
    if (Instance.get() != this) return;
    Instance = nullptr;
    auto* seams = FightSeams::Live(seams_);
    if (!seams) return;  // its fight is over: the hooks went with it
    seams->fight.RegisterRestoreHealth = nullptr;
    seams->fight.RegisterActiveShield = nullptr;
    seams->fight.ResetShield = nullptr;
    seams->hits.RegisterUpSpeed = nullptr;
    seams->hits.RegisterUpATK = nullptr;
}

void PropertisContact::RegisterUpATK(engine::Component* owner, Receiver r) {
    if (!owner || !r) return;
    _UpATK.push_back({engine::Ref<engine::Component>(owner), std::move(r)});
}

void PropertisContact::RegisterPosWp(int index, engine::Transform* t) {
    if (index < 0 || index > 1) {
        spdlog::warn("PropertisContact: no hand anchor {}", index);
        return;
    }
    posWp[size_t(index)] = engine::Ref<engine::Transform>(t);
}

std::vector<PropertisContact::AttackReceiver> PropertisContact::LiveAttackReceivers() {
    // Owners that were destroyed leave dead entries behind; they are purged whenever the list is
    // read, so no unregister call is needed.
    std::erase_if(_UpATK, [](const AttackReceiver& r) { return !r.owner; });
    return _UpATK;  // a snapshot: a receiver may register or vanish while we call
}

int PropertisContact::AttackReceivers() { return int(LiveAttackReceivers().size()); }

bool PropertisContact::RestoreHealth(float percent) {
    if (!_RestoreHealh) return false;
    _RestoreHealh(percent == 0 ? fRateRestoreHP : percent);
    return true;
}

bool PropertisContact::ActiveShield(float seconds) {
    if (bActived[1] || !_ActiveShield) return false;
    // Marked first: the receiver may end a zero-length shield at once and call ResetShield.
    bActived[1] = true;
    _ActiveShield(seconds == 0 ? fDurationShield : seconds);
    return true;
}

// The flag, the serial and the scheduled EndSpeed belong together: the flag blocks a second boost
// until that end has run.
bool PropertisContact::UpSpeed() {
    if (bActived[2] || !_UpSpeed) return false;
    float percent = fRateUpSpeed;
    _UpSpeed(percent);
    bActived[2] = true;
    uint64_t serial = ++speedSerial_;
    // The delayed call keeps a Ref, so it does nothing if the hub was destroyed in the meantime.
    engine::Ref<PropertisContact> self(this);
    TaskUtil::ScheduleWithTimeScale(
        this,
        [self, serial, percent] {
            if (auto* hub = self.get()) hub->EndSpeed(serial, percent);
        },
        fDurationUpSpeed);
    return true;
}

void PropertisContact::EndSpeed(uint64_t serial, float percent) {
    // An end whose serial is not the latest belongs to an earlier boost and must not cut short the
    // current one.
    if (!bActived[2] || serial != speedSerial_) return;
    if (_UpSpeed) _UpSpeed(-percent);
    bActived[2] = false;
    if (_DisableUIItem) _DisableUIItem(TypeItem::SPEED);
}

bool PropertisContact::UpATK(float percent, float seconds) {
    if (bActived[3]) return false;
    auto receivers = LiveAttackReceivers();
    // Refused before any glow is shown, so the item bar does not spend an item on a boost that
    // nobody receives.
    if (receivers.empty()) return false;
    // Defaults are filled in before the value is captured below, so EndATK subtracts exactly what
    // was added: 0 becomes 20 here and -20 at the end.
    if (percent == 0) percent = fRateUpATK;
    if (seconds == 0) seconds = fDurationUpATK;
    if (auto* fx = EffectManager::Instance.get()) {
        fx->AttackHand(0, posWp[0].get());
        fx->AttackHand(1, posWp[1].get());
    }
    // The owner is tested again for each entry, because an earlier receiver's call may have
    // destroyed a later one's component.
    for (auto& r : receivers)
        if (r.owner) r.call(percent);
    bActived[3] = true;
    uint64_t serial = ++atkSerial_;
    engine::Ref<PropertisContact> self(this);
    TaskUtil::ScheduleWithTimeScale(
        this,
        [self, serial, percent] {
            if (auto* hub = self.get()) hub->EndATK(serial, percent);
        },
        seconds);
    return true;
}

void PropertisContact::EndATK(uint64_t serial, float percent) {
    if (!bActived[3] || serial != atkSerial_) return;
    // Reads the list afresh, so limbs destroyed during the boost are skipped.
    for (auto& r : LiveAttackReceivers())
        if (r.owner) r.call(-percent);
    bActived[3] = false;
    if (_DisableUIItem) _DisableUIItem(TypeItem::STRENGTH);
    if (auto* fx = EffectManager::Instance.get()) {
        fx->EjectHand(0);
        fx->EjectHand(1);
    }
}

}  // namespace game
