// The finishing cinematic on the hero: the timeline of the finish in real time whatever the game speed, kills
// that start no finish, a strike with nothing to finish, the victory pose's waypoints and clips, and the hero put
// back on its feet after a continue.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "game/combat/finish/AnimSkill.h"
#include "game/combat/finish/CinematicLastHit.h"
#include "game/combat/finish/FinishSetup.h"
#include "game/combat/finish/UIFinishHim.h"
#include "game/combat/finish/UILastHit.h"
#include "game/fighters/body/RagdollControl.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/hits/CacheAttack.h"
#include "game/fighters/view/CameraControl.h"
#include "game/fighters/view/EffectManager.h"
#include "game/fighters/view/EffectTemplates.h"
#include "support/HitControlKit.h"
#include "support/LogCapture.h"

using namespace fighttest;
using namespace game;

namespace {

class FinishTest : public HitControlTest {
protected:
    HubLog hub{EventID::BreakWeapon, EventID::OnEndGame, EventID::SlowMotion};
    CameraControl* camera = nullptr;
    GameObject* player = nullptr;
    GameObject* enemy = nullptr;

    FinishTest() {
        FinishSetup::Register();
        RegisterEffectTemplates();
        engine::Instantiate(EffectPaths::kEffectManager);
        auto* cam = GameObject::Create("Main Camera");
        cam->AddComponent<engine::Camera>();
        camera = cam->AddComponent<CameraControl>();
        player = Fighter(ClassChar::Player, {-3, 0});
        enemy = Fighter(ClassChar::Enemy, {3, 0});
        enemy->GetComponent<HealthScript>()->health = 50;
    }
    ~FinishTest() override {
        FinishSetup::Unregister();
        engine::Time::timeScale = 1;
    }
    CinematicLastHit* Finish() { return player->GetComponent<CinematicLastHit>(); }
    AnimSkill* Pose() { return player->GetComponent<AnimSkill>(); }
    /// The killing blow: the hero's hand on the enemy's head.
    void Kill(GameObject* foe = nullptr) {
        for (auto* a : player->GetComponentsInChildren<CacheAttack>()) a->ATK = 100;
        Touch(Hit(foe ? foe : enemy, BodyID::Head), Limb(player, BodyID::HandL));
    }
    size_t WinEffects() {
        size_t n = 0;
        for (auto* ps : engine::FindObjectsOfType<engine::ParticleSystem>()) n += ps->gameObject()->name == "EffectWin";
        return n;
    }
};

TEST_F(FinishTest, TheHeroCarriesTheFinishAndIsTheInstance) {
    ASSERT_TRUE(Finish());
    EXPECT_EQ(CinematicLastHit::Instance(), Finish());
    EXPECT_TRUE(Pose());
    EXPECT_FALSE(enemy->GetComponent<CinematicLastHit>());
    EXPECT_FALSE(Pose()->tIKS->gameObject()->activeSelf());
    // The health starts the ratio at 1 through the hook the finish owns; destroying the hero clears the hooks.
    EXPECT_FLOAT_EQ(Finish()->rateHealth, 1);
    EXPECT_TRUE(seams.hits.ActionLastHit);
    engine::Destroy(player);
    StepPhysics();
    EXPECT_FALSE(seams.hits.ActionLastHit);
    EXPECT_FALSE(seams.hits.bPowing);
    EXPECT_FALSE(seams.fight.SetRateHealth);
    EXPECT_EQ(CinematicLastHit::Instance(), nullptr);
}

// The finish runs on real time: slowed or paused, the steps come at 0, 0.5, 1.5 and 3.5 real seconds.
TEST_F(FinishTest, TheTimelineRunsOnRealTimeSlowedOrPaused) {
    for (float scale : {0.1f, 0.f}) {
        SCOPED_TRACE(scale);
        if (scale == 0) {  // the next fight's last enemy
            engine::Destroy(enemy);
            StepPhysics();
            enemy = Fighter(ClassChar::Enemy, {3, 0});
            enemy->GetComponent<HealthScript>()->health = 50;
            hub.events.clear();
        }
        book->cinematicAnswer = true;
        const size_t effects = WinEffects();
        engine::Time::timeScale = scale;
        Kill();
        EXPECT_EQ(hub.Count("BreakWeapon:"), 1);
        EXPECT_TRUE(Finish()->bPowing);
        EXPECT_EQ(Finish()->target.get(), enemy->GetComponent<RagdollControl>()->tBodyT.get());
        EXPECT_TRUE(camera->bLasthit);
        EXPECT_EQ(hub.Count("SlowMotion:1_0.2"), 1);  // the upper torso as it bursts
        h.AdvanceSeconds(0.45);
        EXPECT_EQ(hub.Count("OnEndGame:W"), 0);
        h.AdvanceSeconds(0.1);
        EXPECT_EQ(hub.Count("OnEndGame:W"), 1);
        h.AdvanceSeconds(0.9);
        EXPECT_FALSE(Pose()->bSkillNow);
        h.AdvanceSeconds(0.1);
        EXPECT_TRUE(Pose()->bSkillNow);
        EXPECT_TRUE(Pose()->tIKS->gameObject()->activeSelf());
        h.AdvanceSeconds(1.9);
        EXPECT_EQ(WinEffects(), effects);
        h.AdvanceSeconds(0.1);
        EXPECT_GT(WinEffects(), effects);
        EXPECT_EQ(hub.Count("OnEndGame:W"), 1);
        EXPECT_EQ(hub.Count("BreakWeapon:"), 1);
    }
}

TEST_F(FinishTest, KillsThatAreNotTheCampaignsLastStartNoFinish) {
    struct Case {
        const char* name;
        ModeGame mode;
        bool last;
    };
    for (const Case& c : {Case{"campaign, more to come", ModeGame::Single, false}, Case{"survival", ModeGame::Survival, true}}) {
        SCOPED_TRACE(c.name);
        auto* router = LogicEnemy::Instance();
        router->ModeGame_ = c.mode;
        router->RegisterBookkeeping(c.mode, book, book);
        book->cinematicAnswer = c.last;
        auto* foe = Fighter(ClassChar::Enemy, {3, 0});
        foe->GetComponent<HealthScript>()->health = 50;
        Kill(foe);
        EXPECT_TRUE(foe->GetComponent<StatusKv>()->bOver);
        h.AdvanceSeconds(4);
        EXPECT_FALSE(Finish()->bPowing);
        EXPECT_FALSE(Finish()->target);
        EXPECT_EQ(hub.Count("BreakWeapon:"), 0);
        EXPECT_EQ(hub.Count("OnEndGame:W"), 0);
        EXPECT_FALSE(camera->bLasthit);
    }
}

// A skill that lands before the last enemy has fallen has no target: nothing bursts and no win is posted.
TEST_F(FinishTest, AStrikeWithNothingToFinishDoesNothing) {
    testkit::LogCapture log;
    Finish()->BreakBody();
    h.AdvanceSeconds(4);
    EXPECT_EQ(hub.Count("OnEndGame:W"), 0);
    EXPECT_FALSE(Pose()->bSkillNow);
    EXPECT_TRUE(log.Has("no fallen last enemy"));
    // A finish runs once: a second strike after it bursts nothing more and posts no second win.
    book->cinematicAnswer = true;
    Kill();
    Finish()->BreakBody();
    h.AdvanceSeconds(0.6);
    EXPECT_EQ(hub.Count("OnEndGame:W"), 1);
}

TEST_F(FinishTest, ThePoseStandsOffTheEnemyInsideTheLimits) {
    struct Case {
        const char* name;
        float hero, foe;
        bool isLeft;
        float x;
    } cases[] = {
        {"right, far", 0, 5, false, 0},       {"right, closer than 3", 0, 2, false, -3},
        {"left, far", 0, -5, true, 0},        {"left, closer than 3", 0, -2, true, 3},
        {"clamped at +30", 29, 28, true, 30}, {"clamped at -30", -29, -28, false, -30},
    };
    engine::Destroy(camera->gameObject());  // no arena: the waypoints keep the ±30 limits
    engine::Destroy(player);
    StepPhysics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* hero = Fighter(ClassChar::Player, {c.hero, -8.33f});
        auto* pose = hero->GetComponent<AnimSkill>();
        auto* foe = GameObject::Create("Foe");
        foe->transform()->SetPosition({c.foe, -8.33f});
        pose->ActiveSkill(foe->transform());
        EXPECT_EQ(hero->GetComponent<CinematicLastHit>()->isLeft, c.isLeft);
        EXPECT_FLOAT_EQ(hero->transform()->LocalScale().x, c.isLeft ? -1 : 1);
        EXPECT_NEAR(pose->targetBefore.x, c.x, 0.05f);  // the hero has settled for one step
        EXPECT_FLOAT_EQ(pose->target.x, pose->targetBefore.x);
        EXPECT_NEAR(pose->targetBefore.y, -4.33f, 1e-4f);
        EXPECT_NEAR(pose->target.y, -8.33f, 1e-4f);
        // Up to the first waypoint and down onto the second, held still meanwhile.
        EXPECT_EQ(hero->GetComponent<engine::Rigidbody2D>()->BodyType(), engine::RigidbodyType2D::Static);
        h.AdvanceSeconds(1);
        EXPECT_TRUE(pose->bMove);
        EXPECT_NEAR(hero->transform()->Position().x, pose->target.x, 1e-4f);
        EXPECT_NEAR(hero->transform()->Position().y, pose->target.y, 1e-4f);
        h.AdvanceSeconds(1.1);
        EXPECT_FALSE(pose->bSkillNow);
        engine::Destroy(hero);
        engine::Destroy(foe);
        StepPhysics();
    }
}

TEST_F(FinishTest, InTheArenaThePoseStaysInsideTheWalls) {
    camera->xWidthLimit = 13;
    engine::Destroy(player);
    StepPhysics();
    auto* hero = Fighter(ClassChar::Player, {12.5f, 0});
    auto* foe = GameObject::Create("Foe");
    foe->transform()->SetPosition({11, 0});
    hero->GetComponent<AnimSkill>()->ActiveSkill(foe->transform());
    EXPECT_FLOAT_EQ(hero->GetComponent<AnimSkill>()->target.x, 12);
}

// Each trigger of the pose plays its clip; the arms follow the animated targets with the hands on the elbows.
TEST_F(FinishTest, EachPoseClipMovesTheArmsAndKeepsTheJoints) {
    auto controller = engine::AnimatorController::Load(AnimSkill::kController);
    ASSERT_TRUE(controller);
    for (int trigger = 2; trigger <= 4; ++trigger) {
        SCOPED_TRACE(trigger);
        engine::Destroy(player);
        StepPhysics();
        player = Fighter(ClassChar::Player, {0, 0});
        auto* pose = player->GetComponent<AnimSkill>();
        auto* arm = Limb(player, BodyID::ArmR)->transform();
        auto* hand = Limb(player, BodyID::HandR)->transform();
        const float armRest = arm->LocalRotation();
        pose->ActiveSkill(enemy->transform());
        // The body is back at its rest pose; the elbow is where the hand hangs on the arm, in the arm's own axes.
        const Vec2 elbow = arm->InverseTransformPoint(hand->Position());
        EXPECT_NE(pose->anim->CurrentStateName(), "");
        const char* states[] = {"", "", "FistsUp", "FistAndPunch", "Flex"};
        pose->anim->Play(states[trigger]);  // the draw is random: play each clip in turn
        h.AdvanceSeconds(0.5);
        EXPECT_EQ(pose->anim->CurrentStateName(), states[trigger]);
        EXPECT_GT(std::fabs(engine::mathf::DeltaAngle(armRest, arm->LocalRotation())), 30.f);
        Vec2 now = arm->TransformPoint(elbow);
        EXPECT_NEAR(now.x, hand->Position().x, 1e-3f);
        EXPECT_NEAR(now.y, hand->Position().y, 1e-3f);
    }
}

TEST_F(FinishTest, AContinuePutsTheHeroBackThenRevivesItAMomentLater) {
    for (float scale : {0.f, 0.3f}) {
        SCOPED_TRACE(scale);
        auto* health = player->GetComponent<HealthScript>();
        auto* control = player->GetComponent<PlayerControl>();
        const Vec2 start = Finish()->posOriginal;
        EXPECT_NEAR(start.x, -3, 1e-4f);
        player->transform()->SetPositionAndRotation({6, 2}, 70);
        health->ChangeHealth(health->health);  // the hero falls at exactly 0
        player->GetComponent<StatusKv>()->bOver = true;
        ASSERT_TRUE(health->death);
        EXPECT_FALSE(control->enabled);
        const float fallen = health->health;
        engine::Time::timeScale = scale;
        Finish()->Revival();
        EXPECT_NEAR(player->transform()->Position().x, start.x, 1e-4f);
        EXPECT_NEAR(player->transform()->Position().y, start.y, 1e-4f);
        EXPECT_NEAR(player->transform()->Rotation(), Finish()->quaNormal, 1e-4f);
        EXPECT_TRUE(player->GetComponent<StatusKv>()->bOver);  // the body comes back 0.01 s later
        EXPECT_FLOAT_EQ(health->health, fallen);
        h.Step();
        EXPECT_FALSE(player->GetComponent<StatusKv>()->bOver);
        EXPECT_TRUE(control->enabled);
        EXPECT_FALSE(health->death);
        EXPECT_FLOAT_EQ(health->health, fallen + health->maxHealth * 0.5f);
        engine::Time::timeScale = 1;
    }
}

TEST_F(FinishTest, TheHealthRatioIsJudgedFromTheHealthAtTheWin) {
    auto* health = player->GetComponent<HealthScript>();
    health->ChangeHealth(health->maxHealth * 0.6f);
    EXPECT_NEAR(Finish()->rateHealth, 0.4f, 1e-4f);
    health->RestoreHealth(30);
    EXPECT_NEAR(Finish()->rateHealth, 0.4f, 1e-4f);  // heals reach the ratio only when the win is judged
    Finish()->JudgeHealth();
    EXPECT_NEAR(Finish()->rateHealth, 0.7f, 1e-2f);
}

TEST_F(FinishTest, TheFinishScreenIsMadeAtLoadAndShowsOnlyAtTheFinish) {
    // A hero that starts with the HUD there.
    engine::Destroy(player);
    StepPhysics();
    auto* hud = engine::UIBuilder::CreateCanvas("HUD");
    player = Fighter(ClassChar::Player, {-3, 0});
    StepPhysics();
    ASSERT_EQ(Finish()->HUD.get(), hud->transform());
    // Made, switched off, outside the HUD: nothing of it shows or is found.
    EXPECT_TRUE(engine::FindObjectsOfType<UIFinishHim>().empty());
    EXPECT_EQ(engine::FindObjectsOfType<UIFinishHim>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<UILastHit>(true).size(), 1u);
    EXPECT_EQ(hud->transform()->ChildCount(), 0u);

    Finish()->CreateFinishHim("C2");
    auto banners = engine::FindObjectsOfType<UIFinishHim>();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->transform()->Parent(), hud->transform());
    EXPECT_TRUE(banners[0]->rectHim->gameObject()->activeInHierarchy() != banners[0]->rectHer->gameObject()->activeInHierarchy());
    // A second finish in the same fight: the one made at load is in use, a new banner is made.
    Finish()->CreateFinishHim("C2");
    EXPECT_EQ(engine::FindObjectsOfType<UIFinishHim>().size(), 2u);

    // The last-hit panel never used goes with its hero.
    engine::Destroy(player);
    StepPhysics();
    EXPECT_TRUE(engine::FindObjectsOfType<UILastHit>(true).empty());
}

// The dormant last-hit countdown and its banner and button, as the skill tutorial would drive them.
TEST_F(FinishTest, TheLastHitCountdownEndsTheFightWhenItRunsOut) {
    auto* hud = engine::UIBuilder::CreateCanvas("HUD");
    auto* panel = engine::Instantiate(UILastHit::kTemplate, hud->transform());
    auto* button = panel->GetComponent<UILastHit>();
    Finish()->uiLastHit = button;
    Finish()->HUD = hud->transform();
    StepPhysics();
    EXPECT_FALSE(button->rectbtn->gameObject()->activeSelf());
    int pressed = 0;
    button->SetUp([&] { ++pressed; }, false);
    EXPECT_TRUE(button->rectbtn->gameObject()->activeSelf());
    button->LastHit();
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(button->rectbtn->gameObject()->activeSelf());

    engine::Random::InitState(3);
    Finish()->CreateFinishHim("C2");
    auto banners = engine::FindObjectsOfType<UIFinishHim>();
    ASSERT_EQ(banners.size(), 1u);
    Finish()->target = enemy->transform();
    Finish()->StartTutorialPow();  // unpauses
    engine::Time::timeScale = 0.25f;
    EXPECT_TRUE(banners[0]->transform()->GetChild(0)->gameObject()->activeSelf());  // the hint
    h.AdvanceSeconds(1.5);
    EXPECT_NEAR(button->imgCooldown->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(hub.Count("OnEndGame:W"), 0);
    h.AdvanceSeconds(1.6);
    EXPECT_EQ(hub.Count("OnEndGame:W"), 1);                                    // no finish ran, so the countdown's end is the win
    EXPECT_TRUE(Limb(enemy, BodyID::Head)->GetComponent<PartBody>()->bBreak);  // the ordinary burst
    EXPECT_TRUE(Finish()->bCooldowned);
    h.AdvanceSeconds(3);
    EXPECT_TRUE(engine::FindObjectsOfType<UIFinishHim>().empty());  // the banner went after 3 s
}

}  // namespace
