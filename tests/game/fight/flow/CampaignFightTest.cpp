// A campaign fight in the Main scene from its countdown to its result: the line-up's enemies one at a time,
// the end handled once, the win screen with stars, coins and the level advance, the lose screen and the
// continue offer, and the pause screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Settings.h"
#include "engine/ui/Text.h"
#include "game/combat/SlowmotionManager.h"
#include "game/combat/finish/CinematicLastHit.h"
#include "game/combat/items/ButtonItem.h"
#include "game/combat/items/ItemControl.h"
#include "game/combat/items/UIItem.h"
#include "game/combat/traps/TrapSets.h"
#include "game/economy/CoinManager.h"
#include "game/fight/MainScene.h"
#include "game/fight/flow/INFOGAME.h"
#include "game/fight/hud/EnemiesStatus.h"
#include "game/fight/hud/HPBarScript.h"
#include "game/fight/hud/UIEnemyStatus.h"
#include "game/fight/lineup/EnemyManager.h"
#include "game/fight/lineup/EnemySpawner.h"
#include "game/fight/results/UIContinue.h"
#include "game/fight/results/UILose.h"
#include "game/fight/results/UIWin.h"
#include "game/fight/start/MenuCantro.h"
#include "game/fighters/body/PartBody.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/control/PlayerControl.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/hits/BodyHit.h"
#include "game/fighters/hits/CacheDefence.h"
#include "game/heroes/Character.h"
#include "game/fighters/stats/CharacterConfig.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/screens/menu/MenuUI.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/uikit/UIButton.h"
#include "support/FighterTestKit.h"
#include "support/LogCapture.h"

using namespace fighttest;
using namespace game;

namespace {

class CampaignTest : public FightTest {
protected:
    /// Ads that fill (or never fill) and are watched to the end.
    void Ads(bool fill) {
        std::ofstream(h.dataDir() + "/settings.json")
            << nlohmann::json{{"ads",
                               {{"outcome", "watched"}, {"countdown", 0.5}, {"loadDelay", 0.1}, {"fillRate", fill ? 1 : 0}}}}
                   .dump();
        engine::Settings::Reload();
    }
    /// Opens Main on a global level as the menu's picker would.
    void OpenLevel(int level, bool videos = false) {
        Ads(videos);
        SetupGame(h.world());
        TutorialData::SetbStartTutorial(false);
        LevelData::SetLevelPlay(level);
        LevelData::CurrentLevel = std::make_shared<LEVEL>(LEVEL{"map1", 1, MODE::Normal, level});
        engine::SceneManager::LoadScene("Main");
        h.Step();
    }
    std::vector<CharacterConfig*> Enemies() {
        std::vector<CharacterConfig*> out;
        for (auto* c : engine::FindObjectsOfType<CharacterConfig>())
            if (!c->gameObject()->CompareTag("Player")) out.push_back(c);
        return out;
    }
    template <class T>
    T* Screen() {
        auto all = engine::FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }
    void AdvanceReal(double s) { h.AdvanceSeconds(s); }
    void Loss(bool videos);
    /// Frames until the loading scene has opened a new Main (at most 10 s); its line-up, or null.
    /// `old` is a handle: the new line-up may well sit at the old one's address once that is freed.
    EnemySpawner* NextMain(engine::Ref<EnemySpawner> old) {
        for (int i = 0; i < 600; ++i) {
            auto* s = engine::FindObjectOfType<EnemySpawner>();
            if (s && (!old || s != old.get())) return s;
            h.Step();
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(CampaignTest, CountdownThenTheLineUpComesOneEnemyAtATime) {
    OpenLevel(13);  // three enemies
    auto* manager = EnemyManager::Instance();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->countEnemy, 3);
    EXPECT_FALSE(BadLogic::bReady);
    auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 1u);  // the first stands in the arena during the countdown
    EXPECT_NEAR(enemies[0]->transform()->Position().x, MainScene::kEnemyStart.x, 0.01f);
    auto spawner = Spawner::Load("EnemyInMap/map1/Normal/Spawner13");
    ASSERT_TRUE(spawner);
    EXPECT_EQ(Name(enemies[0]->characterID), spawner->levelConfig.listEnemy[0]);
    EXPECT_FLOAT_EQ(enemies[0]->GetComponent<HealthScript>()->maxHealth, spawner->enemisFormat[0].HP);
    // The enemy HUD: one queue row per enemy with its avatar, the first one fighting in front; its health in
    // the shortest form, at 100 %.
    ASSERT_EQ(manager->listUI.size(), 3u);
    for (auto& row : manager->listUI) EXPECT_TRUE(row && row->sprMain());
    EXPECT_EQ(manager->listUI[0]->transform()->Parent(), manager->rectStatus->getT(0));
    EXPECT_TRUE(manager->listUI[0]->rectCurrent->activeSelf());
    auto* health = enemies[0]->GetComponent<HealthScript>();
    EXPECT_EQ(manager->textHp->text, engine::Format::General(health->maxHealth));
    EXPECT_EQ(manager->textRatio->text, "100%");
    ASSERT_TRUE(manager->hpBar);

    AdvanceReal(1.5);
    EXPECT_FALSE(BadLogic::bReady);
    AdvanceReal(2.0);
    EXPECT_TRUE(BadLogic::bReady);  // 3, 2, 1 and the final call are over

    // A death brings the next enemy 2 s later in real time, also in slow motion; the last death ends it.
    engine::Time::timeScale = 0.2f;
    EXPECT_TRUE(FightRouter::Get()->RemoveEnemy());
    AdvanceReal(1.9);
    EXPECT_EQ(manager->GetEnemyPos()->gameObject(), enemies[0]->gameObject());
    AdvanceReal(0.2);
    ASSERT_NE(manager->GetEnemyPos()->gameObject(), enemies[0]->gameObject());
    // The far side from the hero (spawn points at 10 and -10, the near one at 4; it may already be walking).
    EXPECT_GT(std::fabs(manager->GetEnemyPos()->Position().x), 7.f);
    EXPECT_EQ(manager->listUI[1]->transform()->Parent(), manager->rectStatus->getT(0));
    EXPECT_EQ(manager->listUI[0]->transform()->Parent(), manager->rectStatus->getT(1));
    EXPECT_TRUE(manager->listUI[0]->rectDisable1->activeSelf());
    EXPECT_TRUE(FightRouter::Get()->RemoveEnemy());
    AdvanceReal(2.1);
    EXPECT_FALSE(FightRouter::Get()->RemoveEnemy());
    AdvanceReal(2.1);
    EXPECT_EQ(manager->countEnemy, 0);
    engine::Time::timeScale = 1;
    // A blow of 12.5 on the last one shows the half point and the whole percent left, here and on its arena bar.
    auto* last = manager->GetEnemyPos()->gameObject()->GetComponent<HealthScript>();
    ASSERT_TRUE(last && manager->hpBar);
    const float before = last->health;  // the fight may already have touched it
    last->ChangeHealth(12.5f);
    EXPECT_EQ(manager->textHp->text, engine::Format::General(before - 12.5f));
    EXPECT_NE(manager->textHp->text.find(".5"), std::string::npos);
    EXPECT_EQ(manager->textRatio->text, EnemyManager::RatioText(last->Ratio()));
    EXPECT_FLOAT_EQ(manager->hpBar->tFill->LocalScale().x, last->Ratio());
}

TEST_F(CampaignTest, AWinShowsOneResultPaysAtOnceAndAdvancesAsItPays) {
    OpenLevel(20);
    AdvanceReal(3.5);
    SlowmotionManager::timer = 45;
    int coins0 = CoinManager::Instance()->coin(), exp0 = GameData::PlayerExp();
    PostEvent(EventID::OnEndGame, "W");
    PostEvent(EventID::OnEndGame, "L");  // a death during the finish changes nothing
    AdvanceReal(3.9);
    EXPECT_FALSE(Screen<UIWin>());
    EXPECT_EQ(LevelData::LevelPlay(), 20);
    testkit::LogCapture log;
    AdvanceReal(0.2);
    auto* win = Screen<UIWin>();
    ASSERT_TRUE(win);
    EXPECT_FALSE(Screen<UILose>());
    EXPECT_TRUE(BadLogic::bPause);
    EXPECT_EQ(win->numStar, 3);
    auto [gold, exp] = INFOGAME::Reward(5);  // level 20 is level 5 of map 2
    EXPECT_GT(gold, 0);
    EXPECT_EQ(CoinManager::Instance()->coin(), coins0 + gold);
    EXPECT_EQ(GameData::PlayerExp(), exp0 + exp);
    EXPECT_EQ(LevelData::GetStarLevel("map2", MODE::Normal, 20), 3);
    EXPECT_EQ(win->startSubs[1]->text, "HP Left >30%");
    EXPECT_EQ(win->startSubs[2]->text, "Time: <color=green>45s</color><60s");

    // The level is taken as the win pays (a game stopped on the win screen replays no paid level), and it goes to
    // the game server's level log with the fight clock.
    EXPECT_TRUE(log.Has("QVNet.CSLevelLog"));
    EXPECT_TRUE(log.Has(R"("difficulty":"easy","duration":45,"level":20,"status":"pass","where":"Level_20")")) << log.Text();
    EXPECT_EQ(LevelData::LevelPlay(), 21);
    // An early Next plays the next level, taken once.
    engine::Ref<EnemySpawner> oldSpawner = engine::FindObjectOfType<EnemySpawner>();
    win->ClickNext();
    EXPECT_EQ(LevelData::LevelPlay(), 21);
    EXPECT_EQ(LevelData::CurrentLevel->Level, 21);
    EXPECT_EQ(CoinManager::Instance()->coin(), coins0 + gold);  // nothing paid twice
    EXPECT_FALSE(BadLogic::bPause);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(CacheScene::whereInter, "win_next");
    auto* next = NextMain(oldSpawner);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getCurrentData().Level, 21);
}

TEST_F(CampaignTest, TheFightClockCountsGameTimeFromTheCountdownAndTheEndReadsIt) {
    testkit::LogCapture log;
    OpenLevel(1);
    for (int i = 0; i < 600 && !BadLogic::bReady; ++i) h.Step();
    ASSERT_TRUE(BadLogic::bReady);  // the countdown is over: the clock starts from 0 now
    EXPECT_EQ(SlowmotionManager::timer, 0);
    PostEvent(EventID::SlowMotion, "5_0.5");  // 5 s of real time at half speed: 2.5 s on the clock
    AdvanceReal(5.05);
    EXPECT_EQ(SlowmotionManager::timer, 2);
    BadLogic::PAUSE();  // time scale 0: the clock stands still
    AdvanceReal(3);
    EXPECT_EQ(SlowmotionManager::timer, 2);
    BadLogic::UNPAUSE();
    AdvanceReal(0.6);
    EXPECT_EQ(SlowmotionManager::timer, 3);
    PostEvent(EventID::OnEndGame, "W");
    AdvanceReal(2);
    EXPECT_EQ(SlowmotionManager::timer, 3);  // frozen at the end
    // The stars and the level result read the fight's own time, before the next fight starts its clock again.
    AdvanceReal(2.6);
    EXPECT_TRUE(log.Has("level 1 win stars 3 coins"));
    EXPECT_TRUE(log.Has(" time 3"));
    EXPECT_TRUE(log.Has(R"("difficulty":"easy","duration":3,"level":1,"status":"pass","where":"Level_1")")) << log.Text();
    engine::Ref<EnemySpawner> old = engine::FindObjectOfType<EnemySpawner>();
    Screen<UIWin>()->ClickNext();
    ASSERT_TRUE(NextMain(old));
    h.Step(2);
    EXPECT_EQ(SlowmotionManager::timer, 0);
}

// The last enemy falls to a limb hit: the finish posts the only win, a skill's late strike posts a second one
// that changes nothing, and the stars judge the hero's health at the win (a heal after the last damage counts).
TEST_F(CampaignTest, TheFinishOnTheLastEnemyWinsTheFightOnce) {
    OpenLevel(20);
    AdvanceReal(3.5);
    auto* manager = EnemyManager::Instance();
    auto* finish = CinematicLastHit::Instance();
    ASSERT_TRUE(finish);
    EXPECT_TRUE(finish->gameObject()->CompareTag("Player"));
    manager->countEnemy = 1;  // the enemy in the arena is the level's last
    auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 1u);
    auto* health = finish->GetComponent<HealthScript>();
    health->ChangeHealth(health->health - health->maxHealth * 0.2f);
    health->RestoreHealth(50);
    EXPECT_NEAR(finish->rateHealth, 0.2f, 0.01f);
    fighttest::HubLog hub{EventID::OnEndGame, EventID::BreakWeapon};
    SlowmotionManager::timer = 20;
    const int level = LevelData::LevelPlay();

    // The hero's hand on the enemy's head, with the enemy at its last point of health.
    auto limb = [](engine::GameObject* root, BodyID id) {
        for (auto* p : root->GetComponentsInChildren<PartBody>())
            if (p->bodyId == id) return p->gameObject();
        return static_cast<engine::GameObject*>(nullptr);
    };
    enemies[0]->GetComponent<HealthScript>()->health = 1;
    engine::Collision2D c;
    c.gameObject = limb(finish->gameObject(), BodyID::HandL);
    c.transform = c.gameObject->transform();
    limb(enemies[0]->gameObject(), BodyID::Head)->GetComponent<BodyHit>()->OnCollisionEnter2D(c);
    EXPECT_EQ(hub.Count("BreakWeapon:"), 1);
    ASSERT_TRUE(finish->bPowing);
    AdvanceReal(0.3);
    finish->BreakBody();  // a skill lands during the finish
    AdvanceReal(5);
    EXPECT_EQ(hub.Count("OnEndGame:W"), 1);  // the finish only: the late strike and the line-up post none
    EXPECT_EQ(engine::FindObjectsOfType<UIWin>().size(), 1u);
    auto* win = Screen<UIWin>();
    ASSERT_TRUE(win);
    EXPECT_NEAR(finish->rateHealth, 0.7f, 0.01f);
    EXPECT_EQ(win->numStar, 3);
    EXPECT_EQ(LevelData::LevelPlay(), level + 1);  // advanced once
    EXPECT_FALSE(Screen<UILose>());
}

// A fight whose hero carries no finish still ends: the line-up's last death posts the win, logged.
TEST(CampaignRules, WithoutAFinishTheLastDeathPostsTheWin) {
    testkit::GameHarness h;
    fighttest::HubLog hub{EventID::OnEndGame};
    auto* go = engine::GameObject::Create("Fight");
    auto* manager = go->AddComponent<EnemyManager>();
    manager->countEnemy = 1;
    testkit::LogCapture log;
    EXPECT_FALSE(manager->RemoveEnemy());
    EXPECT_TRUE(log.Has("no finishing cinematic"));
    engine::Time::timeScale = 0;
    h.AdvanceSeconds(0.45);
    EXPECT_EQ(hub.Count("OnEndGame:W"), 0);
    h.AdvanceSeconds(0.1);
    EXPECT_EQ(hub.Count("OnEndGame:W"), 1);
    engine::Time::timeScale = 1;
}

TEST_F(CampaignTest, DoubleCoinsPayTheDifferenceAndReplayTakesTheLevelBack) {
    OpenLevel(4, true);
    AdvanceReal(3.5);
    PostEvent(EventID::OnEndGame, "W");
    AdvanceReal(5);
    auto* win = Screen<UIWin>();
    ASSERT_TRUE(win);
    EXPECT_EQ(LevelData::LevelPlay(), 5);  // advanced at 4.5 s
    int coins = CoinManager::Instance()->coin();
    win->CallbackDoubleCoin(true);
    const int doubled = win->_CoinReward / 2;  // the screen goes with the scene that Replay leaves
    EXPECT_EQ(CoinManager::Instance()->coin(), coins + doubled);
    win->ClickReplay();
    EXPECT_EQ(CoinManager::Instance()->coin(), coins + doubled);
    EXPECT_EQ(LevelData::LevelPlay(), 4);
    EXPECT_EQ(CacheScene::whereInter, "win_replay");
}

// A loss: the continue offer at 2 s when a video is ready (counting 5 down to 0, then the lose screen at once),
// else the lose screen at 4 s; the level number stays.
void CampaignTest::Loss(bool videos) {
    OpenLevel(2, videos);
    AdvanceReal(3.5);
    PostEvent(EventID::OnEndGame, "L");
    AdvanceReal(2.1);
    auto* offer = Screen<UIContinue>();
    ASSERT_EQ(offer != nullptr, videos);
    if (offer) {
        std::vector<std::string> shown;
        for (int i = 0; i < 400 && Screen<UIContinue>(); ++i) {
            if (shown.empty() || shown.back() != offer->textTime->text) shown.push_back(offer->textTime->text);
            h.Step();
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
        EXPECT_TRUE(Screen<UILose>());  // at once after the offer ran out
    } else {
        AdvanceReal(1.8);
        EXPECT_FALSE(Screen<UILose>());
        AdvanceReal(0.2);
    }
    ASSERT_TRUE(Screen<UILose>());
    EXPECT_EQ(LevelData::LevelPlay(), 2);
    engine::Ref<EnemySpawner> oldSpawner = engine::FindObjectOfType<EnemySpawner>();
    Screen<UILose>()->ClickReplay();
    EXPECT_EQ(CacheScene::whereInter, "lose_replay");
    EXPECT_FALSE(BadLogic::bPause);
    auto* next = NextMain(oldSpawner);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getCurrentData().Level, 2);
}

TEST_F(CampaignTest, ALossWithoutAVideoGoesToTheLoseScreenAt4s) { Loss(false); }
TEST_F(CampaignTest, ALossWithAVideoReadyOffersTheContinueAt2s) { Loss(true); }

// Every button of the lose screen leaves through the loading scene for its own scene with its interstitial due;
// a skip bought with a video passes the level first.
TEST_F(CampaignTest, EveryLoseScreenButtonLeavesForItsSceneWithItsInterstitial) {
    struct Case {
        const char* name;
        engine::Ref<UIButton> UILose::*button;
        SceneName scene;
        const char* placement;
        int levelAfter;
        bool upgrade;
    } cases[] = {
        {"skip", &UILose::btnSkip, SceneName::Main, "lose_replay", 3, false},
        {"replay", &UILose::btnReplay, SceneName::Main, "lose_replay", 2, false},
        {"menu", &UILose::btnToMenu, SceneName::Menu, "lose_tomenu", 2, false},
        {"upgrade", &UILose::btnUpgrade, SceneName::Menu, "lose_tomenu", 2, true},
        {"buy hero", &UILose::btnBuyHero, SceneName::Menu, "lose_tomenu", 2, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        BadLogic::bUpgrade = false;
        CacheScene::whereInter.clear();
        OpenLevel(2, true);
        AdvanceReal(3.5);
        PostEvent(EventID::OnEndGame, "L");
        AdvanceReal(2.1);
        if (auto* offer = Screen<UIContinue>()) offer->ClickNo();
        AdvanceReal(1);  // the lose screen is open and has seen a video ready
        auto* lose = Screen<UILose>();
        ASSERT_TRUE(lose);
        auto* button = (lose->*c.button).get();
        ASSERT_TRUE(button);
        button->Click();  // may leave the scene at once, and the screen with it
        if (c.button == &UILose::btnSkip) {
            EXPECT_EQ(CacheScene::whereInter, "");  // the video plays first
            AdvanceReal(3);
        }
        EXPECT_EQ(CacheScene::indexScene, int(c.scene));
        EXPECT_EQ(CacheScene::whereInter, c.placement);
        EXPECT_EQ(LevelData::LevelPlay(), c.levelAfter);
        EXPECT_EQ(BadLogic::bUpgrade, c.upgrade);
        EXPECT_FALSE(BadLogic::bPause);
        h.Step(30);  // through the loading scene
    }
}

TEST_F(CampaignTest, AContinueRampsTheSpeedBackAndASecondLossGoesStraightToLose) {
    OpenLevel(2, true);
    AdvanceReal(3.5);
    PostEvent(EventID::OnEndGame, "L");
    AdvanceReal(2.1);
    auto* offer = Screen<UIContinue>();
    ASSERT_TRUE(offer);
    EXPECT_TRUE(PlayerLogic::bEndWeapon);  // weapons stopped counting at the end
    INFOGAME::Instance()->Continue(true);
    EXPECT_FALSE(PlayerLogic::bEndWeapon);  // and count again in the continued fight
    engine::Destroy(offer->gameObject());
    AdvanceReal(1);
    EXPECT_NEAR(engine::Time::timeScale, 0.5f, 0.05f);
    AdvanceReal(1.1);
    // The ramp is over: full speed, or the slow motion of a hit landed meanwhile in the resumed fight.
    auto* slow = engine::FindObjectOfType<SlowmotionManager>();
    ASSERT_TRUE(slow);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, slow->bSlow ? slow->timeScale : 1.f);
    EXPECT_TRUE(PlayerLogic::bAvailaible);
    PostEvent(EventID::OnEndGame, "L");
    AdvanceReal(2.1);
    EXPECT_FALSE(Screen<UIContinue>());
    AdvanceReal(2);
    EXPECT_TRUE(Screen<UILose>());
}

TEST_F(CampaignTest, AnItemPaidByVideoAsksUnderItsNameAndTheLevelBeingPlayed) {
    GameData::SetItemCount(ItemType::Health, 0);
    testkit::LogCapture log;
    OpenLevel(7, true);
    AdvanceReal(3.5);
    auto* bar = Screen<ItemControl>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->btnItems[0]);
    ASSERT_EQ(bar->btnItems[0]->textVideo, "Health_GP");
    bar->btnItems[0]->DownClick();
    EXPECT_TRUE(log.Has("rewarded video for Health_GP (level 7)")) << log.Text();
}

TEST_F(CampaignTest, BoostsBoughtBeforeTheFightStrengthenTheHeroAndEndWithTheCountdown) {
    const UPGRADE_TYPE boosts[] = {UPGRADE_TYPE::ATK, UPGRADE_TYPE::DEF, UPGRADE_TYPE::HP, UPGRADE_TYPE::SPEED};
    for (auto t : boosts) GameData::SetBeforeUP(t, 1);
    OpenLevel(2);
    h.Step(2);
    auto* hero = engine::GameObject::FindWithTag("Player");
    ASSERT_TRUE(hero);
    auto record = Character::Load(CharacterID::C1);
    ASSERT_TRUE(record);
    const CharacterStat base = record->CurrentFormat();
    auto* health = hero->GetComponent<HealthScript>();
    EXPECT_FLOAT_EQ(health->maxHealth, base.HP.Value + std::trunc(base.HP.Value * 0.15f));
    EXPECT_FLOAT_EQ(health->health, health->maxHealth);
    EXPECT_NEAR(hero->GetComponent<PlayerControl>()->fValueSpeed, base.SPD.Value * 1.15f, 1e-5);
    for (auto* limb : hero->GetComponentsInChildren<BodyHit>()) {
        if (!limb->cacheDefence || limb->bodyType != BodyType::Semi) continue;
        EXPECT_NEAR(limb->cacheDefence->DEF, base.DEF.Value * 1.15f, 1e-4);
    }
    auto* badges = Screen<UIItem>();
    ASSERT_TRUE(badges);
    for (auto t : boosts) EXPECT_TRUE(badges->IsShown(int(t))) << Name(t);
    // The boosts are for this one fight: the countdown's end clears them, and the marks stay for the fight.
    EXPECT_TRUE(GameData::GetBeforeUP(UPGRADE_TYPE::HP));
    AdvanceReal(3.5);
    ASSERT_TRUE(BadLogic::bReady);
    for (auto t : boosts) EXPECT_FALSE(GameData::GetBeforeUP(t)) << Name(t);
    for (auto t : boosts) EXPECT_TRUE(badges->IsShown(int(t))) << Name(t);
}

TEST_F(CampaignTest, TheCountdownEndClearsExactlyTheBoostsBoughtForTheFight) {
    // The fight learns its boosts as it loads; the countdown's end writes off those and touches no other key.
    const UPGRADE_TYPE all[] = {UPGRADE_TYPE::ATK, UPGRADE_TYPE::DEF, UPGRADE_TYPE::HP, UPGRADE_TYPE::SPEED};
    struct Case {
        const char* name;
        std::vector<UPGRADE_TYPE> bought;
    };
    const Case cases[] = {
        {"none", {}},
        {"health alone", {UPGRADE_TYPE::HP}},
        {"attack and speed", {UPGRADE_TYPE::ATK, UPGRADE_TYPE::SPEED}},
        {"all four", {UPGRADE_TYPE::ATK, UPGRADE_TYPE::DEF, UPGRADE_TYPE::HP, UPGRADE_TYPE::SPEED}},
    };
    auto key = [](UPGRADE_TYPE t) { return std::string(Name(t)) + "BeforeUP"; };
    for (const auto& c : cases) {
        for (auto t : all) engine::PlayerPrefs::DeleteKey(key(t));
        for (auto t : c.bought) GameData::SetBeforeUP(t, 1);
        OpenLevel(2);
        h.Step(2);
        for (auto t : c.bought) EXPECT_TRUE(GameData::GetBeforeUP(t)) << c.name << ": " << Name(t);
        AdvanceReal(3.5);
        ASSERT_TRUE(BadLogic::bReady) << c.name;
        for (auto t : all) {
            bool bought = std::find(c.bought.begin(), c.bought.end(), t) != c.bought.end();
            EXPECT_FALSE(GameData::GetBeforeUP(t)) << c.name << ": " << Name(t);
            EXPECT_EQ(engine::PlayerPrefs::HasKey(key(t)), bought) << c.name << ": " << Name(t);
        }
    }
}

TEST_F(CampaignTest, PauseShowsOneScreenAndRetryStartsTheSameLevelUnpaused) {
    OpenLevel(3);
    AdvanceReal(3.5);
    auto* cantro = engine::FindObjectOfType<MenuCantro>();
    ASSERT_TRUE(cantro);
    EXPECT_TRUE(cantro->btnPause->gameObject()->activeSelf());
    cantro->ClickPause();
    cantro->ClickPause();
    EXPECT_EQ(engine::FindObjectsOfType<UIPause>().size(), 1u);
    EXPECT_TRUE(BadLogic::bPause);
    engine::Ref<EnemySpawner> oldSpawner = engine::FindObjectOfType<EnemySpawner>();
    engine::FindObjectOfType<UIPause>()->ClickRetry();
    ASSERT_TRUE(NextMain(oldSpawner));
    EXPECT_FALSE(BadLogic::bPause);
    EXPECT_EQ(LevelData::LevelPlay(), 3);
    EXPECT_EQ(CacheScene::whereInter, "pause_retry");
}

TEST(CampaignRules, StarRuleBoundaries) {
    struct Case {
        float hp;
        double clock;
        int stars;
    } cases[] = {{1, 45, 3}, {0.30f, 60, 3}, {0.29f, 60, 2}, {0.30f, 61, 2}, {0.25f, 75, 1}, {0, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " " << c.clock);
        SlowmotionManager::timer = c.clock;
        EXPECT_EQ(INFOGAME::GetStarLevel(MODE::Normal, c.hp).Stars(), c.stars);
    }
    SlowmotionManager::timer = 75;
    InfoG g = INFOGAME::GetStarLevel(MODE::Normal, 0.25f);
    EXPECT_EQ(UIWin::RowText(2, g), "Time: <color=green>75s</color>>60s");
    EXPECT_FLOAT_EQ(INFOGAME::GetStarLevel(MODE::Nightmare).timeLimit, 210);
    EXPECT_FLOAT_EQ(INFOGAME::GetStarLevel(MODE::None).timeLimit, 120);
}

TEST(CampaignRules, TrapEveryThirdFightAndUnknownStats) {
    testkit::GameHarness h;
    TrapSets::RegisterTemplates();
    auto* go = engine::GameObject::Create("Fight");
    auto* spawner = go->AddComponent<EnemySpawner>();
    struct Case {
        int before, after;
        bool trap;
    } cases[] = {{0, 1, false}, {1, 2, false}, {2, 0, true}, {5, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        TaskUtil::SetInt("CountTrap", c.before);
        testkit::LogCapture log;
        spawner->CreateTrapp();
        EXPECT_EQ(TaskUtil::GetInt("CountTrap"), c.after);
        EXPECT_EQ(log.Has("traps: set"), c.trap);
    }

    auto* manager = go->AddComponent<EnemyManager>();
    manager->enemySpawner = spawner;
    testkit::LogCapture log;
    auto s = manager->GetStat("C99");
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->HP.Value, 0);
    EXPECT_TRUE(log.Has("EnemyManager non info C99"));
}

TEST(CampaignRules, ATrialFightChangesOnlyItsOwnCopyOfTheLineUp) {
    testkit::GameHarness h;
    BadLogic::bTryLevel = true;
    CharacterData::TryCharacterID = "C7";
    auto cached = Spawner::Load("EnemyInMap/map1/Normal/Spawner3");
    ASSERT_TRUE(cached);
    auto before = cached->levelConfig.listEnemy;
    for (int i = 0; i < 20; ++i) {
        auto* go = engine::GameObject::Create("Fight");
        auto* spawner = go->AddComponent<EnemySpawner>();
        EXPECT_NE(spawner->lineUp.listEnemy[0], "C7");
        EXPECT_EQ(spawner->_curLevel, 3);
        engine::Destroy(go);
    }
    EXPECT_EQ(cached->levelConfig.listEnemy, before);
    auto* go = engine::GameObject::Create("Fight");
    auto* manager = go->AddComponent<EnemyManager>();
    EXPECT_FLOAT_EQ(manager->GetStat("C1")->HP.Value, 2000);
    BadLogic::bTryLevel = false;
    CharacterData::TryCharacterID.clear();
}

TEST_F(CampaignTest, FromTheMenuToAWinAndBackWithTheSavedKeys) {
    Ads(false);
    SetupGame(h.world());
    TutorialData::SetbStartTutorial(false);
    engine::SceneManager::LoadScene("Menu");
    h.Step(2);
    // A fresh profile: the picker opens map 1 and makes level 1 the next to play.
    EXPECT_EQ(LevelData::LevelPlay(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MaxLevelUnlock_map1_Normal", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("CurrentMode_map1", ""), "Normal");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GetModeUnlocked_map1_Normal", 0), 1);
    auto* menu = engine::FindObjectOfType<MenuUI>();
    ASSERT_TRUE(menu);
    // The picker's numbers on the menu: the level before, the next to play, the one after.
    EXPECT_EQ(menu->textOldLevel->text, "0");
    EXPECT_EQ(menu->textLevel->text, "1");
    EXPECT_EQ(menu->textNextLevel->text, "2");
    menu->ClickCampaign();
    engine::Ref<EnemySpawner> spawner = NextMain(nullptr);
    ASSERT_TRUE(spawner);
    EXPECT_EQ(spawner->getCurrentData().Level, 1);
    AdvanceReal(3.5);
    PostEvent(EventID::OnEndGame, "W");
    AdvanceReal(5);
    ASSERT_TRUE(Screen<UIWin>());
    EXPECT_EQ(LevelData::LevelPlay(), 2);
    EXPECT_GE(engine::PlayerPrefs::GetInt("StarLevel_1_map1_Normal", 0), 1);
    Screen<UIWin>()->ClickNext();
    auto* next = NextMain(spawner);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getCurrentData().Level, 2);
    // Home from the pause screen: back on the menu, unpaused, still on level 2.
    AdvanceReal(1);
    engine::FindObjectOfType<MenuCantro>()->ClickPause();
    engine::FindObjectOfType<UIPause>()->ClickHome();
    for (int i = 0; i < 600 && !engine::FindObjectOfType<MenuUI>(); ++i) h.Step();
    ASSERT_TRUE(engine::FindObjectOfType<MenuUI>());
    EXPECT_FALSE(BadLogic::bPause);
    EXPECT_EQ(CacheScene::whereInter, "pause_tomenu");
    EXPECT_EQ(LevelData::LevelPlay(), 2);
    EXPECT_EQ(engine::FindObjectOfType<MenuUI>()->textLevel->text, "2");
}
