// Shared fixture of the hit, motion and control tests: fighters built from the templates with their hit
// handlers, motion and steering joined, a fake fight router, and contacts handed straight to a limb.
#pragma once
#include "engine/physics/Collision2D.h"
#include "game/fighters/control/FighterControlSetup.h"
#include "game/fighters/control/PlayerControl.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/hits/BodyHit.h"
#include "support/FighterTestKit.h"

namespace fighttest {

class HitControlTest : public FightTest {
protected:
    FakeBook* book = nullptr;

    HitControlTest() {
        game::FighterControlSetup::Register();
        game::PlayerControl::bRotationL = game::PlayerControl::bRotationR = false;
        book = Router(game::ModeGame::Single);
        game::CharacterStat s;
        s.ATK.Value = 100;
        s.DEF.Value = 20;
        s.HP.Value = 1000;
        s.SPD.Value = 120;
        book->stat = s;
    }
    ~HitControlTest() override {
        game::FighterControlSetup::Unregister();
    }

    /// A fighter from the templates at `pos`, started (one step).
    GameObject* Fighter(game::ClassChar side, Vec2 pos, game::CharacterID hero = game::CharacterID::C1) {
        auto path =
            side == game::ClassChar::Player ? game::FighterTemplate::PlayerPath(hero) : game::FighterTemplate::EnemyPath(hero);
        auto* go = engine::Instantiate(path, nullptr, pos);
        StepPhysics();
        return go;
    }
    static GameObject* Limb(GameObject* root, game::BodyID id) {
        for (auto* p : Limbs(root))
            if (p->bodyId == id) return p->gameObject();
        return nullptr;
    }
    static game::BodyHit* Hit(GameObject* root, game::BodyID id) { return Limb(root, id)->GetComponent<game::BodyHit>(); }
    /// `attacker` touches `victim` (a contact at `point`, or none).
    static void Touch(game::BodyHit* victim, GameObject* attacker, std::optional<Vec2> point = std::nullopt) {
        engine::Collision2D c;
        c.gameObject = attacker;
        c.transform = attacker->transform();
        if (point) {
            c.contacts.push_back({*point, {}, 0});
            c.contactCount = 1;
        }
        victim->OnCollisionEnter2D(c);
    }
};

}  // namespace fighttest
