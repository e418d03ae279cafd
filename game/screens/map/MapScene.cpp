// The map scene's objects.
#include "game/screens/map/MapScene.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/screens/map/BeforePlay.h"
#include "game/screens/map/LevelChests.h"
#include "game/screens/map/LevelManager.h"
#include "game/screens/map/LevelPage.h"
#include "game/screens/map/MapBot.h"
#include "game/screens/map/TutorialLevel.h"
#include "game/screens/menu/MenuUI.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/Mover.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/Scaler.h"
#include "game/shell/uikit/StatusBar.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {
using engine::Color;
using engine::UIBuilder;
using engine::Vec2;

namespace {
// Builds the map screen as UI objects and wires them to the components that run it. Register hands
// Build to the scene manager, and the menu button from AddMenuButton loads the scene. Build puts
// the managers on the canvas first, then adds the counters, the two level pages, the mode row, the
// pre-fight popup and the level tutorial. The cell, page and popup helpers create the widgets and
// store them in the fields of the component they return, so a part that is not assigned there
// stays unknown to its component.
const Color kInk{0.93f, 0.95f, 1, 1};
const Color kDark{0.22f, 0.17f, 0.12f, 1};
/// Cell centres of the page's five columns and three rows (levels 1-5, 6-10, 11-15).
constexpr float kColumns[5] = {-560, -280, 0, 280, 560};
// The centres are 280 apart across and 190 down, so cells of 210 by 160 leave gaps of 70 and 30.
constexpr float kRows[3] = {180, -10, -200};
const Vec2 kCell{210, 160};

// Makes a decoration, not a control: it takes no raycasts, so a button underneath still gets the
// press. A null `sprite` is passed on as an empty string, which lets callers leave the picture
// out.
engine::Image* Picture(const std::string& name, engine::Transform* parent, Color color, const char* sprite, Vec2 pos, Vec2 size) {
    auto* img = UIBuilder::CreateImage(name, parent, color, sprite ? sprite : "");
    img->rectTransform()->SetSize(size).SetPosition(pos);
    img->raycastTarget = false;
    return img;
}

/// The small marker of the highest open level, at the top right of its cell.
engine::GameObject* FocusMark(engine::Transform* parent) {
    // With a 210 by 160 cell the centre lands at (87, 62). The mark reaches 17 further, to 104 and
    // 79, and so stays just inside the cell's edges at 105 and 80.
    auto* mark = Picture("Focus", parent, {1, 0.82f, 0.3f, 1}, "ui/Circle", {kCell.x / 2 - 18, kCell.y / 2 - 18}, {34, 34});
    mark->gameObject()->SetActive(false);
    return mark->gameObject();
}

// Builds a cell without reading the player's progress: the title is empty, the stars have the
// first colour of kStar and the focus mark is hidden. `level` is the number stored in idLevel, by
// which the level tutorial finds the cell.
ButtonLevel* LevelCell(engine::Transform* page, int level, Vec2 pos) {
    auto* b = WidgetKit::Button("BtnLevel" + std::to_string(level), page, "", "ui/ButtonGreen", pos, kCell);
    auto* cell = b->gameObject()->AddComponent<ButtonLevel>();
    cell->btn = b;
    cell->idLevel = level;
    cell->imgLevel = b->GetComponent<engine::Image>();
    cell->scaler = b->gameObject()->AddComponent<Scaler>();
    cell->textTitle = WidgetKit::Label("Title", b->transform(), "", 48, {0, 22}, {190, 64}, kInk);
    auto* stars = UIBuilder::CreateRect("Stars", b->transform());
    stars->SetSize({170, 44}).SetPosition({0, -42});
    cell->rectStars = stars->gameObject();
    // The stars stand at x -50, 0 and 50. At 42 wide they leave gaps of 8 and fit in the 170 wide
    // row.
    for (int k = 0; k < 3; ++k)
        cell->imgStars[size_t(k)] = Picture("Star" + std::to_string(k), stars->transform(), ButtonLevel::kStar[0], "ui/Star",
                                            {-50.f + 50.f * float(k), 0}, {42, 42});
    cell->rectFocus = FocusMark(b->transform());
    // The button's lock cover goes over everything else of the cell.
    if (auto* cover = b->transform()->Find("block")) cover->SetAsLastSibling();
    return cell;
}

// The counterpart of LevelCell for a level that ends in a chest. The closed and the opened chest
// lie at the same place, and only the closed one is active at first, so whoever opens the chest
// has to switch both.
ButtonLevelReward* ChestCell(engine::Transform* page, int level, Vec2 pos) {
    auto* b = WidgetKit::Button("BtnChest" + std::to_string(level), page, "", "ui/ButtonOrange", pos, kCell);
    auto* chest = b->gameObject()->AddComponent<ButtonLevelReward>();
    chest->btn = b;
    chest->idLevel = level;
    chest->textTitle = WidgetKit::Label("Title", b->transform(), "", 44, {0, 40}, {190, 56}, kInk);
    auto* closed = Picture("Closed", b->transform(), Color::White(), "Map/Chest", {0, -30}, {96, 72});
    // The band is a child of the closed chest, so hiding rectNap hides it as well.
    Picture("Band", closed->transform(), Color::White(), "Map/ChestBand", {0, 0}, {16, 72});
    chest->rectNap = closed->gameObject();
    chest->rectLight = Picture("Opened", b->transform(), Color::White(), "Map/ChestOpen", {0, -30}, {96, 72})->gameObject();
    chest->rectLight->SetActive(false);
    chest->rectFocus = FocusMark(b->transform());
    chest->rectLightFocus = Picture("Glow", b->transform(), {1, 0.9f, 0.5f, 0.5f}, "ui/Glow", {0, -30}, {130, 110})->gameObject();
    // The glow is created after the chest pictures and would be drawn over them. Index 1 puts it
    // behind both, since the title already comes before them.
    chest->rectLightFocus->transform()->SetSiblingIndex(1);
    chest->rectLightFocus->SetActive(false);
    // Unlike the opened chest and the glow, this plate is left active, so the chest reads LOCKED
    // until something hides it.
    auto* lock = Picture("Lock", b->transform(), {0.15f, 0.15f, 0.18f, 0.85f}, nullptr, {0, -64}, {150, 30});
    WidgetKit::Label("Text", lock->transform(), "LOCKED", 22, {0, 0}, {146, 28}, kInk);
    chest->rectLock = lock->gameObject();
    if (auto* cover = b->transform()->Find("block")) cover->SetAsLastSibling();
    return chest;
}

// Makes one page of fifteen cells, with the level buttons and the chests kept in separate lists.
// PageLevel and PageReward sit on the same object, and PageLevel refers to the other through
// pageReward.
PageLevel* Page(const std::string& name, engine::Transform* parent) {
    auto* rect = UIBuilder::CreateRect(name, parent);
    rect->SetSize({1500, 580}).SetPosition({0, -120});
    auto* page = rect->gameObject()->AddComponent<PageLevel>();
    // The places right of the view, in it and left of it. A 1500 wide page at x 2100 spans 1350 to
    // 2850, well clear of the centred one, which ends at 750.
    page->listPos = {Vec2{2100, -120}, Vec2{0, -120}, Vec2{-2100, -120}};
    page->mover = rect->gameObject()->AddComponent<Mover>();
    auto* chests = rect->gameObject()->AddComponent<PageReward>();
    page->pageReward = chests;
    int chest = 0;
    for (int level = 1; level <= 15; ++level) {
        // The integer division picks the row and the remainder the column. Level 7 gives column 1
        // and row 1, the cell at (-280, -10).
        const Vec2 pos{kColumns[(level - 1) % 5], kRows[(level - 1) / 5]};
        // Levels 4, 9 and 14 become chests 0, 1 and 2, and the other twelve go into btnLevels. An
        // index in btnLevels is therefore not the level minus one: level 5 is at index 3. The
        // chest array must have room for three.
        if (level % 5 == 4)
            chests->btns[size_t(chest++)] = ChestCell(rect->transform(), level, pos);
        else
            page->btnLevels.emplace_back(LevelCell(rect->transform(), level, pos));
    }
    return page;
}

// Builds a counter box measured from the screen's top right corner. It has two results: the
// value's label goes out through `text`, and the plus button is returned. The coin box at x -420
// and the gem box at -40 are 380 apart, which leaves 40 between boxes 340 wide.
UIButton* Counter(const std::string& name, engine::Transform* root, const char* icon, float x, engine::Ref<engine::Text>& text) {
    auto* box = UIBuilder::CreateImage(name, root, {0.04f, 0.05f, 0.08f, 0.8f});
    box->rectTransform()->Place({1, 1}, {x, -40}, {340, 100});
    Picture("Icon", box->transform(), Color::White(), icon, {-120, 0}, {76, 76});
    text = WidgetKit::Label("Value", box->transform(), "0", 44, {0, 0}, {150, 70}, kInk, engine::TextAnchor::MiddleRight);
    return WidgetKit::Button("BtnPlus", box->transform(), "+", "ui/ButtonGreen", {125, 0}, {70, 70}, 48);
}

// Adds the buttons to the manager in the order of the table, so that order is also the order of
// its list. The centres run from -480 to 480 in steps of 320, which leaves 20 between buttons 300
// wide.
void BuildModes(engine::Transform* root) {
    auto* row = UIBuilder::CreateRect("Modes", root);
    row->SetSize({1300, 90}).SetPosition({0, 230});
    auto* manager = row->gameObject()->AddComponent<ButtonModeManager>();
    struct Entry {
        MODE mode;
        const char* label;
    } modes[] = {{MODE::Normal, "NORMAL"}, {MODE::Hard, "HARD"}, {MODE::SrazyHard, "CRAZY"}, {MODE::Nightmare, "NIGHTMARE"}};
    float x = -480;
    for (auto& e : modes) {
        auto* b = WidgetKit::Button(std::string("BtnMode") + Name(e.mode), row->transform(), e.label, "ui/ButtonOrange", {x, 0},
                                    {300, 90}, 38);
        auto* mode = b->gameObject()->AddComponent<ButtonMode>();
        mode->Mode = e.mode;
        mode->btn = b;
        mode->image = b->GetComponent<engine::Image>();
        // Only Normal is marked as open from the start. The lock plate below is made for all four
        // modes and left active, so Normal's has to be hidden as well.
        mode->unlockedDefault = e.mode == MODE::Normal;
        auto* lock = Picture("Lock", b->transform(), {0.15f, 0.15f, 0.18f, 0.9f}, nullptr, {0, -38}, {130, 26});
        WidgetKit::Label("Text", lock->transform(), "LOCKED", 20, {0, 0}, {126, 24}, kInk);
        mode->rectLock = lock->gameObject();
        manager->btns.emplace_back(mode);
        x += 320;
    }
}

// Fills the popup's content with widgets and keeps them in a BeforePlayUI on the popup's own
// object. Map texts and gem prices start empty here, and only the layout and the fixed captions
// are final.
BeforePlayUI* BuildBeforePlay(engine::Transform* parent) {
    PopupParts parts = PopupBuilder::Create("UIBeforePlay", parent, {1400, 820}, "READY TO FIGHT", false);
    auto* ui = parts.popup->gameObject()->AddComponent<BeforePlayUI>();
    ui->animPop = parts.popup;
    auto* content = parts.content->transform();
    ui->imgPreviewMap = Picture("Preview", content, Color::White(), "MapBackground/map1_small", {-470, 170}, {300, 200});
    ui->textNameMap = WidgetKit::Label("NameMap", content, "", 54, {160, 230}, {840, 70}, kDark);
    ui->textSubMap = WidgetKit::Label("SubMap", content, "", 32, {160, 165}, {840, 50}, {0.45f, 0.4f, 0.35f, 1});
    ui->textLevel = WidgetKit::Label("Level", content, "", 40, {160, 100}, {840, 56}, kDark);
    float x = -465;
    // One button per price entry, in the order Load gives them. Four entries put the centres at
    // -465, -155, 155 and 465, which centres the row; another number of entries needs a new start
    // or step.
    for (const auto& price : BoostPrices::Load()) {
        // Speed gets a short label of its own, while the object's name still uses the full Name.
        // The "+15%" added to the label below is fixed text and is not read from the price entry.
        const char* label = price.type == UPGRADE_TYPE::SPEED ? "SPD" : Name(price.type);
        auto* b = WidgetKit::Button(std::string("BtnBoost") + Name(price.type), content, "", "ui/ButtonGreen", {x, -45}, {280, 180});
        auto* boost = b->gameObject()->AddComponent<BeforeUP>();
        boost->type = price.type;
        boost->priceGem = price.priceGem;
        boost->btnClick = b;
        WidgetKit::Label("Stat", b->transform(), std::string(label) + " +15%", 40, {0, 45}, {260, 60}, kInk);
        // The price, the video offer and the ACTIVE plate share this place on the button. Only the
        // price is active at first, and a change of state must hide one as it shows another, or
        // they overlap.
        auto* gem = UIBuilder::CreateRect("Price", b->transform());
        gem->SetSize({240, 70}).SetPosition({0, -40});
        Picture("Icon", gem->transform(), Color::White(), "ui/IconGem", {-60, 0}, {56, 56});
        boost->textGem = WidgetKit::Label("Gems", gem->transform(), "", 42, {30, 0}, {130, 60}, kInk);
        boost->rectGem = gem->gameObject();
        // Short of gems, the boost for a video.
        auto* video = UIBuilder::CreateRect("Video", b->transform());
        video->SetSize({240, 70}).SetPosition({0, -40});
        Picture("Icon", video->transform(), Color::White(), "ui/IconVideo", {-70, 0}, {56, 56});
        WidgetKit::Label("Text", video->transform(), "FREE", 40, {30, 0}, {140, 60}, kInk);
        boost->rectVideo = video->gameObject();
        video->gameObject()->SetActive(false);
        auto* active = Picture("Active", b->transform(), {0.15f, 0.45f, 0.2f, 1}, nullptr, {0, -40}, {240, 70});
        WidgetKit::Label("Text", active->transform(), "ACTIVE", 40, {0, 0}, {230, 60}, kInk);
        boost->rectActive = active->gameObject();
        active->gameObject()->SetActive(false);
        ui->boosts.emplace_back(boost);
        x += 310;
    }
    // The wallet's gems and the player's stamina, one above the other.
    auto* gems = UIBuilder::CreateRect("Gems", content);
    gems->SetSize({300, 60}).SetPosition({-480, -222});
    Picture("Icon", gems->transform(), Color::White(), "ui/IconGem", {-30, 0}, {56, 56});
    ui->textGem = WidgetKit::Label("Value", gems->transform(), "0", 42, {80, 0}, {140, 60}, kDark, engine::TextAnchor::MiddleLeft);
    auto* stamina = UIBuilder::CreateRect("Stamina", content);
    stamina->SetSize({300, 60}).SetPosition({-480, -290});
    WidgetKit::Label("Caption", stamina->transform(), "Stamina", 32, {-80, 0}, {160, 56}, {0.45f, 0.4f, 0.35f, 1},
                     engine::TextAnchor::MiddleRight);
    ui->textCurrentStamina =
        WidgetKit::Label("Value", stamina->transform(), "0", 42, {80, 0}, {140, 60}, kDark, engine::TextAnchor::MiddleLeft);
    ui->btnFight = WidgetKit::Button("BtnFight", content, "FIGHT", "ui/ButtonGreen", {0, -255}, {380, 110}, 56);
    // The same fight, started after a rewarded video.
    ui->btnVideo = WidgetKit::Button("BtnVideo", content, "", "ui/ButtonOrange", {440, -255}, {320, 110});
    Picture("Icon", ui->btnVideo->transform(), Color::White(), "ui/IconVideo", {-95, 0}, {64, 64});
    WidgetKit::Label("Text", ui->btnVideo->transform(), "FIGHT", 48, {35, 0}, {190, 70}, kInk);
    if (auto* cover = ui->btnVideo->transform()->Find("block")) cover->SetAsLastSibling();
    // The hint fits between the boosts, whose lower edge is at -135, and FIGHT, whose upper edge
    // is at -200: 46 high at y -170, it covers -147 to -193.
    ui->rectTutorial = WidgetKit::Label("TutorialHint", content, "Tap FIGHT to start", 32, {0, -170}, {600, 46},
                                        {0.85f, 0.35f, 0.1f, 1})
                           ->gameObject();
    ui->rectTutorial->SetActive(false);
    ui->btnExit = WidgetKit::Button("BtnExit", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
    // The position given to Button is only provisional. Place anchors the button to the frame's
    // top right corner, so it keeps to that corner if the popup's size changes.
    engine::RectTransform::Of(ui->btnExit.get())->Place({1, 1}, {-20, -20}, {96, 96});
    return ui;
}
}  // namespace

void MapScene::AddMenuButton(engine::Transform* menuRoot) {
    if (!menuRoot) return;
    auto* b = WidgetKit::Button("BtnMap", menuRoot, "MAP", "ui/ButtonGreen", {400, -80}, {240, 90}, 44);
    // Drawn with the menu's buttons, under its panels, tutorial hints and input blocker.
    if (auto* strip = menuRoot->Find("CampaignLevels")) b->transform()->SetSiblingIndex(strip->GetSiblingIndex() + 1);
    // The handler captures nothing from the menu, so it depends on no object that goes away with
    // the menu scene.
    b->Register([] {
        // The continuation of the hero check: it loads the map only on `true`, and on `false` the
        // player stays in the menu.
        auto open = [](bool ok) {
            if (!ok) return;
            spdlog::info("map: opens");
            Manager::LoadScene(SceneName::Map, true);
        };
        // CheckFight is a hook that may be unset. When set, it receives `open` and decides whether
        // and when to call it; when unset, the map opens at once.
        if (MenuUI::CheckFight)
            MenuUI::CheckFight(open);
        else
            open(true);
    });
}

// Must run before the MAP button is pressed, since this is where the scene manager learns that
// Build makes the scene. The scene is registered under both its name and its number.
void MapScene::Register() {
    UILevelReward::RegisterTemplate();
    engine::SceneManager::Register(Name(SceneName::Map), int(SceneName::Map), Build);
}

// The order of creation is also the drawing order: background, back button and counters, page
// area, modes, blocker, popups, tutorial. A new widget belongs after whatever it should cover and
// before whatever should cover it.
void MapScene::Build() {
    auto* canvas = UIBuilder::CreateCanvas("MapCanvas");
    auto* root = canvas->transform();
    auto* bg = UIBuilder::CreateImage("Background", root, {0.1f, 0.13f, 0.2f, 1});
    bg->rectTransform()->Stretch();
    bg->raycastTarget = false;

    // The manager first: the widgets below read it when they start.
    auto* levels = canvas->gameObject()->AddComponent<LevelManager>();
    auto* chests = canvas->gameObject()->AddComponent<LevelRewardManager>();
    auto* before = canvas->gameObject()->AddComponent<BeforePlayManager>();
    auto* mapUI = canvas->gameObject()->AddComponent<MapUI>();

    mapUI->btnBack = WidgetKit::Button("BtnBack", root, "BACK", "ui/ButtonOrange", {0, 0}, {220, 100}, 40);
    engine::RectTransform::Of(mapUI->btnBack.get())->Place({0, 1}, {40, -40}, {220, 100});
    mapUI->btnGold = Counter("CoinCounter", root, "ui/IconCoin", -420, mapUI->textCoin);
    mapUI->btnGem = Counter("GemCounter", root, "ui/IconGem", -40, mapUI->textGem);

    // The page area: the map's picture behind the two sliding pages, the arrows, the dots.
    auto* area = UIBuilder::CreateRect("LevelUI", root);
    area->Stretch();
    auto* levelUI = area->gameObject()->AddComponent<LevelUI>();
    levelUI->imgPreviewMap = Picture("Preview", area->transform(), {1, 1, 1, 0.35f}, "MapBackground/map1", {0, -120}, {1540, 620});
    levelUI->titleMap = WidgetKit::Label("TitleMap", area->transform(), "", 56, {0, 360}, {1100, 66}, {1, 0.82f, 0.3f, 1});
    levelUI->subMap = WidgetKit::Label("SubMap", area->transform(), "", 30, {0, 305}, {1100, 42}, kInk);
    // Two pages are enough for all the maps, since one can slide in as the other leaves. Both are
    // created at the centre with the same cell numbers 1 to 15.
    for (int p = 0; p < 2; ++p) levelUI->pagesLevel[size_t(p)] = Page("Page" + std::to_string(p), area->transform());
    levelUI->btnPrev = WidgetKit::Button("BtnPrev", area->transform(), "<", "ui/ButtonOrange", {-850, -120}, {120, 180}, 72);
    levelUI->btnNext = WidgetKit::Button("BtnNext", area->transform(), ">", "ui/ButtonOrange", {850, -120}, {120, 180}, 72);
    auto* dots = UIBuilder::CreateRect("StatusBar", area->transform());
    dots->SetSize({60.f * LevelManager::kMaps, 40}).SetPosition({0, -470});
    auto* bar = dots->gameObject()->AddComponent<StatusBar>();
    // The dots are added in map order, so index 0 stands for map 1. The offset centres the row:
    // with seven maps the dots run from x -180 to 180.
    for (int m = 0; m < LevelManager::kMaps; ++m) {
        auto* dot = Picture("Dot" + std::to_string(m), dots->transform(), Color::White(), "ui/Dot",
                            {60.f * float(m) - 30.f * float(LevelManager::kMaps - 1), 0}, {30, 30});
        auto* status = dot->gameObject()->AddComponent<StatusDot>();
        status->rectActive = Picture("Active", dot->transform(), Color::White(), "ui/DotActive", {0, 0}, {30, 30})->gameObject();
        bar->statusDots.emplace_back(status);
    }
    levels->statusBar = bar;
    BuildModes(root);

    // Over the page: the blocker of the level-page tutorial, the pre-fight popup and what it opens.
    auto* block = UIBuilder::CreateBlocker("BlockMap", root, {0, 0, 0, 0});
    block->gameObject()->SetActive(false);
    before->rectBLockMap = block->gameObject();
    auto* popups = UIBuilder::CreateRect("Popups", root);
    popups->Stretch();
    // The pre-fight popup and the chest popup share this parent, so both appear above the page and
    // its blocker.
    before->rectUI = popups->transform();
    chests->rectUI = popups->transform();
    before->beforePlayUI = BuildBeforePlay(popups->transform());
    // LevelManager opens the popup through a callback, without a direct link to its manager. The
    // Ref is checked on each call, so a call after the popup manager is gone does nothing.
    engine::Ref<BeforePlayManager> opener(before);
    levels->showBeforePlay = [opener] {
        if (auto* b = opener.get()) b->ShowBeforePlay();
    };
    // Comes after the popups so that its hints are drawn over them. Past the tutorial's levels the
    // call adds nothing.
    BuildLevelTutorial(root);
    if (AutoPlay::bEnabled) canvas->gameObject()->AddComponent<MapBot>();
}

}  // namespace game
