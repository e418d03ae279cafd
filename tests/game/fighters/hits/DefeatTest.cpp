// Whether a part belongs to a defeated fighter: every change that makes or unmakes the answer is seen at once,
// through limbs, a weapon taken into or out of a hand, and a fighter's scripts that come and go.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/hits/Defeat.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

namespace {

class DefeatTest : public FightTest {
protected:
    GameObject* root = nullptr;
    GameObject* hand = nullptr;
    GameObject* weapon = nullptr;
    GameObject* stray = nullptr;

    DefeatTest() {
        {
            engine::World::Batch batch;
            root = GameObject::Create("Fighter");
            root->AddComponent<StatusKv>()->classChar = ClassChar::Enemy;
            root->AddComponent<HealthScript>()->health = 100;
            auto* body = GameObject::Create("Body", root->transform());
            hand = GameObject::Create("HandR", body->transform());
            weapon = GameObject::Create("Sword");
            stray = GameObject::Create("Wall");
        }
        StepPhysics();
    }
    StatusKv* Status() { return root->GetComponent<StatusKv>(); }
    HealthScript* Health() { return root->GetComponent<HealthScript>(); }
};

}  // namespace

TEST_F(DefeatTest, EveryChangeIsSeenOnTheNextAsk) {
    struct Step {
        const char* what;
        std::function<void()> change;
        bool hand, weapon;
    };
    const Step steps[] = {
        {"standing", [] {}, false, false},
        {"health runs out", [&] { Health()->death = true; }, true, false},
        {"weapon taken into the hand", [&] { weapon->transform()->SetParent(hand->transform()); }, true, true},
        {"revived", [&] { Health()->death = false; }, false, false},
        {"flagged defeated", [&] { Status()->bOver = true; }, true, true},
        {"weapon let go", [&] { weapon->transform()->SetParent(nullptr); }, true, false},
        {"flag cleared", [&] { Status()->bOver = false; }, false, false},
        // A health script that goes and a new one in its place: the new one answers.
        {"health script replaced", [&] {
             engine::Destroy(Health());
             StepPhysics();
             auto* fresh = root->AddComponent<HealthScript>();
             fresh->death = true;
         }, true, false},
        // Without its status the fighter still answers from the health script on its root.
        {"status gone", [&] {
             engine::Destroy(Status());
             StepPhysics();
         }, true, false},
        {"health gone too", [&] {
             engine::Destroy(Health());
             StepPhysics();
         }, false, false},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(FighterDefeated(hand), s.hand) << s.what;
        EXPECT_EQ(FighterDefeated(weapon), s.weapon) << s.what;
        EXPECT_FALSE(FighterDefeated(stray)) << s.what;
    }
    EXPECT_FALSE(FighterDefeated(nullptr));
}
