// Battle effects: particles at points, pooled floating texts on real time, blood sprays, the win effect,
// the side markers, and the designer data they are built from.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRecipe.h"
#include "engine/render/WorldText.h"
#include "game/fighters/view/BloodBreak.h"
#include "game/fighters/view/EffectManager.h"
#include "game/fighters/view/EffectTemplates.h"
#include "game/fighters/view/Mrk.h"
#include "game/fighters/view/TextMeshScript.h"
#include "support/GameHarness.h"

using namespace game;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Sets up one battle scene per test. The harness `h` is declared before `m`, so it is built first
// and the world exists by the time the constructor body makes objects. `m` stays null when the
// manager can't be instantiated, and tests that use it then have nothing to work on.
struct Effects {
    testkit::GameHarness h;
    EffectManager* m = nullptr;

    Effects() {
        // The templates go in before the first Instantiate, which asks for the manager by one of
        // their paths.
        RegisterEffectTemplates();
        GameObject* go = engine::Instantiate(EffectPaths::kEffectManager);
        m = go ? go->GetComponent<EffectManager>() : nullptr;
        h.Step();  // starts: the pools fill, the instance is published
    }
    /// The pool's instances in use now.
    static std::vector<GameObject*> InUse(ObjectPool* pool) {
        std::vector<GameObject*> out;
        // Walks the pool's own list, skipping empty entries. An instance counts as in use while
        // its object is active, so the result is a snapshot: call this again after stepping.
        for (auto& r : pool->listGo)
            if (r && r->activeSelf()) out.push_back(r.get());
        return out;
    }
    static engine::WorldText* Text(GameObject* go) { return go->GetComponent<engine::WorldText>(); }
};

// Compares channel by channel with a tolerance of 0.001, finer than one step of an 8-bit colour
// (1/255, about 0.004), so a colour that is one step off still fails.
void ExpectColor(Color got, Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-3) << what;
    EXPECT_NEAR(got.g, want.g, 1e-3) << what;
    EXPECT_NEAR(got.b, want.b, 1e-3) << what;
    EXPECT_NEAR(got.a, want.a, 1e-3) << what;
}

}  // namespace

// The amount is rounded before the text is chosen: 11.6 shows as -12, while 0.3 rounds to 0 and
// reads Miss. A miss outranks a critical, so a critical of 0 is a plain white Miss from the
// ordinary pool.
TEST(BattleEffects, DamageTextsSayWhatHappenedInTheirColours) {
    struct Case {
        float dame;
        bool player, critical;
        const char* text;
        Color color;
        // True when the text must come from textHit, false for textDame. In the table only a
        // critical that does damage uses textHit.
        bool fromHitPool;
    } cases[] = {
        {0, true, false, "Miss", Color::Red(), false},       {0, false, false, "Miss", Color::White(), false},
        {0, false, true, "Miss", Color::White(), false},     {12, false, false, "-12", Color::White(), false},
        {12, true, false, "-12", Color::Red(), false},       {12, false, true, "Critical -12", Color::Green(), true},
        {11.6f, false, false, "-12", Color::White(), false}, {0.3f, false, false, "Miss", Color::White(), false},
    };
    for (auto& c : cases) {
        // A fresh scene per case leaves no text from the case before, which the count of exactly
        // one below relies on.
        Effects e;
        ASSERT_EQ(EffectManager::Instance.get(), e.m);
        e.m->TextDame({1, 2}, c.dame, c.player, c.critical);
        auto dame = Effects::InUse(e.m->textDame.get()), hit = Effects::InUse(e.m->textHit.get());
        // The sum proves that one text was shown in total. If it came from the wrong pool, at(0)
        // below throws on the empty list and the test fails.
        ASSERT_EQ(dame.size() + hit.size(), 1u) << c.text;
        GameObject* go = c.fromHitPool ? hit.at(0) : dame.at(0);
        EXPECT_EQ(Effects::Text(go)->text, c.text);
        ExpectColor(Effects::Text(go)->color, c.color, c.text);
        // Checked without a step in between: the text stands at the asked point as soon as the
        // call returns.
        EXPECT_EQ(go->transform()->Position(), Vec2(1, 2));
    }
}

// The steps below are frames of 1/60 s. The text climbs 6 units in two halves, the first at full
// opacity and the second fading, and it is released on arrival, not when it turns invisible.
TEST(BattleEffects, ADamageTextRisesAndFadesOnRealTimeThenGoesBackToItsPool) {
    Effects e;
    engine::Time::timeScale = 0;  // paused: texts keep their pace
    e.m->TextDame({0, 0}, 7, false, false);
    GameObject* go = Effects::InUse(e.m->textDame.get()).at(0);
    auto* text = Effects::Text(go);
    e.h.Step(18);  // 0.3 s: the first rise of 3 units at 10 a second
    EXPECT_NEAR(go->transform()->Position().y, 3, 1e-3);
    EXPECT_FLOAT_EQ(text->color.a, 1);
    e.h.Step(6);  // 0.1 s into the second rise
    EXPECT_NEAR(go->transform()->Position().y, 3.5f, 0.02f);
    EXPECT_NEAR(text->color.a, 1 - 0.1f / 0.25f, 0.05f);
    // 16 frames into the second rise is 0.27 s, past the 0.25 s fade. The height is then only
    // about 4.3 of 6, so the text is fully transparent but still active.
    e.h.Step(10);
    EXPECT_EQ(text->color.a, 0);
    EXPECT_TRUE(go->activeSelf());
    // Makes 37 frames of the second rise in all, one more than the 36 that 0.6 s needs, which
    // leaves room for rounding in the summed frame times.
    e.h.Step(21);  // 0.6 s for the second rise of 3 at 5 a second
    EXPECT_NEAR(go->transform()->Position().y, 6, 1e-3);
    EXPECT_FALSE(go->activeSelf());

    e.m->TextDame({0, 0}, 8, false, false);  // the same instance again, opaque
    EXPECT_EQ(Effects::InUse(e.m->textDame.get()).at(0), go);
    EXPECT_FLOAT_EQ(text->color.a, 1);
    // Still three instances after two texts: the second call reused a free one and the pool did
    // not grow.
    EXPECT_EQ(e.m->textDame->listGo.size(), 3u);
}

TEST(BattleEffects, APlainGainTextRisesWhiteWithoutFadingOnRealTime) {
    testkit::GameHarness h;
    auto* go = GameObject::Create("TextCoin");
    // Starts green so that the white found later must have been set by SexTextNormal.
    go->AddComponent<engine::WorldText>()->color = Color::Green();
    auto* script = go->AddComponent<TextMeshScript>();
    h.Step();
    engine::Time::timeScale = 0.5f;  // slowed: the text keeps its real-time pace
    script->SexTextNormal({2, 1}, "+50");
    auto* text = go->GetComponent<engine::WorldText>();
    EXPECT_EQ(text->text, "+50");
    ExpectColor(text->color, Color::White(), "gain text");
    // From y = 1 the text reaches 4. On scaled time it would have covered half of that and stood
    // at 2.5.
    h.Step(18);  // 0.3 s: half the rise range (3 units) at 10 a second
    EXPECT_NEAR(go->transform()->Position().y, 4, 1e-3);
    h.Step(30);  // 0.5 s of the second half at 5 a second
    EXPECT_NEAR(go->transform()->Position().y, 6.5f, 0.02f);
    EXPECT_FLOAT_EQ(text->color.a, 1);
    EXPECT_TRUE(go->activeSelf());
    // 37 frames in the second half, where 3 units at 5 a second take 36, so the text has arrived
    // at 1 + 6 = 7.
    h.Step(7);
    EXPECT_NEAR(go->transform()->Position().y, 7, 1e-3);
    EXPECT_EQ(go->transform()->Position().x, 2);
    EXPECT_FALSE(go->activeSelf());  // back to its pool
    // The time scale is a static value, so it is set back before the test ends.
    engine::Time::timeScale = 1;
}

TEST(BattleEffects, ARisingTextSeesEveryChangeOfWhatItHangsFrom) {
    // Each frame the text steps towards its world target from where it is in the world now: a move of the
    // text, its parent or an ancestor, or a new parent, made during the rise is seen at the next step.
    struct Case {
        const char* change;
        // Receives all four transforms so that the cases share one signature; each case touches
        // only those it needs.
        std::function<void(engine::Transform* text, engine::Transform* parent, engine::Transform* top,
                           engine::Transform* other)>
            apply;
    };
    const std::vector<Case> cases = {
        {"parent moved", [](auto*, auto* p, auto*, auto*) { p->SetLocalPosition({3, -2}); }},
        {"parent turned", [](auto*, auto* p, auto*, auto*) { p->SetLocalRotation(40); }},
        {"ancestor scaled", [](auto*, auto*, auto* t, auto*) { t->SetLocalScale({2, 0.5f}); }},
        {"ancestor moved", [](auto*, auto*, auto* t, auto*) { t->SetPosition({-4, 1}); }},
        {"new parent", [](auto* x, auto*, auto*, auto* o) { x->SetParent(o, false); }},
        {"no parent", [](auto* x, auto*, auto*, auto*) { x->SetParent(nullptr, false); }},
        {"text moved", [](auto* x, auto*, auto*, auto*) { x->SetLocalPosition({1, 1}); }},
    };
    for (const Case& c : cases) {
        testkit::GameHarness h;
        auto* top = GameObject::Create("Top");
        // The top object is off the origin so that local and world positions of the text differ; a
        // step worked out in local space would then miss the expected point.
        top->transform()->SetPosition({1, 0});
        auto* parent = GameObject::Create("Pool", top->transform());
        auto* other = GameObject::Create("Other");
        other->transform()->SetPosition({5, 5});
        other->transform()->SetLocalRotation(-30);
        auto* go = GameObject::Create("TextDame", parent->transform());
        go->AddComponent<engine::WorldText>();
        auto* script = go->AddComponent<TextMeshScript>();
        h.Step();
        engine::Time::timeScale = 0.5f;
        script->SetText({0, 0}, "-5", false, false);
        // Gets the rise under way before the change, so the change lands in the middle of it.
        h.Step(3);
        engine::Transform* t = go->transform();
        c.apply(t, parent->transform(), top->transform(), other->transform());
        // The first pass shows that the change is picked up in the very next frame, the second
        // that the text goes on from its new place.
        for (int f = 0; f < 2; ++f) {
            // The position is read after the change and before the step, because the expected move
            // starts from there. The target is read again in each pass as well.
            Vec2 from = t->Position(), d = script->v3Target - from;
            // One frame's travel along the straight line to the target. For d = (3, 4) the length
            // is 5, so the text moves (0.6, 0.8) times kSpeedDame / 60. This holds only while the
            // target is farther away than one frame's travel.
            Vec2 want = from + d * (TextMeshScript::kSpeedDame / 60.f / d.Length());
            h.Step();
            EXPECT_NEAR(t->Position().x, want.x, 1e-4) << c.change;
            EXPECT_NEAR(t->Position().y, want.y, 1e-4) << c.change;
        }
        engine::Time::timeScale = 1;
    }
}

TEST(BattleEffects, PoolsGrowWhenEveryTextIsInUse) {
    Effects e;
    // Five texts without a step between them, so none can return in time to be reused and the pool
    // must go beyond its first three instances.
    for (int i = 0; i < 5; ++i) e.m->TextDame({float(i), 0}, 5, false, false);
    EXPECT_EQ(Effects::InUse(e.m->textDame.get()).size(), 5u);
    // A damage text lives 0.3 + 0.6 = 0.9 s, so all five are back after 1.2 s. The instances that
    // were added stay in the pool for later use.
    e.h.AdvanceSeconds(1.2);
    EXPECT_EQ(Effects::InUse(e.m->textDame.get()).size(), 0u);
    EXPECT_EQ(e.m->textDame->listGo.size(), 5u);
}

TEST(BattleEffects, HitNamesAtMostOncePerRealSecond) {
    Effects e;
    // At a tenth of normal speed, the 62 frames of this test are about 0.1 s of scaled time. The
    // second name could not appear by then if the block ran on scaled time.
    engine::Time::timeScale = 0.1f;
    e.m->TextLogKill({2, 1}, "Head Fist");
    auto shown = Effects::InUse(e.m->textLogKill.get());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Effects::Text(shown[0])->text, "Head Fist");
    // The name appears one unit above the point that was passed in: y = 1 becomes 2.
    EXPECT_EQ(shown[0]->transform()->Position(), Vec2(2, 2));
    ExpectColor(Effects::Text(shown[0])->color, *engine::ColorFromJson("#FFD23C"), "the template's colour");
    e.h.Step(9);  // 0.15 s: 3 units at 20 a second
    EXPECT_NEAR(shown[0]->transform()->Position().y, 5, 1e-3);
    // 30 frames since the first name. It is still on screen, so a second name let through here
    // would raise the count to 2.
    e.h.Step(21);
    e.m->TextLogKill({0, 0}, "Arm Leg");  // 0.5 s later: dropped
    EXPECT_EQ(Effects::InUse(e.m->textLogKill.get()).size(), 1u);
    // 62 frames in all, about 1.03 s, just past the block.
    e.h.Step(32);
    e.m->TextLogKill({0, 0}, "Arm Leg");  // past 1 s
    auto now = Effects::InUse(e.m->textLogKill.get());
    ASSERT_EQ(now.size(), 1u);  // the first one has gone by now
    EXPECT_EQ(Effects::Text(now[0])->text, "Arm Leg");
    EXPECT_FLOAT_EQ(Effects::Text(now[0])->color.a, 1);  // hit names never fade
}

TEST(BattleEffects, ParticlesPlayWhereTheyAreAsked) {
    Effects e;
    using Play = void (EffectManager::*)(Vec2);
    // Pairs a play method with the particle system it must start, both as pointers to members, so
    // one loop can check them all on the same manager.
    struct Case {
        Play op;
        engine::Ref<engine::ParticleSystem> EffectManager::*system;
    } cases[] = {
        {&EffectManager::PlaySmoke, &EffectManager::parSmoke},
        {&EffectManager::PlaySmokeWeapon, &EffectManager::parSmokeWeapon},
        {&EffectManager::PlayerPickWp, &EffectManager::parSPickWp},
        {&EffectManager::PlayerParHealth, &EffectManager::parsHealth},
        {&EffectManager::PlayerParShield, &EffectManager::parsShield},
        {&EffectManager::PlayerParAttack, &EffectManager::parsAttack},
        {&EffectManager::PlayerParWeapon, &EffectManager::parsWeapon},
    };
    float x = 0;
    for (auto& c : cases) {
        auto* ps = (e.m->*c.system).get();
        ASSERT_NE(ps, nullptr);
        // Idle before the call, so the playing state seen after the step must come from this call.
        EXPECT_FALSE(ps->isPlaying());
        (e.m->*c.op)({x, 3});
        e.h.Step();
        EXPECT_TRUE(ps->isPlaying()) << ps->gameObject()->name;
        EXPECT_GT(ps->particleCount(), 0) << ps->gameObject()->name;
        EXPECT_EQ(ps->transform()->Position(), Vec2(x, 3));
        // Each system gets its own point: (0, 3), then (1, 3) and so on. One that ignored its
        // argument would not match.
        x += 1;
    }
}

TEST(BattleEffects, BloodTakesTheHitColourOpaque) {
    Effects e;
    // Stops here if the child system is absent, since the loop below dereferences it.
    ASSERT_TRUE(e.m->parSChilBloodA);
    // The alpha of 0.3 must not reach the particles: red, green and blue are taken over and alpha
    // becomes 1.
    e.m->PlayBloodA({1, 1}, Color{0.2f, 0.9f, 0.1f, 0.3f});
    for (auto* ps : {e.m->parBloodA.get(), e.m->parSChilBloodA.get()}) {
        ExpectColor(ps->startColor, Color{0.2f, 0.9f, 0.1f, 1}, ps->gameObject()->name);
        EXPECT_TRUE(ps->isPlaying());
    }
    EXPECT_LT(e.m->parBloodA->endColor.a, 0.01f);  // still fades out over its life
    e.m->PlayBloodEnd({0, 0}, Color{0.5f, 0, 0, 0});
    ExpectColor(e.m->parBloodEnd->startColor, Color{0.5f, 0, 0, 1}, "parBloodEnd");
}

TEST(BattleEffects, ABloodSprayRidesTheLimbAndComesBackToItsPool) {
    Effects e;
    auto* limb = GameObject::Create("LegL")->transform();
    limb->SetPosition({5, 0});
    e.m->PlayBloodA({0, 0}, Color::Red());
    // The point is one unit above the limb, an offset the spray must keep while it follows. The
    // call also replays the burst at that point without recolouring it, so the burst stays red
    // while the spray is blue.
    e.m->GetBloodBreak(limb, {5, 1}, Color{0, 0, 1, 0.5f});
    ExpectColor(e.m->parBloodA->startColor, Color::Red(), "the burst keeps its last colour");
    EXPECT_EQ(e.m->parBloodA->transform()->Position(), Vec2(5, 1));

    auto sprays = Effects::InUse(e.m->parBloodBreak.get());
    ASSERT_EQ(sprays.size(), 1u);
    GameObject* spray = sprays[0];
    auto* ps = spray->GetComponent<engine::ParticleSystem>();
    ExpectColor(ps->startColor, Color::Blue(), "the spray");
    EXPECT_EQ(spray->transform()->Parent(), limb);
    engine::Time::timeScale = 0;  // the spray's life is real time
    limb->SetPosition({6, 0});
    e.h.Step();
    EXPECT_EQ(spray->transform()->Position(), Vec2(6, 1));
    // With the single step above this is about 2.92 s of life, and the next wait takes it to about
    // 3.12 s. The return to the pool must fall between the two.
    e.h.AdvanceSeconds(2.9);
    EXPECT_TRUE(spray->activeSelf());
    e.h.AdvanceSeconds(0.2);
    EXPECT_FALSE(spray->activeSelf());
    // The spray must leave the limb on its return, or it would go on following it while idle in
    // the pool. Its world position survives the change of parent.
    EXPECT_EQ(spray->transform()->Parent(), e.m->parBloodBreak->transform());
    EXPECT_EQ(spray->transform()->Position(), Vec2(6, 1));  // left where it was

    e.m->GetBloodBreak(nullptr, {0, 0}, Color::Red());  // no limb: the spray stays put
    EXPECT_EQ(Effects::InUse(e.m->parBloodBreak.get()).at(0), spray);
}

TEST(BattleEffects, HandGlowsAndTheWinEffect) {
    Effects e;
    auto* hand = GameObject::Create("HandR")->transform();
    hand->SetPosition({3, 4});
    e.m->AttackHand(0, hand);
    auto* glow = e.m->parsHand[0].get();
    EXPECT_EQ(glow->transform()->Parent(), hand);
    EXPECT_EQ(glow->transform()->Position(), Vec2(3, 4));
    EXPECT_TRUE(glow->isPlaying());
    // Ejecting stops the glow and hangs it back under the manager, so it no longer depends on the
    // hand.
    e.m->EjectHand(0);
    EXPECT_EQ(glow->transform()->Parent(), e.m->transform());
    EXPECT_FALSE(glow->isPlaying());
    e.m->AttackHand(5, hand);  // no such glow: logged, nothing happens
    e.m->EjectHand(-1);

    e.m->CreateEffectWin();
    // Called twice on purpose: each call adds a new effect under posGreen instead of replaying the
    // first, hence two children, the newest at index 1.
    e.m->CreateEffectWin();
    auto* green = e.m->posGreen.get();
    ASSERT_EQ(green->ChildCount(), 2);
    auto* win = green->GetChild(1)->gameObject()->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(win->isPlaying());
    EXPECT_EQ(win->transform()->Position(), green->Position());
}

TEST(BattleEffects, MissingPartsAreLoggedNotFatal) {
    testkit::GameHarness h;
    // Added to a plain object instead of built from the template, so its particle systems and
    // pools are unset when the calls below reach for them.
    auto* m = GameObject::Create("Bare")->AddComponent<EffectManager>();
    h.Step();
    m->PlaySmoke({0, 0});
    m->PlayBloodA({0, 0}, Color::Red());
    m->GetBloodBreak(nullptr, {0, 0}, Color::Red());
    m->TextDame({0, 0}, 3, true, false);
    m->TextLogKill({0, 0}, "Head Head");
    m->CreateEffectWin();  // plays at the manager when there is no posGreen
    // A hit name that could not be shown must not start the one-second block.
    EXPECT_FALSE(m->bBlockLogKill);
}

TEST(BattleEffects, OneSideMarkerGrowsAtATime) {
    testkit::GameHarness h;
    RegisterEffectTemplates();
    auto* mrk = engine::Instantiate(EffectPaths::kMrk)->GetComponent<Mrk>();
    h.Step();
    ASSERT_EQ(Mrk::Instance.get(), mrk);
    auto* player = mrk->circles[0].get();
    auto* enemy = mrk->circles[1].get();
    EXPECT_FALSE(player->gameObject()->activeSelf());
    mrk->Player({2, 0});
    // The request is dropped, not queued: the enemy circle has to be asked for again once the
    // player's has finished.
    mrk->Enemy({-2, 0});  // the player's circle still grows: nothing
    EXPECT_TRUE(mrk->played);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    h.Step(15);  // 0.25 s at 6 units a second
    // 15 frames at 0.1 units each make 1.5. The tolerance of 0.11 allows for one frame more or
    // less.
    EXPECT_NEAR(player->circle->Radius(), 1.5f, 0.11f);
    EXPECT_EQ(player->transform()->Position(), Vec2(2, 0));
    // 35 frames in all, enough for 3.5 units of growth. The circle has passed its maximum by then,
    // so it hides and frees the marker for the other side.
    h.Step(20);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_FALSE(mrk->played);
    EXPECT_GE(player->temp, player->maxRadius);
    mrk->Enemy({-2, 0});
    EXPECT_TRUE(enemy->gameObject()->activeSelf());
}

TEST(BattleEffects, DesignerDataIsCompleteAndLoads) {
    testkit::GameHarness h;
    auto settings = engine::Resources::LoadJson(EffectPaths::kSettings);
    ASSERT_TRUE(settings);
    for (const char* name : {"parBloodA", "parSChilBloodA", "parSmoke", "parSmokeWeapon", "parBloodEnd", "parsHealth",
                             "parSPickWp", "parsWeapon", "parsShield", "parsAttack", "parsHand", "BloodBreak", "EffectWin"}) {
        // Asserted before the lookup below, because at() throws on a missing key and the failure
        // would not say which effect lacks its entry.
        ASSERT_TRUE(settings->at("particles").contains(name)) << name;
        const auto& p = settings->at("particles").at(name);
        auto sprite = engine::Sprite::Load(p.at("sprite").get<std::string>());
        EXPECT_FALSE(sprite->IsPlaceholder()) << name;
        EXPECT_TRUE(engine::ColorFromJson(p.at("startColor"))) << name;
        EXPECT_TRUE(engine::ColorFromJson(p.at("endColor"))) << name;
    }
    for (const char* name : {"TextDame", "TextHit", "TextLogKill"})
        EXPECT_TRUE(engine::ColorFromJson(settings->at("texts").at(name).at("color"))) << name;
    EXPECT_TRUE(settings->at("markers").contains("CirlceMrk"));

    RegisterEffectTemplates();
    for (const char* path : {EffectPaths::kEffectManager, EffectPaths::kTextDame, EffectPaths::kTextHit,
                             EffectPaths::kTextLogKill, EffectPaths::kBloodBreak, EffectPaths::kEffectWin, EffectPaths::kMrk})
        EXPECT_NE(engine::Instantiate(path), nullptr) << path;

    // A bad entry keeps the defaults and says so; it never stops the build of an effect.
    engine::ParticleSystem* ps = GameObject::Create("P")->AddComponent<engine::ParticleSystem>();
    // Remembered before the call, so the check compares with the component's own default and not a
    // number copied into the test.
    float size = ps->startSize;
    // Each value has the wrong type: text for two numbers, bare numbers in the burst list and a
    // number for a colour. The call must return normally and leave startSize alone.
    ApplyParticleSettings(
        *ps, nlohmann::json{{"startSize", "big"}, {"startSpeed", "fast"}, {"bursts", {1, 2}}, {"startColor", 3}}, "broken");
    EXPECT_EQ(ps->startSize, size);
}
