// The bot's round of the menu's screens.
#include "game/screens/bot/ScreensBot.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScriptedUI.h"
#include "game/economy/AchievementConfig.h"
#include "game/economy/CoinManager.h"
#include "game/economy/RewardPopups.h"
#include "game/screens/achievements/Achievement.h"
#include "game/screens/ladder/VideoLadder.h"
#include "game/screens/map/MapBot.h"
#include "game/screens/menu/MenuUI.h"
#include "game/screens/menu/NewUICantro.h"
#include "game/screens/shop/Shop.h"
#include "game/screens/survival-entry/UISurvivalLock.h"
#include "game/services/promo/CrossPromotion.h"
#include "game/services/promo/VideoController.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/saved/AchievementData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/SurvivalData.h"
#include "game/shell/scenes/Manager.h"

namespace game {

namespace {
/// Real seconds the bot lets a screen settle before it reads or presses anything.
constexpr float kSettle = 1.2f;


engine::Routine VisitAchievements(ScreensBot&) {
    if (!Manager::OpenOnTop(SceneName::Achievement, true)) co_return;
    co_await engine::WaitForSecondsRealtime{kSettle};
    for (auto* row : engine::FindObjectsOfType<Achievement>()) {
        if (!row->bClaimed || !row->btnClaim) continue;
        spdlog::info("bot: claims the achievement {}", row->textName ? row->textName->text : "");
        // The list shows five rows: scroll the row into view first.
        engine::Ref<Achievement> claim(row);
        if (auto* screen = engine::FindObjectOfType<AchievementCantro>()) screen->ShowRow(row);
        co_await engine::NextFrame();
        if (!claim || !claim->btnClaim) continue;
        engine::ScriptedUI::Click(claim->btnClaim.get());
        co_await engine::NextFrame();
        co_await engine::NextFrame();
    }
    ScreensBot::Press("BtnClose");
    co_await engine::WaitForSecondsRealtime{kSettle};
}

bool ShopDue() { return CoinManager::Instance() && GameData::GetItemCount(ItemType::Health) < 3; }

engine::Routine VisitShop(ScreensBot&) {
    if (!Manager::OpenOnTop(SceneName::InApp, true)) co_return;
    co_await engine::WaitForSecondsRealtime{kSettle};
    for (auto* cell : engine::FindObjectsOfType<BuyBoot>()) {
        if (cell->bootType != ItemType::Health || !cell->btnCoin || !cell->btnVideo) continue;
        engine::Ref<BuyBoot> health(cell);
        auto* wallet = CoinManager::Instance();
        // Coins when they are left over after the heroes, a rewarded video otherwise.
        const bool coins = wallet && wallet->coin() >= ScreensBot::kCoinReserve + cell->price;
        const int before = GameData::GetItemCount(ItemType::Health);
        spdlog::info("bot: buys a {} item in the shop with {}", Name(cell->bootType), coins ? "coins" : "a video");
        if (!coins) {
            // The cell's video button is released once a video has loaded.
            for (int look = 0; look < 40 && health && health->btnVideo && health->btnVideo->bBlock; ++look)
                co_await engine::WaitForSecondsRealtime{0.25f};
            if (!health || !health->btnVideo) break;
        }
        engine::ScriptedUI::Click(coins ? health->btnCoin.get() : health->btnVideo.get());
        for (int look = 0; look < 60 && GameData::GetItemCount(ItemType::Health) == before; ++look)
            co_await engine::WaitForSecondsRealtime{0.25f};
        co_await engine::WaitForSecondsRealtime{0.8f};
        break;
    }
    ScreensBot::Press("BtnExit");
    co_await engine::WaitForSecondsRealtime{kSettle};
}
/// A survival run once survival is open (a few campaign levels are behind) and a ticket is left.
bool SurvivalDue() {
    return SurvivalLock::IsOpen() &&
           SurvivalData::CountPlay() + SurvivalData::CountPlayVip() + SurvivalData::CountStatic() > 0;
}

engine::Routine VisitSurvival(ScreensBot&) {
    if (!ScreensBot::Press("BtnSurvival")) co_return;
    // The entry screen starts the run (its own bot part); the menu goes with the change of scene.
    for (int look = 0; look < 40; ++look) co_await engine::WaitForSecondsRealtime{0.25f};
}
/// The next level from the map screen: the menu goes with the change of scene, the map's own bot part plays it.
engine::Routine VisitMap(ScreensBot&) {
    if (!ScreensBot::Press("BtnMap")) co_return;
    for (int look = 0; look < 40; ++look) co_await engine::WaitForSecondsRealtime{0.25f};
}
}  // namespace

bool ScreensBot::Busy() {
    auto* bot = instance_.get();
    return bot && (!bot->done_ || PromoUp());
}

bool ScreensBot::PromoUp() { return engine::GameObject::Find("FixedPromo") != nullptr; }

engine::Routine ScreensBot::ClosePromos() {
    using namespace PelmarSDK::CrossPromotion;
    while (true) {
        co_await engine::WaitForSecondsRealtime{0.25f};
        auto* promo = engine::GameObject::Find("FixedPromo");
        if (!promo) continue;
        engine::Ref<engine::GameObject> shown(promo);
        auto card = [&]() -> engine::GameObject* {
            auto* t = shown ? shown->transform()->Find("Content") : nullptr;
            return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
        };
        // A screen or a popup over the promo (they sort above it) goes first; its own bot closes it.
        auto covered = [] {
            return Manager::IsWaiting() || engine::SceneManager::sceneCount() > 1 || engine::FindObjectOfType<UIGift>();
        };
        // A player watches the clip for a moment once its card is up, then closes it with the corner button.
        for (int tries = 0; tries < 4 && shown; ++tries) {
            for (int look = 0; look < 20 && shown && !card(); ++look) co_await engine::WaitForSecondsRealtime{0.25f};
            for (int look = 0; look < 60 && shown && covered(); ++look) co_await engine::WaitForSecondsRealtime{0.25f};
            co_await engine::WaitForSecondsRealtime{1.0f};
            if (!shown || covered()) continue;
            auto* video = shown->GetComponent<VideoController>();
            spdlog::info("bot: closes the promotion of {}", video ? video->promoInfo.Name : "?");
            auto* corner = card() ? shown->transform()->Find("Content/CloseButton") : nullptr;
            // A clip that never got ready leaves only the promo itself to tap.
            engine::ScriptedUI::Click(corner ? corner->gameObject() : shown.get());
            co_await engine::NextFrame();
            co_await engine::NextFrame();
        }
        if (shown) {
            spdlog::warn("bot: the promotion did not close on a tap; taken down");
            engine::Destroy(shown.get());
        }
    }
}

bool ScreensBot::Press(const std::string& name) {
    auto* go = engine::GameObject::Find(name);
    if (!go) {
        spdlog::info("bot: no {} to press", name);
        return false;
    }
    return engine::ScriptedUI::Click(go);
}

void ScreensBot::Awake() {
    instance_ = this;
    errands.push_back({"achievements", AchievementConfig::AnyClaimable, VisitAchievements});
    errands.push_back({"shop", ShopDue, VisitShop});
    errands.push_back({"video ladder", VideoRewardManager::BotDue, VideoRewardManager::BotVisit});
    errands.push_back({"survival", SurvivalDue, VisitSurvival});
    errands.push_back({"map", MapBot::Due, VisitMap});
}

void ScreensBot::Start() {
    StartCoroutine(ClosePromos());
    StartCoroutine(Round());
}

bool ScreensBot::MenuIsFree() {
    auto* menu = engine::FindObjectOfType<MenuUI>();
    return !Manager::IsWaiting() && engine::SceneManager::sceneCount() == 1 && (!menu || menu->botHolds == 0) && !PromoUp();
}

engine::Routine ScreensBot::Round() {
    co_await engine::WaitForSecondsRealtime{1.0f};
    // The menu's promotion pass comes first (its promo covers the menu); a slow one is not waited for long.
    for (int look = 0; look < 40 && engine::GameObject::Find(PelmarSDK::CrossPromotion::PSDK::CrossPromotion::PromoDownloader);
         ++look)
        co_await engine::WaitForSecondsRealtime{0.25f};
    co_await engine::WaitForSecondsRealtime{0.5f};
    for (size_t i = 0; i < errands.size(); ++i) {
        // The menu's other visits (the VIP screen, the hero screen) go first: one screen at a time, as a player.
        for (int look = 0; look < 120 && !MenuIsFree(); ++look) co_await engine::WaitForSecondsRealtime{0.25f};
        if (!MenuIsFree()) {
            spdlog::info("bot: the menu stays busy; the {} screen is left for another time", errands[i].name);
            continue;
        }
        if (!errands[i].due || !errands[i].due()) continue;
        // The news panel slides out over the left of the menu: closed first, as a player would.
        if (auto* news = engine::FindObjectOfType<NewUICantro>(); news && news->bShow && news->btnHide) {
            spdlog::info("bot: closes the news panel");
            engine::ScriptedUI::Click(news->btnHide.get());
            co_await engine::WaitForSecondsRealtime{kSettle};
        }
        spdlog::info("bot: visits the {} screen", errands[i].name);
        co_await errands[i].play(*this);
    }
    done_ = true;
}

void ScreensBot::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

}  // namespace game
