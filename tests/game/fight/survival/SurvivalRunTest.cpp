// The survival scene: entries by the game clock at growing gaps (and none while paused), a request during an entry
// kept for later, the end at ten alive posted once with its records and the result, the revival's paths.
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinManager.h"
#include "game/fight/survival/SurvivalManager.h"
#include "game/fight/survival/SurvivalSpawn.h"
#include "game/fight/survival/UIRevival.h"
#include "game/fight/survival/UISurvivalWin.h"
#include "game/fighters/body/StatusKv.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/SurvivalData.h"
#include "game/shell/uikit/VideoReadyButton.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/FighterTestKit.h"
#include "engine/render/RenderDevice.h"

using namespace game;
using fighttest::OutputPath;

namespace {

// Runs the real survival scene frame by frame and checks its spawner, its manager and the popups
// they lead to. Start loads the scene, swaps in a small turn of its own and returns once the
// countdown is over; a test then sets counters or posts events and steps the clock. The spawner
// decides when enemies enter, while the manager holds the alive count, the rewards, the revival
// offer and the end of the run. The texts posted with the end of a fight gather in one list, so a
// test can tell that the end came once and of which kind.
class SurvivalRun : public ::testing::Test {
protected:
    testkit::GameHarness h;
    testkit::LogCapture log;
    EventSubscriptions subs;
    std::vector<std::string> ends;

    SurvivalRun() {
        SetupGame(h.world());
        subs.Add(EventID::OnEndGame, [this](const EventParam& p) { ends.push_back(p.Text()); });
    }
    // Both values are static and outlive the fixture: a skip left set would start the next test's
    // run at the best turn, and a changed time scale would bend its timings.
    ~SurvivalRun() override {
        SurvivalData::bSkip = false;
        engine::Time::timeScale = 1;
    }

    /// Loads the scene with a first turn of `n` harmless enemies `gap` seconds apart; waits for the countdown.
    SurvivalSpawn* Start(int n, float gap, float turnSeconds = 600) {
        engine::SceneManager::LoadScene(Name(SceneName::Survival));
        // One frame lets the scene come up, so that the spawner can be found and given its turn
        // while the countdown still runs.
        h.Step();
        auto* spawn = engine::FindObjectOfType<SurvivalSpawn>();
        EXPECT_TRUE(spawn);
        auto asset = std::make_shared<SurvivalTurn>();
        Turn t;
        t.numberEnemy = n;
        t.durationNextEnemy = gap;
        t.durationNextTurn = turnSeconds;
        t.HP = {5000, 0};
        t.SPEED = {1, 0};
        asset->listTurn.push_back(t);
        spawn->_survivalTurn = asset;
        // At most 600 frames, ten seconds at 60 a second, so a countdown that never ends fails the
        // check below instead of hanging the test.
        for (int i = 0; i < 60 * 10 && !BadLogic::bReady; ++i) h.Step();
        EXPECT_TRUE(BadLogic::bReady);
        return spawn;
    }
    // Counts the registered fighters themselves, which gives the tests a figure independent of the
    // spawner's and the manager's own counters.
    static int Enemies() {
        int n = 0;
        for (auto* f : StatusKv::Fighters())
            if (f->classChar == ClassChar::Enemy) ++n;
        return n;
    }
};

}  // namespace

TEST_F(SurvivalRun, EntriesComeAtGapsOfDThenTwiceDAndWaitWhilePaused) {
    auto* spawn = Start(4, 2);
    auto* manager = SurvivalManager::Instance();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(BadLogic::bSurvival);
    // In slow motion at half speed: the first at once (0.25 s), then after 2, 2 x 2 and 3 x 2 seconds of game time.
    PostEvent(EventID::SlowMotion, "1000_0.5");
    std::vector<double> at;
    double gameTime = 0;
    bool paused = false;
    int seen = spawn->countAll;
    for (int frame = 0; frame < 60 * 60 && at.size() < 4; ++frame) {
        // Frame 180 is 1.5 s of game time at half speed, between the entries at 0.25 and 2.25. A
        // spawn clock that ran on through the pause would bring the second entry inside it.
        if (frame == 60 * 3) {  // a pause of ten real seconds holds the clock
            BadLogic::PAUSE();
            paused = true;
            const int before = spawn->countAll;
            h.AdvanceSeconds(10);
            EXPECT_EQ(spawn->countAll, before);
            BadLogic::UNPAUSE();
        }
        h.Step();
        // Leaving the pause must bring back the slow motion, not full speed.
        EXPECT_LT(engine::Time::timeScale, 1.f) << "frame " << frame;
        // The scaled delta is summed, so the times are game time. The paused frames ran inside
        // AdvanceSeconds and are not added here.
        gameTime += engine::Time::deltaTime;
        // Notes one time per new entry, even if several arrive in the same frame.
        for (; seen < spawn->countAll; ++seen) at.push_back(gameTime);
    }
    // Had four entries come before frame 180, the loop would have ended with the pause untested.
    EXPECT_TRUE(paused);
    ASSERT_EQ(at.size(), 4u);
    // Running sums of the gaps: 0.25, then + 2, + 4 and + 6. The last falls at about 24.5 real
    // seconds, well within the loop's 60.
    const double expected[] = {0.25, 2.25, 6.25, 12.25};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(at[i], expected[i], 0.1) << "entry " << i;
    EXPECT_EQ(Enemies(), 4);
    EXPECT_EQ(spawn->countEnemyTurn, 4);
    EXPECT_EQ(manager->countEnemy, 4);
    EXPECT_EQ(manager->uiSurvival->textCount->text, "4/10");
    // Turn 0 enters at the first spawn point; later turns at the one farthest from the player.
    EXPECT_EQ(spawn->GetIndexSpawn(), 0);
    auto* hero = engine::GameObject::FindWithTag("Player");
    ASSERT_TRUE(hero);
    for (float x : {-9.f, 9.f, 2.f}) {
        hero->transform()->SetPosition({x, hero->transform()->Position().y});
        // Any turn but 0 brings in the farthest-point rule; the loop below works out the expected
        // point by itself, keeping the lower index on a tie.
        spawn->countTurn = 1;
        int far = 0;
        for (size_t i = 1; i < spawn->posStart.size(); ++i)
            if (std::fabs(spawn->posStart[i].x - x) > std::fabs(spawn->posStart[size_t(far)].x - x)) far = int(i);
        EXPECT_EQ(spawn->GetIndexSpawn(), far) << "player at " << x;
    }
    // Relies on what the loop leaves behind: turn 1 and the player at 2.
    EXPECT_EQ(spawn->posStart[size_t(spawn->GetIndexSpawn())].x, spawn->posStart[1].x);  // at 2 the left wall's point
}

TEST_F(SurvivalRun, ARequestDuringAnEntryIsKeptAndTenAliveEndTheRunOnce) {
    auto* spawn = Start(1, 5);
    auto* manager = SurvivalManager::Instance();
    h.AdvanceSeconds(0.1);  // the first entry is under way
    ASSERT_TRUE(spawn->bCreating);
    // An entry is still running, so the request waits in the queue and must neither be lost nor
    // start a second entry beside the first.
    spawn->CreateEnemy("C2");
    EXPECT_EQ(spawn->Waiting(), 1u);
    h.AdvanceSeconds(1);
    // The turn has a single enemy, so the second entry can only be the request that waited.
    EXPECT_EQ(spawn->countAll, 2);
    EXPECT_EQ(spawn->Waiting(), 0u);

    SurvivalData::SetTurnHigh(0);
    // The alive count is set by hand, which spares ten real entries. Both requests below meet a
    // full field: neither enters, and the second must not post the end again.
    manager->countEnemy = 10;
    spawn->CreateEnemy("C3");
    spawn->CreateEnemy("C4");
    h.AdvanceSeconds(0.5);
    EXPECT_EQ(ends, std::vector<std::string>{"SURVIVAL"});
    EXPECT_EQ(spawn->countAll, 2);
    EXPECT_TRUE(spawn->bEnd);
    EXPECT_TRUE(manager->PassTurn);  // turn 0 reaches the best turn 0
    // The result 2.8 s of real time later, with the game paused.
    h.AdvanceSeconds(2);
    // 0.5 + 2 = 2.5 s have passed since the end, short of the 2.8; the next second makes it 3.5.
    EXPECT_TRUE(engine::FindObjectsOfType<UISurvivalWin>().empty());
    h.AdvanceSeconds(1);
    ASSERT_EQ(engine::FindObjectsOfType<UISurvivalWin>().size(), 1u);
    EXPECT_TRUE(BadLogic::bPause);
    EXPECT_EQ(log.Count("survival end: turn"), 1);
}

TEST_F(SurvivalRun, RecordsKeepTheBestTurnAndPassOnlyFromIt) {
    auto* spawn = Start(1, 5);
    auto* manager = SurvivalManager::Instance();
    // The columns are the turn reached, the best before, whether it passes and the best
    // afterwards. Equalling 12 passes and keeps 12, 11 fails and leaves 12, and 13 passes and
    // becomes the new best.
    for (auto [turn, best, pass, stored] : {std::tuple{12, 12, true, 12}, {11, 12, false, 12}, {13, 12, true, 13}}) {
        SurvivalData::SetTurnHigh(best);
        spawn->countTurn = turn;
        // Called directly, it judges the turn afresh each time, so the three rows can share one
        // run.
        manager->EndSurvival();
        EXPECT_EQ(manager->PassTurn, pass) << turn;
        EXPECT_EQ(SurvivalData::TurnHigh(), stored) << turn;
    }
}

TEST_F(SurvivalRun, ASkipStartsAtTheBestTurn) {
    SurvivalData::SetTurnHigh(12);
    // Must be set before the scene loads, since the run reads it as it starts and then clears it,
    // so that one skip serves one run.
    SurvivalData::bSkip = true;
    auto* spawn = Start(2, 3);
    h.Step();
    EXPECT_FALSE(SurvivalData::bSkip);
    EXPECT_EQ(spawn->GetTurn(), 12);
    // The asset lists one turn of 2 enemies, yet turn 12 asks for 5: the count does not simply
    // repeat the listed one.
    EXPECT_EQ(spawn->GetEnemyInTurn(), 5);
    h.AdvanceSeconds(0.5);
    // Turns count from 0 inside and from 1 on screen, so 12 reads as 13.
    EXPECT_EQ(SurvivalManager::Instance()->uiSurvival->textTurn->text, "Turn: 13");
}

TEST_F(SurvivalRun, RevivalGaugeVideoAndGems) {
    Start(1, 5);
    auto* manager = SurvivalManager::Instance();
    std::vector<bool> outcomes;
    auto offer = [&] {
        // Succeeds once in a run, so each use of this helper needs a freshly started one. The
        // callback registered next hears how the offer ends.
        EXPECT_TRUE(manager->CheckRevival());
        manager->RegisterRevival([&](bool ok) { outcomes.push_back(ok); });
        h.Step(2);
        auto popups = engine::FindObjectsOfType<UIRevival>();
        EXPECT_EQ(popups.size(), 1u);
        return popups.empty() ? nullptr : popups[0];
    };
    // The gauge runs out in 7 s of real time, with the game paused: declined.
    UIRevival* r = offer();
    ASSERT_TRUE(r);
    EXPECT_TRUE(BadLogic::bPause);
    // Just short of the 7 s; the further second below passes them. The gauge has to run on real
    // time, because the game is paused under it.
    h.AdvanceSeconds(6.5);
    EXPECT_TRUE(outcomes.empty());
    h.AdvanceSeconds(1);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(BadLogic::bPause);
    // Offered once a run.
    EXPECT_FALSE(manager->CheckRevival());

    // A fresh run: a video not watched to the end grants nothing; short of gems nothing is spent; exactly 50 revive.
    outcomes.clear();
    Start(1, 5);
    // The scene was loaded again, so the manager is looked up anew; the old pointer belongs to the
    // previous run.
    manager = SurvivalManager::Instance();
    r = offer();
    ASSERT_TRUE(r);
    // These hooks are static: they are kept here and put back after the press, or later videos
    // would still get the fake answer.
    auto keep = RewardedVideo::ShowVideoReward;
    auto keepReady = RewardedVideo::CheckVideoReward;
    RewardedVideo::CheckVideoReward = [] { return true; };
    // Answers "not watched" inside the call itself, so the popup must cope with a reply that
    // arrives before its click handler returns.
    RewardedVideo::ShowVideoReward = [](std::function<void(bool)> cb, const std::string& placement) {
        EXPECT_EQ(placement, "revival_");
        cb(false);
    };
    h.Step(2);
    r->ClickVideo();
    h.Step(2);
    RewardedVideo::ShowVideoReward = keep;
    RewardedVideo::CheckVideoReward = keepReady;
    EXPECT_TRUE(outcomes.empty());
    h.AdvanceSeconds(8);  // the gauge stopped for good: the offer stays
    EXPECT_TRUE(outcomes.empty());
    auto* wallet = CoinManager::Instance();
    // PurchaseGem adds to the balance, so the difference brings it to 49 whatever it was, one
    // short of the price.
    wallet->PurchaseGem(49 - wallet->Gem());
    r->ClickGem();
    h.AdvanceSeconds(1);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(wallet->Gem(), 49);
    wallet->PurchaseGem(1);
    r->ClickGem();
    h.AdvanceSeconds(1);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    // 49 + 1 - 50 = 0: the price is taken once, and the failed press before it took nothing.
    EXPECT_EQ(wallet->Gem(), 0);
    EXPECT_FALSE(BadLogic::bPause);
}

TEST_F(SurvivalRun, ScreensAtTwoWindowSizes) {
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(w, hgt);
        BadLogic::UNPAUSE();  // the last result paused the game
        Start(2, 2);
        h.AdvanceSeconds(3);
        const std::string size = std::to_string(w) + "x" + std::to_string(hgt);
        EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG(OutputPath("survival-hud-" + size + ".png")));
        auto* manager = SurvivalManager::Instance();
        auto* hud = engine::GameObject::Find("FightHUD")->GetComponent<engine::Canvas>();
        auto* controls = engine::GameObject::Find("UIGame");
        ASSERT_TRUE(hud && controls);
        EXPECT_TRUE(manager->CheckRevival());
        h.AdvanceSeconds(1);
        EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG(OutputPath("survival-revival-" + size + ".png")));
        EXPECT_TRUE(hud->enabled && controls->activeSelf()) << "the offer is the HUD's own: the run may go on";
        for (auto* r : engine::FindObjectsOfType<UIRevival>()) r->Exit();
        // Posting the end directly spares filling the field with ten enemies.
        PostEvent(EventID::OnEndGame, "SURVIVAL");  // what the player's health posts when told
        h.Step();
        EXPECT_FALSE(hud->enabled) << "the run's end takes the whole fight HUD away";
        EXPECT_FALSE(controls->activeSelf());
        h.AdvanceSeconds(4);
        // Also shows that loading the scene for the second size removed the first size's result.
        ASSERT_EQ(engine::FindObjectsOfType<UISurvivalWin>().size(), 1u);
        EXPECT_FALSE(hud->enabled) << "and the result shows without it";
        h.AdvanceSeconds(1);
        EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG(OutputPath("survival-result-" + size + ".png")));
    }
}

TEST_F(SurvivalRun, KillsPayCoinsAndExperienceAndAGemFromTheEleventhKill) {
    auto* spawn = Start(1, 5);
    auto* manager = SurvivalManager::Instance();
    GameData::SetPlayerLevel(3);
    spawn->maxEnemyTurn = 4;
    // The kill count is still one behind when the reward is worked out, so the threshold of 10 is
    // first met during kill 11.
    manager->countRewardGem = 10;
    std::vector<int> gemAt;
    for (int kill = 1; kill <= 11; ++kill) {
        int gems = manager->GemReward;
        manager->RewardOnKill(nullptr);  // before the spawner counts the kill
        ++spawn->numberKill;
        if (manager->GemReward > gems) gemAt.push_back(kill);
    }
    EXPECT_EQ(gemAt, std::vector<int>{11});
    // Paying a gem moves the threshold on by 10 to 14, so the next one is at least ten kills away.
    EXPECT_GE(manager->countRewardGem, 20);
    EXPECT_LE(manager->countRewardGem, 24);
    // At player level 3 with 4 enemies in the turn, a kill is worth 16 coins and 50 experience:
    // 176 and 550 after eleven.
    EXPECT_EQ(manager->CoinReward, 11 * 16);
    EXPECT_EQ(manager->ExpReward, 11 * 50);
    // Drawing layers cycle p1..p10.
    manager->countLayer = 0;
    std::vector<std::string> layers;
    // Eleven calls are one more than there are layers, which makes the wrap back to the first
    // visible.
    for (int i = 0; i < 11; ++i) layers.push_back(manager->GetLayerGraphics());
    EXPECT_EQ(layers.front(), "p1");
    EXPECT_EQ(layers[9], "p10");
    EXPECT_EQ(layers[10], "p1");
}
