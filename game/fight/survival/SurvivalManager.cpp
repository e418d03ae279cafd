// Survival bookkeeping, HUD, music, reward texts and the end of the run.
#include "game/fight/survival/SurvivalManager.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/SlowmotionManager.h"
#include "game/fight/survival/SurvivalRules.h"
#include "game/fight/survival/SurvivalSpawn.h"
#include "game/fight/survival/UISurvivalWin.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/view/TextMeshScript.h"
#include "game/shell/audio/MusicManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/ObjectPool.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/SettingData.h"
#include "game/shell/saved/SurvivalData.h"

namespace game {

// ---- HUD ----

void UISurvival::SetTextCount(const std::string& text) {
    if (auto* t = textCount.get()) t->text = text;
}
void UISurvival::SetTurn(const std::string& text) {
    if (auto* t = textTurn.get()) t->text = text;
}
void UISurvival::SetCountEnemy(const std::string& text) {
    if (auto* t = textCountEnemy.get()) t->text = text;
}
// The bar is drawn from the ratio alone and the health text is ignored. Clamping turns 1.2 into a
// full bar and -0.1 into an empty one.
void UISurvival::SendHealthEnemy(const std::string&, float ratio) {
    if (auto* img = imgHp.get()) img->fillAmount = engine::mathf::Clamp01(ratio);
}

// The game is paused before the template is looked up, so it is still paused when this returns
// false. The caller has to undo that, as CheckRevival does.
bool UISurvival::CreateRevival() {
    BadLogic::PAUSE();
    if (!engine::Resources::HasTemplate(kRevival)) {
        spdlog::warn("UISurvival: no template {}", kRevival);
        return false;
    }
    auto* go = engine::Instantiate(kRevival, _UI ? _UI.get() : transform());
    if (go) go->SetActive(true);
    return go != nullptr;
}

// ---- music ----

void SurvivalMusics::Awake() {
    // A source assigned in the scene is kept as it is; otherwise a looping one is made here.
    if (!ads) {
        auto* src = gameObject()->AddComponent<engine::AudioSource>();
        src->clip = engine::AudioClip::Load(kClip);
        src->loop = true;
        src->volume = 0.7f;
        ads = src;
    }
    engine::Ref<SurvivalMusics> self(this);
    _Play.Add(EventID::OpenDoor, [self](const EventParam&) {
        if (auto* p = self.get()) p->Play();
    });
}

void SurvivalMusics::Play() {
    // The music setting is read at the moment of playing; changing it later does not stop a track
    // already running from here.
    if (!SettingData::OnMusic()) return;
    if (auto* src = ads.get()) src->Play();
}

void SurvivalMusics::Stop() {
    if (auto* src = ads.get()) src->Stop();
}

// ---- floating texts ----

namespace {
// Shared by the coin and gem texts. Without a pool, a free object or the text component, the
// number is simply not shown; the reward itself does not depend on it.
void Float(const engine::Ref<ObjectPool>& pool, engine::Vec2 pos, const std::string& value) {
    auto* p = pool.get();
    engine::GameObject* go = p ? p->Current() : nullptr;
    auto* text = go ? go->GetComponent<TextMeshScript>() : nullptr;
    if (!text) return;
    go->SetActive(true);
    text->SexTextNormal(pos, value);
}
}  // namespace

void SurvivalCoin::TextCoin(engine::Vec2 pos, const std::string& value) { Float(textCoin, pos, value); }
void SurvivalCoin::TextGem(engine::Vec2 pos, const std::string& value) { Float(textGem, pos, value); }

// ---- bookkeeping ----

void SurvivalManager::Awake() {
    if (!instance_) instance_ = this;
    PlayerLogic::bAutoGravity = true;
    BadLogic::bSurvival = true;
    // The upper bound is exclusive, so the first gem is due at 10 to 14 kills.
    countRewardGem = engine::Random::Range(10, 15);
    bRevival = false;
    // This object is handed over twice because it fills both of the router's bookkeeping roles for
    // survival.
    if (auto* router = LogicEnemy::Instance()) router->RegisterBookkeeping(ModeGame::Survival, this, this);
}

void SurvivalManager::OnDestroy() {
    // Checked first, so that destroying a second manager does not clear the reference to the one
    // in use.
    if (instance_.get() == this) instance_.reset();
}

bool SurvivalManager::RemoveEnemy() {
    // Held at 0, so an extra removal cannot show a negative count. The HUD is updated before the
    // spawner is told, so anything the spawner then changes comes on top of this count.
    countEnemy = std::max(0, countEnemy - 1);
    UpdateCount();
    if (auto* s = survivalSpawn.get()) s->RemoveEnemy();
    return true;
}

std::optional<CharacterStat> SurvivalManager::GetStat(const std::string& id) {
    if (auto* s = survivalSpawn.get()) return s->GetStat(id);
    return std::nullopt;
}

void SurvivalManager::SendHealthEnemy(const std::string& health, float ratio) {
    if (auto* ui = uiSurvival.get()) ui->SendHealthEnemy(health, ratio);
}

// Hands out p1 to p10 in turn. At 9 the counter goes up to 10 and gives "p10"; the next call sets
// it back to 0 and gives "p1". Eleven fighters therefore share at least one layer.
std::string SurvivalManager::GetLayerGraphics() {
    if (countLayer > 9) countLayer = 0;
    ++countLayer;
    return "p" + std::to_string(countLayer);
}

void SurvivalManager::UpdateCount() {
    if (auto* ui = uiSurvival.get()) ui->SetTextCount(std::to_string(countEnemy) + "/10");
}
void SurvivalManager::SetTurn(int turn) {
    // Turns are counted from 0 and shown from 1, so turn 0 reads "Turn: 1".
    if (auto* ui = uiSurvival.get()) ui->SetTurn("Turn: " + std::to_string(turn + 1));
}
void SurvivalManager::SetCountEnemy(int count) {
    if (auto* ui = uiSurvival.get()) ui->SetCountEnemy("Count: " + std::to_string(count));
}

// Adds one kill's reward to the run's totals. The coins depend on the player's level and the
// number of enemies in the turn, the experience is fixed. The additions saturate, so a very long
// run stops at the largest int instead of wrapping to a negative reward.
void SurvivalManager::RewardOnKill(engine::Transform* pos) {
    auto* spawn = survivalSpawn.get();
    int n = spawn ? spawn->GetEnemyInTurn() : 0;
    int coins = SurvivalRules::CoinsForKill(GameData::PlayerLevel(), n);
    CoinReward = engine::mathf::SaturatingAdd(CoinReward, coins);
    ExpReward = engine::mathf::SaturatingAdd(ExpReward, kExpPerKill);
    engine::Vec2 at = pos ? pos->Position() : engine::Vec2{};
    // The next mark is counted from the old mark, not from the current kill count. With a mark of
    // 12, the gem comes when GetKill reaches 12; a draw of 11 then moves the mark to 23. At most
    // one gem is given per call.
    if (spawn && spawn->GetKill() >= countRewardGem) {
        ++GemReward;
        // Two units higher than the coin text, so the two do not cover each other.
        if (auto* c = survivalCoin.get()) c->TextGem(at + engine::Vec2{0, 2}, "+1");
        countRewardGem += engine::Random::Range(10, 15);
    }
    if (auto* c = survivalCoin.get()) c->TextCoin(at, "+" + std::to_string(coins));
    spdlog::info("survival kill: +{} coins, +{} exp (run: {} coins, {} gems, {} exp)", coins, kExpPerKill, CoinReward,
                 GemReward, ExpReward);
}

// Offers a revival once per run. True means the offer is on screen and the game is paused until
// Revival or NonRevival answers through cbRevival. False means there is nothing to wait for.
bool SurvivalManager::CheckRevival() {
    if (bRevival) return false;
    spdlog::info("Create Revival");
    bool made = uiSurvival && uiSurvival->CreateRevival();
    spdlog::info("Create Revival Done");
    // Set even when the offer could not be made, so a later death does not try again.
    bRevival = true;
    if (!made) {
        BadLogic::UNPAUSE();  // no offer to answer: the death stands
        return false;
    }
    return true;
}

void SurvivalManager::Revival() {
    BadLogic::UNPAUSE();
    // The callback is moved out and the member emptied before the call. A second answer then finds
    // nothing to run, and a new callback set from inside this one is not wiped afterwards. The
    // pause is lifted first, so the callback runs in a moving game.
    auto cb = std::move(cbRevival);
    cbRevival = nullptr;
    if (cb) cb(true);
}

// The refusal takes the same steps as Revival but answers false.
void SurvivalManager::NonRevival() {
    BadLogic::UNPAUSE();
    auto cb = std::move(cbRevival);
    cbRevival = nullptr;
    if (cb) cb(false);
}

void SurvivalManager::EndSurvival() {
    if (SlowmotionManager::timer > SurvivalData::TimeHigh()) SurvivalData::SetTimeHigh(float(SlowmotionManager::timer));
    int turn = survivalSpawn ? survivalSpawn->GetTurn() : 0;
    // Read before the new record is saved, because PassTurn compares against the previous best.
    // Matching it counts as a pass: with a best of 4 and a run of 4 nothing is saved, yet PassTurn
    // is true. The log adds 1 to both, giving turn 5 (best 5).
    int old = SurvivalData::TurnHigh();
    if (old < turn) SurvivalData::SetTurnHigh(turn);
    PassTurn = turn >= old;
    spdlog::info("survival end: turn {} (best {}), {} kills, {} s", turn + 1, std::max(old, turn) + 1,
                 survivalSpawn ? survivalSpawn->GetKill() : 0, SlowmotionManager::timer);
}

std::string SurvivalManager::ConvertTime(float seconds) { return SurvivalRules::ConvertTime(seconds); }

// This run's time, then the best. After EndSurvival the best already includes this run, so a new
// record shows the same time twice.
std::array<std::string, 2> SurvivalManager::GetTimeSurvival() const {
    return {ConvertTime(float(SlowmotionManager::timer)), ConvertTime(SurvivalData::TimeHigh())};
}

// In order: the turn counted from 1, the damage, the kills and the time. Without a spawner the
// turn reads 1 and the kills 0.
std::array<std::string, 4> SurvivalManager::GetStatistics() const {
    auto* spawn = survivalSpawn.get();
    auto* router = LogicEnemy::Instance();
    return {std::to_string((spawn ? spawn->GetTurn() : 0) + 1), std::to_string(router ? router->_DamageOfEnemy : 0),
            std::to_string(spawn ? spawn->GetKill() : 0), ConvertTime(float(SlowmotionManager::timer))};
}

void SurvivalManager::StopMusic() {
    if (auto* m = bg.get()) m->Stop();
}

// ---- end ----

void SurvivalListener::Awake() {
    bEnd = false;
    engine::Ref<SurvivalListener> self(this);
    _OnEndGame.Add(EventID::OnEndGame, [self](const EventParam& p) {
        if (auto* l = self.get()) l->OnEnd(p.Text());
    });
}

void SurvivalListener::OnEnd(const std::string& text) {
    // The first end event wins; later ones cannot save the run or schedule the result again.
    if (bEnd) return;
    if (auto* mask = maskUIGame.get()) mask->SetActive(false);
    if (auto* hud = canvasHUD.get()) hud->enabled = false;
    PlayerLogic::bEndWeapon = true;
    bEnd = true;
    engine::Ref<SurvivalListener> self(this);
    // The result screen follows just this text; an end with another text still saves the records,
    // hides the HUD and freezes the fight.
    if (text == "SURVIVAL")
        TaskUtil::Schedule(
            this,
            [self] {
                if (auto* l = self.get()) l->ShowResult();
            },
            kResultDelay);
    // Saves the records now, while the result screen is still waiting, so its figures are final
    // when it opens.
    if (auto* m = SurvivalManager::Instance()) m->EndSurvival();
    PostEvent(EventID::PauseButton, false);
    _OnEndGame.Clear();
    PostEvent(EventID::SlowMotion, "FreezeTime");
}

void SurvivalListener::ShowResult() {
    if (auto* m = MusicManager::Instance()) m->Stop();
    BadLogic::PAUSE();
    if (!engine::Resources::HasTemplate(path)) {
        spdlog::warn("SurvivalListener: no template {}", path);
        return;
    }
    auto* go = engine::Instantiate(path, rectHUD ? rectHUD.get() : nullptr);
    if (!go) return;
    // Switched on before Show, so the screen is active when it fills itself.
    go->SetActive(true);
    if (auto* win = go->GetComponent<UISurvivalWin>()) win->Show();
}

}  // namespace game
