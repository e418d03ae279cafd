// The login reward screen, its day cells, its checker on the menu and its scene.
#include "game/screens/login/DailyReward.h"

#include <spdlog/spdlog.h>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedUI.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/economy/GiftManager.h"
#include "game/economy/RewardIcons.h"
#include "game/economy/RewardWidgets.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/screens/wheel/UISpin.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/Rotater.h"
#include "game/shell/uikit/UIScaler.h"
#include "game/shell/uikit/VideoReadyButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

namespace {
// Holds a value for the three item types and is empty for the rest. The grants below dereference
// the result without testing it, which works because they do so under these same three case
// labels; a new item type must be added in both places.
std::optional<ItemType> ItemOf(TypeReward t) {
    switch (t) {
        case TypeReward::Health:
            return ItemType::Health;
        case TypeReward::Shield:
            return ItemType::Shield;
        case TypeReward::Attack:
            return ItemType::Attack;
        default:
            return std::nullopt;
    }
}

// A missing table is logged and comes back as null, so each caller tests the pointer before
// reading it.
std::shared_ptr<DailyConfig> LoadConfig(const std::string& path) {
    auto config = engine::Resources::Load<DailyConfig>(path);
    if (!config) spdlog::warn("login reward: no table \"{}\"", path);
    return config;
}

// Built from the running day count, not the day of the week: day 8 is saved as "day8", so the
// second week does not meet the flags of the first.
std::string DayKey(int count) { return "day" + std::to_string(count); }
}  // namespace

// Replaces whatever the config held. One `Daily` is pushed per entry, since readers find a day by
// its place in the list.
void ReadJson(const engine::JsonReader& j, DailyConfig& config) {
    config.listDaily.clear();
    for (auto& item : j.Items("listDaily")) {
        Daily d;
        const auto* type = item.Find("typeReward");
        std::optional<TypeReward> t;
        // A type may be given as a number or a name. The range is tested on the 64-bit value
        // before the cast, so a huge or negative number is refused instead of wrapping into some
        // valid type.
        if (type && type->is_number_integer() && type->get<int64_t>() >= 0 && type->get<int64_t>() <= int(TypeReward::Custom))
            t = TypeReward(type->get<int64_t>());
        else if (type && type->is_string())
            for (int i = 0; i <= int(TypeReward::Custom); ++i)
                if (type->get<std::string>() == Name(TypeReward(i))) t = TypeReward(i);
        // `t` is still empty when the field is missing, out of range, of another JSON kind or an
        // unknown name.
        if (!t || *t == TypeReward::Stamina) {
            item.Warn("typeReward", t ? "is Stamina, which has no balance to grant: the day gives nothing"
                                      : "is no reward type: the day gives nothing");
            t = TypeReward::None;
        }
        d.typeReward = *t;
        d.ValueReward = item.Int("ValueReward", 0, 0);
        // Pushed even when the day gives nothing, so the days after it keep their places: a bad
        // third entry still leaves day 4 at index 3.
        config.listDaily.push_back(d);
    }
}

// Day counts start at 1, and anything lower is treated as 1. Day 7 gives week 0, day 7; day 8
// gives week 1, day 1, table W2; day 30 gives week 29 / 7 = 4, day 30 - 28 = 2, table W4.
DailyWeek DailyWeek::Of(int dayCount) {
    DailyWeek w;
    const int n = std::max(1, dayCount);
    w.week = (n - 1) / 7;
    w.dayReal = n - 7 * w.week;
    // `week` itself keeps growing; the cap applies to the table name alone, where week 4 becomes
    // min(4, 3) + 1 = 4.
    w.table = "DailyReward/W" + std::to_string(std::min(w.week, 3) + 1);
    return w;
}

// ---------------------------------------------------------------------------------------------------- cell

void ButtonGetReward::Start() {
    // The listener keeps a `Ref` and asks it again at each press, so a press that comes after the
    // cell is gone does nothing.
    engine::Ref<ButtonGetReward> self(this);
    if (auto* b = btnReward.get())
        b->onClick.AddListener([self] {
            if (auto* c = self.get()) c->ClickReward();
        });
}

// Sets the whole look of a cell from its place in the week: past days are locked, today is
// focused, later days get neither mark. `cb` is kept and runs from `ClickReward`.
void ButtonGetReward::SetUp(bool rewarded, const std::string& title, bool today, bool past, std::function<void()> cb,
                            const Daily& daily) {
    clickReward = std::move(cb);
    WidgetKit::SetText(textTitle, title);
    WidgetKit::SetActive(rectFocus, today);
    WidgetKit::SetActive(rectLock, past);
    // Today's cell alone can be pressed, and just while its reward is open, so the shared callback
    // does not need to know which cell sent it.
    if (auto* b = btnReward.get()) b->interactable = today && !rewarded;
    // Once taken, today looks like a past day. This must follow the general settings above,
    // because it overrides them.
    if (today && rewarded) {
        WidgetKit::SetActive(rectLock, true);
        WidgetKit::SetActive(rectFocus, false);
    }
    // Also reached for `Custom`, where the value is a bundle number and not an amount;
    // `CreateReward` returns early for that type and makes no icon.
    CreateReward(std::to_string(daily.ValueReward), daily.typeReward);
    if (daily.typeReward == TypeReward::Custom) {
        // The bundle: the hero's picture and the other entries' text.
        auto bundle = LoadConfig("DailyReward/Custom" + std::to_string(daily.ValueReward));
        // `HeroShow` sits on the same object as this cell, added by `DailyManager::Build`. Without
        // it the bundle is left undrawn.
        auto* show = GetComponent<HeroShow>();
        std::string text;
        if (bundle && show) {
            for (const auto& e : bundle->listDaily) {
                if (e.typeReward == TypeReward::Hero) {
                    // The hero shown comes from `Smarthink()`, not from the entry's value.
                    // `RewardCustom` asks the same function when it grants, so the two must be
                    // changed together.
                    const std::string path = "CharacterUI/CUI" + CharacterData::Smarthink();
                    if (auto json = engine::Resources::LoadJson(path))
                        show->SetImgShow(engine::JsonReader(*json, path).String("Spr"));
                    if (auto* img = show->imgShow.get()) img->gameObject()->SetActive(true);
                } else if (e.typeReward != TypeReward::None) {
                    text += "+" + std::to_string(e.ValueReward) + Name(e.typeReward);
                    // Set again after each entry with the text so far, so the last call leaves the
                    // full list.
                    show->SetText(text);
                }
            }
            // `Build` creates this label inactive, because ordinary days have no use for it.
            if (auto* t = show->textValue.get()) t->gameObject()->SetActive(true);
        }
    }
}

// The amount arrives as text because the widget shows it as text; the number is parsed back just
// to choose a gold picture.
void ButtonGetReward::CreateReward(const std::string& amount, TypeReward type) {
    std::string path;
    const int value = std::atoi(amount.c_str());
    switch (type) {
        case TypeReward::Gold:
            // Each limit belongs to the lower step: 500 is still "Gold", 501 is "Gold 1", 2999 is
            // "Gold 4" and 3000 is "Gold 3". The numbers in the names do not follow the size of
            // the amount.
            path = value <= 500 ? "DailyReward/Gold"
                   : value <= 1000 ? "DailyReward/Gold 1"
                   : value <= 2000 ? "DailyReward/Gold 2"
                   : value <= 2999 ? "DailyReward/Gold 4"
                                   : "DailyReward/Gold 3";
            break;
        case TypeReward::Gem:  // gems are paid, so the cell shows them too
        case TypeReward::Health:
        case TypeReward::Shield:
        case TypeReward::Attack:
            path = std::string("DailyReward/") + Name(type);
            break;
        default:
            // Leaves before the old icon is destroyed, so a type without a picture keeps whatever
            // the cell already shows.
            return;
    }
    // A repeated `SetUp` would otherwise stack a second icon on the first.
    if (auto* old = currentGif.get()) engine::Destroy(old);
    auto* go = engine::Instantiate(path, pos ? pos.get() : transform());
    currentGif = go;
    // The instance may be null and the prefab may have no `RollGold`; in both cases the amount
    // text is skipped.
    if (auto* w = go ? go->GetComponent<RollGold>() : nullptr) w->SetGold(amount);
}

// The cell is locked and its button shut before the callback runs, so a second press cannot enter
// while the claim is being handled.
void ButtonGetReward::ClickReward() {
    WidgetKit::SetActive(rectLock, true);
    if (auto* b = btnReward.get()) b->interactable = false;
    if (clickReward) clickReward();
}

// ---------------------------------------------------------------------------------------------------- screen

Daily DailyManager::Today() const {
    // `dayReal` starts at 1 and the list at 0, so day 3 reads index 2. Testing for below 1 first
    // keeps a negative day from turning into a huge `size_t`.
    if (dayReal < 1 || size_t(dayReal) > dailyConfig.listDaily.size()) return {};
    return dailyConfig.listDaily[size_t(dayReal - 1)];
}

// Order matters: the day, its saved flag and the table must be in place before `SyncData` draws
// the cells, and `checkX2Button` needs the table to know today's type.
void DailyManager::Start() {
    countDay = std::max(1, GameData::DayCount());
    bRewarded = GameData::GetDayRewarded(DayKey(countDay));
    auto week = DailyWeek::Of(countDay);
    dayReal = week.dayReal;
    // With no table the list stays empty, so each cell is drawn with an empty `Daily` and the
    // screen still opens.
    if (auto config = LoadConfig(week.table)) dailyConfig = *config;
    if (dailyConfig.listDaily.size() < 7)
        spdlog::warn("login reward: \"{}\" holds {} days of 7; the days past its end give nothing", week.table,
                     dailyConfig.listDaily.size());
    SyncData();
    engine::Ref<DailyManager> self(this);
    TaskUtil::Schedule(
        this,
        [self] {
            if (auto* m = self.get()) m->Show();
        },
        kShowDelay);
    // Registered ahead of the early return below, so a screen whose reward is already taken can
    // still be closed.
    if (auto* b = btnExit.get())
        b->Register([self] {
            if (auto* m = self.get()) m->ClickExit();
        });
    // The claim buttons are blocked and get no listeners. `pollX2_` also keeps its initial false,
    // so `Update` does not open the doubling button again.
    if (bRewarded) {
        if (auto* b = btnClaim.get()) b->Block(true);
        if (auto* b = btnX2.get()) b->Block(true);
        return;
    }
    if (auto* b = btnClaim.get())
        b->Register([self] {
            if (auto* m = self.get()) m->ClickClaim();
        });
    if (auto* b = btnX2.get())
        b->Register([self] {
            if (auto* m = self.get()) m->ClickX2();
        });
    checkX2Button();
}

// Gives the seven cells one shared callback that leads to `OnReward`. The callback carries no day,
// because the manager grants the day it worked out in `Start`.
void DailyManager::SyncData() {
    engine::Ref<DailyManager> self(this);
    auto cb = [self] {
        if (auto* m = self.get()) m->OnReward();
    };
    for (int i = 1; i <= 7; ++i) {
        auto* cell = btnsReward[size_t(i - 1)].get();
        if (!cell) continue;
        Daily d = size_t(i) <= dailyConfig.listDaily.size() ? dailyConfig.listDaily[size_t(i - 1)] : Daily{};
        // Marks follow position in the week. On day 10 `dayReal` is 3: cells 1 and 2 are past,
        // cell 3 is today and cells 4 to 7 are still to come.
        cell->SetUp(bRewarded, "DAY " + std::to_string(i), i == dayReal, i < dayReal, cb, d);
    }
}

// Shuts the doubling button first, then decides whether `Update` should watch for a video. The
// types listed are the ones `AddReward` can double; a type added here needs a doubled branch
// there, and for the others the button stays shut.
void DailyManager::checkX2Button() {
    if (auto* b = btnX2.get()) b->Block(true);
    switch (Today().typeReward) {
        case TypeReward::Gold:
        case TypeReward::Gem:
        case TypeReward::Health:
        case TypeReward::Shield:
        case TypeReward::Attack:
            pollX2_ = true;
            break;
        default:
            pollX2_ = false;
    }
}

void DailyManager::Update() {
    // The cheap flags come first, so the video service is asked just while an answer is useful.
    if (!pollX2_ || bRewarded || !RewardedVideo::Ready()) return;
    // The watch ends with the first ready video; `Callback` starts it again if that video is not
    // watched through.
    pollX2_ = false;
    if (auto* b = btnX2.get()) b->Block(false);
}

// A plain claim: `bx2` is still false here, as `Callback` sets it to true just for a watched
// video.
void DailyManager::ClickClaim() {
    OnReward();
    if (auto* b = btnClaim.get()) b->Block(true);
    if (auto* b = btnX2.get()) b->Block(true);
}

void DailyManager::ClickX2() {
    if (bRewarded) return;
    if (auto* b = btnX2.get()) b->Block(true);
    if (auto* b = btnClaim.get()) b->Block(true);
    // Stops the watch, or `Update` could open the doubling button again while the video is being
    // requested or shown.
    pollX2_ = false;
    engine::Ref<DailyManager> self(this);
    RewardedVideo::Show(
        [self](bool watched) {
            if (auto* m = self.get()) m->Callback(watched);
        },
        "daily_x2" + std::to_string(dayReal));
}

// Runs when the video request ends. Today's cell is not shut by `ClickX2`, so the day may have
// been taken in the meantime; both branches allow for that.
void DailyManager::Callback(bool watched) {
    if (!watched) {
        bx2 = false;
        spdlog::info("login reward: the doubling video was not watched; nothing granted");
        // Doubling is offered again through `Update`, once a video is ready and if the day is
        // still open.
        pollX2_ = !bRewarded;
        // Reopens the plain claim unless the day has been taken meanwhile.
        if (auto* b = btnClaim.get()) b->Block(bRewarded);
        return;
    }
    // Must be set before `OnReward`, since `AddReward` reads it to choose the doubled branch.
    bx2 = true;
    OnReward();
}

// The shared end of a cell press, the claim button and a watched video. The overlay raised here
// comes down in `AddReward` if the day is taken, otherwise in `CallExit`.
void DailyManager::OnReward() {
    Manager::ShowWaiting();
    AddReward();
}

void DailyManager::AddReward() {
    // One grant a day: a second claim (a cell and the claim button, or a press during the close) finds it taken.
    if (bRewarded || GameData::GetDayRewarded(DayKey(countDay))) {
        spdlog::info("login reward: day {} is already taken", countDay);
        Manager::HideWaiting();
        return;
    }
    // Marked as taken, in memory and in the save, before anything is granted, so a call arriving
    // during the grant stops at the test above.
    bRewarded = true;
    pollX2_ = false;
    GameData::SetDayRewarded(DayKey(countDay), true);
    const Daily today = Today();
    const RollConfig roll{today.typeReward, std::to_string(today.ValueReward)};
    auto* gifts = GiftManager::Instance();
    spdlog::info("login reward: day {} (week day {}) {} {}{}", countDay, dayReal, Name(today.typeReward), today.ValueReward,
                 bx2 ? " doubled" : "");
    // Plain types have three ways: doubled goes straight to the balance, single goes through the
    // gift popup, and single without a `GiftManager` is added directly. With 500 gold and a
    // watched video, `PurchaseCoin` gets 1000.
    switch (today.typeReward) {
        case TypeReward::Gold:
            if (bx2)
                CoinManager::Instance()->PurchaseCoin(2 * today.ValueReward);
            else if (gifts)
                gifts->FreeExchange(roll, nullptr);
            else
                CoinManager::Instance()->PurchaseCoin(today.ValueReward);
            break;
        case TypeReward::Gem:
            if (bx2)
                CoinManager::Instance()->PurchaseGem(2 * today.ValueReward, false);
            else if (gifts)
                gifts->FreeExchange(roll, nullptr);
            else
                CoinManager::Instance()->PurchaseGem(today.ValueReward, false);
            break;
        case TypeReward::Health:
        case TypeReward::Shield:
        case TypeReward::Attack:
            if (bx2)
                GameData::AddItem(*ItemOf(today.typeReward), 2 * today.ValueReward);
            else if (gifts)
                gifts->FreeExchange(roll, nullptr);
            else
                GameData::AddItem(*ItemOf(today.typeReward), today.ValueReward);
            break;
        case TypeReward::Custom:
            // The value is the bundle's number. `bx2` plays no part, as `checkX2Button` does not
            // offer doubling for this type.
            RewardCustom(today.ValueReward);
            break;
        default:
            break;
    }
    engine::Ref<DailyManager> self(this);
    // Scheduled for empty days too, so each successful claim closes the screen and lowers the
    // overlay.
    TaskUtil::Schedule(
        this,
        [self] {
            if (auto* m = self.get()) m->CallExit();
        },
        kExitDelay);
}

// Grants a bundle entry by entry. If the table is missing, nothing is granted and `LoadConfig` has
// already logged it.
void DailyManager::RewardCustom(int n) {
    auto bundle = LoadConfig("DailyReward/Custom" + std::to_string(n));
    if (!bundle) return;
    for (const auto& e : bundle->listDaily) {
        switch (e.typeReward) {
            case TypeReward::Hero: {
                const std::string s = CharacterData::Smarthink();
                // This `break` leaves the switch and not the loop, which is why the entries after
                // an owned hero are still granted.
                if (CharacterData::GetCharacterUnlock("C" + s)) break;  // every hero owned: the rest of the bundle only
                if (auto* gifts = GiftManager::Instance())
                    gifts->ShowGift({TypeReward::Hero, s}, nullptr);
                else
                    GiftManager::Grant(s, TypeReward::Hero, nullptr);
                break;
            }
            case TypeReward::Gold:
                CoinManager::Instance()->PurchaseCoin(e.ValueReward);
                break;
            case TypeReward::Health:
            case TypeReward::Shield:
            case TypeReward::Attack:
                GameData::AddItem(*ItemOf(e.typeReward), e.ValueReward);
                break;
            default:
                // A `Custom` entry inside a bundle also ends here, so bundles do not nest.
                break;
        }
    }
}

// With or without an animator the path ends in `OnShow`, which the menu's waiting overlay depends
// on to be lowered.
void DailyManager::Show() {
    engine::Ref<DailyManager> self(this);
    auto opened = [self] {
        if (auto* m = self.get()) m->OnShow();
    };
    if (auto* a = uiReward.get())
        a->show(opened);
    else
        opened();
}

void DailyManager::OnShow() {
    WidgetKit::PlayUI("UI_Popup_Open");
    // Lowers the overlay that `LoadDailyReward` raised on the menu before the scene was loaded.
    Manager::HideWaiting();
    WidgetKit::SetActive(panels, true);
}

void DailyManager::CallExit() {
    // Comes before the `closing_` test because the claim raised an overlay of its own, even if the
    // player has started to leave in the meantime.
    Manager::HideWaiting();
    if (closing_) return;
    // Shared with `ClickExit`, so whichever comes first starts the one hide and unload.
    closing_ = true;
    engine::Ref<DailyManager> self(this);
    auto done = [self] {
        if (auto* m = self.get()) m->ExitScene();
    };
    if (auto* a = uiReward.get())
        a->hide(done);
    else
        done();
}

// Leaves without claiming. The saved flag is not touched, so the menu check opens the screen again
// while the day count stays the same.
void DailyManager::ClickExit() {
    if (closing_) return;
    closing_ = true;
    WidgetKit::PlayUI("UI_Back");
    Manager::ShowWaiting();  // until the scene is gone
    engine::Ref<DailyManager> self(this);
    auto done = [self] {
        if (auto* m = self.get()) m->ExitScene();
    };
    if (auto* a = uiReward.get())
        a->hide(done);
    else
        done();
}

// Both ways of closing end here, after the hide animation if there is one.
void DailyManager::ExitScene() {
    engine::SceneManager::UnloadSceneAsync(Name(SceneName::DailyReward));
    Manager::HideWaiting();
}

// ---------------------------------------------------------------------------------------------------- checker

void DailyRewardChecking::LoadDailyReward() {
    // Normally lowered by `DailyManager::OnShow`; if the scene cannot be opened no screen will do
    // that, so it is lowered here.
    Manager::ShowWaiting();
    if (engine::SceneManager::GetSceneByName(Name(SceneName::DailyReward)).IsValid()) return;
    if (!Manager::OpenOnTop(SceneName::DailyReward, false)) Manager::HideWaiting();
}

void DailyRewardChecking::Start() {
    // The same lower limit of 1 as in `DailyManager::Start`, so menu and screen look up the same
    // saved key.
    countDay = std::max(1, GameData::DayCount());
    bRewarded = GameData::GetDayRewarded(DayKey(countDay));
    // The menu fight tutorial goes first.
    if (!TutorialData::bCompleteFight() || bRewarded) return;
    LoadDailyReward();
    if (AutoPlay::bEnabled) StartCoroutine(BotClaim());
}

engine::Routine DailyRewardChecking::BotClaim() {
    DailyManager* screen = nullptr;
    // Up to 40 looks with 0.25 s after each miss, about 10 s for the scene to load. The search is
    // part of the loop condition, so a hit ends the wait at once.
    for (int look = 0; look < 40 && !(screen = engine::FindObjectOfType<DailyManager>()); ++look)
        co_await engine::WaitForSecondsRealtime{0.25f};
    if (!screen) co_return;
    engine::Ref<DailyManager> m(screen);
    // Longer than `kShowDelay`, so the popup has started to open. The screen may go during any
    // wait, hence the new test of `m` afterwards.
    co_await engine::WaitForSecondsRealtime{1.0f};
    if (!m || m->bRewarded) co_return;
    // Doubled when a video is ready, singly otherwise.
    const bool doubled = m->btnX2 && m->btnX2->btn && m->btnX2->btn->interactable;
    spdlog::info("bot: takes the login reward of day {}{}", m->countDay, doubled ? " doubled" : "");
    // Presses the real button, so the bot takes the same path through `ClickClaim` or `ClickX2` as
    // a player.
    engine::ScriptedUI::Click((doubled ? m->btnX2 : m->btnClaim)->gameObject());
    // Watches the saved flag and not the screen, which may unload itself after the claim. Gives up
    // after 20 waits of 0.25 s, 5 s in all.
    for (int look = 0; look < 20 && GameData::GetDayRewarded(DayKey(countDay)) == false; ++look)
        co_await engine::WaitForSecondsRealtime{0.25f};
    // The doubling video not watched: the plain reward is still there to take.
    if (doubled && m && !GameData::GetDayRewarded(DayKey(countDay))) {
        spdlog::info("bot: takes the login reward of day {} singly", m->countDay);
        engine::ScriptedUI::Click(m->btnClaim->gameObject());
        for (int look = 0; look < 20 && GameData::GetDayRewarded(DayKey(countDay)) == false; ++look)
            co_await engine::WaitForSecondsRealtime{0.25f};
    }
    // The reward popups it opened on the menu: take each.
    for (int look = 0; look < 40; ++look) {
        // Waits before each look to give the next popup time to appear. The first round without
        // one ends the loop, at the latest after 40 x 0.4 = 16 s.
        co_await engine::WaitForSecondsRealtime{0.4f};
        if (!SpinBot::TakeRewardPopups()) break;
    }
}

// ---------------------------------------------------------------------------------------------------- scene

void DailyManager::Register() {
    // Ties the scene's name and number to `Build`, which makes its objects in code.
    engine::SceneManager::Register(Name(SceneName::DailyReward), int(SceneName::DailyReward), Build);
    // The prefix matches the paths `CreateReward` puts together, so both must change together.
    RewardIcons::RegisterSet("DailyReward/", 130);
    RewardIcons::RegisterAmount("DailyReward/Gem", TypeReward::Gem, 130);
}

// Creates the objects and fills in the references the manager and cells use. Day texts, marks and
// button states are left to `Start` and `SetUp`.
void DailyManager::Build() {
    using engine::Color;
    using engine::UIBuilder;
    const Color ink{0.22f, 0.17f, 0.12f, 1};
    auto* canvas = UIBuilder::CreateCanvas("DailyRewardCanvas", PopupBuilder::kSortingOrder);
    auto* manager = canvas->gameObject()->AddComponent<DailyManager>();
    PopupParts parts = PopupBuilder::Create("UIDailyReward", canvas->transform(), {1640, 820}, "DAILY REWARD", false);
    manager->uiReward = parts.popup;
    auto* content = parts.content->transform();
    manager->panels = content->gameObject();
    for (int i = 0; i < 7; ++i) {
        auto* cell = UIBuilder::CreateButton("Day" + std::to_string(i + 1), content, "");
        auto* rt = engine::RectTransform::Of(cell);
        // Cells stand 216 apart and are 200 wide, leaving gaps of 16. The first centre is at -648,
        // the fourth at 0 and the seventh at 648, so the row is centred.
        rt->SetSize({200, 330}).SetPosition({-648.f + 216.f * float(i), 70});
        cell->GetComponent<engine::Image>()->SetSprite("ui/ListRow");
        if (auto* label = cell->transform()->Find("Text")) label->gameObject()->SetActive(false);
        auto* c = cell->gameObject()->AddComponent<ButtonGetReward>();
        c->btnReward = cell;
        auto* t = cell->transform();
        auto* focus = UIBuilder::CreateImage("Focus", t, {1, 0.8f, 0.2f, 0.45f});
        focus->rectTransform()->Stretch({-8, -8}, {8, 8});
        // Pictures laid over the cell let presses through; otherwise they would catch the ones
        // meant for the button.
        focus->raycastTarget = false;
        // Moved behind its siblings, so the glow does not cover the title or the icon.
        focus->transform()->SetAsFirstSibling();
        c->rectFocus = focus->gameObject();
        // Today's reward: slow rays turning behind its icon.
        auto* rays = UIBuilder::CreateImage("Rays", focus->transform(), {1, 0.95f, 0.7f, 0.55f}, "ui/Star");
        // The rays are children of the focus picture and so appear and vanish with it, with no
        // switch of their own.
        rays->rectTransform()->SetSize({190, 190}).SetPosition({0, 8});
        rays->raycastTarget = false;
        rays->gameObject()->AddComponent<Rotater>()->fSpeed = kRaysSpeed;
        c->textTitle = WidgetKit::Label("Title", t, "", 36, {0, 130}, {190, 50}, ink);
        auto* at = UIBuilder::CreateRect("Pos", t);
        at->SetSize({150, 150}).SetPosition({0, 0});
        // `CreateReward` puts the icon under this point.
        c->pos = at->transform();
        auto* show = cell->gameObject()->AddComponent<HeroShow>();
        auto* holder = UIBuilder::CreateRect("HeroHolder", t);
        holder->SetSize({150, 150}).SetPosition({0, 20});
        // The scale is on the holder, so it still applies when `SetUp` gives the picture another
        // sprite.
        holder->transform()->SetLocalScale({0.35f, 0.35f});
        auto* hero = UIBuilder::CreateImage("Hero", holder->transform(), Color::White(), "ui/Circle");
        hero->raycastTarget = false;
        hero->gameObject()->SetActive(false);
        show->imgShow = hero;
        auto* text = WidgetKit::Label("Bundle", t, "", 21, {0, -105}, {198, 60}, ink);
        text->gameObject()->SetActive(false);
        show->textValue = text;
        // Created after the other children, so it is drawn over them. Icons made later go under
        // "Pos", which comes earlier, and are covered too.
        auto* lock = UIBuilder::CreateImage("Lock", t, {0.2f, 0.2f, 0.22f, 0.55f});
        lock->rectTransform()->Stretch();
        lock->raycastTarget = false;
        WidgetKit::Label("Taken", lock->transform(), "TAKEN", 34, {0, -120}, {190, 50}, Color::White());
        lock->gameObject()->SetActive(false);
        c->rectLock = lock->gameObject();
        // Index 0 is day 1, the order `SyncData` counts on.
        manager->btnsReward[size_t(i)] = c;
    }
    manager->btnClaim = WidgetKit::Button("BtnClaim", content, "CLAIM", "ui/ButtonGreen", {-240, -230}, {400, 120}, 46);
    // The free claim breathes gently, clear of its neighbour at the top of a breath.
    auto* breath = manager->btnClaim->gameObject()->AddComponent<UIScaler>();
    breath->normalScale = 1;
    // A growth of 0.06 takes the 400 wide button to 424. Scaled about its centre, its right edge
    // moves from -40 to -28, while the doubling button starts at 40.
    breath->rateScale = kClaimBreath;
    breath->duration = 0.8f;
    manager->btnX2 = WidgetKit::Button("BtnX2", content, "CLAIM x2", "ui/ButtonOrange", {240, -230}, {400, 120}, 42);
    if (auto* label = manager->btnX2->transform()->Find("Text"))
        engine::RectTransform::Of(label->gameObject())->Stretch({80, 0}, {0, 0});
    auto* icon = UIBuilder::CreateImage("VideoIcon", manager->btnX2->transform(), Color::White(), "ui/IconVideo");
    icon->rectTransform()->Place({0, 0.5f}, {65, 0}, {64, 64});
    icon->raycastTarget = false;
    auto* exit = WidgetKit::Button("BtnExit", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
    engine::RectTransform::Of(exit)->Place({1, 1}, {-20, -20}, {96, 96});
    manager->btnExit = exit;
}

}  // namespace game
