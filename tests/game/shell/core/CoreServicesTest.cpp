// The event hub, pause, scheduled actions, singletons and first-time flags.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/FightFlags.h"
#include "game/shell/core/TaskUtil.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using namespace game;
using engine::Time;

namespace {
// The cases check the shell's shared services through their public calls, moving time by hand with
// Step and AdvanceSeconds. Much of the state is global: the one dispatcher behind Hub(),
// Time::timeScale, the BadLogic flags and the singleton instances. For that reason a case builds
// its own GameHarness before it touches them. Destroyed objects and scheduled actions are checked
// after time has been moved on, so the order of act, step and check matters.
Marlok::EventDispatcher& Hub() { return *Marlok::EventDispatcher::Instance(); }
}  // namespace

TEST(EventHub, RegistrationRemovalAndPostOrder) {
    testkit::GameHarness h;
    std::vector<std::string> calls;
    // The returned token names this one registration, not the handler, so two registrations that
    // do the same thing can be removed separately.
    auto a = Hub().RegisterListener(EventID::SlowMotion, [&](const EventParam& p) { calls.push_back("a:" + p.Text()); });
    auto a2 = Hub().RegisterListener(EventID::SlowMotion, [&](const EventParam& p) { calls.push_back("a:" + p.Text()); });
    Hub().RegisterListener(EventID::SlowMotion, [&](const EventParam&) { calls.push_back("b"); });
    Hub().PostEvent(EventID::SlowMotion, "0.8_0.1");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:0.8_0.1", "a:0.8_0.1", "b"}));  // twice registered, twice called

    calls.clear();
    Hub().RemoveListener(EventID::SlowMotion, a);
    Hub().RemoveListener(EventID::SlowMotion, a);  // already gone: nothing
    Hub().RemoveListener(EventID::OpenDoor, a2);   // event without entry: nothing
    Hub().PostEvent(EventID::SlowMotion, "T");
    // One "a" is left because a2 was passed with the wrong event above. A token only counts
    // together with the event it was registered for.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:T", "b"}));
    Hub().PostEvent(EventID::OpenDoor);  // nobody listens
}

TEST(EventHub, ChangesDuringAPostTakeEffectNextPost) {
    testkit::GameHarness h;
    int self = 0, added = 0, after = 0;
    // Declared before the listener because the lambda captures it by reference; its real value
    // arrives when RegisterListener returns, before the first post.
    Marlok::EventDispatcher::Token selfToken = 0;
    selfToken = Hub().RegisterListener(EventID::HealthLower, [&](const EventParam&) {
        ++self;
        // The listener removes itself and adds another while the hub is still going through this
        // event's listeners.
        Hub().RemoveListener(EventID::HealthLower, selfToken);
        Hub().RegisterListener(EventID::HealthLower, [&](const EventParam&) { ++added; });
    });
    Hub().RegisterListener(EventID::HealthLower, [&](const EventParam&) { ++after; });
    Hub().PostEvent(EventID::HealthLower);
    EXPECT_EQ(self, 1);
    // The listener added during the post was not called by that same post.
    EXPECT_EQ(added, 0);
    // Removing the current listener must not make the hub skip the one after it.
    EXPECT_EQ(after, 1);
    Hub().PostEvent(EventID::HealthLower);
    EXPECT_EQ(self, 1);
    // The second post reaches the added listener once: self had already left, so it could not add
    // a second one.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(after, 2);
}

TEST(EventHub, FailingListenerDoesNotStopTheOthers) {
    testkit::GameHarness h;
    int reached = 0;
    // Registered first, so the exception is thrown before the hub gets to the counting listener.
    Hub().RegisterListener(EventID::OnEndGame, [](const EventParam&) { throw std::runtime_error("boom"); });
    // Counts only if the text arrives intact, so the value 1 proves both the call and its
    // parameter.
    Hub().RegisterListener(EventID::OnEndGame, [&](const EventParam& p) { reached += p.Text() == "W"; });
    Hub().PostEvent(EventID::OnEndGame, "W");
    EXPECT_EQ(reached, 1);
}

TEST(EventHub, SubscriptionsLeaveWithTheirOwner) {
    testkit::GameHarness h;
    int n = 0;
    {
        // The inner braces end the life of subs, and its destructor takes the listener out. The
        // lambda refers to a local, so a listener that outlived its owner could write to a dead
        // variable.
        EventSubscriptions subs;
        subs.Add(EventID::UpdateItem, [&](const EventParam&) { ++n; });
        PostEvent(EventID::UpdateItem);
    }
    PostEvent(EventID::UpdateItem);
    EXPECT_EQ(n, 1);
    // The count shows that the entry is really gone, not merely passed over.
    EXPECT_EQ(Hub().ListenerCount(EventID::UpdateItem), 0);
}

TEST(BadLogicPause, Table) {
    testkit::GameHarness h;
    // Each row sets its own time scale, but bPause carries over from the row before, so the order
    // matters. Rows one and two pause twice and row three unpauses once: pauses are not counted,
    // and a single UNPAUSE ends them.
    struct Step {
        const char* op;
        float scaleBefore;
        float scaleAfter;
        bool paused;
    } steps[] = {
        {"PAUSE", 1, 0, true},
        {"PAUSE", 0, 0, true},
        {"UNPAUSE", 0, 1, false},
        {"UNPAUSE", 0.1f, 0.1f, false},  // an unpause without a pause leaves a slow motion alone
    };
    for (auto& s : steps) {
        Time::timeScale = s.scaleBefore;
        std::string op = s.op;
        if (op == "PAUSE")
            BadLogic::PAUSE();
        else
            BadLogic::UNPAUSE();
        EXPECT_FLOAT_EQ(Time::timeScale, s.scaleAfter) << op;
        EXPECT_EQ(BadLogic::bPause, s.paused) << op;
    }
}

namespace {
// An empty component, because a scheduled action needs an owner whose state decides whether it
// still runs.
struct Owner : engine::Behaviour {};
}  // namespace

TEST(FightFlagViews, EachFightStartsFreshWithTheKindOfFightHandedToIt) {
    testkit::GameHarness h;
    testkit::LogCapture log;
    // No fight runs: a fight's own flag reads false and a write goes nowhere (logged); the kind of fight is the
    // hand-over a screen sets.
    BadLogic::bReady = true;
    EXPECT_FALSE(BadLogic::bReady);
    EXPECT_TRUE(log.Has("BadLogic.bReady set outside a fight"));
    // Unlike bReady, this flag can be written with no fight running: the value is kept for the
    // next fight.
    BadLogic::bSurvival = true;
    EXPECT_TRUE(BadLogic::bSurvival);
    {
        // Constructing a FightFlags makes it the running fight that the BadLogic names read and
        // write; the end of the scope ends that fight.
        FightFlags first;
        EXPECT_TRUE(first.bSurvival && BadLogic::bSurvival);  // handed to it
        EXPECT_FALSE(BadLogic::bReady || BadLogic::bShield || BadLogic::bNext || BadLogic::bTutorial || BadLogic::bTryLevel);
        BadLogic::bReady = BadLogic::bShield = BadLogic::bNext = true;
        EXPECT_TRUE(first.bReady && first.bShield && first.bNext);
        CacheScene::bTryLevel = true;  // a hand-over changed while a fight runs reaches the next fight, not this one
        // The hand-over was copied when the fight began, so the fight's own value stays false
        // although CacheScene's is now true.
        EXPECT_FALSE(BadLogic::bTryLevel);
    }
    EXPECT_FALSE(BadLogic::bReady || BadLogic::bShield || BadLogic::bNext);
    EXPECT_TRUE(BadLogic::bSurvival && BadLogic::bTryLevel);  // the hand-overs stay until changed
    // Written between fights, so it has to come before second is constructed to reach it.
    BadLogic::bSurvival = false;
    FightFlags second;
    EXPECT_FALSE(BadLogic::bReady || BadLogic::bShield || BadLogic::bNext || BadLogic::bSurvival);
    // The value set in CacheScene during the first fight arrives here, in the next one.
    EXPECT_TRUE(BadLogic::bTryLevel);
    // Written in a fight, the kind of fight changes both the fight's value and the hand-over (leaving a trial).
    BadLogic::bTryLevel = false;
    EXPECT_FALSE(second.bTryLevel || CacheScene::bTryLevel);
}

// Each row waits on two delays of 2 s, one in real and one in scaled time. At scale 0.5, 2.1 real
// seconds make 1.05 game seconds, so only the real one fires; 4.1 make 2.05 and both fire. At
// scale 0 game time stands still.
TEST(ScheduledActions, RealAndGameTimeUnderScales) {
    struct Case {
        float scale;
        double seconds;
        int real, game;
    } cases[] = {{1, 2.1, 1, 1}, {0.5f, 2.1, 1, 0}, {0.5f, 4.1, 1, 1}, {0, 2.1, 1, 0}};
    for (auto& c : cases) {
        // A harness for each row keeps actions that are still waiting from firing in the next row.
        testkit::GameHarness h;
        auto* o = engine::GameObject::Create("O")->AddComponent<Owner>();
        int real = 0, game = 0;
        Time::timeScale = c.scale;
        TaskUtil::Schedule(
            o, [&] { ++real; }, 2.f);
        TaskUtil::ScheduleWithTimeScale(
            o, [&] { ++game; }, 2.f);
        h.AdvanceSeconds(c.seconds);
        EXPECT_EQ(real, c.real) << c.scale << " " << c.seconds;
        EXPECT_EQ(game, c.game) << c.scale << " " << c.seconds;
    }
}

TEST(ScheduledActions, OwnerDisabledDeactivatedDestroyed) {
    testkit::GameHarness h;
    auto* disabled = engine::GameObject::Create("D")->AddComponent<Owner>();
    auto* inactive = engine::GameObject::Create("I")->AddComponent<Owner>();
    auto* destroyed = engine::GameObject::Create("X")->AddComponent<Owner>();
    int fired[3] = {0, 0, 0};
    TaskUtil::Schedule(
        disabled, [&] { ++fired[0]; }, 0.5f);
    TaskUtil::Schedule(
        inactive, [&] { ++fired[1]; }, 0.5f);
    TaskUtil::Schedule(
        destroyed, [&] { ++fired[2]; }, 0.5f);
    // Shares the counter with the 0.5 s action above: that one adds 1 and this one adds its
    // parameter 10, which gives the 11 below.
    TaskUtil::Schedule(
        disabled, [&](const EventParam& p) { fired[0] += p.Int(); }, 0.f, EventParam(10));
    // The owners change only after scheduling, so the actions are already waiting when it happens.
    disabled->enabled = false;
    inactive->gameObject()->SetActive(false);
    engine::Destroy(destroyed->gameObject());
    h.AdvanceSeconds(1);
    EXPECT_EQ(fired[0], 11);  // a disabled component keeps its routines; the zero delay fired next frame
    // Deactivating the whole object drops the action, whereas disabling only the component does
    // not.
    EXPECT_EQ(fired[1], 0);
    EXPECT_EQ(fired[2], 0);
    TaskUtil::Schedule(
        nullptr, [&] { ++fired[0]; }, 0.f);  // logged and dropped
}

namespace {
struct Service : Singleton<Service> {
    int value = 0;
};
}  // namespace

TEST(SingletonBase, CreatedFoundAndRecreated) {
    testkit::GameHarness h;
    Service* made = Service::Instance();
    ASSERT_NE(made, nullptr);
    // A singleton made on demand names its object after the type, and TypeNameOf writes a
    // namespace with a dot instead of "::".
    EXPECT_EQ(made->gameObject()->name, "(singleton) " + TypeNameOf<Service>());
    EXPECT_EQ(Service::Instance(), made);
    EXPECT_EQ(TypeNameOf<Marlok::EventDispatcher>(), "Marlok.EventDispatcher");
    // Survives a scene change; once destroyed, the next access makes a new one (never "quitting" mid-run).
    engine::SceneManager::Register("SingletonScene", 60, [] {});
    engine::SceneManager::LoadScene("SingletonScene");
    EXPECT_EQ(Service::Instance(), made);
    engine::Destroy(made->gameObject());
    // The step lets the destruction take effect before the next access.
    h.Step();
    Service* again = Service::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->gameObject()->name, "");
}

TEST(SingletonBase, TwoLoadedInstancesGiveOneAndNullAtShutdown) {
    testkit::GameHarness h;
    auto* a = engine::GameObject::Create("A")->AddComponent<Service>();
    auto* b = engine::GameObject::Create("B")->AddComponent<Service>();
    Service* got = Service::Instance();
    // Either of the two may win; callers can only rely on getting one that exists.
    EXPECT_TRUE(got == a || got == b);
    struct AtShutdown : engine::Behaviour {
        bool* sawNull;
        // During shutdown Instance() returns null instead of building a new object in a world that
        // is being taken down, so code in OnDestroy has to check for it.
        void OnDestroy() override { *sawNull = Service::Instance() == nullptr; }
    };
    bool sawNull = false;
    engine::GameObject::Create("S")->AddComponent<AtShutdown>()->sawNull = &sawNull;
    // Called explicitly because sawNull is declared after the harness and would be gone before the
    // harness's own destructor ran.
    h.Shutdown();
    EXPECT_TRUE(sawNull);
}

TEST(TaskUtilHelpers, CheckKeyOneConvertAndCoinFlip) {
    // Declared outside both harnesses so that the folder survives the first one and the second
    // finds the saved keys.
    testkit::TempDir profile;
    engine::WorldConfig cfg;
    cfg.dataDir = profile.path;
    {
        testkit::GameHarness h(cfg);
        // The question itself records the key: the first call answers true, and later ones answer
        // false, even after a restart.
        EXPECT_TRUE(TaskUtil::CheckKeyOne("FirstOpen"));
        EXPECT_FALSE(TaskUtil::CheckKeyOne("FirstOpen"));
    }
    {
        testkit::GameHarness h(cfg);  // a restart on the same profile
        EXPECT_FALSE(TaskUtil::CheckKeyOne("FirstOpen"));
        EXPECT_TRUE(TaskUtil::CheckKeyOne("Other"));
    }
    EXPECT_EQ(TaskUtil::Convert(0), "0");
    EXPECT_EQ(TaskUtil::Convert(1000), "1,000");
    EXPECT_EQ(TaskUtil::Convert(1234567), "1,234,567");
    EXPECT_EQ(TaskUtil::Convert(-1500), "-1,500");
    int heads = 0;
    for (int i = 0; i < 2000; ++i) heads += TaskUtil::Mrk();
    // For 2000 fair flips the mean is 1000 and the standard deviation about 22, so the limits lie
    // more than six deviations away.
    EXPECT_GT(heads, 850);
    EXPECT_LT(heads, 1150);
}

namespace {
// The three bases differ in who wins when two exist: this one destroys the newcomer's object,
// Humble destroys the older one's, and Local simply moves on to the latest.
struct Persistent : PSDK_PersistentSingleton<Persistent> {};
struct Humble : PSDK_PersistentHumbleSingleton<Humble> {};
struct Local : PSDK_Singleton<Local> {};
}  // namespace

TEST(ServiceSingletons, PersistentKeepsFirstHumbleKeepsNewestLocalNewest) {
    testkit::GameHarness h;
    auto* first = engine::GameObject::Create("P1")->AddComponent<Persistent>();
    engine::Ref<engine::GameObject> second(engine::GameObject::Create("P2"));
    second->AddComponent<Persistent>();
    h.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Persistent::Instance(), first);
    EXPECT_EQ(first->gameObject()->SceneHandle(), -1);  // kept across scene changes

    engine::Ref<engine::GameObject> oldHumble(engine::GameObject::Create("H1"));
    oldHumble->AddComponent<Humble>();
    // The gap in time makes H2 clearly the younger of the two.
    h.AdvanceSeconds(0.1);
    auto* newer = engine::GameObject::Create("H2")->AddComponent<Humble>();
    h.Step();
    EXPECT_FALSE(oldHumble);
    EXPECT_EQ(Humble::Instance(), newer);

    engine::GameObject::Create("L1")->AddComponent<Local>();
    auto* l2 = engine::GameObject::Create("L2")->AddComponent<Local>();
    // No step is needed here: adding the component is enough to switch the instance.
    EXPECT_EQ(Local::Instance(), l2);
}
