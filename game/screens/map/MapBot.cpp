// The bot's round of the map screen.
#include "game/screens/map/MapBot.h"
#include "game/screens/map/TutorialLevel.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/ScriptedUI.h"
#include "game/economy/CoinManager.h"
#include "game/fight/levels/LevelData.h"
#include "game/screens/map/BeforePlay.h"
#include "game/screens/map/LevelChests.h"
#include "game/screens/map/LevelManager.h"
#include "game/screens/map/LevelPage.h"
#include "game/services/UIRateUS.h"
#include "game/shell/saved/GameData.h"

namespace game {

namespace {
constexpr float kSettle = 1.0f;

/// The map (0-based) and level within it of the level to play next.
MapOfLevel Next() {
    auto where = MapOfLevel::Of(std::max(1, LevelData::LevelPlay()));
    where.iMap = std::clamp(where.iMap, 1, LevelManager::kMaps);
    return where;
}

bool Press(engine::Component* c) { return c && engine::ScriptedUI::Click(c); }

/// The shown page's button of level `level` (a level button or a chest).
engine::Component* ButtonOf(int level) {
    for (auto* b : engine::FindObjectsOfType<ButtonLevel>())
        if (b->idLevel == level && b->btn) return b->btn.get();
    for (auto* c : engine::FindObjectsOfType<ButtonLevelReward>())
        if (c->idLevel == level && c->btn) return c->btn.get();
    return nullptr;
}
}  // namespace

bool MapBot::Due() {
    // While the map's level tutorial is there to follow, every menu visit goes by the map.
    if (const int play = LevelData::LevelPlay(); play >= 1 && play <= kLevelTutorialLast) return true;
    const auto next = Next();
    const std::string id = "map" + std::to_string(next.iMap);
    const int open = std::max(LevelData::GetMaxLevelUnlock(id, MODE::Normal),
                              std::min(LevelData::LevelPlay() - (next.iMap - 1) * LevelData::MaxLevelMap, LevelData::MaxLevelMap));
    for (int level : LevelManager::kChestLevels)
        if (level < open && LevelData::GetLevelReward(LevelManager::ChestKey(id, MODE::Normal, level))) return true;
    const int play = LevelData::LevelPlay();
    return play >= kEveryLevels && play % kEveryLevels == 0;
}

void MapBot::Start() { StartCoroutine(Play()); }

engine::Routine MapBot::CloseChests() {
    // The chests that opened on a page: their popups closed once seen, as a player would before going on.
    for (int look = 0; look < 8; ++look) {
        auto* popup = engine::FindObjectOfType<UILevelReward>();
        if (!popup) co_return;
        spdlog::info("bot: closes the chest popup");
        Press(popup->btnOK.get());
        co_await engine::WaitForSecondsRealtime{kSettle};
    }
}

engine::Routine MapBot::Play() {
    co_await engine::WaitForSecondsRealtime{kSettle};
    auto* ui = engine::FindObjectOfType<LevelUI>();
    if (!ui || !LevelManager::Instance()) {
        spdlog::warn("bot: the map screen has no level page");
        co_return;
    }
    engine::Ref<LevelUI> page(ui);
    co_await CloseChests();
    // The level tutorial locks the page but for the next level: the bot goes straight to it, as the hint says.
    const bool tutorial = UITutorialLevel::Live() != nullptr;
    if (tutorial) {
        spdlog::info("bot: follows the level tutorial");
    } else {
        spdlog::info("bot: pages the map");
        Press(page->btnNext.get());
        co_await engine::WaitForSecondsRealtime{kSettle};
        co_await CloseChests();
        if (!page) co_return;
        Press(page->btnPrev.get());
        co_await engine::WaitForSecondsRealtime{kSettle};
        co_await CloseChests();
    }
    const auto next = Next();
    for (int step = 0; step < LevelManager::kMaps && page && LevelManager::Instance() &&
                       LevelManager::Instance()->currentMap != next.iMap - 1;
         ++step) {
        Press(page->btnNext.get());
        co_await engine::WaitForSecondsRealtime{kSettle};
        co_await CloseChests();
    }
    if (!LevelManager::Instance()) co_return;
    if (LevelManager::Instance()->currentMode != MODE::Normal) {
        for (auto* mode : engine::FindObjectsOfType<ButtonMode>())
            if (mode->Mode == MODE::Normal) Press(mode->btn.get());
        co_await engine::WaitForSecondsRealtime{kSettle};
    }
    co_await CloseChests();
    spdlog::info("bot: opens level {}-{} on the map", next.iMap, next.levelInMap);
    if (!Press(ButtonOf(next.levelInMap))) {
        spdlog::warn("bot: no button of level {}-{} on the map", next.iMap, next.levelInMap);
        co_return;
    }
    co_await engine::WaitForSecondsRealtime{kSettle};
    auto* before = BeforePlayManager::Instance() ? BeforePlayManager::Instance()->beforePlayUI.get() : nullptr;
    if (!before) co_return;
    engine::Ref<BeforePlayUI> popup(before);
    // The rate-us popup may stand over it: closed as a player would.
    if (auto* rate = engine::FindObjectOfType<UIRateUS>()) {
        spdlog::info("bot: closes the rate-us popup");
        rate->Exit();
        co_await engine::WaitForSecondsRealtime{kSettle};
    }
    if (auto* overlay = UITutorialLevel::Live(); overlay && overlay->steps[1]) {
        if (auto* ok = overlay->steps[1]->transform()->Find("BtnOK")) {
            spdlog::info("bot: ends the level tutorial");
            Press(ok);
            co_await engine::WaitForSecondsRealtime{kSettle};
        }
    }
    if (!popup) co_return;
    auto* wallet = CoinManager::Instance();
    for (auto& b : popup->boosts) {
        auto* boost = b.get();
        if (!boost || boost->bActive || !wallet || wallet->Gem() < boost->priceGem + kGemReserve) continue;
        spdlog::info("bot: buys the {} boost", Name(boost->type));
        Press(boost->btnClick.get());
        co_await engine::WaitForSecondsRealtime{0.5f};
        break;
    }
    if (!popup) co_return;
    if (UsesVideo() && popup->btnVideo && popup->btnVideo->btn && popup->btnVideo->btn->interactable) {
        spdlog::info("bot: starts the fight for a video");
        Press(popup->btnVideo.get());
        // A watched video changes the scene and ends this routine; otherwise FIGHT as usual.
        for (float waited = 0; waited < kVideoWaitSeconds && popup; waited += 0.25f)
            co_await engine::WaitForSecondsRealtime{0.25f};
        if (!popup) co_return;
        spdlog::info("bot: no fight from the video");
    }
    spdlog::info("bot: starts the fight from the pre-fight popup");
    Press(popup->btnFight.get());
}

bool MapBot::UsesVideo() {
    const int play = LevelData::LevelPlay();
    return play > kLevelTutorialLast && play % kVideoEveryLevels == 0;
}

}  // namespace game
