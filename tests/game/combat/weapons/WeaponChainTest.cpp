// The chained second part of a weapon (the flail W4): asleep and carried while the weapon is free, hanging from
// its chain and swinging with the weapon once it is ready in a hand, striking through the limbs' damage path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/combat/weapons/WeaponConnect.h"
#include "game/combat/weapons/WeaponTestKit.h"
#include "game/fight/levels/LevelData.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/hits/BodyHit.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/TutorialData.h"
#include "support/LogCapture.h"

using namespace weapontest;
using namespace game;
using fighttest::FightTest;

namespace {

/// Root to the far end of the flail's part when its chain hangs straight: grip to blade end, the links, the part.
float ChainReach(const WeaponConnect& part) {
    return part.ropes.size() * 0.5f + 0.95f + 0.3f;
}

float Distance(engine::Vec2 a, engine::Vec2 b) { return (a - b).Length(); }

}  // namespace

class ChainTest : public WeaponTest {
protected:
    /// Runs frames until the weapon is ready in the hand; false after `limit` real seconds.
    bool UntilReady(GameObject* w, double limit = 5) {
        for (int i = 0; i < int(limit * 60); ++i) {
            if (Control(w)->bReady && Control(w)->bPicked) return true;
            h.Step();
        }
        return false;
    }
};

TEST_F(ChainTest, PartSleepsWhileFreeHangsAndSwingsWhenReadyAndSleepsAgainOnDrop) {
    Hand hand = MakeHand(ClassChar::Enemy, {0, 0}, false, 10);
    GameObject* w = MakeWeapon(WeaponID::W4, {0.5f, 0});
    ASSERT_TRUE(w);
    h.Step();
    WeaponConnect* part = Control(w)->wConnect.get();
    ASSERT_TRUE(part);
    ASSERT_EQ(part->ropes.size(), 2u);
    const engine::Vec2 rest = part->transform()->LocalPosition();
    EXPECT_FALSE(part->rg2d->Simulated());
    EXPECT_EQ(part->gameObject()->tag, "Weapon");
    EXPECT_EQ(part->gameObject()->layer(), engine::Layers::NameToLayer("WeaponIdle"));

    // Gripped: the part takes the side and the weapon's attack, but sleeps while the weapon turns into the hand.
    for (int i = 0; i < 60 && !Control(w)->bPicked; ++i) h.Step();
    ASSERT_TRUE(Control(w)->bPicked);
    EXPECT_EQ(part->gameObject()->tag, "WofE");
    EXPECT_EQ(part->_Antitag, "WofP");
    EXPECT_FLOAT_EQ(part->cacheATK->ATK, Control(w)->cacheAT->ATK);
    EXPECT_FLOAT_EQ(part->cacheATK->ATK, 10 + 10 * Control(w)->ATKBonus / 100);
    EXPECT_FALSE(part->rg2d->Simulated());
    for (auto& rope : part->ropes) EXPECT_EQ(rope->gameObject()->layer(), engine::Layers::NameToLayer("WofE"));

    // Ready: the part wakes and hangs below the hand, on its chain.
    ASSERT_TRUE(UntilReady(w));
    h.Step();
    EXPECT_TRUE(part->rg2d->Simulated());
    EXPECT_FALSE(part->rg2d->IsKinematic());
    RunFrames(1.5);
    engine::Vec2 root = w->transform()->Position(), at = part->transform()->Position();
    EXPECT_LT(at.y, root.y - 1) << "the part hangs";
    EXPECT_LT(Distance(at, root), ChainReach(*part) + 0.3f);

    // The hand swings to the right: the part follows on its chain and trails behind.
    auto* handBody = hand.limb->GetComponent<engine::Rigidbody2D>();
    handBody->SetVelocity({8, 0});
    float lag = 0, farthest = 0;
    for (int i = 0; i < 30; ++i) {
        h.Step();
        root = w->transform()->Position();
        at = part->transform()->Position();
        lag = std::max(lag, root.x - at.x);
        farthest = std::max(farthest, Distance(at, root));
    }
    handBody->SetVelocity({});
    EXPECT_GT(at.x, 2) << "the part came along";
    EXPECT_GT(lag, 0.3f) << "the part trails its weapon";
    EXPECT_LT(farthest, ChainReach(*part) + 0.5f) << "the chain holds together";

    // Dropped: asleep again, back in its resting place on the weapon, free.
    Control(w)->Drop();
    EXPECT_FALSE(part->rg2d->Simulated());
    EXPECT_TRUE(part->rg2d->IsKinematic());
    EXPECT_FALSE(part->bPicked);
    EXPECT_EQ(part->transform()->LocalPosition(), rest);
    EXPECT_EQ(part->gameObject()->tag, "Weapon");
    EXPECT_EQ(part->gameObject()->layer(), engine::Layers::NameToLayer("WeaponIdle"));
    for (auto& rope : part->ropes) {
        EXPECT_TRUE(rope->rg2d->IsKinematic());
        EXPECT_FALSE(rope->hj2d->enabled);
    }
}

// A limb of the other side touching the part: it is pushed, the part's lock holds 0.25 s of game time, the weapon
// itself counts no wear.
TEST_F(ChainTest, PartClashLocksForAQuarterSecondOfGameTimeAndWearsNothing) {
    for (float scale : {0.5f, 0.f}) {
        Hand hand = MakeHand(ClassChar::Enemy, {0, 0});
        GameObject* w = MakeWeapon(WeaponID::W4, {0.5f, 0});
        ASSERT_TRUE(UntilReady(w));
        RunFrames(1);
        WeaponConnect* part = Control(w)->wConnect.get();
        ASSERT_TRUE(part && part->rg2d->Simulated());

        int pushes = 0;
        auto* fist = GameObject::Create("Fist");
        fist->tag = "Attack";
        fist->SetLayer(engine::Layers::NameToLayer("Body"));
        auto* body = fist->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        fist->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        fist->AddComponent<CacheCollision>()->onCollision = [&](engine::Vec2) { ++pushes; };
        fist->transform()->SetPosition(part->transform()->Position());
        h.Step();
        h.Step();
        ASSERT_EQ(pushes, 1) << scale;
        EXPECT_TRUE(part->cacheCollision->collisioned);
        EXPECT_EQ(Control(w)->countDame, 0);
        h.world().DestroyImmediate(fist);
        engine::Time::timeScale = scale;
        RunFrames(0.2);
        EXPECT_TRUE(part->cacheCollision->collisioned) << scale;
        RunFrames(0.4);
        EXPECT_EQ(part->cacheCollision->collisioned, scale == 0) << scale;
        engine::Time::timeScale = 1;
        h.world().DestroyImmediate(w);  // held: a child of the hand, so before the hand
        h.world().DestroyImmediate(hand.root);
        h.world().DestroyImmediate(hand.arm->gameObject());
    }
}

namespace {

void OpenLevel(int level) {
    CharacterData::SetCurrentCharacterID("C1");
    TutorialData::SetbStartTutorial(false);
    LevelData::SetLevelPlay(level);
    LevelData::CurrentLevel = std::make_shared<LEVEL>(LEVEL{"map1", 1, MODE::Normal, level});
    engine::SceneManager::LoadScene("Main");
}

/// Frames of the running game until `done`, at most `limit`.
template <class F>
bool FightUntil(F done, int limit) {
    for (int n = 0; n < limit; ++n) {
        if (done()) return true;
        engine::World::Current()->Frame(testkit::Harness::kFrame);
    }
    return done();
}

/// The flail of map 1's level 5, once its enemy holds it ready (the hero keeps its hands off it).
engine::Ref<WeaponControl> EnemyFlail() {
    auto weapons = engine::FindObjectsOfType<WeaponControl>();
    if (weapons.size() != 1) return {};
    engine::Ref<WeaponControl> weapon(weapons[0]);
    GameObject* hero = GameObject::FindWithTag("Player");
    if (!hero) return {};
    FightUntil(
        [&] {
            for (auto* hand : hero->GetComponentsInChildren<TriggerWeapon>(true)) hand->blocked = true;
            return weapon && weapon->bPicked && weapon->bReady && weapon->gameObject()->tag == "WofE";
        },
        60 * 20);
    return weapon && weapon->bReady && weapon->wConnect ? weapon : engine::Ref<WeaponControl>{};
}

}  // namespace

// In a real fight the enemy's flail part pressed onto the hero deals damage through the limbs' damage path, as
// long as its holder stands; once the holder is defeated the same part deals nothing.
TEST_F(FightTest, FlailPartStrikesTheHeroUntilItsHolderIsDefeated) {
    testkit::LogCapture log;
    SetupGame(h.world());
    OpenLevel(5);
    h.Step();
    engine::Ref<WeaponControl> weapon = EnemyFlail();
    ASSERT_TRUE(weapon) << "the enemy never held its flail ready";
    engine::Ref<WeaponConnect> part(weapon->wConnect);
    GameObject* hero = GameObject::FindWithTag("Player");
    GameObject* enemy = weapon->transform()->Root()->gameObject();
    auto* heroHealth = hero->GetComponent<HealthScript>();
    heroHealth->health = heroHealth->maxHealth = 1e6f;
    auto* heroBody = hero->GetComponent<RgContainer>();
    int partHits = 0;
    auto strike = part->cacheATK->onAttack;
    part->cacheATK->onAttack = [&, strike](engine::Vec2 v) {
        ++partHits;
        strike(v);
    };
    auto press = [&](int frames) {
        for (int i = 0; i < frames && part; ++i) {
            const BodyID aim = i % 2 ? BodyID::Head : BodyID::BodyT;
            part->rg2d->SetPosition(heroBody->Get(aim)->Position());
            weapon->rg2d->SetPosition(heroBody->Get(aim)->Position() + engine::Vec2{0, 2});
            h.Step();
        }
    };

    press(120);
    EXPECT_GT(partHits, 0) << "the part never struck the hero";
    EXPECT_LT(heroHealth->health, 1e6f);
    EXPECT_TRUE(log.Has("hit: " + enemy->name + " ")) << log.Text();
    EXPECT_NE(log.Text().find(" WEAPON "), std::string::npos);

    // The holder falls the way a fatal hit fells it.
    enemy->GetComponent<HealthScript>()->health = 0;
    enemy->GetComponent<RgContainer>()->Get(BodyID::Head)->gameObject()->GetComponent<BodyHit>()->Defeated();
    ASSERT_TRUE(enemy->GetComponent<StatusKv>()->bOver);
    const float health = heroHealth->health;
    const int hits = partHits, logged = log.Count("hit: " + enemy->name + " ");
    press(120);
    EXPECT_FLOAT_EQ(heroHealth->health, health);
    EXPECT_EQ(partHits, hits);
    EXPECT_EQ(log.Count("hit: " + enemy->name + " "), logged);
}

// The bot takes the flail lying by the hero and fights with it: the part swings around the weapon (its side of
// the weapon changes) and lands blows, while the chain holds. Both fighters are made to last.
TEST_F(FightTest, TheBotFightsWithTheFlailItPicksUp) {
    testkit::LogCapture log;
    AutoPlay::bEnabled = true;
    SetupGame(h.world());
    OpenLevel(5);
    h.Step();
    auto weapons = engine::FindObjectsOfType<WeaponControl>();
    ASSERT_EQ(weapons.size(), 1u);
    engine::Ref<WeaponControl> weapon(weapons[0]);
    engine::Ref<WeaponConnect> part(weapon->wConnect);
    ASSERT_TRUE(part);
    int partHits = 0;
    bool wrapped = false, left = false, right = false;
    std::vector<float> reach;
    FightUntil(
        [&] {
            if (!weapon || !part) return true;
            // Both fighters last: the fight goes on until the flail has shown its swing.
            for (auto* health : engine::FindObjectsOfType<HealthScript>())
                if (health->maxHealth < 1e5f) health->health = health->maxHealth = 1e6f;
            if (!wrapped && part->cacheATK->onAttack) {
                auto strike = part->cacheATK->onAttack;
                part->cacheATK->onAttack = [&, strike](engine::Vec2 v) {
                    ++partHits;
                    strike(v);
                };
                wrapped = true;
            }
            if (weapon->bReady && weapon->bPicked && weapon->gameObject()->tag == "WofP" && part->rg2d->Simulated()) {
                engine::Vec2 d = part->transform()->Position() - weapon->transform()->Position();
                reach.push_back(d.Length());
                (d.x < -0.5f ? left : right) |= std::fabs(d.x) > 0.5f;
            }
            return partHits > 0 && left && right;
        },
        60 * 60);
    AutoPlay::bEnabled = false;
    ASSERT_TRUE(part);
    EXPECT_TRUE(log.Has("WeaponPick Connect Hand"));
    EXPECT_GT(partHits, 0) << "the bot's flail part never landed a blow";
    EXPECT_TRUE(left && right) << "the part never swung from one side of the weapon to the other";
    ASSERT_FALSE(reach.empty());
    std::sort(reach.begin(), reach.end());
    // A hard blow may stretch the chain for a moment; it hangs at its length and never flies apart.
    EXPECT_LT(reach[reach.size() * 9 / 10], ChainReach(*part) + 0.3f) << "the chain hangs stretched";
    EXPECT_LT(reach.back(), 2 * ChainReach(*part)) << "the chain came apart";
}

// The chain entries of the weapons' looks are read through checked paths: a bad link count leaves the weapon
// without a second part, a bad number keeps its default, and each is logged with the weapon and the field.
TEST_F(ChainTest, BadChainEntriesAreLoggedAndFallBack) {
    testkit::TempDir dir;
    const std::string oldRoot = engine::Resources::Root();
    std::filesystem::create_directories(std::filesystem::path(dir.path) / "WeaponPrefabs");
    std::ofstream(std::filesystem::path(dir.path) / "WeaponPrefabs" / "Looks.json") << R"({"weapons": {
        "W1": {"chain": {"links": 0}},
        "W2": {"chain": "long"},
        "W4": {"chain": {"links": 2, "linkLength": "far", "radius": 9, "colour": 3}},
        "W10": {"chain": {"links": 3, "linkLength": 0.4}}}})";
    engine::Resources::UnloadAll();
    engine::Resources::SetRoot(dir.path);
    testkit::LogCapture log;
    struct Case {
        WeaponID id;
        size_t links;
        const char* logged;
    };
    for (const Case& c : {Case{WeaponID::W1, 0, "W1.chain.links"}, Case{WeaponID::W2, 0, "W2.chain is not an object"},
                          Case{WeaponID::W4, 2, "W4.chain.linkLength"}, Case{WeaponID::W10, 3, nullptr}}) {
        GameObject* w = MakeWeapon(c.id, {0, 0});
        ASSERT_TRUE(w) << Name(c.id);
        WeaponConnect* part = w->GetComponentInChildren<WeaponConnect>();
        EXPECT_EQ(part ? part->ropes.size() : 0u, c.links) << Name(c.id);
        EXPECT_EQ(Control(w)->wConnect.get(), part);
        if (c.logged) {
            EXPECT_TRUE(log.Has(c.logged)) << c.logged << "\n" << log.Text();
        }
        if (c.id == WeaponID::W4) {
            EXPECT_TRUE(log.Has("W4.chain.radius")) << log.Text();
            EXPECT_TRUE(log.Has("W4.chain.colour")) << log.Text();
            // Defaults: links of 0.3, a part of radius 0.3 below the blade's end.
            EXPECT_NEAR(part->transform()->LocalPosition().y, -0.15f - 1.4f - 2 * 0.3f - 0.3f, 1e-4f);
        }
        h.world().DestroyImmediate(w);
    }
    EXPECT_FALSE(log.Has("W10.chain"));
    engine::Resources::UnloadAll();
    engine::Resources::SetRoot(oldRoot);
}
