// Health, death, survival revival, continue revival and healing of a fighter.
#include "game/fighters/health/HealthScript.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/fighters/body/FighterParts.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/body/RagdollControl.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/seams/FightHooks.h"
#include "game/fighters/seams/FightRouter.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"

namespace game {

// Keeps a fighter's health and reports its changes, by events for the player and through the fight
// router for enemies. Start fixes the maximum and opens the gate for damage; ChangeHealth then
// subtracts, informs the listeners and handles a death. In survival a player's death may wait for
// a revival decision, which comes back through CallbackRevival and ends in Survival or
// NonSurvival. The death, Check and bCheckRevival flags together decide whether a hit still
// counts.
std::string HealthScript::HealthText(float health, float ratio) {
    char a[engine::Format::kGeneralChars], b[engine::Format::kGeneralChars];
    std::string_view hp = engine::Format::General(health, a), r = engine::Format::General(ratio, b);
    std::string text;
    text.reserve(hp.size() + 1 + r.size());
    text.append(hp).append(1, '_').append(r);
    return text;
}

float HealthScript::Ratio() const {
    // Avoids dividing by a zero maximum; written as a negation so that a NaN maximum lands here
    // too.
    if (!(maxHealth > 0)) return health > 0 ? 1.f : 0.f;
    return engine::mathf::Clamp01(health / maxHealth);
}

void HealthScript::PostHealth() { PostEvent(EventID::ChangeHealth, HealthText(health, Ratio())); }

void HealthScript::Start() {
    bSendMessage = false;
    maxHealth = health;
    auto* status = GetComponent<StatusKv>();
    classChar = status ? status->classChar : ClassChar::None;
    if (classChar == ClassChar::Enemy) {
        if (auto* router = FightRouter::Get()) router->SendHealthEnemy(engine::Format::General(health), 1);
    } else {
        engine::Ref<HealthScript> self(this);
        FightHooks::CallRegisterRestoreHealth([self](float percent) {
            if (self) self->RestoreHealth(percent);
        });
        if (GameData::GetBeforeUP(UPGRADE_TYPE::HP)) {
            // The bonus is cut to whole points: 115 health gains 17, not 17.25, and starts full at
            // 132.
            maxHealth = health + std::trunc(health * 0.15f);
            health = maxHealth;
        }
        PostEvent(EventID::ChangeHealth, HealthText(health, Ratio()));  // no health shows an empty bar
        FightHooks::CallSetRateHealth(1);
    }
    // Set last, so that no damage is taken before the maximum and the class are known.
    Check = true;
    bCheckRevival = false;
}

bool HealthScript::ChangeHealth(float dame) {
    // Hits on a fighter already dead, not yet started or awaiting revival change nothing, so one
    // death cannot end the fight twice.
    if (death || !Check || bCheckRevival) return true;
    health -= dame;
    death = health <= 0;
    float ratio = Ratio();
    if (!death) {
        auto listeners = listChangeHealth;  // a listener may register another
        for (auto& cb : listeners)
            if (cb) cb(ratio);
    }
    if (classChar == ClassChar::Player) {
        // With a maximum of 100, the first hit that leaves 40 or less posts this, the killing blow
        // included. Healing does not re-arm it.
        if (!bSendMessage && ratio <= 0.4f) {
            PostEvent(EventID::HealthLower);
            bSendMessage = true;
        }
        PostEvent(EventID::ChangeHealth, HealthText(health, ratio));
        if (death) {
            // Copied, so that a callback may register another without upsetting the loop.
            auto listeners = listEnd;
            for (auto& cb : listeners)
                if (cb) cb();
            FightRouter* router = FightRouter::Get();
            if (BadLogic::bSurvival) {
                if (router && router->CheckRevival()) {
                    // Set before the router gets the callback, so hits during the decision are
                    // refused and an immediate answer finds the state ready.
                    bCheckRevival = true;
                    PlayerLogic::bAvailaible = false;
                    engine::Ref<HealthScript> self(this);
                    router->RegisterRevival([self](bool revived) {
                        if (self) self->CallbackRevival(revived);
                    });
                    // Leaves before the end event and EndPlayer: the body is neither frozen nor
                    // collapsed while the offer is open, and the caller is told the hit did not
                    // finish the fighter.
                    return false;
                }
                spdlog::info("Not Revival");
                PostEvent(EventID::OnEndGame, "SURVIVAL");
            } else {
                PostEvent(EventID::OnEndGame, "L");
            }
            EndPlayer();
            PlayerLogic::bAvailaible = false;
        }
        FightHooks::CallSetRateHealth(ratio);
    } else {
        // Everyone who is not the player reports here, on each hit that counts, the fatal one
        // included.
        if (auto* router = FightRouter::Get()) router->SendHealthEnemy(engine::Format::General(health), ratio);
        if (death)
            if (auto ai = InterfaceRef<IEnemyAI>::Find(gameObject()))
                if (auto* b = dynamic_cast<engine::Behaviour*>(ai.component())) b->enabled = false;
    }
    return death;
}

void HealthScript::EndPlayer() {
    // Control is frozen first, so that steering no longer drives the body when it goes into its
    // death state.
    if (auto control = InterfaceRef<IPlayerControl>::Find(gameObject())) control->Freeze();
    if (auto* body = GetComponent<RgContainer>()) body->DealthNormal();
}

void HealthScript::CallbackRevival(bool revived) {
    // The waiting screen appears at once and stays until Survival hides it after the delay; a
    // refusal never shows it.
    if (revived) Manager::ShowWaiting();
    engine::Ref<HealthScript> self(this);
    TaskUtil::Schedule(
        this,
        [self, revived] {
            if (!self) return;
            if (revived)
                self->Survival();
            else
                self->NonSurvival();
        },
        0.25f);
}

void HealthScript::Survival() {
    // Hits count again only once both this flag and death are cleared.
    bCheckRevival = false;
    Manager::HideWaiting();
    PlayerLogic::bAvailaible = true;
    death = false;
    // Half the maximum is added to what is left, which may be negative: -12 of 100 becomes 38, not
    // 50.
    health = engine::mathf::Clamp(health + maxHealth * 0.5f, 0, maxHealth);
    PostHealth();
}

// The end steps that ChangeHealth put off when it made the offer.
void HealthScript::NonSurvival() {
    PostEvent(EventID::OnEndGame, "SURVIVAL");
    EndPlayer();
}

// Same gain as Survival, but it touches neither the pending decision, the waiting screen nor the
// player's availability.
void HealthScript::Revival() {
    death = false;
    health = engine::mathf::Clamp(health + maxHealth * 0.5f, 0, maxHealth);
    PostHealth();
}

void HealthScript::RestoreHealth(float percent) {
    // Whole points only: 15 % of a maximum of 132 is 19.8 and restores 19.
    health += std::trunc(maxHealth * (percent / 100.f));
    health = engine::mathf::Clamp(health, 0, maxHealth);
    PostHealth();
}

void HealthScript::RemoveEnemy() {
    FightRouter* router = FightRouter::Get();
    // Without a router the body is removed as well; a router answering false leaves it lying.
    if (!router || router->RemoveEnemy())
        TaskUtil::ScheduleWithTimeScale(
            this, [this] { DisalbeEnemy(); }, 4.f);
    // Runs in either case, whether or not the removal was scheduled.
    if (auto* ragdoll = GetComponent<RagdollControl>()) ragdoll->RemoveTarget();
}

void HealthScript::DisalbeEnemy() { engine::Destroy(gameObject()); }

}  // namespace game
