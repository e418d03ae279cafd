// Routing of the fighters' reports by the scene's kind; the arena measure; the damage counters.
#include "game/fight/LogicEnemy.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/shell/core/BadLogic.h"

namespace game {

namespace {
// Builds a stat sheet with the given health and a speed of 1; the rest keeps its CharacterStat
// defaults. GetStat uses it for fights that run without a line-up.
CharacterStat Fixed(float hp) {
    CharacterStat s;
    s.HP.Value = hp;
    s.SPD.Value = 1;
    return s;
}
}  // namespace

void LogicEnemy::Awake() {
    if (!instance_) instance_ = this;
    // Only the router that holds the instance slot publishes itself, so a second one leaves the
    // routing as it is.
    if (instance_.get() == this) FightRouter::Publish(this, this);
    // The posture switch belongs to survival runs only; a campaign fight after a survival run turns it off.
    if (ModeGame_ != ModeGame::Survival) PlayerLogic::bAutoGravity = false;

    int ground = engine::Layers::NameToLayer("Ground");
    // A missing layer gives a negative index, which must not be shifted; the mask is then 0 and
    // the loop below casts no rays.
    maskGround = ground >= 0 ? 1 << ground : 0;
    if (ground < 0) spdlog::warn("LogicEnemy: no layer named \"Ground\"; the arena limits stay at (0, 0)");
    // The order must match the indexes of rangeLimits, since GetLimit hands the entries out by
    // number.
    const engine::Vec2 dirs[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    for (int i = 0; i < 4; ++i) {
        rangeLimits[size_t(i)] = {};
        if (!maskGround) continue;
        // A ray that hits nothing within 100 units leaves its limit at (0, 0). In Main, with temp
        // at (0, 0), the left ray ends on the wall's inner face at (-13, 0).
        if (auto hit = engine::Physics2D::Raycast(temp, dirs[i], 100, maskGround)) rangeLimits[size_t(i)] = hit.point;
    }
}

void LogicEnemy::OnDestroy() {
    FightRouter::Withdraw(this);
    if (instance_.get() == this) instance_.reset();
}

// Any mode but Single lands in the survival slot, and a later registration replaces the earlier
// one. Bound::get checks the owner reference first, so the raw book pointer is not handed out
// after its owner is gone.
void LogicEnemy::RegisterBookkeeping(ModeGame mode, engine::Component* owner, EnemyBookkeeping* book) {
    Bound& slot = mode == ModeGame::Single ? campaign_ : survival_;
    slot.owner = owner;
    slot.book = book;
}

EnemyBookkeeping* LogicEnemy::Book(const char* operation) {
    EnemyBookkeeping* book = Campaign() ? campaign_.get() : survival_.get();
    if (!book)
        engine::Log::WarnOnce(std::string("LogicEnemy:") + operation + ":" + Name(ModeGame_),
                              std::string("LogicEnemy.") + operation + ": no " +
                                  (Campaign() ? "EnemyManager" : "SurvivalManager") + " in this scene");
    return book;
}

std::string LogicEnemy::GetLayerGraphics(ClassChar classChar) {
    if (Campaign() || classChar == ClassChar::Player) return "p1";
    auto* book = Book("GetLayerGraphics");
    return book ? book->GetLayerGraphics() : "p1";
}

// An existing bookkeeping has the last word, even when it answers nullopt; the fixed sheets apply
// only without one.
std::optional<CharacterStat> LogicEnemy::GetStat(const std::string& id) {
    if (auto* book = Book("GetStat")) return book->GetStat(id);
    if (Campaign()) {
        // The trial is tested first, so with both flags set the enemy gets 2000 health, not 5000.
        if (BadLogic::bTryLevel) return Fixed(2000);
        if (BadLogic::bTutorial) return Fixed(5000);
        spdlog::warn("EnemyManager non info {}", id);
    }
    return std::nullopt;
}

void LogicEnemy::SendHealthEnemy(const std::string& health, float ratio) {
    if (auto* book = Book("SendHealthEnemy")) book->SendHealthEnemy(health, ratio);
}

bool LogicEnemy::RemoveEnemy() {
    if (auto* book = Book("RemoveEnemy")) return book->RemoveEnemy();
    return !Campaign();  // without a line-up the campaign's enemy is its last; survival bodies always go
}

bool LogicEnemy::CheckCinematic() {
    if (!Campaign()) return false;
    auto* book = Book("CheckCinematic");
    return book && book->CheckCinematic();
}

// The campaign returns before Book is asked, so it logs no warning for a report it does not use.
void LogicEnemy::OnKillEnemy(engine::Transform* root) {
    if (Campaign()) return;
    if (auto* book = Book("OnKillEnemy")) book->OnKillEnemy(root);
}

engine::Vec2 LogicEnemy::GetLimit(int id) {
    if (id < 0 || id > 3) {
        spdlog::warn("LogicEnemy.GetLimit({}): directions are 0..3", id);
        return {};
    }
    return rangeLimits[size_t(id)];
}

bool LogicEnemy::CheckRevival() {
    if (Campaign()) return false;
    auto* book = Book("CheckRevival");
    return book && book->CheckRevival();
}

// In the campaign, or without a bookkeeping, the callback is dropped and not called.
void LogicEnemy::RegisterRevival(std::function<void(bool)> callback) {
    if (Campaign()) return;
    if (auto* book = Book("RegisterRevival")) book->RegisterRevival(std::move(callback));
}

}  // namespace game
