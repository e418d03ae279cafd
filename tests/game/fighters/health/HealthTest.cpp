// Health on a fighter's root: event texts, the low-health warning, the ends of a fight, the survival revival,
// the continue revival, healing and the removal of dead enemies; the player's health bar; the shield.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/health/PlayerManager.h"
#include "game/fighters/health/PlayerShield.h"
#include "game/fighters/health/PlayerShieldContact.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

namespace {

// Counts the freezes, so a test can tell a final death (1) from a death still waiting for the
// revival offer (0), and would notice a second freeze.
struct FakeControl : engine::Behaviour, IPlayerControl {
    int frozen = 0;
    void Freeze() override { ++frozen; }
};
// Has no behaviour of its own; the tests watch its enabled flag, which must go off when the enemy
// dies.
struct FakeAI : engine::Behaviour, IEnemyAI {};

class HealthTest : public FightTest {
protected:
    // Records these events in the order posted, as the name, a colon and the text. HealthLower
    // carries no text, so it is logged as "HealthLower:".
    HubLog hub{EventID::ChangeHealth, EventID::HealthLower, EventID::OnEndGame};
    std::vector<float> rates;

    HealthTest() {
        // Keeps each health ratio sent to the fight, so tests can check the one from the start and
        // the one after death.
        seams.fight.SetRateHealth = [this](float r) { rates.push_back(r); };
    }
    /// The player's health bar with its widgets on a canvas.
    PlayerManager* Bar() {
        // The widgets are built here, before the test posts health events that write into them.
        auto* canvas = engine::UIBuilder::CreateCanvas("HUD");
        auto* bar = canvas->gameObject()->AddComponent<PlayerManager>();
        bar->BuildBar(canvas->transform());
        return bar;
    }
    /// A fighter root with health `hp`, started.
    HealthScript* Fighter(ClassChar side, float hp) {
        HealthScript* health;
        {
            // The fighter is put together and given its health inside the batch, before the step
            // that starts it. Starting takes the maximum from the health found then, so a value
            // set later would leave the maximum wrong.
            engine::World::Batch batch;
            auto* root = GameObject::Create(side == ClassChar::Player ? "Player" : "Enemy");
            root->AddComponent<Rigidbody2D>()->SetGravityScale(0);
            root->AddComponent<StatusKv>()->classChar = side;
            root->AddComponent<RgContainer>();
            if (side == ClassChar::Player) root->AddComponent<FakeControl>();
            if (side == ClassChar::Enemy) root->AddComponent<FakeAI>();
            health = root->AddComponent<HealthScript>();
            health->health = hp;
        }
        StepPhysics();
        return health;
    }
};

}  // namespace

TEST_F(HealthTest, PlayerKilledBeyondZeroReportsEverythingOnceInOrder) {
    PlayerManager* bar = Bar();
    HealthScript* hs = Fighter(ClassChar::Player, 100);
    std::vector<std::string> order;
    hs->RegisterEnd([&] { order.push_back("end"); });
    hub.subs.Add(EventID::OnEndGame, [&](const EventParam&) { order.push_back("OnEndGame"); });
    // Starting the fighter already reports its health once, as value and ratio: 100 of 100 gives
    // "100_1".
    EXPECT_EQ(hub.events, std::vector<std::string>{"ChangeHealth:100_1"});
    EXPECT_EQ(rates, std::vector<float>{1});
    PlayerLogic::bAvailaible = true;

    // Returns true for a dead fighter. The health itself goes below zero, 100 - 112 = -12, while
    // the ratio stops at 0. The low-health warning comes first, then the new value, then the end
    // of the fight.
    EXPECT_TRUE(hs->ChangeHealth(112));
    EXPECT_EQ(hub.events, (std::vector<std::string>{"ChangeHealth:100_1", "HealthLower:", "ChangeHealth:-12_0", "OnEndGame:L"}));
    // Callbacks registered on the script run before the hub event goes out, so hub listeners may
    // count on them having finished.
    EXPECT_EQ(order, (std::vector<std::string>{"end", "OnEndGame"}));
    EXPECT_EQ(bar->textHealth->text, "HP-12");
    EXPECT_EQ(bar->textRatioHealth->text, "0%");
    EXPECT_FLOAT_EQ(bar->imgFillbar->fillAmount, 0);
    EXPECT_EQ(hs->GetComponent<FakeControl>()->frozen, 1);
    EXPECT_FALSE(PlayerLogic::bAvailaible);
    EXPECT_EQ(rates.back(), 0);

    // Out of play: more damage changes nothing and answers dead.
    EXPECT_TRUE(hs->ChangeHealth(5));
    EXPECT_EQ(hub.Count("OnEndGame:L"), 1);
    // Still -12 rather than -17: the blow after death was dropped.
    EXPECT_FLOAT_EQ(hs->health, -12);
}

TEST_F(HealthTest, LowHealthIsPostedOnceAtFortyPercent) {
    HealthScript* hs = Fighter(ClassChar::Player, 100);
    int told = 0;
    float lastRatio = -1;
    hs->RegisterChangeHealth([&](float r) {
        ++told;
        lastRatio = r;
    });
    EXPECT_FALSE(hs->ChangeHealth(59));  // 41 %
    EXPECT_EQ(hub.Count("HealthLower:"), 0);
    // The threshold itself counts as low: 100 - 59 - 1 leaves exactly 40.
    EXPECT_FALSE(hs->ChangeHealth(1));  // exactly 40 %
    EXPECT_EQ(hub.Count("HealthLower:"), 1);
    EXPECT_FALSE(hs->ChangeHealth(0));  // zero damage still reports
    EXPECT_EQ(hub.events.back(), "ChangeHealth:40_0.4");
    // One call for each of the three blows so far, including the one of zero damage. The report
    // made at the start came before the registration.
    EXPECT_EQ(told, 3);
    EXPECT_FLOAT_EQ(lastRatio, 0.4f);
    EXPECT_FALSE(hs->ChangeHealth(10));
    EXPECT_EQ(hub.Count("HealthLower:"), 1);

    // Revival from beyond death: -60 of 100 comes back at 0, alive, and the next blow of 0 kills.
    EXPECT_TRUE(hs->ChangeHealth(90));
    // Revival adds half the maximum and stops at zero: 100 - 59 - 1 - 0 - 10 - 90 = -60, then -60
    // + 50 = -10, raised to 0.
    hs->Revival();
    EXPECT_FALSE(hs->bEnd());
    EXPECT_FLOAT_EQ(hs->health, 0);
    EXPECT_EQ(hub.events.back(), "ChangeHealth:0_0");
    EXPECT_TRUE(hs->ChangeHealth(0));
    EXPECT_EQ(hub.Count("HealthLower:"), 1);  // never twice in a fight
    // The fight ends at each of the two deaths, unlike the warning, which stays at one.
    EXPECT_EQ(hub.Count("OnEndGame:L"), 2);
}

TEST_F(HealthTest, DamageBeforeStartIsIgnoredAndTheHealthBoostRoundsDown) {
    GameData::SetBeforeUP(UPGRADE_TYPE::HP, 1);
    HealthScript* early;
    {
        engine::World::Batch batch;
        auto* root = GameObject::Create("Player");
        root->AddComponent<StatusKv>()->classChar = ClassChar::Player;
        early = root->AddComponent<HealthScript>();
        early->health = 87;
    }
    // Answers as if dead and takes nothing off. The first event on the hub is therefore the report
    // of the start, with the boosted 100.
    EXPECT_TRUE(early->ChangeHealth(10));  // not started: out of play
    StepPhysics();
    EXPECT_FLOAT_EQ(early->maxHealth, 100);  // 87 + trunc(13.05)
    EXPECT_FLOAT_EQ(early->health, 100);
    EXPECT_EQ(hub.events.front(), "ChangeHealth:100_1");

    early->ChangeHealth(50);
    // Healing is a percentage of the maximum, not of what is left: 50 + 33 = 83. The next 50 would
    // give 133 and is held at the maximum of 100.
    early->RestoreHealth(33);  // + trunc(33 % of 100)
    EXPECT_FLOAT_EQ(early->health, 83);
    early->RestoreHealth(50);
    EXPECT_FLOAT_EQ(early->health, 100);
    EXPECT_EQ(hub.events.back(), "ChangeHealth:100_1");
}

TEST_F(HealthTest, TheHealthBoostAddsFifteenPercentRoundedDownToTheHeroOnly) {
    GameData::SetBeforeUP(UPGRADE_TYPE::HP, 1);
    struct Case {
        float hp, boosted;
    } cases[] = {{250, 287}, {100, 115}, {6, 6}};
    // The bonus is cut to a whole number before it is added: 15 % of 250 is 37.5, giving 287, and
    // 15 % of 6 is 0.9, which adds nothing. Each hero is destroyed before the next one is made.
    for (const auto& c : cases) {
        auto* hero = Fighter(ClassChar::Player, c.hp);
        EXPECT_FLOAT_EQ(hero->maxHealth, c.boosted) << c.hp;
        EXPECT_FLOAT_EQ(hero->health, c.boosted) << c.hp;
        engine::Destroy(hero->gameObject());
        StepPhysics();
    }
    // The same boost is still set, yet an enemy keeps its 250.
    auto* enemy = Fighter(ClassChar::Enemy, 250);
    EXPECT_FLOAT_EQ(enemy->maxHealth, 250);
}

TEST_F(HealthTest, SurvivalFirstDeathWaitsForTheOfferAndTheSecondEndsTheRun) {
    FakeBook* book = Router(ModeGame::Survival);
    BadLogic::bSurvival = true;
    HealthScript* hs = Fighter(ClassChar::Player, 100);
    PlayerLogic::bAvailaible = true;

    // A first death in survival returns false although the health is -30, and neither freezes the
    // player nor ends the run. The decision is left to the callback held in book->revival.
    EXPECT_FALSE(hs->ChangeHealth(130));  // the hit goes on as a hit on a live fighter
    EXPECT_TRUE(hs->bCheckRevival);
    EXPECT_FALSE(PlayerLogic::bAvailaible);
    EXPECT_EQ(hub.Count("OnEndGame:SURVIVAL"), 0);
    EXPECT_EQ(hs->GetComponent<FakeControl>()->frozen, 0);
    EXPECT_TRUE(hs->ChangeHealth(5));  // waiting: ignored
    EXPECT_FLOAT_EQ(hs->health, -30);
    ASSERT_TRUE(book->revival);

    book->revival(true);  // the player takes the revival
    // The answer takes effect after a delay of 0.25 s, during which the Manager reports waiting;
    // 0.3 s is enough to pass it.
    EXPECT_TRUE(Manager::IsWaiting());
    h.AdvanceSeconds(0.3);
    EXPECT_FALSE(Manager::IsWaiting());
    EXPECT_FALSE(hs->bEnd());
    EXPECT_TRUE(PlayerLogic::bAvailaible);
    // Half the maximum is added to the health at death: -30 + 50 = 20.
    EXPECT_FLOAT_EQ(hs->health, 20);
    EXPECT_EQ(hub.events.back(), "ChangeHealth:20_0.2");

    EXPECT_TRUE(hs->ChangeHealth(25));  // the second death: no offer
    EXPECT_EQ(hub.Count("OnEndGame:SURVIVAL"), 1);
    EXPECT_EQ(hs->GetComponent<FakeControl>()->frozen, 1);
    // The router is asked at both deaths, but the second one ends the run directly.
    EXPECT_EQ(std::count(book->calls.begin(), book->calls.end(), "CheckRevival"), 2);
}

TEST_F(HealthTest, DeclinedSurvivalRevivalEndsTheRunAndKeepsDamageOff) {
    FakeBook* book = Router(ModeGame::Survival);
    BadLogic::bSurvival = true;
    HealthScript* hs = Fighter(ClassChar::Player, 50);
    hs->ChangeHealth(60);
    book->revival(false);
    // Declining goes through the same delay, so the end is not posted at the moment of the answer.
    // Afterwards the health stays at -10, from 50 - 60, whatever damage follows.
    EXPECT_EQ(hub.Count("OnEndGame:SURVIVAL"), 0);
    h.AdvanceSeconds(0.3);
    EXPECT_EQ(hub.Count("OnEndGame:SURVIVAL"), 1);
    EXPECT_TRUE(hs->ChangeHealth(1));
    EXPECT_FLOAT_EQ(hs->health, -10);
}

TEST_F(HealthTest, EnemyHealthGoesToTheRouterAndDeadBodiesGoWhenMoreFollow) {
    FakeBook* book = Router(ModeGame::Single);
    HealthScript* hs = Fighter(ClassChar::Enemy, 80);
    EXPECT_EQ(book->calls, std::vector<std::string>{"SendHealthEnemy:80:1"});
    EXPECT_FALSE(hs->ChangeHealth(20));
    // The router gets the value and the ratio: 80 - 20 = 60, and 60 of 80 is 0.75.
    EXPECT_EQ(book->calls.back(), "SendHealthEnemy:60:0.75");
    EXPECT_TRUE(hs->ChangeHealth(70));
    EXPECT_FALSE(hs->GetComponent<FakeAI>()->enabled);  // the AI stops with the enemy
    EXPECT_TRUE(hub.events.empty());                    // enemies post nothing on the hub

    // The Ref turns false once the object is destroyed, so it can be tested after the removal,
    // when the plain pointer could not.
    engine::Ref<GameObject> body(hs->gameObject());
    hs->RemoveEnemy();
    // The checks at 3.9 s and 4.1 s bracket the removal delay of 4 s.
    RunSeconds(3.9);
    EXPECT_TRUE(body);
    RunSeconds(0.2);
    EXPECT_FALSE(body);

    // With this answer the router refuses the removal, so the body is still there well after the 4
    // s.
    book->removeAnswer = false;  // the level's last enemy stays
    HealthScript* last = Fighter(ClassChar::Enemy, 10);
    engine::Ref<GameObject> lastBody(last->gameObject());
    last->ChangeHealth(10);
    last->RemoveEnemy();
    RunSeconds(5);
    EXPECT_TRUE(lastBody);
}

TEST_F(HealthTest, DeadBodiesGoAfterFourSecondsOfGameTimeAndTheRevivalWaitsRealTime) {
    FakeBook* book = Router(ModeGame::Survival);
    BadLogic::bSurvival = true;
    for (float scale : {0.5f, 0.f}) {
        SCOPED_TRACE(scale);
        HealthScript* hs = Fighter(ClassChar::Enemy, 10);
        engine::Ref<GameObject> body(hs->gameObject());
        hs->ChangeHealth(10);
        engine::Time::timeScale = scale;
        hs->RemoveEnemy();
        // At half speed 7.9 s make 3.95 s of game time, just short of the 4 s, and 8.1 s make 4.05
        // s. At scale 0 no game time passes and the body stays.
        RunSeconds(7.9);
        EXPECT_TRUE(body);
        RunSeconds(0.2);
        EXPECT_EQ(bool(body), scale == 0);  // gone after 8 s of real time at half speed; kept while time stands still
        // The scale is global, so it goes back to 1 before the next pass builds and starts a
        // fighter.
        engine::Time::timeScale = 1;
        if (body) engine::Destroy(body.get());
        StepPhysics();
    }

    // The survival revival runs while the game is paused: its 0.25 s count real time.
    HealthScript* hero = Fighter(ClassChar::Player, 100);
    EXPECT_FALSE(hero->ChangeHealth(150));
    ASSERT_TRUE(book->revival);
    engine::Time::timeScale = 0;
    book->revival(true);
    // 0.2 s lies before the end of the 0.25 s delay and 0.3 s after it, with the game clock
    // standing still throughout.
    h.AdvanceSeconds(0.2);
    EXPECT_TRUE(Manager::IsWaiting());
    h.AdvanceSeconds(0.1);
    EXPECT_FALSE(Manager::IsWaiting());
    EXPECT_FALSE(hero->bEnd());
    EXPECT_FLOAT_EQ(hero->health, 0);  // -50 + half of 100
    engine::Time::timeScale = 1;
}

TEST_F(HealthTest, HealthBarShowsEachTextAndFlashesForATenthOfASecond) {
    PlayerManager* bar = Bar();
    // Starts the bar before the events are posted.
    StepPhysics();
    struct Case {
        const char* text;
        const char* hp;
        const char* percent;
        float fill;
    } cases[] = {{"115_1", "HP115", "100%", 1},
                 {"57.5_0.5", "HP57.5", "50%", 0.5f},
                 {"99.9_0.999", "HP99.9", "99%", 0.999f},
                 {"-12_0", "HP-12", "0%", 0}};
    for (const Case& c : cases) {
        // The percentage text is cut, not rounded, so 0.999 shows as "99%", while the fill keeps
        // the exact ratio.
        PostEvent(EventID::ChangeHealth, c.text);
        EXPECT_EQ(bar->textHealth->text, c.hp);
        EXPECT_EQ(bar->textRatioHealth->text, c.percent);
        EXPECT_FLOAT_EQ(bar->imgFillbar->fillAmount, c.fill);
        EXPECT_TRUE(bar->imgFillEffect->enabled);
        EXPECT_FLOAT_EQ(bar->imgFillEffect->fillAmount, c.fill);
    }
    // Four steps of 0.02 s are short of the tenth of a second; two more make 0.12 s and the flash
    // must be off.
    StepPhysics(4);  // 0.08 s
    EXPECT_TRUE(bar->imgFillEffect->enabled);
    StepPhysics(2);
    EXPECT_FALSE(bar->imgFillEffect->enabled);
    bar->ChangeHealth("garbage");  // logged; shown as empty
    EXPECT_FLOAT_EQ(bar->imgFillbar->fillAmount, 0);
}

TEST_F(HealthTest, ShieldRunsForItsTimeAndRefusesASecondActivation) {
    std::function<void(float)> receiver;
    int resets = 0;
    // Catches the function the shield registers when it starts, so the test can activate it
    // directly. That is why a step must run before the receiver is checked.
    seams.fight.RegisterActiveShield = [&](FightHooks::Receiver r) { receiver = std::move(r); };
    seams.fight.ResetShield = [&] { ++resets; };
    auto* root = GameObject::Create("Player");
    // The shield's visual must take over the position of this "Body" child, so the child has to
    // exist before the shield starts.
    GameObject::Create("Body", root->transform())->transform()->SetLocalPosition({0, -0.45f});
    auto* shield = root->AddComponent<PlayerShieldContact>();
    StepPhysics();
    ASSERT_TRUE(receiver);
    ASSERT_TRUE(shield->pShield);
    auto* visual = shield->pShield->transform();
    EXPECT_EQ(visual->LocalPosition(), Vec2(0, -0.45f));
    EXPECT_FLOAT_EQ(visual->LocalScale().x, 0);
    EXPECT_FALSE(BadLogic::bShield);

    receiver(1.0f);
    EXPECT_TRUE(BadLogic::bShield);
    EXPECT_TRUE(shield->bActive);
    StepPhysics(10);
    // Ten steps of 0.05 give 0.5; the tolerance also allows one step more, but not two.
    EXPECT_NEAR(visual->LocalScale().x, 0.55f, 0.051f);  // growing by 0.05 a frame
    receiver(5.0f);                                      // refused: the first runs to its own end
    StepPhysics(15);
    // 25 steps would add up to 1.25, so the growth has to stop at full size.
    EXPECT_FLOAT_EQ(visual->LocalScale().x, 1);
    // 25 steps are 0.5 s, and 0.54 s more goes just past the first shield's 1 s. Had the request
    // for 5 s been accepted, the shield would still be on here.
    RunSeconds(0.54);  // 1.04 s of game time in all
    EXPECT_FALSE(BadLogic::bShield);
    EXPECT_FALSE(shield->bActive);
    EXPECT_EQ(resets, 1);
    // Shrinking from 1 by 0.2 takes five frames, so eight steps leave room for the hiding after
    // it.
    StepPhysics(8);  // shrunk by 0.2 a frame, then hidden
    EXPECT_FALSE(visual->gameObject()->activeSelf());

    // A new shield after the first: shown again.
    receiver(0.5f);
    EXPECT_TRUE(BadLogic::bShield);
    EXPECT_TRUE(visual->gameObject()->activeSelf());
    // Just past the 0.5 s asked for. The second reset shows that the whole cycle, including its
    // report to the fight, works again after the visual was hidden.
    RunSeconds(0.6);
    EXPECT_FALSE(BadLogic::bShield);
    EXPECT_EQ(resets, 2);
}
