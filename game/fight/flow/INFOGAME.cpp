// The end of a campaign fight and the continue's speed ramp.
#include "game/fight/flow/INFOGAME.h"

#include <spdlog/spdlog.h>

#include <sstream>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/combat/SlowmotionManager.h"
#include "game/combat/finish/CinematicLastHit.h"
#include "game/fight/FightTutorial.h"
#include "game/fight/lineup/EnemyManager.h"
#include "game/fight/results/UIContinue.h"
#include "game/fight/results/UIWin.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/health/HealthScript.h"
#include "game/services/AllInOne.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/audio/MusicManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/scenes/Manager.h"

namespace game {

namespace {

// Returns null when the template is missing, so callers must check the result before they look for
// a component on it.
engine::GameObject* Create(const char* path, engine::Transform* parent) {
    if (!engine::Resources::HasTemplate(path)) {
        spdlog::warn("INFOGAME: no template {}", path);
        return nullptr;
    }
    auto* go = engine::Instantiate(path, parent);
    if (go) go->SetActive(true);  // popups are built hidden; the screen opens its own popup when it starts
    return go;
}

void StopMusic() {
    if (auto* m = MusicManager::Instance()) m->Stop();
}

}  // namespace

// An empty placement leaves the ad request in CacheScene untouched. The pause and the time scale
// are undone before the load, because a result screen pauses the fight and the next scene must not
// inherit that.
void LeaveFight(SceneName scene, const std::string& placement) {
    if (!placement.empty()) {
        CacheScene::bShowAds = true;
        CacheScene::whereInter = placement;
    }
    BadLogic::UNPAUSE();
    engine::Time::timeScale = 1;
    Manager::LoadScene(scene);
}

void INFOGAME::Awake() {
    if (!instance_) instance_ = this;
}

void INFOGAME::Start() {
    bEnd = false;
    // The handler captures this, so OnDestroy has to clear the subscription before the object
    // goes.
    _OnEndGame.Add(EventID::OnEndGame, [this](const EventParam& p) { OnEndGame(p.Text()); });
}

void INFOGAME::OnDestroy() {
    _OnEndGame.Clear();
    if (instance_.get() == this) instance_ = nullptr;
}

// Settles the result once: bEnd turns away further reports until Continue clears it. "W" is a win
// and any other text a loss. The popups are scheduled with a delay, which leaves time for the K.O.
// banner created at the end.
void INFOGAME::OnEndGame(const std::string& s) {
    if (bEnd) return;
    ShowUIGame(false);
    PlayerLogic::bEndWeapon = true;
    bEnd = true;
    // A hero trial leads to the same offer whether won or lost; it saves no stars and takes no
    // level.
    if (BadLogic::bTryLevel) {
        bWin = s == "W";
        TaskUtil::Schedule(
            this, [this] { CreateBuyHero(); }, 4.f);
    } else if (s == "W") {
        bWin = true;
        // The stars judge the health the hero has now, heals and a continue's revival included.
        if (auto* hero = CinematicLastHit::Instance()) hero->JudgeHealth();
        TaskUtil::Schedule(
            this, [this] { CreateWin(); }, 4.f);
        // Usually CreateWin has taken the level by now and bTookLevel makes this a no-op. It
        // matters when CreateWin returned early, as it does in the tutorial fight.
        TaskUtil::Schedule(
            this, [this] { TakeLevel(); }, 4.5f);
    } else {
        bWin = false;
        // One continue per fight at most. The first loss offers it after 2 seconds if a reward
        // video is ready, else the lose screen comes after 4. Either way bRevivaled is then set,
        // so a loss after a continue goes straight to the lose screen.
        if (bRevivaled) {
            TaskUtil::Schedule(
                this, [this] { CreateLose(); }, 4.f);
        } else {
            auto* ads = AllInOne::Instance();
            if (ads && ads->CheckVideoReward())
                TaskUtil::Schedule(
                    this, [this] { CreateContinue(); }, 2.f);
            else
                TaskUtil::Schedule(
                    this, [this] { CreateLose(); }, 4.f);
            bRevivaled = true;
        }
    }
    PostEvent(EventID::PauseButton, false);
    // Has to follow the branches above, because the sound is picked by the bWin they set.
    CreateKdotO();
    PostEvent(EventID::SlowMotion, "FreezeTime");
}

void INFOGAME::ShowUIGame(bool b) {
    if (maskUIGame) maskUIGame->SetActive(b);
    if (auto* hud = canvasHUD.get()) hud->enabled = b;
}

void INFOGAME::CreateKdotO() {
    Create(pathKO, rectUI.get());
    const bool first = TaskUtil::Mrk();
    if (AudioManager::HasInstance())
        AudioManager::Instance()->Play(bWin ? (first ? "Win1" : "Win2") : (first ? "Lose1" : "Lose2"));
}

// Without a hero the health ratio counts as 1, which passes the health limit of each mode.
InfoG INFOGAME::GetStarLevel(MODE mode) {
    auto* hero = CinematicLastHit::Instance();
    if (!hero) spdlog::warn("INFOGAME: no hero in this fight; its health counts as full for the stars");
    return GetStarLevel(mode, hero ? hero->rateHealth : 1.f);
}

InfoG INFOGAME::GetStarLevel(MODE mode, float hpleft) {
    InfoG g;
    switch (mode) {
        case MODE::Normal:
            g.hpLimit = 0.30f, g.timeLimit = 60;
            break;
        case MODE::Hard:
            g.hpLimit = 0.25f, g.timeLimit = 150;
            break;
        case MODE::SrazyHard:
            g.hpLimit = 0.20f, g.timeLimit = 180;
            break;
        case MODE::Nightmare:
            g.hpLimit = 0.10f, g.timeLimit = 210;
            break;
        default:
            g.hpLimit = 0.30f, g.timeLimit = 120;
            break;
    }
    g.timeGame = float(SlowmotionManager::timer);
    g.hpleft = hpleft;
    g.bs[0] = true;
    g.bs[1] = g.hpleft >= g.hpLimit;
    if (!g.bs[1]) spdlog::info("Rate Health sai {}?{}", g.hpleft, g.hpLimit);
    g.bs[2] = g.timeGame <= g.timeLimit;
    if (!g.bs[2]) spdlog::info("Time sai {}?{}", g.timeGame, g.timeLimit);
    return g;
}

// Finds the row by its zero-based number and reads it as coins, a tab, then experience: "100",
// tab, "20" gives {100, 20}. A missing file, a missing row or a malformed one pays nothing.
std::pair<int, int> INFOGAME::Reward(int levelInMap) {
    auto text = engine::Resources::LoadText("GoldExp/GoldExp");
    if (!text) return {0, 0};
    std::istringstream in(*text);
    std::string row;
    for (int n = 0; std::getline(in, row); ++n) {
        if (n != levelInMap) continue;
        auto tab = row.find('\t');
        auto gold = engine::Parse::Int(row.substr(0, tab));
        // Without a tab the whole row was read as coins; exp stays empty here, so the row is
        // rejected below.
        auto exp = tab == std::string::npos ? std::nullopt : engine::Parse::Int(row.substr(tab + 1));
        if (!gold || !exp) {
            spdlog::warn("GoldExp/GoldExp: row {} \"{}\" is not coins TAB experience; no reward", n, row);
            return {0, 0};
        }
        return {int(*gold), int(*exp)};
    }
    spdlog::warn("GoldExp/GoldExp: no row {}; no reward", levelInMap);
    return {0, 0};
}

void INFOGAME::CreateWin() {
    StopMusic();
    BadLogic::PAUSE();
    auto* go = Create(pathUIwin, rectHUD.get());
    auto* win = go ? go->GetComponent<UIWin>() : nullptr;
    auto* manager = EnemyManager::Instance();
    LEVEL level = manager ? manager->getCurrentLevel() : LEVEL{};
    auto where = MapOfLevel::Of(level.Level);
    // The tutorial fight shows three stars and 1000 coins whatever the health and time. It returns
    // before stars are saved, and its level is left to the TakeLevel scheduled in OnEndGame.
    if (FightTutorial::On()) {
        if (win) win->SetUp(3, 1000, 0, nullptr, nullptr);
        return;
    }
    // The reward row comes from the line-up manager; without one, it is the level's place in its
    // map.
    auto [coins, exp] = Reward(manager ? manager->GetCurrentLevel() : where.levelInMap);
    InfoG g = GetStarLevel(MODE::Normal);
    int stars = g.Stars();
    LevelData::SetStarLevel(where.idMap, MODE::Normal, level.Level, stars);
    // The level is taken before the win screen pays: a game stopped in between replays no level it was paid for.
    TakeLevel();
    spdlog::info("level {} win stars {} coins {} time {}", level.Level, stars, coins, g.timeGame);
    // g lives only until this function returns, so the pointers passed here must not be kept
    // beyond it.
    if (win) win->SetUp(stars, coins, exp, g.bs, &g);
}

// Called both from CreateWin and from its own timer; the flag makes sure OnEndLevel is reached
// once at most.
void INFOGAME::TakeLevel() {
    if (bTookLevel) return;
    bTookLevel = true;
    if (auto* manager = EnemyManager::Instance()) manager->OnEndLevel(bWin);
}

void INFOGAME::CreateLose() {
    StopMusic();
    BadLogic::PAUSE();
    auto* manager = EnemyManager::Instance();
    spdlog::info("level {} lose stars 0 coins 0", manager ? manager->getCurrentLevel().Level : LevelData::LevelPlay());
    Create(pathUILose, rectHUD.get());
}

// If the popup or its UIContinue component is missing, the lose screen takes its place, so the
// player is not left without a result.
void INFOGAME::CreateContinue() {
    auto* go = Create(pathContinue, rectHUD.get());
    auto* offer = go ? go->GetComponent<UIContinue>() : nullptr;
    if (!offer) {
        CreateLose();
        return;
    }
    offer->Play(5, [this](bool b) { Continue(b); });
}

void INFOGAME::Continue(bool b) {
    if (!b) {
        CreateLose();
        return;
    }
    // Lets OnEndGame accept the next result. bRevivaled stays set, so that result cannot bring a
    // second offer.
    bEnd = false;
    bWin = false;
    ShowUIGame(true);
    if (auto* finish = CinematicLastHit::Instance()) {
        finish->Revival();
    } else if (auto* hero = engine::GameObject::FindWithTag("Player")) {
        spdlog::warn("INFOGAME: the hero has no finishing cinematic; revived where it fell");
        if (auto* body = hero->GetComponent<RgContainer>()) body->Revival();
        // Held as a Ref because the callback runs later, when the hero may already be destroyed.
        engine::Ref<HealthScript> health = hero->GetComponent<HealthScript>();
        TaskUtil::Schedule(
            this,
            [health] {
                if (health) health->Revival();
            },
            0.01f);
    }
    // The ramp lasts 2 seconds of real time; LateUpdate carries it out once ramping_ is set.
    time = 2;
    PlayerLogic::bEndWeapon = false;
    ramping_ = true;
    rampDone_ = false;
}

// Brings the game back from frozen to full speed after a continue. The frame that reaches the end
// only sets rampDone_; the next one gives control back and posts "UnFreezeTime", the counterpart
// of the "FreezeTime" sent by OnEndGame.
void INFOGAME::LateUpdate() {
    if (!ramping_) return;
    if (rampDone_) {
        ramping_ = false;
        PlayerLogic::bAvailaible = true;
        PostEvent(EventID::SlowMotion, "UnFreezeTime");
        return;
    }
    // Unscaled time is needed here, since scaled time would hardly advance while timeScale is near
    // 0.
    timer += engine::Time::unscaledDeltaTime;
    float ratio = time > 0 ? std::clamp(timer / time, 0.f, 1.f) : 1.f;
    engine::Time::timeScale = ratio;
    // The physics step shrinks with the time scale, so the number of steps per real second stays
    // the same. With timer at 0.5 of 2, both run at a quarter.
    engine::Time::fixedDeltaTime = engine::Time::kFixedStep * ratio;
    if (timer >= time) rampDone_ = true;
}

void INFOGAME::CreateBuyHero() {
    StopMusic();
    BadLogic::PAUSE();
    Create(pathTryHero, rectHUD.get());
}

}  // namespace game
