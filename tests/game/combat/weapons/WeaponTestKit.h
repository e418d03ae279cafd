// Shared fixture of the weapon tests: the fight layers and the weapon templates, a stand-in hand (a fighter
// root with one kinematic hand limb carrying a grip trigger), and a counter of weapon pings.
#pragma once
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "game/combat/weapons/AutoPingWeapon.h"
#include "game/combat/weapons/TriggerWeapon.h"
#include "game/combat/weapons/WeaponControl.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/combat/weapons/WeaponPick.h"
#include "game/combat/weapons/WeaponsSetup.h"
#include "game/fighters/hits/CacheAttack.h"
#include "support/FighterTestKit.h"

namespace weapontest {

using engine::GameObject;
using engine::Vec2;

struct Hand {
    GameObject* root = nullptr;
    GameObject* limb = nullptr;
    game::TriggerWeapon* trigger = nullptr;
    engine::FixedJoint2D* joint = nullptr;
    game::StatusDefence* arm = nullptr;
    game::TriggerWPStatus* status() const { return trigger->status.get(); }
};

class WeaponTest : public fighttest::FightTest {
protected:
    WeaponTest() {
        game::WeaponsSetup::Register();
        game::WeaponsSetup::WireFight(seams);
        game::WeaponData::bWeaponAvailaible = false;
    }
    ~WeaponTest() override { game::WeaponsSetup::Unregister(); }

    /// A manager with the given enemy thresholds (published at once).
    game::WeaponManager* Manager(std::array<int, 3> enemy = {1, 1, 1}) {
        auto* m = GameObject::Create("WeaponManager")->AddComponent<game::WeaponManager>();
        game::WeaponManager::Instance = m;
        m->EnemyRatioDrop = enemy;
        return m;
    }

    /// A fighter root (no body) at `at` with one kinematic hand limb whose grip trigger sits at the limb's origin; the
    /// hand joint has frequency 3. Not started: step once.
    Hand MakeHand(game::ClassChar side, Vec2 at, bool left = false, float atk = 10) {
        Hand h;
        h.root = GameObject::Create(side == game::ClassChar::Player ? "Hero" : "Foe");
        h.root->transform()->SetPosition(at);
        h.root->AddComponent<game::StatusKv>()->classChar = side;
        h.limb = GameObject::Create(left ? "HandL" : "HandR", h.root->transform());
        h.limb->SetLayer(engine::Layers::NameToLayer("Body"));
        auto* body = h.limb->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        h.limb->AddComponent<game::CacheAttack>()->ATK = atk;
        h.joint = h.limb->AddComponent<engine::FixedJoint2D>();
        h.joint->SetFrequency(3);
        auto* grip = GameObject::Create("posWeapon", h.limb->transform());
        grip->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        h.trigger = grip->AddComponent<game::TriggerWeapon>();
        h.trigger->bLeft = left;
        h.arm = GameObject::Create("Arm")->AddComponent<game::StatusDefence>();
        h.trigger->SetStatusDefence(h.arm);
        return h;
    }

    /// A weapon from its template at `at`, held in place (no gravity) so that it stays in a hand's reach.
    GameObject* MakeWeapon(game::WeaponID id, Vec2 at, bool player = false) {
        auto* go = engine::Instantiate(game::WeaponsSetup::TemplatePath(id, player), nullptr, at);
        if (go) go->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
        return go;
    }
    static game::WeaponControl* Control(GameObject* w) { return w->GetComponent<game::WeaponControl>(); }
    static game::CacheWeapon* Cache(GameObject* w) { return w->GetComponent<game::CacheWeapon>(); }

    /// Frames of 1/60 s of real time until `seconds` have passed.
    void RunFrames(double seconds) { h.AdvanceSeconds(seconds); }
};

/// Counts the PingWeapon posts naming a weapon.
struct PingCount {
    game::EventSubscriptions subs;
    std::map<const engine::Transform*, int> count;
    PingCount() {
        subs.Add(game::EventID::PingWeapon, [this](const game::EventParam& p) { ++count[p.Transform()]; });
    }
    int Of(GameObject* w) const {
        auto it = count.find(w->transform());
        return it == count.end() ? 0 : it->second;
    }
};

}  // namespace weapontest
