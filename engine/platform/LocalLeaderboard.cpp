// The local leaderboard stand-in: sign-in, best scores in the profile database, and the table overlay.
#include "engine/platform/LocalLeaderboard.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"
#include "engine/store/StoreDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace engine {

namespace {

/// The database with the leaderboard table made, or null when it cannot be had (logged once).
StoreDatabase* Table() {
    auto* db = StoreDatabase::Current();
    if (!db || !db->Handle()) return nullptr;
    // The primary key on `board` is what lets ReportScore's ON CONFLICT(board) clause find the
    // existing row.
    static constexpr const char* kCreate =
        "CREATE TABLE IF NOT EXISTS leaderboard (board TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL) WITHOUT ROWID";
    // Runs on each call; IF NOT EXISTS leaves a table that is already there, and its scores,
    // untouched.
    if (sqlite3_exec(db->Handle(), kCreate, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::WarnOnce("leaderboard:table", "leaderboard: cannot make its table: " + db->LastError());
        return nullptr;
    }
    return db;
}

}  // namespace

// Relies on Awake to fill `instance_`, so later calls return the same component. An existing
// instance is still returned while the World quits; only the making of a new one is refused then.
LocalLeaderboard* LocalLeaderboard::Instance() {
    if (auto* l = instance_.get()) return l;
    auto* w = World::Current();
    if (!w || w->IsQuitting()) return nullptr;
    auto* go = GameObject::Create("LocalLeaderboard");
    DontDestroyOnLoad(go);
    return go->AddComponent<LocalLeaderboard>();
}

void LocalLeaderboard::Awake() {
    // A second component removes its whole object and returns before it can replace the registered
    // one.
    if (instance_ && instance_.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void LocalLeaderboard::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here; the comparison keeps it from
    // clearing the reference to the real instance.
    if (instance_.get() == this) instance_.reset();
}

// The flag changes inside the scheduled callback, not in this call, so a ReportScore made straight
// after a first Authenticate is still answered "not signed in". If the component is gone by then,
// `done` is not called.
void LocalLeaderboard::Authenticate(std::function<void(bool)> done) {
    Ref<LocalLeaderboard> self(this);
    ScheduleRealtime(0, [self, done = std::move(done)] {
        auto* l = self.get();
        if (!l) return;
        l->authenticated_ = Settings::GetBool("leaderboard.signIn", true);
        if (done) done(l->authenticated_);
    });
}

// The database work happens at once and only the answer is delayed. Refusals take the same delayed
// path, so a caller never sees `done` run inside its own call.
void LocalLeaderboard::ReportScore(const std::string& board, int64_t score, ScoreDone done) {
    bool ok = false;
    std::string answer;
    if (!authenticated_) {
        answer = "not signed in";
    } else if (board.empty()) {
        answer = "no leaderboard id";
    } else if (auto* db = Table()) {
        // One statement covers both cases: a new board is inserted, a known one keeps the larger
        // score. With 120 stored, a report of 90 leaves 120 and a report of 150 replaces it. `ok`
        // tells whether the statement ran, not whether the best score was beaten.
        ok = db->Prepare(
                   "INSERT INTO leaderboard (board, score) VALUES (?1, ?2) "
                   "ON CONFLICT(board) DO UPDATE SET score = max(score, excluded.score)")
                 .BindText(1, board)
                 .BindInt(2, score)
                 .Run("leaderboard score");
        answer = ok ? "kept " + std::to_string(score) + " on " + board : "the table could not be written";
    } else {
        answer = "no table";
    }
    // Captures the outcome by value and not the component, so the answer does not depend on this
    // object still being alive.
    ScheduleRealtime(0, [done = std::move(done), ok, answer] {
        if (done) done(ok, answer);
    });
}

// A table that cannot be had gives an empty list, just as a table without rows does, and the
// overlay then shows "No scores yet" for both.
std::vector<std::pair<std::string, int64_t>> LocalLeaderboard::Scores() const {
    std::vector<std::pair<std::string, int64_t>> out;
    auto* db = Table();
    if (!db) return out;
    auto st = db->Prepare("SELECT board, score FROM leaderboard ORDER BY board");
    if (!st) return out;
    while (st.Row()) out.emplace_back(st.ColumnText(0), st.ColumnInt(1));
    return out;
}

void LocalLeaderboard::ShowLeaderboard() {
    // One overlay at a time: a second call while it is open leaves it as it is, with the scores
    // read when it was built.
    if (overlay_) return;
    World::Batch batch;
    auto* canvas = UIBuilder::CreateCanvas("LeaderboardOverlay", kSortingOrder);
    // Placed under this component's own object, which is kept across scene changes.
    canvas->transform()->SetParent(transform(), false);
    auto* root = canvas->transform();
    UIBuilder::CreateBlocker("Screen", root, {0, 0, 0, 0.7f});
    auto* panel = UIBuilder::CreateImage("Panel", root, {0.16f, 0.18f, 0.24f, 1});
    panel->rectTransform()->SetSize({1100, 760});
    auto line = [panel](const std::string& name, const std::string& text, int size, float y, TextAnchor align) {
        auto* t = UIBuilder::CreateText(name, panel->transform(), text, size, align, Color::White());
        t->rectTransform()->SetSize({960, float(size) * 1.5f}).SetPosition({0, y});
        t->raycastTarget = false;
    };
    line("Title", "Leaderboards", 72, 300, TextAnchor::MiddleCenter);
    auto scores = Scores();
    if (scores.empty()) line("Empty", "No scores yet", 44, 120, TextAnchor::MiddleCenter);
    float y = 180;
    // Rows run from y = 180 down in steps of 80, so the sixth sits at -220. A seventh would land
    // at -300, the Close button's position, hence the limit of 6; the boards shown are the first
    // six by id.
    for (size_t i = 0; i < scores.size() && i < 6; ++i, y -= 80) {
        line("Board" + std::to_string(i), scores[i].first, 44, y, TextAnchor::MiddleLeft);
        line("Score" + std::to_string(i), std::to_string(scores[i].second), 44, y, TextAnchor::MiddleRight);
    }
    auto* close = UIBuilder::CreateButton("Close", panel->transform(), "Close");
    close->rectTransform()->SetSize({260, 90}).SetPosition({0, -300});
    Ref<LocalLeaderboard> self(this);
    close->onClick.AddListener([self] {
        if (auto* l = self.get()) l->HideLeaderboard();
    });
    overlay_ = canvas->gameObject();
}

void LocalLeaderboard::HideLeaderboard() {
    // The reference is cleared right away, so ShowLeaderboard can build a new overlay without
    // depending on when Destroy takes effect. Calling this with nothing open does nothing.
    if (auto* o = overlay_.get()) Destroy(o);
    overlay_.reset();
}

}  // namespace engine
