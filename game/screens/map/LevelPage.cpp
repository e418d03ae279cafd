// The map screen's widgets.
#include "game/screens/map/LevelPage.h"
#include "game/screens/map/TutorialLevel.h"

#include <spdlog/spdlog.h>

#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "game/economy/CoinManager.h"
#include "game/screens/map/LevelChests.h"
#include "game/screens/map/LevelManager.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/LocalPosition.h"
#include "game/shell/uikit/Mover.h"
#include "game/shell/uikit/Scaler.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool on) { WidgetKit::SetActive(go, on); }
}  // namespace

// --- ButtonLevel -------------------------------------------------------------

void ButtonLevel::Start() {
    // Registered once, although the button is set up again for map after map: Click reads idLevel
    // and unlocked at the time of the press. The Ref is checked first, so a press that outlives
    // the button does nothing.
    engine::Ref<ButtonLevel> self(this);
    if (auto* b = btn.get())
        b->Register([self] {
            if (auto* p = self.get()) p->Click();
        });
}

void ButtonLevel::Setup(bool open, int indexLevel, int stars, const std::string& title, bool focus) {
    idLevel = indexLevel;
    unlocked = open;
    // Starts from zero so that the Scale call below grows the button again, also when a change of
    // difficulty refills the page without OnHide.
    if (auto* s = scaler.get()) s->transform()->SetLocalScale({0, 0});
    SetShown(rectStars, open);
    if (auto* img = imgLevel.get()) img->color = kLevel[open ? 1 : 0];
    // With 2 stars, pictures 0 and 1 are full and picture 2 is empty. A closed level skips this,
    // as its star row is hidden.
    if (open)
        for (int k = 0; k < 3; ++k)
            if (auto* star = imgStars[size_t(k)].get()) star->color = kStar[k < stars ? 1 : 0];
    if (auto* t = textTitle.get()) {
        t->text = title;
        t->gameObject()->SetActive(true);
    }
    if (auto* b = btn.get()) b->Block(!open);
    if (auto* s = scaler.get()) s->Scale(1, 0.1f);
    SetShown(rectFocus, focus);
}

void ButtonLevel::Click() {
    if (!unlocked) return;
    if (auto* tutorial = TutorialLevel::Instance()) tutorial->ClickSelectLevel();
    if (auto* m = LevelManager::Instance()) m->ClickLevel(idLevel);
}

// Hides what Setup shows again, so the page slides out and later back in without the old map's
// titles and stars.
void ButtonLevel::OnHide() {
    if (auto* t = textTitle.get()) t->gameObject()->SetActive(false);
    SetShown(rectStars, false);
    if (auto* s = scaler.get()) s->transform()->SetLocalScale({0, 0});
}

// --- PageLevel ---------------------------------------------------------------

void PageLevel::Show(bool next) {
    gameObject()->SetActive(true);
    SetLocalPosition(this, listPos[next ? 0 : 2]);
    engine::Ref<PageLevel> self(this);
    // The buttons are filled by the mover's callback, not before the slide, so they stay hidden
    // while the page travels.
    if (auto* m = mover.get())
        m->_Move(listPos[1], fSpeed, [self] {
            if (auto* p = self.get()) p->Fill();
        });
    else
        Fill();
}

void PageLevel::Hide(bool next) {
    for (auto& b : btnLevels)
        if (auto* button = b.get()) button->OnHide();
    // Starts from the centre even if the page's own slide in was cut short by a quick second
    // press.
    SetLocalPosition(this, listPos[1]);
    engine::Ref<PageLevel> self(this);
    auto off = [self] {
        if (auto* p = self.get()) p->gameObject()->SetActive(false);
    };
    if (auto* m = mover.get())
        m->_Move(listPos[next ? 2 : 0], fSpeed, off);
    else
        off();
}

void PageLevel::Fill() {
    auto* manager = LevelManager::Instance();
    if (!manager || !manager->mapConfig) return;
    const std::string& id = manager->mapConfig->nameMap;
    const MODE mode = manager->currentMode;
    const int map = manager->currentMap + 1;
    const int maxLevel = LevelData::GetMaxLevelUnlock(id, mode);
    const std::string prefix = std::to_string(map) + "-";
    // For a difficulty that is still closed this is 0, so every level button below is set up as
    // locked.
    iLevelFocus = maxLevel;
    if (auto* chests = pageReward.get()) chests->SetUp(*manager->mapConfig, mode, maxLevel, prefix);
    // Bounded by both lists, so a page with fewer buttons than levels is allowed. Position and
    // level differ because the chest levels are left out: button 3 is level 5.
    for (size_t i = 0; i < btnLevels.size() && i < LevelManager::kButtonLevels.size(); ++i) {
        auto* b = btnLevels[i].get();
        if (!b) continue;
        const int level = LevelManager::kButtonLevels[i];
        if (level > maxLevel) {
            b->Setup(false, level, 0, prefix + std::to_string(level), false);
            continue;
        }
        // The win screen keeps a campaign level's stars under its global number at Normal.
        const int stars = mode == MODE::Normal ? LevelData::GetStarLevel(id, mode, LevelManager::GlobalLevel(map, level))
                                               : LevelData::GetStarLevel(id, mode, level);
        // The focus goes to the highest open level. When that is a chest's level, such as 9, none
        // of these buttons has it.
        b->Setup(true, level, stars, prefix + std::to_string(level), level == maxLevel);
    }
    // The manager holds a single mode listener, and the page filled last takes it over. Without
    // this check, a Fill called by the listener would assign over the std::function that is still
    // running.
    if (!bRegister) {
        bRegister = true;
        engine::Ref<PageLevel> self(this);
        manager->RegisterChangeMode([self] {
            if (auto* p = self.get(); p && p->gameObject()->activeInHierarchy()) p->Fill();
        });
    }
}

// --- LevelUI -----------------------------------------------------------------

void LevelUI::Start() {
    engine::Ref<LevelUI> self(this);
    if (auto* b = btnNext.get())
        b->Register([self] {
            if (auto* p = self.get()) p->ClickNext();
        });
    if (auto* b = btnPrev.get())
        b->Register([self] {
            if (auto* p = self.get()) p->ClickPrev();
        });
    if (auto* p = pagesLevel[0].get()) p->Show(true);
    if (auto* p = pagesLevel[1].get()) p->gameObject()->SetActive(false);
    currentPage = 0;
    latePage = 1;
    Refresh();
}

// Two pages take turns for all the maps, so currentPage is 0 or 1 and says nothing about the map.
// The manager moves first, because Show may call Fill at once and Refresh reads the new mapConfig.
void LevelUI::Swap(bool next) {
    latePage = currentPage;
    currentPage = 1 - currentPage;
    if (auto* m = LevelManager::Instance()) next ? m->ClickNext() : m->ClickPrev();
    if (auto* p = pagesLevel[size_t(latePage)].get()) {
        p->bRegister = false;
        p->Hide(next);
    }
    if (auto* p = pagesLevel[size_t(currentPage)].get()) {
        // Lets the next Fill of this page register again and replace the other page's mode
        // listener.
        p->bRegister = false;
        p->Show(next);
    }
    Refresh();
}

void LevelUI::ClickNext() { Swap(true); }
void LevelUI::ClickPrev() { Swap(false); }

void LevelUI::Refresh() {
    auto* m = LevelManager::Instance();
    if (!m || !m->mapConfig) return;
    WidgetKit::SetText(titleMap, m->mapConfig->DisplayName);
    WidgetKit::SetText(subMap, m->mapConfig->Sub);
    // A map with no preview sprite leaves the picture as it is.
    if (auto* img = imgPreviewMap.get(); img && !m->mapConfig->sprPreview.empty()) img->SetSprite(m->mapConfig->sprPreview);
}

// --- ButtonMode --------------------------------------------------------------

void ButtonMode::ReadOpen() {
    auto* m = LevelManager::Instance();
    // unlockedDefault holds even without a manager. Otherwise the flag of the map now shown
    // decides, so this has to be read again after paging.
    bUnlocked = unlockedDefault || (m && LevelData::GetModeUnlocked(m->MapId(), Mode));
}

void ButtonMode::Refresh(MODE current) {
    SetShown(rectLock, !bUnlocked);
    const bool selected = Mode == current;
    // The selected button is blocked too, so pressing it cannot set the same difficulty again.
    if (auto* b = btn.get()) b->Block(!bUnlocked || selected);
    // The shown difficulty's own button stays lit; a closed one shows its lock.
    if (auto* b = btn.get())
        if (auto* blocker = b->block.get()) blocker->SetActive(!bUnlocked);
    if (auto* img = image.get()) img->color = ButtonMode::kLook[selected && bUnlocked ? 1 : 0];
}

void ButtonMode::Click() {
    if (!bUnlocked) return;
    // ChangeMode goes first: it refills the level page through the mode listener, and the callback
    // below then redraws the buttons from the new currentMode.
    if (auto* m = LevelManager::Instance()) m->ChangeMode(Mode);
    if (cb) cb();
}

void ButtonModeManager::Awake() {
    engine::Ref<ButtonModeManager> self(this);
    for (auto& b : btns)
        if (auto* button = b.get()) {
            // One press refreshes all the buttons, since the one selected before must lose its
            // colour and take presses again.
            button->cb = [self] {
                if (auto* p = self.get()) p->Refresh();
            };
            engine::Ref<ButtonMode> mode(button);
            if (auto* ui = button->btn.get())
                ui->Register([mode] {
                    if (auto* p = mode.get()) p->Click();
                });
        }
}

void ButtonModeManager::Start() {
    engine::Ref<ButtonModeManager> self(this);
    if (auto* m = LevelManager::Instance())
        m->RegisterChangeMap([self] {
            if (auto* p = self.get()) p->Refresh();
        });
    // The buttons wake a moment after the screen: until then a press does nothing.
    for (auto& b : btns)
        if (auto* button = b.get(); button && button->btn) button->btn->Block(true);
    // This Refresh lifts the block set above from the buttons that are open and not selected.
    TaskUtil::Schedule(this, [self] {
        if (auto* p = self.get()) p->Refresh();
    }, kStartDelay);
}

void ButtonModeManager::Refresh() {
    auto* m = LevelManager::Instance();
    const MODE current = m ? m->currentMode : MODE::Normal;
    for (auto& b : btns)
        if (auto* button = b.get()) {
            // ReadOpen has to come first, as the button's Refresh draws from bUnlocked.
            button->ReadOpen();
            button->Refresh(current);
        }
}

// --- MapUI -------------------------------------------------------------------

void MapUI::Awake() { Manager::HideWaiting(); }

void MapUI::Start() {
    WidgetKit::PlayUI("UI_Popup_Open");
    engine::Ref<MapUI> self(this);
    auto bind = [&](engine::Ref<UIButton>& button, void (MapUI::*handler)()) {
        if (auto* b = button.get())
            b->Register([self, handler] {
                if (auto* ui = self.get()) (ui->*handler)();
            });
    };
    bind(btnBack, &MapUI::ClickBack);
    bind(btnGem, &MapUI::ClickGem);
    bind(btnGold, &MapUI::ClickGold);
}

// Copies the balances on every update, so coins or gems gained or spent while the map is open show
// up without a listener.
void MapUI::Update() {
    auto* wallet = CoinManager::Instance();
    if (!wallet) return;
    if (auto* t = textCoin.get()) t->text = engine::Format::Group(wallet->coin());
    if (auto* t = textGem.get()) t->text = engine::Format::Group(wallet->Gem());
}

void MapUI::ClickBack() {
    WidgetKit::PlayUI("ClickBack");
    spdlog::info("map: back to the menu");
    Manager::LoadScene(SceneName::Menu, true);
}

void MapUI::ClickGem() {
    // When the shop does not open, the waiting screen is taken down here so that it cannot stay
    // over the map.
    if (!Manager::OpenOnTop(SceneName::InApp, true)) Manager::HideWaiting();
}

// Coins have no page of their own here: both counters lead to the same scene.
void MapUI::ClickGold() { ClickGem(); }

}  // namespace game
