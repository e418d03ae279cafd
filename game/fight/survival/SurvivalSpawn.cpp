// Survival turns, their clock and the enemy entries.
#include "game/fight/survival/SurvivalSpawn.h"

#include <spdlog/spdlog.h>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/fight/survival/SurvivalManager.h"
#include "game/services/MrkRemote.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/SurvivalData.h"

namespace game {

// Runs the enemy side of a survival fight. After the countdown StartTurn makes the first turn and
// starts a one-second clock; from then on both the clock and each reported kill can ask for the
// next enemy or the next turn. Every request passes through CreateEnemy, which ends the run when
// too many are alive, queues the request while another entry is under way, or starts Entry.
// `countRequested_` counts what was asked for and `countEnemyTurn` what has entered, and the two
// must not be mixed.
std::string SurvivalSpawn::EnemyPath(const std::string& id) {
    std::string plain = "EnemiesPrefabs/" + id + "_Enemy";
    if (!MrkRemote::ShowZombie) return plain;
    std::string zombie = plain + "_Zombie";
    if (engine::Resources::HasTemplate(zombie)) return zombie;
    engine::Log::WarnOnce("SurvivalSpawn:" + zombie, "SurvivalSpawn: no template " + zombie + "; the plain enemy enters");
    return plain;
}

void SurvivalSpawn::Awake() {
    bag.Fill();
    _survivalTurn = SurvivalTurn::Load();
    bCreating = false;
}

void SurvivalSpawn::Start() { StartCoroutine(WaitForFight()); }

engine::Routine SurvivalSpawn::WaitForFight() {
    while (!BadLogic::bReady) {
        if (!bCache) {
            // The fifteen templates are made ready while the countdown runs, so that no entry waits for them.
            for (int i = 1; i <= 15; ++i) {
                std::string path = EnemyPath("C" + std::to_string(i));
                if (!engine::Resources::HasTemplate(path)) spdlog::warn("SurvivalSpawn: no enemy template {}", path);
            }
            bCache = true;
        }
        co_await engine::NextFrame{};
    }
    StartTurn();
}

void SurvivalSpawn::StartTurn() {
    // The skip is used up here, so a later run starts from turn 0 unless it is asked for again.
    if (SurvivalData::bSkip) {
        SurvivalData::bSkip = false;
        countTurn = SurvivalData::TurnHigh();
    } else {
        countTurn = 0;
    }
    lateCountTurn = 0;
    CreateTurn();
    StartCoroutine(Clock());
}

void SurvivalSpawn::CreateTurn() {
    Turn first = SurvivalTurn::First(_survivalTurn.get());
    // Growing needs the directly preceding turn. After a skip to turn 1 the blank currentTurn also
    // has ID 0, and only the numberEnemy test sends that case to Build instead of growing from
    // nothing.
    if (countTurn == 0)
        currentTurn = first;
    else if (countTurn == currentTurn.ID + 1 && currentTurn.numberEnemy > 0)
        currentTurn = SurvivalTurn::Grow(currentTurn, countTurn);
    else
        currentTurn = SurvivalTurn::Build(first, countTurn);
    currentTurn.ID = countTurn;
    ++turnSerial_;
    maxEnemyTurn = currentTurn.numberEnemy;
    currentTurnEnemy.listEnemies.clear();
    for (int i = 0; i < maxEnemyTurn; ++i) currentTurnEnemy.listEnemies.push_back(bag.Draw());
    countEnemyTurn = 0;
    countRequested_ = 0;
    durationNextTurn = currentTurn.durationNextTurn;
    durationNextEnemyTurn = currentTurn.durationNextEnemy;
    timer = timerNext = 0;
    if (auto* m = manager.get()) m->SetTurn(countTurn);
    if (!currentTurnEnemy.listEnemies.empty()) {
        countRequested_ = 1;
        CreateEnemy(currentTurnEnemy.listEnemies.front());
    }
}

void SurvivalSpawn::NextTurn() {
    timer = 0;
    lateCountTurn = countTurn;
    ++countTurn;
    CreateTurn();
}

engine::Routine SurvivalSpawn::Clock() {
    for (;;) {
        co_await engine::WaitForSeconds{1};
        timer += 1;
        if (timer >= durationNextTurn) NextTurn();
        timerNext += 1;
        if (timerNext >= durationNextEnemyTurn) {
            timerNext = 0;
            if (countRequested_ < maxEnemyTurn) NextEnemyTurn();
        }
        if (auto* t = textTimer.get()) t->text = engine::Format::General(timer);
        if (auto* t = textTimerNext.get()) t->text = engine::Format::General(timerNext);
    }
}

void SurvivalSpawn::NextEnemyTurn() {
    if (countRequested_ >= maxEnemyTurn) return;
    // Uses the count before it is raised: with 3 s in the turn, asking for the second enemy sets
    // the wait for the third to 3 * 2 = 6 s. A call from a kill leaves timerNext running.
    durationNextEnemyTurn = currentTurn.durationNextEnemy * float(countRequested_ + 1);
    const std::string id = currentTurnEnemy.listEnemies[size_t(countRequested_)];
    ++countRequested_;
    CreateEnemy(id);
}

void SurvivalSpawn::CreateEnemy(const std::string& id) {
    if (bEnd) return;
    auto* m = manager.get();
    // Tested before the queue, so a request made during another entry can also end the run.
    if (m && m->countEnemy > kMaxAlive) {
        bEnd = true;
        queue_.clear();
        PostEvent(EventID::OnEndGame, "SURVIVAL");
        return;
    }
    if (bCreating) {
        // Kept for when the entry under way is done: a turn's first enemy is never lost.
        queue_.emplace_back(id, turnSerial_);
        return;
    }
    bCreating = true;
    StartCoroutine(Entry(id, turnSerial_));
}

// The id is taken by value because the coroutine outlives its caller: a new turn may clear
// listEnemies during the wait.
engine::Routine SurvivalSpawn::Entry(std::string id, int turnSerial) {
    co_await engine::WaitForSeconds{0.25f};
    auto* m = manager.get();
    if (m) {
        ++m->countEnemy;
        m->UpdateCount();
    }
    ++countAll;
    engine::Vec2 at = posStart.empty() ? engine::Vec2{} : posStart[size_t(GetIndexSpawn())];
    if (auto* enemy = engine::Instantiate(EnemyPath(id), nullptr, at)) {
        auto* hero = engine::GameObject::FindWithTag("Player");
        float heroX = hero ? hero->transform()->Position().x : 0.f;
        enemy->transform()->SetLocalScale({at.x > heroX ? -1.f : 1.f, 1});  // facing the player
    } else {
        spdlog::error("SurvivalSpawn: no enemy template for {}", id);
    }
    // Raised only after Instantiate, since GetStat uses countEnemyTurn + 1: the first enemy asking
    // for stats while it is created gets k = 1.
    if (turnSerial == turnSerial_) ++countEnemyTurn;
    if (m) {
        m->SetTurn(countTurn);
        m->SetCountEnemy(countEnemyTurn);
    }
    bCreating = false;
    // The queued entry is started directly, because CreateEnemy would stamp it with the current
    // serial instead of that of the turn that asked for it.
    if (!queue_.empty()) {
        auto [next, serial] = queue_.front();
        queue_.pop_front();
        if (bEnd) co_return;
        if (m && m->countEnemy > kMaxAlive) {
            CreateEnemy(next);  // ends the run
            co_return;
        }
        bCreating = true;
        StartCoroutine(Entry(next, serial));
    }
}

CharacterStat SurvivalSpawn::GetStat(const std::string&) const { return SurvivalTurn::StatOf(currentTurn, countEnemyTurn + 1); }

int SurvivalSpawn::GetIndexSpawn() const {
    if (posStart.empty()) return 0;
    if (countTurn == 0) return 0;
    auto* hero = engine::GameObject::FindWithTag("Player");
    engine::Vec2 p = hero ? hero->transform()->Position() : engine::Vec2{};
    int best = 0;
    // Starts below any squared distance, so the first point is always accepted; on a tie the
    // earlier one stays. Without a player, distances are taken from the origin.
    float far = -1;
    for (size_t i = 0; i < posStart.size(); ++i) {
        engine::Vec2 d = posStart[i] - p;
        float dist = d.x * d.x + d.y * d.y;
        if (dist > far) {
            far = dist;
            best = int(i);
        }
    }
    return best;
}

void SurvivalSpawn::RemoveEnemy() {
    ++numberKill;
    // A kill brings the next entry forward. Once the whole turn has been asked for, the next kill
    // opens a new turn, even with others still alive.
    if (countRequested_ < maxEnemyTurn) {
        NextEnemyTurn();
        return;
    }
    lateCountTurn = countTurn;
    ++countTurn;
    CreateTurn();
}

}  // namespace game
