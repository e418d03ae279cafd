// The map screen through its real scene: the difficulty re-sync (also at start-up), paging through the campaign's
// maps, the level buttons and chests of a page, the chest table and its hero gates, a chest paid once even when
// the screen is left while it opens, the pre-fight popup's boosts down to the last gem or for a video, its stamina,
// the rate-us rule, the fight started from the popup (also for a video, watched or not), and the layout at three
// window sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdMediation.h"
#include "engine/render/RenderDevice.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/CoinManager.h"
#include "game/fight/FightContext.h"
#include "game/fight/levels/LevelData.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/screens/map/BeforePlay.h"
#include "game/screens/map/LevelChests.h"
#include "game/screens/map/LevelManager.h"
#include "game/screens/map/LevelPage.h"
#include "game/screens/map/MapBot.h"
#include "game/screens/map/TutorialLevel.h"
#include "game/shell/uikit/AnimHand.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScriptedUI.h"
#include "game/shell/core/BadLogic.h"
#include "game/screens/menu/MenuUI.h"
#include "game/services/AllInOne.h"
#include "game/services/MrkRemote.h"
#include "game/shell/audio/MusicMenuManager.h"
#include "game/shell/scenes/Manager.h"
#include "game/services/UIRateUS.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/TutorialData.h"
#include "support/GameHarness.h"
#include "support/LayoutCheck.h"
#include "support/LogCapture.h"

using namespace game;

namespace {

/// A profile past its one-time tutorials, with `levelPlay` as the campaign's next level.
void Profile(int levelPlay) {
    for (const char* key : {"bStartTutorial", "bCompleteFight", "bCompleteStar", "LevelStart"}) engine::PlayerPrefs::SetInt(key, 1);
    GameData::SetDayRewarded("day1", true);
    engine::PlayerPrefs::Save();
    LevelData::SetLevelPlay(levelPlay);
}

class MapScreen : public ::testing::Test {
protected:
    testkit::GameHarness h;
    testkit::LogCapture log;
    ~MapScreen() override {
        MrkRemote::ShowRate = false;
        engine::Time::timeScale = 1;
    }
    void Start(int levelPlay) {
        SetupGame(h.world());
        Profile(levelPlay);
    }
    LevelManager* Open() {
        engine::SceneManager::LoadScene(Name(SceneName::Map));
        h.AdvanceSeconds(1);
        return LevelManager::Instance();
    }
    /// The shown page's button of a level (chests included) and its lock state.
    static UIButton* Button(int level) {
        for (auto* b : engine::FindObjectsOfType<ButtonLevel>())
            if (b->idLevel == level) return b->btn.get();
        for (auto* c : engine::FindObjectsOfType<ButtonLevelReward>())
            if (c->idLevel == level) return c->btn.get();
        return nullptr;
    }
    static bool Locked(int level) {
        auto* b = Button(level);
        return !b || !b->btn || !b->btn->interactable;
    }
    static ButtonLevelReward* Chest(int level) {
        for (auto* c : engine::FindObjectsOfType<ButtonLevelReward>())
            if (c->idLevel == level) return c;
        return nullptr;
    }
    static BeforePlayUI* Popup() {
        auto* m = BeforePlayManager::Instance();
        return m ? m->beforePlayUI.get() : nullptr;
    }
    static BeforeUP* Boost(UPGRADE_TYPE type) {
        auto* ui = Popup();
        if (!ui) return nullptr;
        for (auto& b : ui->boosts)
            if (b && b->type == type) return b.get();
        return nullptr;
    }
    static void SetGems(int gems) {
        auto* wallet = CoinManager::Instance();
        wallet->PurchaseGem(gems - wallet->Gem());
    }
    static bool Usable(const engine::Ref<UIButton>& b) { return b && b->btn && b->btn->interactable; }
    /// The ad stand-in from now on: videos of one real second that end with `outcome`; fillRate 0: none loads.
    static void Ads(engine::AdOutcome outcome, float fillRate = 1) {
        auto& o = engine::AdMediation::Instance()->options;
        o.outcome = outcome;
        o.countdown = 1;
        o.loadDelay = 0.2f;
        o.fillRate = fillRate;
    }
    /// The popup of level 1-3 with level 5 to play (the level-4 chest claimed before), over ads set by Ads(), opened
    /// once a video has loaded (unless none fills).
    BeforePlayUI* OpenLevelThree(engine::AdOutcome outcome, float fillRate = 1) {
        Start(5);
        LevelData::SetLevelReward("map1Normal_4");
        Ads(outcome, fillRate);
        LevelData::SetFocusMap(0);
        if (!Open()) return nullptr;
        // The popup looks for a video when its opening ends.
        for (int i = 0; i < 300 && fillRate > 0 && !AllInOne::Instance()->CheckVideoReward(); ++i) h.Step();
        Button(3)->Click();
        h.AdvanceSeconds(1);
        return Popup();
    }
    void UntilVideoReady() {
        for (int i = 0; i < 300 && !AllInOne::Instance()->CheckVideoReward(); ++i) h.Step();
        ASSERT_TRUE(AllInOne::Instance()->CheckVideoReward());
    }
    /// Frames until the log holds `line` once more than `before` times (at most ten real seconds).
    void UntilLogged(const std::string& line, int before = 0) {
        for (int i = 0; i < 600 && log.Count(line) <= before; ++i) h.Step();
        ASSERT_GT(log.Count(line), before) << line;
    }
    /// The analytics events the profile kept, by name.
    int EventCount(const std::string& name) {
        std::ifstream in(h.dataDir() + "/events.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_object() && e.value("service", "") == "analytics" && e.value("name", "") == name) ++n;
        }
        return n;
    }
};

}  // namespace

TEST(MapSync, TheNextDifficultyOpensOnlyWhenTheChainBeforeItIsComplete) {
    testkit::GameHarness h;
    struct Case {
        int normal, hard, crazy, nightmare;
        int hardAfter, crazyAfter, nightmareAfter;
    } cases[] = {
        {15, 0, 0, 0, 1, 0, 0},     // Normal done: Hard opens
        {15, 7, 0, 0, 7, 0, 0},     // Hard under way: nothing
        {14, 0, 0, 0, 0, 0, 0},     // Normal not done: nothing
        {15, 15, 0, 0, 15, 1, 0},   // Hard done: Crazy opens
        {15, 15, 9, 0, 15, 9, 0},   // Crazy under way: nothing
        {15, 15, 15, 0, 15, 15, 1}, // Crazy done: Nightmare opens
        {15, 15, 15, 4, 15, 15, 4}, // all open: nothing
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string map = "map" + std::to_string(++n);
        const MODE modes[] = {MODE::Normal, MODE::Hard, MODE::SrazyHard, MODE::Nightmare};
        const int before[] = {c.normal, c.hard, c.crazy, c.nightmare};
        for (int k = 0; k < 4; ++k)
            if (before[k]) LevelData::SetMaxLevelUnlock(map, modes[k], before[k]);
        LevelManager::SyncData(map);
        EXPECT_EQ(LevelData::GetMaxLevelUnlock(map, MODE::Hard), c.hardAfter) << map;
        EXPECT_EQ(LevelData::GetMaxLevelUnlock(map, MODE::SrazyHard), c.crazyAfter) << map;
        EXPECT_EQ(LevelData::GetMaxLevelUnlock(map, MODE::Nightmare), c.nightmareAfter) << map;
        EXPECT_EQ(LevelData::GetModeUnlocked(map, MODE::Hard), c.hardAfter > 0) << map;
    }
}

TEST(MapSync, TheVersionFlagIsConsumedAtStartUpWithoutTheMapScreen) {
    testkit::GameHarness h;
    LevelData::SetMaxLevelUnlock("map2", MODE::Normal, 15);
    GameData::SetSyncData(true);
    SetupGame(h.world());
    EXPECT_FALSE(GameData::SyncData());
    EXPECT_EQ(LevelData::GetMaxLevelUnlock("map2", MODE::Hard), 1);
    // A second start of the same version finds nothing to do.
    LevelData::SetMaxLevelUnlock("map3", MODE::Normal, 15);
    LevelManager::SyncSaved();
    EXPECT_EQ(LevelData::GetMaxLevelUnlock("map3", MODE::Hard), 0);
}

TEST_F(MapScreen, PagesWrapAroundTheSevenMapsAndSlideWhilePaused) {
    Start(20);  // map 2, level 5 next
    LevelData::SetFocusMap(0);
    LevelData::SetStarLevel("map2", MODE::Normal, 17, 2);  // as the win screen keeps level 2-2's stars
    auto* m = Open();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->currentMap, 0);
    auto* ui = engine::FindObjectOfType<LevelUI>();
    ASSERT_TRUE(ui);
    engine::Time::timeScale = 0;  // the pages slide on real time
    ui->ClickPrev();
    h.AdvanceSeconds(1);
    EXPECT_EQ(m->currentMap, LevelManager::kMaps - 1);
    EXPECT_EQ(ui->titleMap->text, MapConfig::Load(7)->DisplayName);
    EXPECT_TRUE(Locked(1));  // map 7 not reached
    ui->ClickNext();
    ui->ClickNext();  // two presses in a row: the second page takes over mid-slide
    h.AdvanceSeconds(1);
    EXPECT_EQ(m->currentMap, 1);
    EXPECT_EQ(engine::FindObjectsOfType<PageLevel>().size(), 1u);
    // Map 2 with level 20 next: levels 1-5 open, 5 focused; the chest at 4 opened by itself, 9 and 14 locked.
    for (int level : {1, 2, 3, 5}) EXPECT_FALSE(Locked(level)) << level;
    for (int level : {6, 10, 15}) EXPECT_TRUE(Locked(level)) << level;
    EXPECT_FALSE(Locked(4));
    EXPECT_TRUE(Locked(9));
    EXPECT_TRUE(Chest(9)->rectLock->activeSelf());
    EXPECT_TRUE(Chest(4)->rectLight->activeSelf());
    EXPECT_FALSE(LevelData::GetLevelReward("map2Normal_4"));
    EXPECT_TRUE(LevelData::GetLevelReward("map2Normal_9"));
    EXPECT_TRUE(log.Has("chest: 2-4 at Normal pays"));
    for (auto* b : engine::FindObjectsOfType<ButtonLevel>()) {
        EXPECT_EQ(b->rectFocus->activeSelf(), b->idLevel == 5) << b->idLevel;
        if (b->idLevel != 2) continue;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(b->imgStars[size_t(k)]->color.r, ButtonLevel::kStar[k < 2 ? 1 : 0].r) << k;
    }
}

TEST_F(MapScreen, AHardLevelWonFromTheMapOpensTheNextOneAtHard) {
    Start(30);  // map 1 done at Normal: Hard opens with the screen
    LevelData::SetFocusMap(0);
    // The difficulty buttons wake 0.25 s of real time after the screen, also while the game is paused.
    engine::Time::timeScale = 0;
    engine::SceneManager::LoadScene(Name(SceneName::Map));
    h.Step(3);
    ASSERT_TRUE(LevelManager::Instance());
    EXPECT_EQ(LevelData::GetMaxLevelUnlock("map1", MODE::Hard), 1);
    auto* hard = engine::GameObject::Find("BtnModeHard");
    ASSERT_TRUE(hard);
    EXPECT_FALSE(hard->GetComponent<engine::Button>()->interactable);
    hard->GetComponent<UIButton>()->Click();
    h.Step();
    EXPECT_EQ(LevelManager::Instance()->currentMode, MODE::Normal);
    h.AdvanceSeconds(0.25);
    EXPECT_TRUE(hard->GetComponent<engine::Button>()->interactable);
    engine::Time::timeScale = 1;
    h.AdvanceSeconds(1);  // the page's slide
    hard->GetComponent<UIButton>()->Click();
    h.Step();
    EXPECT_EQ(LevelManager::Instance()->currentMode, MODE::Hard);
    EXPECT_TRUE(Locked(2));
    Button(1)->Click();
    h.AdvanceSeconds(0.5);
    EXPECT_EQ(Popup()->textLevel->text, "Level 1-1  Hard");
    Popup()->btnFight->Click();
    for (int i = 0; i < 600 && !FightContext::Current(); ++i) h.Step();
    ASSERT_TRUE(FightContext::Current());
    EXPECT_EQ(LevelData::CurrentLevel->Mode, MODE::Hard);
    h.AdvanceSeconds(3.5);
    PostEvent(EventID::OnEndGame, "W");
    h.AdvanceSeconds(5);
    EXPECT_EQ(LevelData::GetMaxLevelUnlock("map1", MODE::Hard), 2);
    EXPECT_EQ(LevelData::LevelPlay(), 2);
    EXPECT_EQ(LevelData::GetMaxLevelUnlock("map1", MODE::Normal), 15);  // the campaign's progress stays on the map
}

TEST_F(MapScreen, ChestTableCoversEveryMapAndDifficultyAndTheHeroGatesFollowTheMap) {
    Start(1);
    auto table = engine::Resources::Load<LevelRewardData>(LevelRewardData::kPath);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->mapReward.size(), size_t(LevelManager::kMaps));
    for (int map = 0; map < LevelManager::kMaps; ++map)
        for (int mode = 0; mode < 4; ++mode)
            for (int chest = 0; chest < 3; ++chest) {
                auto r = table->GetCurrentReward(map, mode, chest);
                EXPECT_TRUE(r.typeReward == TypeReward::Gold || r.typeReward == TypeReward::Gem || r.typeReward == TypeReward::Exp);
                EXPECT_GT(r.ValueReward, 0) << map << " " << mode << " " << chest;
            }
    EXPECT_EQ(table->GetCurrentReward(LevelManager::kMaps, 0, 0).typeReward, TypeReward::None);
    EXPECT_EQ(table->GetCurrentReward(0, 4, 0).typeReward, TypeReward::None);
    // The hero gates: maps 1..4, at the chest levels only.
    struct Gate {
        int map, level;
        const char* hero;
    } gates[] = {{1, 4, nullptr}, {1, 9, "C5"},  {1, 14, "C6"},  {2, 4, "C7"},  {2, 9, "C8"},   {2, 14, "C9"},
                 {3, 4, "C10"},   {3, 9, "C11"}, {3, 14, "C12"}, {4, 4, "C13"}, {4, 9, "C14"},  {4, 14, "C15"},
                 {5, 4, nullptr}, {1, 5, nullptr}, {0, 9, nullptr}};
    for (const auto& g : gates) {
        auto gate = LevelRewardManager::_unlockHero(g.map, g.level);
        EXPECT_EQ(gate.availaible, g.hero != nullptr) << g.map << "-" << g.level;
        EXPECT_EQ(gate.idHero, g.hero ? g.hero : "C0") << g.map << "-" << g.level;
    }
}

TEST(MapChests, AStaminaChestAndBadAmountsAreRefusedByTheLoader) {
    testkit::LogCapture log;
    auto json = nlohmann::json::parse(R"({"mapReward": [{"modeRewards": [
        {"levelRewards": [{"typeReward": "Stamina", "ValueReward": 5}, {"typeReward": "Gem", "ValueReward": -3},
                          {"typeReward": 2, "ValueReward": 7}]}]}]})");
    LevelRewardData data;
    ReadJson(engine::JsonReader(json, "LevelRewardData.json"), data);
    ASSERT_EQ(data.mapReward.size(), 1u);
    EXPECT_EQ(data.GetCurrentReward(0, 0, 0).typeReward, TypeReward::None);
    EXPECT_EQ(data.GetCurrentReward(0, 0, 1).typeReward, TypeReward::None);
    EXPECT_EQ(data.GetCurrentReward(0, 0, 2).typeReward, TypeReward::Gem);
    EXPECT_EQ(data.GetCurrentReward(0, 0, 2).ValueReward, 7);
    EXPECT_EQ(data.GetCurrentReward(0, 1, 0).typeReward, TypeReward::None);  // a difficulty left out
    EXPECT_TRUE(log.Has("Stamina, which has no balance to grant"));
    EXPECT_TRUE(log.Has("mapReward[0].modeRewards"));
}

TEST(MapData, BadMapAndBoostDataIsNamedAndFallsBack) {
    testkit::GameHarness h;
    testkit::LogCapture log;
    auto missing = MapConfig::Load(9);  // no such asset
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->nameMap, "map9");
    EXPECT_EQ(missing->DisplayName, "MAP 9");
    EXPECT_TRUE(log.Has("Mapconfig/map9"));
    auto json = nlohmann::json::parse(R"({"boosts": [{"type": "ATK", "priceGem": 12}, {"type": "LUCK", "priceGem": 5},
        {"type": "HP", "priceGem": 0}, {"type": "DEF", "priceGem": "many"}]})");
    BoostPrices prices;
    ReadJson(engine::JsonReader(json, "BoostPrices.json"), prices);
    ASSERT_EQ(prices.boosts.size(), 1u);
    EXPECT_EQ(prices.boosts[0].type, UPGRADE_TYPE::ATK);
    EXPECT_EQ(prices.boosts[0].priceGem, 12);
    EXPECT_TRUE(log.Has("BoostPrices.json: field boosts[1].type"));
    EXPECT_TRUE(log.Has("BoostPrices.json: field boosts[2].priceGem"));
    // The shipped table: one boost per stat.
    auto shipped = BoostPrices::Load();
    EXPECT_EQ(shipped.size(), 4u);
    for (auto& b : shipped) EXPECT_GT(b.priceGem, 0);
}

TEST_F(MapScreen, AChestIsPaidOnceWhenTheScreenIsLeftWhileItOpensAndMakesItsHeroBuyable) {
    Start(11);  // map 1, levels 1-10 passed: chests 4 and 9 open
    LevelData::SetFocusMap(0);
    auto table = engine::Resources::Load<LevelRewardData>(LevelRewardData::kPath);
    const auto four = table->GetCurrentReward(0, 0, 0), nine = table->GetCurrentReward(0, 0, 1);
    ASSERT_EQ(four.typeReward, TypeReward::Gold);
    auto* wallet = CoinManager::Instance();
    const int coins = wallet->coin();
    const int exp = GameData::PlayerExp();
    engine::SceneManager::LoadScene(Name(SceneName::Map));
    h.AdvanceSeconds(0.5);  // the page has slid in: both chests claimed, their popups still opening
    EXPECT_EQ(engine::FindObjectsOfType<UILevelReward>().size(), 2u);
    engine::SceneManager::LoadScene(Name(SceneName::Menu));
    h.Step(2);
    EXPECT_EQ(wallet->coin(), coins + four.ValueReward);
    EXPECT_GT(GameData::PlayerExp(), exp);  // the level-9 chest's experience
    EXPECT_TRUE(CharacterData::GetCharacterAvailaibleUnlock("C5"));  // the hero of map 1's level-9 chest
    EXPECT_FALSE(CharacterData::GetCharacterAvailaibleUnlock("C6"));
    // Back on the map: the opened look, no popup, nothing paid again.
    ASSERT_TRUE(Open());
    EXPECT_TRUE(engine::FindObjectsOfType<UILevelReward>().empty());
    EXPECT_TRUE(Chest(4)->rectLight->activeSelf());
    EXPECT_FALSE(Chest(4)->rectNap->activeSelf());
    EXPECT_EQ(wallet->coin(), coins + four.ValueReward);
    EXPECT_EQ(log.Count("chest: 1-4 at Normal pays"), 1);
    EXPECT_EQ(log.Count("hero C5 can be bought"), 1);
    EXPECT_EQ(log.Count("chest: 1-9 at Normal pays " + std::to_string(nine.ValueReward) + " Exp"), 1);
}

TEST_F(MapScreen, AnOpenedChestBurstsOnItsBoxInRealTimeAndTheBurstIsGoneWithItsPopup) {
    const char* shots = std::getenv("RA_SCREENSHOTS");
    if (shots) h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(1280, 720);
    Start(11);  // chests 4 (coins) and 9 (experience) open with the page
    LevelData::SetFocusMap(0);
    engine::Time::timeScale = 0;  // the map runs on real time
    engine::SceneManager::LoadScene(Name(SceneName::Map));
    std::vector<UISparkBurst*> bursts;
    for (int i = 0; i < 180 && bursts.empty(); ++i) {
        h.Step();
        bursts = engine::FindObjectsOfType<UISparkBurst>();
    }
    ASSERT_FALSE(bursts.empty());
    auto popups = engine::FindObjectsOfType<UILevelReward>();
    ASSERT_EQ(popups.size(), 2u);
    auto* burst = bursts.front();
    EXPECT_TRUE(burst->Playing());
    // It plays on the box of a popup, in the colour of that chest's reward.
    bool onABox = false;
    for (auto* popup : popups)
        for (auto* t = burst->transform(); t; t = t->Parent())
            if (t == popup->GetBoxGif()) onABox = true;
    EXPECT_TRUE(onABox);
    const auto* spark = burst->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    const engine::Vec2 start = spark->rectTransform()->anchoredPosition;
    h.AdvanceSeconds(0.3);
    EXPECT_GT((spark->rectTransform()->anchoredPosition - start).Length(), 50.f);  // the sparks fly out while paused
    if (shots) h.world().GetSystem<engine::RenderDevice>().SavePNG(std::string(shots) + "/chest-burst.png");
    h.AdvanceSeconds(1.5);
    EXPECT_TRUE(engine::FindObjectsOfType<UISparkBurst>().empty());  // each burst removes itself
    for (auto* popup : engine::FindObjectsOfType<UILevelReward>()) popup->Hide();
    h.AdvanceSeconds(1);
    EXPECT_TRUE(engine::FindObjectsOfType<UILevelReward>().empty());
    EXPECT_EQ(log.Count("no effect template"), 0);
}

TEST_F(MapScreen, BoostsSpendToTheLastGemAreRefusedWhenShortAndReachTheFightStartedFromThePopup) {
    Start(5);
    Ads(engine::AdOutcome::Watched, 0);  // no video: a short wallet is only refused
    LevelData::SetFocusMap(0);
    ASSERT_TRUE(Open());
    Button(3)->Click();
    h.AdvanceSeconds(0.5);
    auto* popup = Popup();
    ASSERT_TRUE(popup && popup->gameObject()->activeInHierarchy());
    EXPECT_EQ(popup->textLevel->text, "Level 1-3  Normal");
    EXPECT_EQ(popup->textNameMap->text, MapConfig::Load(1)->DisplayName);
    auto* hp = Boost(UPGRADE_TYPE::HP);
    auto* atk = Boost(UPGRADE_TYPE::ATK);
    ASSERT_TRUE(hp && atk);
    // One gem short: refused, nothing spent.
    SetGems(hp->priceGem - 1);
    hp->btnClick->Click();
    EXPECT_FALSE(GameData::GetBeforeUP(UPGRADE_TYPE::HP));
    EXPECT_EQ(CoinManager::Instance()->Gem(), hp->priceGem - 1);
    EXPECT_TRUE(log.Has("boost: HP costs"));
    // Exactly the price: spent to 0 and set in the same step; the active mark after a quarter of a real second
    // behind the waiting overlay, also at double speed.
    SetGems(hp->priceGem);
    engine::Time::timeScale = 2;
    hp->btnClick->Click();
    EXPECT_EQ(CoinManager::Instance()->Gem(), 0);
    EXPECT_TRUE(GameData::GetBeforeUP(UPGRADE_TYPE::HP));
    EXPECT_FALSE(hp->btnClick->btn->interactable);
    EXPECT_TRUE(Manager::IsWaiting());
    h.AdvanceSeconds(0.2);
    EXPECT_FALSE(hp->rectActive->activeSelf());
    h.AdvanceSeconds(0.1);
    EXPECT_FALSE(Manager::IsWaiting());
    EXPECT_TRUE(hp->rectActive->activeSelf());
    EXPECT_FALSE(hp->btnClick->btn->interactable);
    engine::Time::timeScale = 1;
    hp->Click();  // a second press buys nothing
    EXPECT_EQ(log.Count("boost: HP +15% bought"), 1);
    EXPECT_EQ(CoinManager::Instance()->Gem(), 0);
    // Closed and reopened: still active; the other boosts not.
    popup->Hide();
    h.AdvanceSeconds(0.5);
    Button(2)->Click();
    h.AdvanceSeconds(0.5);
    EXPECT_TRUE(Boost(UPGRADE_TYPE::HP)->rectActive->activeSelf());
    EXPECT_FALSE(Boost(UPGRADE_TYPE::ATK)->rectActive->activeSelf());
    EXPECT_EQ(LevelData::LevelPlay(), 5);  // choosing a level changes nothing until the fight starts
    // FIGHT: level 1-2 is the level to play, the fight reads it and its countdown clears the boost.
    Popup()->btnFight->Click();
    for (int i = 0; i < 600 && !FightContext::Current(); ++i) h.Step();
    ASSERT_TRUE(FightContext::Current());
    EXPECT_EQ(LevelData::LevelPlay(), 2);
    EXPECT_EQ(LevelData::CurrentLevel->Level, 2);
    EXPECT_TRUE(log.Has("EnemySpawner: EnemyInMap/map1/Normal/Spawner2"));
    EXPECT_TRUE(GameData::GetBeforeUP(UPGRADE_TYPE::HP));
    h.AdvanceSeconds(4);
    EXPECT_FALSE(GameData::GetBeforeUP(UPGRADE_TYPE::HP));
}

TEST_F(MapScreen, ABoostShortOfGemsIsOfferedForAVideoAndOnlyAWatchedOneGrantsIt) {
    ASSERT_TRUE(OpenLevelThree(engine::AdOutcome::Skipped, 0));
    auto* atk = Boost(UPGRADE_TYPE::ATK);
    ASSERT_TRUE(atk);
    SetGems(atk->priceGem - 1);
    atk->Refresh();
    EXPECT_FALSE(atk->bVideo) << "no video loaded: the price stays";
    EXPECT_TRUE(atk->rectGem->activeSelf());
    // A video loads: the button becomes its offer by itself.
    engine::AdMediation::Instance()->options.fillRate = 1;
    UntilVideoReady();
    h.Step();
    EXPECT_TRUE(atk->bVideo);
    EXPECT_TRUE(atk->rectVideo->activeSelf());
    EXPECT_FALSE(atk->rectGem->activeSelf());
    EXPECT_TRUE(Usable(atk->btnClick));
    // The videos run on real time, also while the game is paused.
    engine::Time::timeScale = 0;
    // Skipped: no boost, no gem taken, the offer stands.
    EXPECT_TRUE(engine::ScriptedUI::Click(atk->btnClick.get()));
    h.Step();
    EXPECT_FALSE(Usable(atk->btnClick)) << "one request at a time";
    UntilLogged("boost: ATK video not watched");
    EXPECT_FALSE(GameData::GetBeforeUP(UPGRADE_TYPE::ATK));
    EXPECT_EQ(CoinManager::Instance()->Gem(), atk->priceGem - 1);
    EXPECT_TRUE(atk->bVideo);
    EXPECT_TRUE(atk->rectVideo->activeSelf());
    EXPECT_TRUE(Usable(atk->btnClick));
    EXPECT_FALSE(atk->rectActive->activeSelf());
    // Asked again on the same ads service and watched: the boost is saved, shown active a quarter of a second
    // later; still no gem taken.
    engine::AdMediation::Instance()->options.outcome = engine::AdOutcome::Watched;
    UntilVideoReady();
    EXPECT_TRUE(engine::ScriptedUI::Click(atk->btnClick.get()));
    UntilLogged("boost: ATK +15% granted for a watched video");
    EXPECT_TRUE(GameData::GetBeforeUP(UPGRADE_TYPE::ATK));
    EXPECT_TRUE(Manager::IsWaiting());
    EXPECT_FALSE(atk->rectActive->activeSelf());
    h.AdvanceSeconds(0.3);
    EXPECT_FALSE(Manager::IsWaiting());
    EXPECT_TRUE(atk->rectActive->activeSelf());
    EXPECT_FALSE(atk->rectVideo->activeSelf());
    EXPECT_FALSE(Usable(atk->btnClick));
    EXPECT_EQ(CoinManager::Instance()->Gem(), atk->priceGem - 1);
    EXPECT_FALSE(GameData::GetBeforeUP(UPGRADE_TYPE::DEF));
    // Gems that come in while a boost offers a video bring its price back.
    auto* def = Boost(UPGRADE_TYPE::DEF);
    SetGems(def->priceGem - 1);
    h.Step();
    ASSERT_TRUE(def->bVideo);
    SetGems(def->priceGem);
    h.Step();
    EXPECT_FALSE(def->bVideo);
    EXPECT_TRUE(def->rectGem->activeSelf());
    EXPECT_FALSE(def->rectVideo->activeSelf());
}

TEST_F(MapScreen, ThePopupShowsTheSavedStaminaAndOffersTheVideoFightOnlyWithAReadyVideo) {
    engine::PlayerPrefs::SetInt("Stamina", 7);
    auto* popup = OpenLevelThree(engine::AdOutcome::Watched, 0);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->textCurrentStamina->text, "7");
    EXPECT_FALSE(Usable(popup->btnVideo)) << "no video loaded";
    GameData::SetStamina(12);
    BeforePlayManager::Instance()->UpdateStamina();
    EXPECT_EQ(popup->textCurrentStamina->text, "12");
    popup->Hide();
    h.AdvanceSeconds(0.5);
    // A video has loaded meanwhile: the button is released once the opening has ended, not before.
    engine::AdMediation::Instance()->options.fillRate = 1;
    UntilVideoReady();
    Button(2)->Click();
    h.Step();
    EXPECT_FALSE(Usable(Popup()->btnVideo));
    h.AdvanceSeconds(1);
    EXPECT_TRUE(Usable(Popup()->btnVideo));
    EXPECT_EQ(Popup()->textCurrentStamina->text, "12");
}

TEST_F(MapScreen, AWatchedVideoStartsTheChosenLevelsFightAndIsCounted) {
    ASSERT_TRUE(OpenLevelThree(engine::AdOutcome::Watched));
    auto* music = MusicMenuManager::Instance();
    ASSERT_TRUE(music);
    music->Play("Menu1");
    ASSERT_TRUE(music->bPlayingBG);
    ASSERT_TRUE(Usable(Popup()->btnVideo));
    EXPECT_TRUE(engine::ScriptedUI::Click(Popup()->btnVideo.get()));
    h.Step();
    EXPECT_FALSE(Usable(Popup()->btnVideo));
    for (int i = 0; i < 900 && !FightContext::Current(); ++i) h.Step();
    ASSERT_TRUE(FightContext::Current());
    EXPECT_EQ(LevelData::LevelPlay(), 3);
    EXPECT_EQ(LevelData::CurrentLevel->Level, 3);
    EXPECT_TRUE(log.Has("EnemySpawner: EnemyInMap/map1/Normal/Spawner3"));
    EXPECT_FALSE(music->bPlayingBG);
    EXPECT_EQ(EventCount("Click_Video_Fight"), 1);
}

TEST_F(MapScreen, AVideoNotWatchedStartsNoFightAndTheButtonComesBackHalfARealSecondLater) {
    ASSERT_TRUE(OpenLevelThree(engine::AdOutcome::Skipped));
    // Three requests in a row on the one ads service, at three time scales.
    for (float scale : {1.f, 0.f, 2.f}) {
        SCOPED_TRACE(scale);
        engine::Time::timeScale = scale;
        UntilVideoReady();
        h.Step();
        ASSERT_TRUE(Usable(Popup()->btnVideo));
        const int before = log.Count("map: the fight video was not watched");
        EXPECT_TRUE(engine::ScriptedUI::Click(Popup()->btnVideo.get()));
        UntilLogged("map: the fight video was not watched", before);
        EXPECT_FALSE(Usable(Popup()->btnVideo));
        h.AdvanceSeconds(0.4);
        EXPECT_FALSE(Usable(Popup()->btnVideo));
        h.AdvanceSeconds(0.15);
        EXPECT_TRUE(Usable(Popup()->btnVideo));
    }
    EXPECT_TRUE(Popup()->gameObject()->activeInHierarchy());
    EXPECT_EQ(FightContext::Current(), nullptr);
    EXPECT_EQ(LevelData::LevelPlay(), 5);
    EXPECT_EQ(EventCount("Click_Video_Fight"), 0);
}

// The bot starts every fourth level's fight for a video; a video that brings no fight leaves it to FIGHT.
TEST_F(MapScreen, TheBotsVideoFightNeverLeavesItOnThePopup) {
    struct Bot {
        Bot() { AutoPlay::bEnabled = true; }
        ~Bot() { AutoPlay::bEnabled = false; }
    } bot;
    Start(8);
    ASSERT_TRUE(MapBot::UsesVideo());
    for (auto outcome : {engine::AdOutcome::Watched, engine::AdOutcome::Skipped}) {
        const bool watched = outcome == engine::AdOutcome::Watched;
        SCOPED_TRACE(watched ? "watched" : "skipped");
        Ads(outcome);
        const int asked = log.Count("map: the fight video is asked for (playlevel_8)");
        const int fights = log.Count("map: the fight of level 1-8 at Normal starts");
        engine::SceneManager::LoadScene(Name(SceneName::Map));
        for (int i = 0; i < 60 * 60 && !FightContext::Current(); ++i) h.Step();
        ASSERT_TRUE(FightContext::Current());
        EXPECT_EQ(log.Count("map: the fight video is asked for (playlevel_8)"), asked + 1);
        EXPECT_EQ(log.Count("map: the fight of level 1-8 at Normal starts"), fights + 1);
        EXPECT_EQ(log.Has("bot: no fight from the video"), !watched);
        EXPECT_EQ(LevelData::LevelPlay(), 8);
    }
    EXPECT_EQ(EventCount("Click_Video_Fight"), 1);
}

TEST_F(MapScreen, RateUsIsOfferedFromTheFifthLevelOfAMapUntilItWasClosed) {
    Start(40);  // maps 1 and 2 passed, map 3 to level 10
    MrkRemote::ShowRate = true;
    struct Case {
        int map, level;
        bool offered;
    } cases[] = {{1, 4, false}, {1, 5, true}, {2, 4, false}, {2, 15, true}, {3, 1, false}};
    for (const auto& c : cases) {
        LevelData::SetFocusMap(c.map - 1);
        ASSERT_TRUE(Open());
        Button(c.level)->Click();
        h.Step();
        EXPECT_EQ(engine::FindObjectOfType<UIRateUS>() != nullptr, c.offered) << c.map << "-" << c.level;
    }
    // Closed once: never again.
    auto* rate = engine::FindObjectOfType<UIRateUS>();
    ASSERT_FALSE(rate);
    LevelData::SetFocusMap(0);
    Open();
    Button(6)->Click();
    h.Step();
    rate = engine::FindObjectOfType<UIRateUS>();
    ASSERT_TRUE(rate);
    rate->Exit();
    h.AdvanceSeconds(1);
    EXPECT_TRUE(GameData::RateUSNow());
    Button(7)->Click();
    h.Step();
    EXPECT_FALSE(engine::FindObjectOfType<UIRateUS>());
}

TEST_F(MapScreen, TheMenusMapButtonOpensTheMapThroughTheLoadingScene) {
    Start(3);
    engine::SceneManager::LoadScene(Name(SceneName::Menu));
    h.AdvanceSeconds(0.5);
    auto* button = engine::GameObject::Find("BtnMap");
    ASSERT_TRUE(button);
    button->GetComponent<UIButton>()->Click();
    for (int i = 0; i < 600 && !LevelManager::Instance(); ++i) h.Step();
    ASSERT_TRUE(LevelManager::Instance());
    EXPECT_TRUE(log.Has("map: opens"));
    h.AdvanceSeconds(0.5);
    // Back goes to the menu the same way.
    engine::FindObjectOfType<MapUI>()->btnBack->Click();
    for (int i = 0; i < 600 && !engine::FindObjectOfType<MenuUI>(); ++i) h.Step();
    EXPECT_TRUE(engine::FindObjectOfType<MenuUI>());
}

TEST(MapLayout, TheMapAndThePopupReadWellAtThreeWindowSizes) {
    const char* shots = std::getenv("RA_SCREENSHOTS");
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 768}}) {
        testkit::GameHarness h;
        h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(w, hgt);
        SetupGame(h.world());
        Profile(26);
        LevelData::SetFocusMap(1);
        LevelData::SetLevelReward("map2Normal_4");
        LevelData::SetLevelReward("map2Normal_9");
        const std::string size = std::to_string(w) + "x" + std::to_string(hgt);
        // The menu's MAP button beside the campaign's level strip.
        engine::SceneManager::LoadScene(Name(SceneName::Menu));
        h.AdvanceSeconds(1.5);
        for (auto& p : testkit::LayoutProblems({float(w), float(hgt)}))
            if (p.find("BtnMap") != std::string::npos) ADD_FAILURE() << size << " menu: " << p;
        if (shots) h.world().GetSystem<engine::RenderDevice>().SavePNG(std::string(shots) + "/menu-" + size + ".png");
        engine::SceneManager::LoadScene(Name(SceneName::Map));
        h.AdvanceSeconds(1);
        for (auto& p : testkit::LayoutProblems({float(w), float(hgt)})) ADD_FAILURE() << size << " map: " << p;
        if (shots) h.world().GetSystem<engine::RenderDevice>().SavePNG(std::string(shots) + "/map-" + size + ".png");
        LevelManager::Instance()->ClickLevel(5);
        h.AdvanceSeconds(1);
        // The popup covers the page: its own buttons are the ones to check.
        for (auto& p : testkit::LayoutProblems({float(w), float(hgt)}))
            if (p.find("UIBeforePlay") != std::string::npos) ADD_FAILURE() << size << " popup: " << p;
        if (shots) h.world().GetSystem<engine::RenderDevice>().SavePNG(std::string(shots) + "/popup-" + size + ".png");
    }
}

// The level tutorial of a player's first map visits: the page is locked but for the next level's button, lifted
// above the lock; choosing it moves the hint on to the pre-fight popup, whose OK ends it and unlocks the page.
// Pressed through the pointer, as a player would; from level 5 on the map shows no tutorial.
TEST_F(MapScreen, TheLevelTutorialLocksThePageButTheNextLevelAndItsOkUnlocksIt) {
    Start(1);
    auto* levels = Open();
    ASSERT_NE(levels, nullptr);
    auto* overlay = UITutorialLevel::Live();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->steps[0]->activeSelf());
    EXPECT_FALSE(overlay->steps[1]->activeSelf());
    {
        // The hint's hand taps in real time, also while the game is paused: always exactly one of its two poses.
        auto* hand = overlay->steps[0]->transform()->Find("Hand");
        ASSERT_NE(hand, nullptr);
        auto* taps = hand->gameObject()->GetComponent<AnimHand>();
        ASSERT_TRUE(taps && taps->rects.size() == 2);
        engine::Time::timeScale = 0;
        int swaps = 0;
        bool raised = taps->rects[0]->activeSelf();
        for (int f = 0; f < 60; ++f) {
            h.Step();
            ASSERT_NE(taps->rects[0]->activeSelf(), taps->rects[1]->activeSelf()) << "frame " << f;
            if (taps->rects[0]->activeSelf() != raised) ++swaps, raised = !raised;
        }
        engine::Time::timeScale = 1;
        EXPECT_GE(swaps, 2);
        EXPECT_LE(swaps, 3);
    }
    auto* ui = engine::FindObjectOfType<LevelUI>();
    ASSERT_NE(ui, nullptr);
    const int map = levels->currentMap;
    EXPECT_TRUE(engine::ScriptedUI::Click(ui->btnNext.get()));
    h.AdvanceSeconds(1);
    EXPECT_EQ(levels->currentMap, map) << "the locked page turned";

    BadLogic::bTutorialStars = false;
    EXPECT_TRUE(engine::ScriptedUI::Click(Button(1)));
    h.AdvanceSeconds(1);
    EXPECT_TRUE(BadLogic::bTutorialStars);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(Popup()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Popup()->rectTutorial->activeSelf());
    EXPECT_FALSE(overlay->steps[0]->activeSelf());
    EXPECT_TRUE(overlay->steps[1]->activeSelf());
    EXPECT_TRUE(log.Has("tutorial: a level was chosen"));

    auto* ok = overlay->steps[1]->transform()->Find("BtnOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(engine::ScriptedUI::Click(ok->gameObject()));
    h.AdvanceSeconds(1);
    EXPECT_EQ(UITutorialLevel::Live(), nullptr);
    EXPECT_FALSE(Popup()->rectTutorial->activeSelf());
    EXPECT_FALSE(BeforePlayManager::Instance()->rectBLockMap->activeSelf());
    BadLogic::bTutorialStars = false;

    // Past the first four levels: no tutorial.
    LevelData::SetLevelPlay(kLevelTutorialLast + 1);
    Open();
    EXPECT_EQ(UITutorialLevel::Live(), nullptr);
    EXPECT_FALSE(BeforePlayManager::Instance()->rectBLockMap->activeSelf());
}
