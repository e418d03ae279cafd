// Enemies left, the next enemy, the last blow, kills, stats and the level's end.
#include "game/fight/lineup/EnemyManager.h"

#include "engine/core/Resources.h"
#include "game/heroes/CharacterUI.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/SlowmotionManager.h"
#include "game/combat/finish/CinematicLastHit.h"
#include "game/fight/FightTutorial.h"
#include "game/fight/hud/EnemiesStatus.h"
#include "game/fight/hud/EnemyTarget.h"
#include "game/fight/hud/HPBarScript.h"
#include "game/fight/hud/UIEnemyStatus.h"
#include "game/fight/lineup/EnemySpawner.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/view/CameraControl.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/AchievementData.h"

namespace game {

// The argument is the number without the leading "C"; SetCount strips it.
std::string EnemyManager::EnemyAvatar(const std::string& number) {
    auto ui = engine::Resources::Load<CharacterUI>("CharacterUI/EUI" + number);
    return ui ? ui->SprAvatar : std::string();
}

namespace {
// The round figure for fights that ignore the stat table; attack and defence keep CharacterStat's
// defaults.
CharacterStat Flat(float hp) {
    CharacterStat s;
    s.HP.Value = hp;
    s.SPD.Value = 1;
    return s;
}
}  // namespace

void EnemyManager::Awake() {
    // The first manager stays the instance; a second one does not replace it.
    if (!instance_) instance_ = this;
    lateToltalKill = AchievementData::GetCurrentValue(AchievementType::Warrior, "");
    // Only campaign fights (ModeGame::Single) are routed here; the router reaches this object
    // through its EnemyBookkeeping side.
    if (auto* router = LogicEnemy::Instance()) router->RegisterBookkeeping(ModeGame::Single, this, this);
    if (auto* fill = imgFill.get()) fill->fillAmount = 1;
}

void EnemyManager::Start() { StartCoroutine(FindPlayer()); }

// Looks once per frame until an object tagged "Player" exists, so the hero may be created after
// this manager. If the hero is there already, it ends without waiting a frame.
engine::Routine EnemyManager::FindPlayer() {
    while (!posP) {
        if (auto* hero = engine::GameObject::FindWithTag("Player")) posP = engine::Ref<engine::Transform>(hero->transform());
        if (!posP) co_await engine::NextFrame{};
    }
}

void EnemyManager::Update() {
    // Off between a death and the next ShowActive, so the pointer is not updated while there is no
    // enemy to follow.
    if (!bSyncPos) return;
    auto* target = enemyTarget.get();
    auto* enemy = GetEnemyPos();
    if (!target || !enemy) return;
    engine::Vec2 pos = enemy->Position();
    auto* camera = CameraControl::Instance.get();
    if (!camera || camera->bCheckTarget(pos))
        target->Off();
    else
        target->SyncPos(pos, posP ? posP->Position() : engine::Vec2{});
}

void EnemyManager::OnDestroy() {
    // Only the registered manager clears the pointer, so destroying a second one leaves Instance()
    // intact.
    if (instance_.get() == this) instance_ = nullptr;
}

// Cuts the fraction off and turns negative ratios into "0%". There is no upper limit: 1.5 gives
// "150%".
std::string EnemyManager::RatioText(float ratio) { return std::to_string(int(std::max(ratio, 0.f) * 100)) + "%"; }

void EnemyManager::SendHealthEnemy(const std::string& health, float ratio) {
    if (auto* t = textHp.get()) t->text = health;
    if (auto* fill = imgFill.get()) fill->fillAmount = ratio;
    if (auto* flash = imgFillEffect.get()) {
        flash->fillAmount = ratio;
        flash->enabled = true;
    }
    if (auto* t = textRatio.get()) t->text = RatioText(ratio);
    if (auto* bar = hpBar.get()) bar->Change(ratio);
    // The pending switch-off is cancelled before a new one is set. With hits at 0 s and 0.05 s the
    // flash ends at 0.15 s; the first timer would have cut it off at 0.1 s.
    reset_.Stop();
    // The timer holds a checked reference instead of a bare this, because the manager may be gone
    // when it fires.
    engine::Ref<EnemyManager> self(this);
    reset_ = ScheduleGameTime(kFlash, [self] {
        if (self) self->Reset();
    });
}

void EnemyManager::Reset() {
    if (auto* flash = imgFillEffect.get()) flash->enabled = false;
}

// Returns true while more enemies follow. With three in the line-up, the first two deaths each
// schedule the next enemy and the third returns false.
bool EnemyManager::RemoveEnemy() {
    // Lowered before the test, so 0 means the enemy that just died was the last.
    --countEnemy;
    bSyncPos = false;
    if (countEnemy > 0) {
        TaskUtil::Schedule(
            this, [this] { CreateEnemy(); }, 2.f);
        return true;
    }
    DisableLateEnemy();
    // The finishing cinematic posts the win. A fight without one (no hero carries it) would never end: its last
    // death ends it as the cinematic would.
    if (!CinematicLastHit::Instance()) {
        spdlog::warn("EnemyManager: no finishing cinematic in this fight; the last death posts the win itself");
        TaskUtil::Schedule(
            this, [] { PostEvent(EventID::OnEndGame, "W"); }, CinematicLastHit::kWinDelay);
    }
    return false;
}

// Counts the kill as well as answering, so it should be called once per death. It must come before
// RemoveEnemy: the dying enemy is still included in countEnemy, so 1 means this is the final blow.
bool EnemyManager::CheckCinematic() {
    ++lateToltalKill;
    return countEnemy == 1;
}

// Try-hero and tutorial fights use fixed health of 2000 and 5000 and skip the table. An id missing
// from the line-up gets default stats and a log line, not an empty result.
std::optional<CharacterStat> EnemyManager::GetStat(const std::string& id) {
    if (BadLogic::bTryLevel) return Flat(2000);
    if (FightTutorial::On()) return Flat(5000);
    auto* spawner = enemySpawner.get();
    // Without a spawner the iterator is a default one that must not be compared, which is why the
    // next line tests the spawner first.
    auto it = spawner ? spawner->listInfo.find(id) : decltype(spawner->listInfo.end()){};
    if (!spawner || it == spawner->listInfo.end()) {
        spdlog::warn("EnemyManager non info {}", id);
        return CharacterStat{};
    }
    CharacterStat s;
    s.ATK.Value = it->second.ATK;
    s.DEF.Value = it->second.DEF;
    s.HP.Value = it->second.HP;
    s.SPD.Value = it->second.Speed;
    return s;
}

// Rows are appended, so Row(i) matches enemy i of the line-up only if this runs once per manager,
// and before the first ShowActive.
void EnemyManager::SetCount(int count, const std::vector<std::string>& ids) {
    // Set before the HUD check, so a fight without the queue still knows when its last enemy
    // falls.
    countEnemy = count;
    auto* status = rectStatus.get();
    if (!status) return;
    for (int i = 0; i < count; ++i) {
        auto* go = engine::Instantiate(UIEnemyStatus::kTemplate, status->getT(i));
        auto* row = go ? go->GetComponent<UIEnemyStatus>() : nullptr;
        // A row that could not be built is still stored, as null, to keep the later rows at their
        // enemies' indexes.
        listUI.emplace_back(row);
        if (!row) continue;
        const std::string id = size_t(i) < ids.size() ? ids[size_t(i)] : std::string();
        // "C12" becomes "12"; an id of another form is used as it stands.
        std::string number = id.size() > 1 && id[0] == 'C' ? id.substr(1) : id;
        std::string avatar = EnemyAvatar(number);
        if (avatar.empty())
            spdlog::warn("EnemyManager: no avatar for enemy \"{}\" (CharacterUI/EUI{})", id, number);
        else if (auto* img = row->imgAva.get()) {
            img->SetSprite(avatar);
            img->SetNativeSize();
        }
        row->Active();
    }
}

// Null for an index out of range as well as for a row that was not built, so callers need one
// check.
UIEnemyStatus* EnemyManager::Row(int row) const {
    return row >= 0 && size_t(row) < listUI.size() ? listUI[size_t(row)].get() : nullptr;
}

// Does nothing when the row, the queue or the slot is missing.
void EnemyManager::MoveInto(int row, int slot) {
    auto* r = Row(row);
    auto* status = rectStatus.get();
    auto* t = r && status ? status->getT(slot) : nullptr;
    if (!t) return;
    r->transform()->SetParent(t, false);
    // Once under the new parent, the row is put back at that slot's origin.
    engine::RectTransform::Of(r->gameObject())->SetPosition({});
}

// Expects spawner->currentEnemy to be the new enemy already, because the small health bar is
// attached to it. EnemySpawner::CreateEnemy calls it in that order.
void EnemyManager::ShowActive(int newIndex) {
    if (newIndex == 0) {
        if (auto* r = Row(0)) r->Current();
        MoveInto(0, 0);
        lateIndex = 0;
    } else {
        if (newIndex != lateIndex) {
            // The beaten row leaves slot 0 for the slot its successor is about to vacate. When
            // enemy 2 enters, row 1 moves into slot 2 and row 2 then takes slot 0, while row 0
            // stays in slot 1.
            MoveInto(lateIndex, lateIndex + 1);
            lateIndex = newIndex;
        }
        // indexRound still names the beaten enemy here; it is moved on only after that row has its
        // defeated look.
        if (auto* r = Row(indexRound)) r->Disable();
        if (auto* r = Row(newIndex)) r->Current();
        indexRound = newIndex;
        MoveInto(newIndex, 0);
    }
    bSyncPos = true;
    if (auto* target = enemyTarget.get())
        if (auto* r = Row(newIndex)) target->SetUI(r->sprMain(), true);
    // The small bar over the head of the enemy that just came in.
    auto* spawner = enemySpawner.get();
    auto* enemy = spawner ? spawner->currentEnemy.get() : nullptr;
    auto* body = enemy ? enemy->GetComponent<RgContainer>() : nullptr;
    // It hangs from the fighter's root (evenly scaled, unlike the limbs), above the head.
    if (auto* head = body ? body->Get(BodyID::Head) : nullptr)
        hpBar = HPBarScript::Build(enemy->transform(),
                                   head->transform()->Position() - enemy->transform()->Position() + engine::Vec2{0, 0.75f});
}

// ShowActive marks a beaten row when the next enemy enters. After the last enemy nobody enters, so
// RemoveEnemy calls this instead.
void EnemyManager::DisableLateEnemy() {
    if (auto* r = Row(indexRound)) r->Disable();
    if (auto* bar = hpBar.get()) bar->Disable();
}

void EnemyManager::SpawnEnemy() {
    if (enemySpawner) enemySpawner->CreateEnemy();
}
void EnemyManager::CreateEnemy() { SpawnEnemy(); }

// Null when there is no spawner or no current enemy; Update then leaves the pointer alone.
engine::Transform* EnemyManager::GetEnemyPos() const {
    auto* spawner = enemySpawner.get();
    auto* enemy = spawner ? spawner->currentEnemy.get() : nullptr;
    return enemy ? enemy->transform() : nullptr;
}

int EnemyManager::GetCurrentLevel() const { return enemySpawner ? enemySpawner->_PCurLevel() : 1; }
LEVEL EnemyManager::getCurrentLevel() const { return enemySpawner ? enemySpawner->getCurrentData() : LEVEL{}; }

// CheckCinematic counts kills in memory only, so they are saved here, after a loss as well as a
// win. Only a win advances the level.
void EnemyManager::OnEndLevel(bool win) {
    AchievementData::SetCurrentValue(AchievementType::Warrior, "", lateToltalKill);
    if (win) {
        if (enemySpawner) enemySpawner->CheckCurLevel();
    } else {
        int level = LevelData::LevelPlay();
        spdlog::info("LogLevel level {} Easy time {} Fail place Level_{}", level, SlowmotionManager::timer, level);
    }
}

// Meant for after a won level; EnemySpawner::ReplayLevel takes back the step that OnEndLevel made.
void EnemyManager::ReplayLevel() {
    if (enemySpawner) enemySpawner->ReplayLevel();
}

}  // namespace game
