// The fight's rules as a player meets them, each in a Main scene fight: a defeated fighter deals and grips
// nothing, traps start with the doors, trap avoidance stays inside the arena, nothing is used once the fight
// has ended.
#include <gtest/gtest.h>

#include <optional>

#include "app/GameSetup.h"
#include "engine/core/Random.h"
#include "game/combat/traps/ThornScript.h"
#include "game/combat/traps/TrapSets.h"
#include "game/shell/core/TaskUtil.h"
#include "engine/core/Scene.h"
#include "game/combat/finish/CinematicLastHit.h"
#include "game/combat/finish/UIFinishHim.h"
#include "game/combat/finish/UILastHit.h"
#include "game/combat/items/ItemControl.h"
#include "game/combat/weapons/PlayerButtonConnect.h"
#include "game/combat/weapons/TriggerWeapon.h"
#include "game/combat/weapons/WeaponControl.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/fight/LogicEnemy.h"
#include "game/fight/MainScene.h"
#include "game/fight/levels/LevelData.h"
#include "game/fighters/ai/AIMovement.h"
#include "game/fighters/ai/TriggerObject.h"
#include "game/fighters/ai/TriggerObjectCache.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/hits/BodyHit.h"
#include "game/fighters/motion/AutoAttack.h"
#include "game/fighters/motion/TriggerAttack.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/shell/core/BadLogic.h"
#include "game/fighters/seams/HitHooks.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/SettingData.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedUI.h"
#include "game/shell/saved/TutorialData.h"
#include "support/FighterTestKit.h"
#include "support/LogCapture.h"

using namespace fighttest;
using namespace game;

namespace {

/// Frames of 1/60 s, as the game runs them, until `done` (at most `limit` frames); the frames run.
template <class F>
int FightUntil(F done, int limit) {
    int n = 0;
    for (; n < limit && !done(); ++n) engine::World::Current()->Frame(testkit::Harness::kFrame);
    return n;
}

/// Opens the Main scene at a campaign level (the hero C1; no first-launch tutorial).
void OpenLevel(int level, const std::string& map = "map1", int mapNumber = 1) {
    CharacterData::SetCurrentCharacterID("C1");
    TutorialData::SetbStartTutorial(false);
    LevelData::SetLevelPlay(level);
    LevelData::CurrentLevel = std::make_shared<LEVEL>(LEVEL{map, mapNumber, MODE::Normal, level});
    engine::SceneManager::LoadScene("Main");
}

}  // namespace

// Level 9's first enemy enters holding its weapon. Once it is defeated, its weapon and its limbs pressed onto
// the hero deal nothing, and its hand grips no free weapon, for the seconds its body still lies there.
TEST_F(FightTest, ADefeatedFighterStrikesAndGripsNothing) {
    testkit::LogCapture log;
    SetupGame(h.world());
    OpenLevel(9);
    h.Step();
    auto weapons = engine::FindObjectsOfType<WeaponControl>();
    ASSERT_EQ(weapons.size(), 1u);
    engine::Ref<WeaponControl> weapon(weapons[0]);
    // The hero keeps its hands off the weapon: the enemy grips it.
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_TRUE(hero);
    FightUntil(
        [&] {
            for (auto* hand : hero->GetComponentsInChildren<TriggerWeapon>(true)) hand->blocked = true;
            return weapon && weapon->bPicked && weapon->bReady && weapon->gameObject()->tag == "WofE";
        },
        60 * 20);
    ASSERT_TRUE(weapon);
    ASSERT_TRUE(weapon->bReady && weapon->gameObject()->tag == "WofE") << weapon->bPicked << weapon->gameObject()->tag;
    GameObject* enemy = weapon->transform()->Root()->gameObject();
    auto* heroHealth = hero->GetComponent<HealthScript>();
    heroHealth->health = heroHealth->maxHealth = 1e6f;

    // The enemy falls the way a fatal hit fells it.
    auto* enemyBody = enemy->GetComponent<RgContainer>();
    auto* head = enemyBody->Get(BodyID::Head)->gameObject()->GetComponent<BodyHit>();
    ASSERT_TRUE(head);
    enemy->GetComponent<HealthScript>()->health = 0;
    head->Defeated();
    ASSERT_TRUE(enemy->GetComponent<StatusKv>()->bOver);
    const int hitsBefore = log.Count("hit: " + enemy->name + " ");

    // Its weapon and its hands pressed onto the hero's head and torso, frame after frame.
    auto* heroBody = hero->GetComponent<RgContainer>();
    GameObject* gift = WeaponManager::Instance->SpawnWeapon(enemyBody->Get(BodyID::HandL)->Position(), WeaponID::W8, false);
    ASSERT_TRUE(gift);
    engine::Ref<WeaponControl> free(gift->GetComponent<WeaponControl>());
    for (int i = 0; i < 120; ++i) {
        const BodyID aim = i % 2 ? BodyID::Head : BodyID::BodyT;
        engine::Vec2 at = heroBody->Get(aim)->Position();
        if (weapon && weapon->rg2d) weapon->rg2d->SetPosition(at);
        for (BodyID hand : {BodyID::HandL, BodyID::HandR})
            if (auto* rb = enemyBody->Get(hand)) rb->SetPosition(at);
        if (free && free->rg2d) free->rg2d->SetPosition(enemyBody->Get(BodyID::HandL)->Position());
        h.Step();
    }
    EXPECT_FLOAT_EQ(heroHealth->health, 1e6f);
    EXPECT_EQ(log.Count("hit: " + enemy->name + " "), hitsBefore);
    ASSERT_TRUE(free);
    EXPECT_FALSE(free->bPicked) << "a defeated enemy's hand gripped a weapon";
}

// A trap set waits behind the closed doors: moved right onto the waiting hero during the 3-2-1 countdown it
// hurts nobody and stands still; it comes to life as the doors open, with one log line saying the fight starts.
TEST_F(FightTest, TrapsStartWithTheFightAsTheDoorsOpen) {
    testkit::LogCapture log;
    SetupGame(h.world());
    TaskUtil::SetInt(TrapSets::kCountKey, 2);  // this is the third fight: it has a trap set
    engine::Random::InitState(5);
    OpenLevel(3);
    h.Step();
    auto sets = engine::FindObjectsOfType<ObjectContainer>();
    ASSERT_EQ(sets.size(), 1u);
    GameObject* set = sets[0]->gameObject();
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_TRUE(hero);
    ASSERT_FALSE(BadLogic::bReady);
    std::vector<engine::Ref<HealthScript>> healths;
    for (auto* s : StatusKv::Fighters()) healths.emplace_back(s->GetComponent<HealthScript>());
    ASSERT_EQ(healths.size(), 2u);
    std::vector<float> before;
    for (auto& hp : healths) before.push_back(hp->health);
    const float heroBefore = hero->GetComponent<HealthScript>()->health;
    // Every trap of the set is laid over the hero, frame after frame, until the doors open.
    int countdown = FightUntil(
        [&] {
            if (BadLogic::bReady) return true;
            engine::Vec2 at = hero->GetComponent<RgContainer>()->Get(BodyID::BodyT)->Position();
            for (int i = 0; i < set->transform()->ChildCount(); ++i) set->transform()->GetChild(i)->SetPosition(at);
            EXPECT_TRUE(engine::FindObjectsOfType<ThornScript>().empty());
            return false;
        },
        60 * 10);
    EXPECT_GT(countdown, 60 * 2);  // the countdown ran its seconds
    for (size_t i = 0; i < healths.size(); ++i) EXPECT_FLOAT_EQ(healths[i]->health, before[i]);
    EXPECT_EQ(log.Count("fight starts"), 1);
    h.Step(2);
    EXPECT_EQ(engine::FindObjectsOfType<ThornScript>().size(), size_t(set->transform()->ChildCount()));
    // Laid over the hero now, a trap hurts it.
    for (int n = 0; n < 30; ++n) {
        engine::Vec2 at = hero->GetComponent<RgContainer>()->Get(BodyID::BodyT)->Position();
        if (auto* rb = set->transform()->GetChild(0)->gameObject()->GetComponent<engine::Rigidbody2D>()) rb->SetPosition(at);
        h.Step();
    }
    EXPECT_LT(hero->GetComponent<HealthScript>()->health, heroBefore);
    EXPECT_EQ(log.Count("fight starts"), 1);
}

// Trap avoidance in a fight with traps: from every danger zone of every set, high or low, the enemy's avoidance
// point lies inside the arena (between its floor and ceiling), so the flight reaches it and the AI comes back.
TEST_F(FightTest, TrapAvoidanceFliesToPointsInsideTheArena) {
    SetupGame(h.world());
    OpenLevel(3);
    h.Step();
    FightUntil([] { return BadLogic::bReady; }, 60 * 10);
    auto* router = LogicEnemy::Instance();
    ASSERT_TRUE(router);
    const float floor = router->GetLimit(3).y, ceiling = router->GetLimit(2).y;
    ASSERT_LT(floor, -2);
    ASSERT_GT(ceiling, 8);
    TriggerObject* avoid = engine::FindObjectOfType<TriggerObject>();
    ASSERT_TRUE(avoid);
    AIMovement* ai = avoid->GetComponent<AIMovement>();
    ASSERT_TRUE(ai);
    int zones = 0;
    for (int set = 1; set <= TrapSets::kSets; ++set) {
        GameObject* traps = engine::Instantiate(std::string(TrapSets::kTemplatePrefix) + std::to_string(set), nullptr,
                                                engine::Vec2{});
        h.Step(2);
        for (auto* zone : traps->GetComponentsInChildren<TriggerObjectCache>()) {
            ++zones;
            avoid->inTrapp = false;
            avoid->OnTriggerEnter2D(zone->GetComponent<engine::Collider2D>());
            ASSERT_TRUE(avoid->inTrapp);
            EXPECT_GT(avoid->target.y, floor) << "set " << set << " zone at " << zone->transform()->Position().y;
            EXPECT_LT(avoid->target.y, ceiling) << "set " << set << " zone at " << zone->transform()->Position().y;
        }
        engine::Destroy(traps);
        // The manoeuvre ends and the AI is back within the delay, the flight and the hold.
        FightUntil([&] { return !avoid->inTrapp; }, 60 * 4);
        EXPECT_FALSE(avoid->inTrapp) << "set " << set;
        h.Step();
        EXPECT_TRUE(ai->enabled || avoid->GetComponent<StatusKv>()->bOver) << "set " << set;
    }
    EXPECT_GT(zones, 20);
}

// Once the fight has ended for the hero (it fell, or the last enemy's finish runs) the item bar's buttons, the
// WEAPON button and the SWING button do nothing: a heal does not heal a fallen hero and is not spent.
TEST_F(FightTest, NoItemWeaponOrSwingActsOnceTheFightHasEnded) {
    for (const bool heroFalls : {true, false}) {
        SCOPED_TRACE(heroFalls ? "the hero fell" : "the finish runs");
        SetupGame(h.world());
        GameData::SetItemCount(ItemType::Health, 2);
        GameData::SetItemCount(ItemType::Shield, 2);
        OpenLevel(1);
        h.Step();
        FightUntil([] { return BadLogic::bReady; }, 60 * 10);
        auto* bar = engine::FindObjectOfType<ItemControl>();
        auto* buttons = engine::FindObjectOfType<PlayerButtonConnect>();
        ASSERT_TRUE(bar && buttons);
        bar->UpdateItem();
        GameObject* hero = GameObject::FindWithTag("Player");
        auto* health = hero->GetComponent<HealthScript>();
        if (heroFalls) {
            health->health = 0;
            hero->GetComponent<RgContainer>()->Get(BodyID::Head)->gameObject()->GetComponent<BodyHit>()->Defeated();
        } else {
            health->health = health->maxHealth = 1e6f;
            // Every enemy of the line-up falls to a fatal hit until the last one's finish starts.
            FightUntil(
                [] {
                    if (HitHooks::Powing()) return true;
                    for (auto* s : StatusKv::Fighters())
                        if (s->classChar == ClassChar::Enemy && !s->bOver && s->gameObject()->activeInHierarchy()) {
                            s->GetComponent<HealthScript>()->health = 0;
                            s->GetComponent<RgContainer>()->Get(BodyID::Head)->gameObject()->GetComponent<BodyHit>()->Defeated();
                        }
                    return false;
                },
                60 * 60);
            ASSERT_TRUE(HitHooks::Powing());
            health->health = health->maxHealth / 2;
        }
        const float hp = health->health;
        for (int press = 0; press < 2; ++press) {
            for (size_t i = 0; i < 2; ++i) engine::ScriptedUI::Click(bar->btnItems[i].get());
            buttons->bBlockWp = buttons->bBlockSkill = false;  // as if a weapon were near and the swing ready
            buttons->ClickWeapon();
            buttons->ClickAttackWeapon();
            EXPECT_FALSE(buttons->bBlockWp);
            EXPECT_FALSE(buttons->bBlockSkill);
            h.Step(30);  // and again after the fight's end was posted
        }
        EXPECT_FLOAT_EQ(health->health, hp);
        EXPECT_FALSE(BadLogic::bShield);
        EXPECT_EQ(GameData::GetItemCount(ItemType::Health), 2);
        EXPECT_EQ(GameData::GetItemCount(ItemType::Shield), 2);
    }
}

namespace {

/// Fells every enemy of the line-up with the fatal hit's own step until the last one's fatal hit starts its
/// finish (the hero kept alive meanwhile); false when no finish started within a minute.
bool FellTheLineUp() {
    if (auto* hero = GameObject::FindWithTag("Player")) {
        auto* health = hero->GetComponent<HealthScript>();
        health->health = health->maxHealth = 1e6f;
    }
    FightUntil(
        [] {
            if (HitHooks::Powing()) return true;
            for (auto* s : StatusKv::Fighters())
                if (s->classChar == ClassChar::Enemy && !s->bOver && s->gameObject()->activeInHierarchy()) {
                    s->GetComponent<HealthScript>()->health = 0;
                    s->GetComponent<RgContainer>()->Get(BodyID::Head)->gameObject()->GetComponent<BodyHit>()->Defeated();
                }
            return false;
        },
        60 * 60);
    return HitHooks::Powing();
}

}  // namespace

// The last enemy's fatal hit: "FINISH HIM" and the last-hit button with its 3 s countdown of game time. A press
// launches the hero's skill at that enemy and its strike bursts it; an unpressed countdown finishes as without
// the button; either way one win is posted, also when the countdown runs out during a pressed finish.
TEST_F(FightTest, TheLastHitButtonLaunchesTheHerosSkillAtTheLastEnemy) {
    struct Case {
        const char* name;
        float timeScale;
        bool press;
    };
    for (const Case& c : {Case{"pressed", 1, true}, Case{"not pressed, half speed", 0.5f, false},
                          Case{"pressed at half speed", 0.5f, true}, Case{"not pressed, paused", 0, false}}) {
        SCOPED_TRACE(c.name);
        testkit::LogCapture log;
        SetupGame(h.world());
        HubLog hub{EventID::OnEndGame};
        OpenLevel(1);
        h.Step();
        FightUntil([] { return BadLogic::bReady; }, 60 * 10);
        ASSERT_TRUE(FellTheLineUp());
        auto* finish = CinematicLastHit::Instance();
        ASSERT_TRUE(finish);
        ASSERT_TRUE(finish->WaitingStarted());
        EXPECT_TRUE(log.Has("finish: the last hit waits"));
        auto* banner = engine::FindObjectOfType<UIFinishHim>();
        ASSERT_TRUE(banner);
        EXPECT_TRUE(banner->rectHim->gameObject()->activeSelf() || banner->rectHer->gameObject()->activeSelf());
        ASSERT_TRUE(finish->uiLastHit);
        engine::GameObject* button = finish->uiLastHit->rectbtn->gameObject();
        EXPECT_TRUE(button->activeInHierarchy());
        engine::Ref<engine::Transform> target = finish->target;
        ASSERT_TRUE(target);

        // The game runs at the case's speed (the fight's own slow motions set aside).
        auto frames = [&](double realSeconds) {
            for (int i = 0; i < int(realSeconds * 60 + 0.5); ++i) {
                engine::Time::timeScale = c.timeScale;
                h.Step();
            }
        };
        if (c.press) {
            frames(0.2);
            EXPECT_TRUE(engine::ScriptedUI::Click(button->GetComponent<engine::Button>()));
            frames(1 / 60.0);
            EXPECT_FALSE(button->activeInHierarchy());
            EXPECT_TRUE(log.Has("finish: the last hit launches the hero's skill at " + target->Root()->gameObject()->name));
            // The skill flies and strikes: the burst, then the one win; the countdown's end adds nothing.
            for (int i = 0; i < 60 * 12 && !finish->Finished(); ++i) frames(1 / 60.0);
            EXPECT_TRUE(finish->Finished());
            EXPECT_FALSE(log.Has("countdown ran out"));
            frames(9);
            EXPECT_EQ(hub.Count("OnEndGame:W"), 1);
        } else if (c.timeScale == 0) {
            frames(8);  // paused: the countdown stands still
            EXPECT_FALSE(finish->Finished());
            EXPECT_EQ(hub.Count("OnEndGame:W"), 0);
            EXPECT_TRUE(button->activeInHierarchy());
        } else {
            // 3 s of game time at half speed: 6 s of real time.
            frames(3 / c.timeScale - 0.3);
            EXPECT_FALSE(finish->Finished());
            EXPECT_TRUE(button->activeInHierarchy());
            frames(0.5);
            EXPECT_TRUE(finish->Finished());
            EXPECT_TRUE(log.Has("countdown ran out"));
            EXPECT_FALSE(button->activeInHierarchy());
            frames(3);
            EXPECT_EQ(hub.Count("OnEndGame:W"), 1);
        }
        engine::Time::timeScale = 1;
    }
}

// The last-hit button sits away from the movement joystick: on the side the settings held as the fight loaded,
// or the side they were switched to while it ran.
TEST_F(FightTest, TheLastHitButtonSitsAwayFromTheJoystick) {
    struct Case {
        const char* name;
        bool leftAtLoad;
        std::optional<bool> switchedTo;
    };
    for (const Case& c : {Case{"left", true, {}}, Case{"right", false, {}}, Case{"switched to the left", false, true},
                          Case{"switched to the right", true, false}}) {
        SCOPED_TRACE(c.name);
        SettingData::SetJoyLeft(c.leftAtLoad);
        SetupGame(h.world());
        OpenLevel(1);
        h.Step();
        FightUntil([] { return BadLogic::bReady; }, 60 * 10);
        if (c.switchedTo) {
            SettingData::SetJoyLeft(*c.switchedTo);
            PostEvent(EventID::ChangeSetting);
        }
        const bool left = c.switchedTo.value_or(c.leftAtLoad);
        ASSERT_TRUE(FellTheLineUp());
        auto* finish = CinematicLastHit::Instance();
        ASSERT_TRUE(finish && finish->uiLastHit);
        // Slot 0 (joystick on the left) is the bottom-right corner, slot 1 the bottom-left.
        auto* button = engine::RectTransform::Of(finish->uiLastHit->rectbtn->gameObject());
        EXPECT_FLOAT_EQ(button->anchorMin.x, left ? 1.f : 0.f);
    }
    SettingData::SetJoyLeft(true);
}

// The enemy's limb reflexes in a fight against a hero that does nothing: a fist darts out and snaps back within a
// quarter second of game time (a paused game holds it where it is), a foot pushes; the hero's limbs have none.
// Once the enemy is defeated, an opponent's limb inside their triggers starts neither.
TEST_F(FightTest, EnemyLimbReflexesPlayAndEndWithTheEnemy) {
    testkit::LogCapture log;
    AutoPlay::bEnabled = false;
    SetupGame(h.world());
    OpenLevel(3);
    h.Step();
    FightUntil([] { return BadLogic::bReady; }, 60 * 10);
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_TRUE(hero);
    auto* heroHealth = hero->GetComponent<HealthScript>();
    heroHealth->health = heroHealth->maxHealth = 1e6f;  // a long fight
    EXPECT_TRUE(hero->GetComponentsInChildren<AutoAttack>(true).empty());
    EXPECT_TRUE(hero->GetComponentsInChildren<TriggerAttack>(true).empty());
    auto darts = engine::FindObjectsOfType<AutoAttack>();
    auto pushes = engine::FindObjectsOfType<TriggerAttack>();
    ASSERT_EQ(darts.size(), 2u);  // both fists
    ASSERT_EQ(pushes.size(), 2u);  // both feet
    GameObject* enemy = darts[0]->transform()->Root()->gameObject();

    AutoAttack* dart = nullptr;
    bool pushed = false;
    FightUntil(
        [&] {
            for (auto* t : pushes) pushed = pushed || t->attacked;
            for (auto* a : darts)
                if (a->attacked && !a->rg2d->IsKinematic()) dart = a;
            return dart != nullptr;
        },
        60 * 30);
    ASSERT_TRUE(dart) << "no fist ever darted";
    EXPECT_EQ(dart->transform()->Parent(), enemy->transform());  // free under the fighter's root
    EXPECT_TRUE(dart->hitShape->enabled);

    BadLogic::PAUSE();
    ASSERT_EQ(engine::Time::timeScale, 0);
    const Vec2 at = dart->transform()->Position();
    FightUntil([] { return false; }, 60);
    EXPECT_FALSE(dart->rg2d->IsKinematic()) << "a paused game ran the dart on";
    EXPECT_NEAR(Vec2::Distance(dart->transform()->Position(), at), 0, 1e-4f);
    BadLogic::UNPAUSE();
    const double resumed = engine::Time::time;  // game time: a hit's slow motion stretches it
    FightUntil([&] { return dart->rg2d->IsKinematic(); }, 60 * 2);
    EXPECT_LE(engine::Time::time - resumed, 0.25 + 2 * engine::Time::kFixedStep);
    EXPECT_NE(dart->transform()->Parent(), enemy->transform());  // back on its hand
    EXPECT_FALSE(dart->hitShape->enabled);
    FightUntil(
        [&] {
            for (auto* t : pushes) pushed = pushed || t->attacked;
            return pushed;
        },
        60 * 30);
    EXPECT_TRUE(pushed) << "no foot ever pushed";

    // Defeated: the enemy's health runs out.
    auto* enemyHealth = enemy->GetComponent<HealthScript>();
    enemyHealth->ChangeHealth(enemyHealth->health + 1);
    FightUntil([] { return false; }, 60 * 2);  // every rest is over
    engine::Collider2D* head = nullptr;
    for (auto* part : Limbs(hero))
        if (part->bodyId == BodyID::Head) head = part->colls[0].get();
    ASSERT_TRUE(head);
    for (auto* a : darts) {
        ASSERT_FALSE(a->attacked);
        a->OnTriggerStay2D(head);
        EXPECT_FALSE(a->attacked);
    }
    for (auto* t : pushes) {
        ASSERT_FALSE(t->attacked);
        t->OnTriggerStay2D(head);
        EXPECT_FALSE(t->attacked);
    }
}

// The bot plays the HUD's weapon buttons: a weapon gift lying by the hero is taken with WEAPON, and SWING swings
// the arm once an enemy is close; the swing's cool-down then holds the button.
TEST_F(FightTest, TheBotPressesWeaponAndSwingWhenTheyHelp) {
    testkit::LogCapture log;
    AutoPlay::bEnabled = true;
    SetupGame(h.world());
    OpenLevel(1);
    h.Step();
    FightUntil([] { return BadLogic::bReady; }, 60 * 10);
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_TRUE(hero);
    for (auto* s : StatusKv::Fighters())  // a long fight
        s->GetComponent<HealthScript>()->health = s->GetComponent<HealthScript>()->maxHealth = 1e6f;
    // Without the enemy's limb reflexes, whose punches and kicks would knock the gift about: this is about the
    // hero's buttons.
    for (auto* a : engine::FindObjectsOfType<AutoAttack>()) h.world().DestroyImmediate(a->gameObject());
    for (auto* t : engine::FindObjectsOfType<TriggerAttack>()) h.world().DestroyImmediate(t->gameObject());
    auto* buttons = engine::FindObjectOfType<PlayerButtonConnect>();
    ASSERT_TRUE(buttons);
    // On the floor behind the hero: within the pick assist's reach, out of the hands' own.
    GameObject* gift = WeaponManager::Instance->SpawnWeapon(
        engine::Vec2{hero->transform()->Position().x - 3.5f, MainScene::kFloorTop + 0.5f}, WeaponID::W8, false);
    ASSERT_TRUE(gift);
    engine::Ref<WeaponControl> weapon(gift->GetComponent<WeaponControl>());
    bool offered = false;
    FightUntil(
        [&] {
            offered = offered || !buttons->bBlockWp;
            return log.Has("bot: presses SWING") && weapon && weapon->gameObject()->tag == "WofP";
        },
        60 * 30);
    EXPECT_TRUE(offered);
    AutoPlay::bEnabled = false;
    EXPECT_TRUE(log.Has("bot: presses WEAPON"));
    EXPECT_TRUE(log.Has("bot: presses SWING"));
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->gameObject()->tag, "WofP");  // the hero holds the gift
}
