// The hero select screen's layout on the menu.
#include "game/screens/heroes/HeroScreen.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/uikit/ScreenFix.h"
#include "game/screens/heroes/CardSelectCharacterManager.h"
#include "game/screens/heroes/HeroCards.h"
#include "game/screens/heroes/HeroList.h"
#include "game/screens/heroes/SelectCharacterManager.h"
#include "game/shell/saved/CharacterData.h"
#include "game/screens/menu/MenuManager.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {
using engine::Color;
using engine::UIBuilder;
using engine::Vec2;

namespace {
// Builds the hero select screen in code and opens and closes it along with its hero list and card
// overlay. Build makes an always-active host that holds the logic components and, under it, the
// panel that Open and Close show and hide. It creates the widgets and hands them to the selector,
// which drives them from then on. The list and the cards are built on demand over the panel and
// destroyed on closing, and what they change comes back through ShowHero and SyncSaved. Button
// callbacks hold a Ref to the screen and do nothing once it is gone.
const Color kInk{0.93f, 0.95f, 1, 1};
const Color kGold{1, 0.82f, 0.3f, 1};

// Makes a caption with a bar to its right and returns the fill image, whose fillAmount the caller
// drives. With pos.x 0 the caption spans -370 to -230 and the bar -170 to 290.
engine::Image* Bar(const std::string& name, engine::Transform* parent, const std::string& label, Vec2 pos, Color fill) {
    WidgetKit::Label(name + "Label", parent, label, 36, {pos.x - 300, pos.y}, {140, 50}, kInk, engine::TextAnchor::MiddleLeft);
    auto* back = UIBuilder::CreateImage(name, parent, {0.16f, 0.18f, 0.25f, 1});
    back->rectTransform()->SetSize({460, 34}).SetPosition({pos.x + 60, pos.y});
    back->raycastTarget = false;
    auto* bar = UIBuilder::CreateImage("Fill", back->transform(), fill);
    // The fill always covers the whole background, so its visible length depends on fillAmount
    // alone.
    bar->rectTransform()->Stretch();
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->raycastTarget = false;
    return bar;
}
}  // namespace

void HeroScreen::Open() {
    if (auto* p = panel.get()) {
        // Logged only when the panel really changes state, so opening an open screen adds no line.
        if (!p->activeSelf()) spdlog::info("screen Heroes opened");
        p->SetActive(true);
    }
}

void HeroScreen::Start() {
    // The flag is read once, so the selector has to set it before this Start runs.
    if (auto* s = select.get(); s && s->bTriedHeroShown) Open();
}

void HeroScreen::Close() {
    if (auto* p = panel.get()) {
        if (p->activeSelf()) spdlog::info("screen Heroes closed");
        p->SetActive(false);
    }
}

void HeroScreen::OpenStats() {
    // The upgrade screen opens on the hero on display.
    if (auto* s = select.get()) CharacterData::IFocusCharId = s->currentID + 1;
    if (auto* menu = MenuManager::Instance()) menu->ClickUpgrade();
}

void HeroScreen::CloseList() {
    if (auto* l = list.get()) engine::Destroy(l);
    // Cleared at once, so OpenList can build a fresh list without waiting for the old object to
    // go.
    list.reset();
}

void HeroScreen::OpenCards() {
    // One card screen at a time: a second press while it is open does nothing.
    if (cards || !panel) return;
    auto* manager = HeroCards::Build(panel->transform());
    cards = manager;
    // The card screen only reports that it was closed; destroying it is left to CloseCards, which
    // also refreshes the selector.
    manager->onClosed = [self = engine::Ref<HeroScreen>(this)] {
        if (auto* s = self.get()) s->CloseCards();
    };
}

void HeroScreen::CloseCards() {
    if (auto* c = cards.get()) engine::Destroy(c->gameObject());
    cards.reset();
    // What was bought or selected on the cards shows here.
    if (auto* s = select.get()) s->SyncSaved();
}

void HeroScreen::OpenList() {
    if (list || !panel) return;
    // SelectHeroManager's Awake reads listBtn, which is filled only after the component is added,
    // so the whole build stays inside one batch.
    engine::World::Batch batch;
    // Covers the whole panel, so the hero screen's own buttons cannot be pressed while the list is
    // open.
    auto* cover = UIBuilder::CreateBlocker("HeroList", panel->transform(), {0.02f, 0.03f, 0.06f, 0.96f});
    cover->rectTransform()->Stretch();
    list = cover->gameObject();
    auto* c = cover->transform();
    WidgetKit::Label("Title", c, "ALL HEROES", 72, {0, 300}, {900, 100}, kGold);
    engine::Ref<HeroScreen> self(this);
    auto* close = WidgetKit::Button("BtnCloseList", c, "X", "ui/ButtonClose", {0, 0}, {100, 100}, 48);
    engine::RectTransform::Of(close)->Place({1, 1}, {-70, -70}, {100, 100});
    close->Register([self] {
        if (auto* s = self.get()) s->CloseList();
    });
    auto* strip = UIBuilder::CreateImage("Strip", c, {0.08f, 0.1f, 0.16f, 1});
    strip->rectTransform()->SetSize({1240, 300}).SetPosition({0, 20});
    // Clips the waiting buttons, which sit outside the strip until a page turn brings them in.
    strip->gameObject()->AddComponent<engine::Mask>();
    auto* manager = strip->gameObject()->AddComponent<SelectHeroManager>();
    // Slots 0..3 are shown; 4 waits on the right, 8 and 9 on the left.
    for (int k = 0; k < manager->numberCharacter; ++k) {
        // Slots are 310 apart: 0 to 3 run from -465 to 465 and 4 is at 775, while 8 and 9 are at
        // -1085 and -775. The strip ends at 620 either side and a button is 280 wide, so the one
        // at 775 starts at 635, just out of sight. Start reads these places back as the slots, so
        // changing them changes the paging too.
        float x = k <= 4 ? -465.f + 310.f * float(k) : k >= 8 ? -1085.f + 310.f * float(k - 8) : 775.f;
        auto* b = WidgetKit::Button("HeroButton" + std::to_string(k), strip->transform(), "", "ui/ButtonOrange", {x, 0}, {280, 260});
        auto* hero = b->gameObject()->AddComponent<ButtonSelectHero>();
        hero->btn = b;
        hero->imgPreview = UIBuilder::CreateImage("Avatar", b->transform());
        hero->imgPreview->rectTransform()->SetSize({170, 170}).SetPosition({0, 20});
        hero->imgPreview->raycastTarget = false;
        // Adds a decoration to the current button. It takes no clicks, so a press on it still
        // reaches the button.
        auto look = [&](const char* name, Color color, Vec2 pos, Vec2 size, const char* sprite) {
            auto* img = UIBuilder::CreateImage(name, b->transform(), color, sprite);
            img->rectTransform()->SetSize(size).SetPosition(pos);
            img->raycastTarget = false;
            return img->gameObject();
        };
        // The focused and unfocused looks share one spot, and the button's Active and Disable show
        // one of them at a time.
        hero->tActive = look("Focused", kGold, {0, -105}, {200, 14}, "");
        hero->tDisable = look("Unfocused", {0, 0, 0, 0.001f}, {0, -105}, {200, 14}, "");
        // OWNED and LOCKED overlap as well; SETUP switches one of them off.
        hero->tClick = WidgetKit::Label("Owned", b->transform(), "OWNED", 30, {0, -85}, {240, 40}, Color::White())->gameObject();
        hero->tLock = WidgetKit::Label("Lock", b->transform(), "LOCKED", 30, {0, -85}, {240, 40}, {1, 0.6f, 0.5f, 1})->gameObject();
        // The order added here is the slot order: Awake assigns heroes and Start records positions
        // by this index.
        manager->listBtn.emplace_back(hero);
    }
    // The page dots under the strip, one per hero.
    auto* dots = UIBuilder::CreateRect("PageDots", c);
    dots->SetSize({36.f * float(manager->numberCharacter), 30}).SetPosition({0, -160});
    auto* bar = dots->gameObject()->AddComponent<StatusBar>();
    for (int k = 0; k < manager->numberCharacter; ++k) {
        auto* dot = UIBuilder::CreateImage("Dot" + std::to_string(k), dots->transform(), {0.4f, 0.44f, 0.55f, 1}, "ui/Dot");
        // Centres the row on 0: ten dots run from -162 to 162 in steps of 36.
        dot->rectTransform()->SetSize({18, 18}).SetPosition({-18.f * float(manager->numberCharacter - 1) + 36.f * float(k), 0});
        dot->raycastTarget = false;
        auto* mark = UIBuilder::CreateImage("Active", dot->transform(), kGold, "ui/DotActive");
        mark->rectTransform()->SetSize({24, 24});
        mark->raycastTarget = false;
        // Starts hidden; the manager's Start marks the dot of the current page.
        mark->gameObject()->SetActive(false);
        auto* status = dot->gameObject()->AddComponent<StatusDot>();
        status->rectActive = mark->gameObject();
        // Added in page order, because the manager passes curPage to Index as the dot to mark.
        bar->statusDots.emplace_back(status);
    }
    manager->statusBar = bar;
    auto* prev = WidgetKit::Button("BtnListPrev", c, "<", "ui/ButtonGreen", {-700, 20}, {100, 140}, 60);
    auto* next = WidgetKit::Button("BtnListNext", c, ">", "ui/ButtonGreen", {700, 20}, {100, 140}, 60);
    engine::Ref<SelectHeroManager> m(manager);
    // The paging buttons hold the manager by Ref, as it is destroyed along with the list.
    prev->Register([m] {
        if (auto* x = m.get()) x->ClickPreview();
    });
    next->Register([m] {
        if (auto* x = m.get()) x->ClickNext();
    });
    // The owned flag is ignored: either way the hero is shown and the list closes. ShowHero takes
    // an index, so hero 4 is passed as 3.
    manager->onChosen = [self](int heroNumber, bool) {
        auto* s = self.get();
        if (!s) return;
        if (auto* select = s->select.get()) select->ShowHero(heroNumber - 1);
        s->CloseList();
    };
}

HeroScreen* HeroScreen::Build(engine::Transform* root) {
    // Components are added first and given their widgets over the many lines that follow, so the
    // build is one batch here too.
    engine::World::Batch batch;
    auto* host = UIBuilder::CreateRect("HeroScreen", root);
    host->Stretch();
    auto* screen = host->gameObject()->AddComponent<HeroScreen>();
    // A child of `root`, not of the panel, so it stays on the menu while the screen is closed.
    screen->btnOpen = WidgetKit::Button("BtnHeroes", root, "HEROES", "ui/ButtonGreen", {0, 0}, {300, 110}, 44);
    engine::RectTransform::Of(screen->btnOpen.get())->Place({0.5f, 0.5f}, {-470, -95}, {340, 110});
    engine::Ref<HeroScreen> self(screen);
    screen->btnOpen->Register([self] {
        if (auto* s = self.get()) s->Open();
    });
    // Has to come after the HEROES button is made, or that button would be drawn over the open
    // screen.
    host->transform()->SetAsLastSibling();  // the open screen covers the menu and its buttons

    // Visibility is switched on this child and not on the host. Hiding the host would also stop
    // the components on it, including the Start that can open the screen for a tried hero.
    auto* panel = UIBuilder::CreateBlocker("Panel", host->transform(), {0.04f, 0.05f, 0.09f, 0.97f});
    panel->rectTransform()->Stretch();
    screen->panel = panel->gameObject();
    auto* p = panel->transform();
    auto* title = WidgetKit::Label("Title", p, "HEROES", 80, {0, 450}, {800, 110}, kGold);
    engine::RectTransform::Of(title)->Place({0.5f, 1}, {0, -25}, {800, 110});  // wide windows are shorter
    screen->btnList = WidgetKit::Button("BtnList", p, "ALL HEROES", "ui/ButtonOrange", {0, 0}, {320, 100}, 38);
    engine::RectTransform::Of(screen->btnList.get())->Place({0, 1}, {200, -25}, {320, 100});
    screen->btnList->Register([self] {
        if (auto* s = self.get()) s->OpenList();
    });
    screen->btnCards = WidgetKit::Button("BtnCards", p, "CARDS", "ui/ButtonOrange", {0, 0}, {240, 100}, 38);
    engine::RectTransform::Of(screen->btnCards.get())->Place({0, 1}, {520, -25}, {240, 100});
    screen->btnCards->Register([self] {
        if (auto* s = self.get()) s->OpenCards();
    });
    screen->btnClose = WidgetKit::Button("BtnClose", p, "X", "ui/ButtonClose", {0, 0}, {100, 100}, 48);
    engine::RectTransform::Of(screen->btnClose.get())->Place({1, 1}, {-70, -25}, {100, 100});
    screen->btnClose->Register([self] {
        if (auto* s = self.get()) s->Close();
    });

    // Sits on the host, so it is active even while the panel is hidden.
    auto* manager = host->gameObject()->AddComponent<SelectCharacterManager>();
    screen->select = manager;
    manager->rectHUD = p;

    // Two panels that shrink a little on wide screens: the hero on the left (picture, paging, markers) and the
    // hero's details and buttons on the right. Both fill the screen, so their children keep their places; they
    // shrink toward the bottom edge, clear of the buttons along the top (wide windows are shorter).
    auto* charPanel = UIBuilder::CreateRect("CharPanel", p);
    charPanel->Stretch();
    charPanel->SetPivot({0.5f, 0});
    auto* infoPanel = UIBuilder::CreateRect("InfoPanel", p);
    infoPanel->Stretch();
    infoPanel->SetPivot({0.5f, 0});
    auto* pc = charPanel->transform();
    auto* pi = infoPanel->transform();

    // The picture window: two slots sliding through a masked frame, the standing figures beside them.
    auto* frame = UIBuilder::CreateImage("PreviewFrame", pc, {0.09f, 0.11f, 0.18f, 1});
    // The frame spans x -810 to -130 on the panel; positions inside it are measured from its own
    // centre, so its edges are at -340 and 340.
    frame->rectTransform()->SetSize({680, 640}).SetPosition({-470, 20});
    frame->gameObject()->AddComponent<engine::Mask>();
    // Places for the slots: 0 is on display, 1 is off to the left and 2 off to the right. A slot
    // is 300 wide, so at -900 its right edge is at -750, well beyond the frame's edge at -340.
    manager->tPos[0] = {-120, 0};
    manager->tPos[1] = {-900, 0};
    manager->tPos[2] = {900, 0};
    for (int k = 0; k < 2; ++k) {
        auto* slot = UIBuilder::CreateRect("Slot" + std::to_string(k), frame->transform());
        // Both slots begin out of sight on the right, so the frame shows no picture until the
        // selector moves one in.
        slot->SetSize({300, 560}).SetPosition(manager->tPos[2]);
        auto* sc = slot->gameObject()->AddComponent<SelectCharacter>();
        sc->ID = k;
        sc->imgPreview = UIBuilder::CreateImage("Preview", slot->transform());
        // The picture fills its slot, so moving the slot is enough to move the picture.
        sc->imgPreview->rectTransform()->Stretch();
        sc->imgPreview->raycastTarget = false;
        manager->selectsCharacter[k] = sc;
    }
    auto* figures = UIBuilder::CreateRect("Figures", frame->transform());
    // Offset to the right so a figure stands beside the picture: at tPos[0] it is at 140 in the
    // frame while the picture is at -120. As a child of the frame it is clipped by the same mask,
    // and as a later sibling it is drawn over the slots.
    figures->SetSize({680, 640}).SetPosition({260, -60});
    auto* container = figures->gameObject()->AddComponent<CharacterContainer>();
    container->parent = figures->transform();
    // A new figure appears at 260 + 900 = 1160 in the frame, out of sight, so it does not flash up
    // before its first slide.
    container->posSpawn = manager->tPos[2];
    manager->characterContainer = container;
    // The paging buttons are children of the hero panel and not of the frame, whose mask would cut
    // them off. Each leaves a gap of 15 to the frame's edge.
    manager->btnPreview = WidgetKit::Button("BtnPrev", pc, "<", "ui/ButtonGreen", {-875, 20}, {100, 140}, 60);
    manager->btnNext = WidgetKit::Button("BtnNext", pc, ">", "ui/ButtonGreen", {-65, 20}, {100, 140}, 60);

    // The markers, one per hero, under the frame.
    auto* row = UIBuilder::CreateRect("Markers", pc);
    row->SetSize({680, 60}).SetPosition({-470, -340});
    auto* markers = row->gameObject()->AddComponent<tStatusManager>();
    for (int k = 0; k < manager->numberChar; ++k) {
        auto* m = UIBuilder::CreateRect("Marker" + std::to_string(k), row->transform());
        // Steps of 66 starting at -297 centre a row of ten markers, the last one at 297. More or
        // fewer heroes would need another start value.
        m->SetSize({46, 46}).SetPosition({-297.f + 66.f * float(k), 0});
        auto* st = m->gameObject()->AddComponent<tStatus>();
        auto* normal = UIBuilder::CreateImage("Normal", m->transform(), {0.4f, 0.44f, 0.55f, 1}, "ui/Dot");
        auto* focus = UIBuilder::CreateImage("Focus", m->transform(), Color::White(), "ui/DotActive");
        // Made last, so the selected ring is drawn over the dot.
        auto* sel = UIBuilder::CreateImage("Selected", m->transform(), kGold, "ui/Ring");
        for (auto* img : {normal, focus, sel}) {
            img->rectTransform()->Stretch();
            img->raycastTarget = false;
        }
        // tStatus relies on this order: 0 normal, 1 focused, 2 selected.
        st->tRects[0] = normal->gameObject();
        st->tRects[1] = focus->gameObject();
        st->tRects[2] = sel->gameObject();
        // Each marker starts with its normal look, which matches what tStatusManager expects of a
        // marker it has not touched.
        focus->gameObject()->SetActive(false);
        sel->gameObject()->SetActive(false);
        markers->tsStatus.emplace_back(st);
    }
    manager->statusManager = markers;

    // The hero's name and bars, on the right.
    manager->textName = WidgetKit::Label("Name", pi, "", 72, {420, 300}, {800, 100}, kInk);
    auto* info = UIBuilder::CreateRect("CharInfo", pi);
    info->SetSize({800, 160}).SetPosition({420, 160});
    auto* charInfo = info->gameObject()->AddComponent<CharInfo>();
    // Attack goes in place 0 and health in 1, the order in which CharInfo::SyncData fills them.
    charInfo->imgsFill[0] = Bar("Attack", info->transform(), "ATK", {0, 40}, {0.95f, 0.4f, 0.3f, 1});
    charInfo->imgsFill[1] = Bar("Health", info->transform(), "HP", {0, -30}, {0.3f, 0.85f, 0.4f, 1});
    manager->charInfo = charInfo;

    // The trial countdown.
    auto* trial = UIBuilder::CreateRect("TimeTry", pi);
    trial->SetSize({600, 90}).SetPosition({420, 40});
    auto* timeTry = trial->gameObject()->AddComponent<TimeTryCharacter>();
    WidgetKit::Label("Label", trial->transform(), "TRIAL", 34, {-230, 0}, {140, 50}, kGold);
    auto* barBack = UIBuilder::CreateImage("Bar", trial->transform(), {0.16f, 0.18f, 0.25f, 1});
    barBack->rectTransform()->SetSize({260, 26}).SetPosition({-20, 0});
    barBack->raycastTarget = false;
    // The countdown drives this fill and the time text. Both are set before the block is hidden
    // below.
    timeTry->imgBar = UIBuilder::CreateImage("Fill", barBack->transform(), kGold);
    timeTry->imgBar->rectTransform()->Stretch();
    timeTry->imgBar->fillMethod = engine::Image::FillMethod::Horizontal;
    timeTry->imgBar->raycastTarget = false;
    timeTry->textTime = WidgetKit::Label("Time", trial->transform(), "", 40, {210, 0}, {180, 60}, kInk);
    trial->gameObject()->SetActive(false);
    manager->timeTry = timeTry;

    // Panel of a hero not owned: coin price and buy, videos, level lock, try.
    auto* locked = UIBuilder::CreateRect("NotOwned", pi);
    // Has the same size and place as the Owned panel below, so showing both at once would draw one
    // over the other.
    locked->SetSize({800, 330}).SetPosition({420, -170});
    manager->rects[0] = locked->gameObject();
    // The coin, video and locked buttons all sit at (-190, 70) as alternatives for one hero. Only
    // one should be visible, since the one made last covers the others.
    manager->btnUnlock = WidgetKit::Button("BtnUnlock", locked->transform(), "", "ui/ButtonGreen", {-190, 70}, {360, 120}, 44);
    auto* coin = UIBuilder::CreateImage("Coin", manager->btnUnlock->transform(), Color::White(), "ui/IconCoin");
    coin->rectTransform()->SetSize({70, 70}).SetPosition({-120, 0});
    // The icon takes no clicks, so a press on it still counts as a press on the button.
    coin->raycastTarget = false;
    manager->textPrice = WidgetKit::Label("Price", manager->btnUnlock->transform(), "", 46, {40, 0}, {240, 80}, Color::White());
    auto* videoButton = WidgetKit::Button("BtnVideo", locked->transform(), "", "ui/ButtonOrange", {-190, 70}, {360, 120}, 40);
    auto* videoIcon = UIBuilder::CreateImage("Icon", videoButton->transform(), Color::White(), "ui/IconVideo");
    videoIcon->rectTransform()->SetSize({70, 70}).SetPosition({-120, 0});
    videoIcon->raycastTarget = false;
    // Lives on the video button itself and is given that button and the count text to work with.
    auto* video = videoButton->gameObject()->AddComponent<UnlockVideo>();
    video->btn = videoButton;
    video->textCountVideo = WidgetKit::Label("Count", videoButton->transform(), "", 46, {40, 0}, {240, 80}, Color::White());
    manager->unlockVideo = video;
    manager->btnTry = WidgetKit::Button("BtnTry", locked->transform(), "TRY", "ui/ButtonOrange", {210, 70}, {300, 120}, 46);
    manager->btnLock = WidgetKit::Button("BtnLock", locked->transform(), "LOCKED", "ui/ButtonClose", {-190, 70}, {360, 120}, 44);
    WidgetKit::Label("Hint", locked->transform(), "Buy or try this hero", 36, {0, -70}, {760, 60}, {0.6f, 0.65f, 0.75f, 1});

    // Panel of an owned hero: the whole-hero upgrade and the per-stat upgrade screen.
    auto* owned = UIBuilder::CreateRect("Owned", pi);
    owned->SetSize({800, 330}).SetPosition({420, -170});
    manager->rects[1] = owned->gameObject();
    // Made without a caption because the title and price labels below form its two lines: 50 high
    // at 24 and -26, they fit in the button's 120.
    manager->btnUpgrade = WidgetKit::Button("BtnUpgrade", owned->transform(), "", "ui/ButtonGreen", {-190, 70}, {360, 120}, 40);
    manager->textTitleUpgrade =
        WidgetKit::Label("Title", manager->btnUpgrade->transform(), "", 36, {0, 24}, {340, 50}, Color::White());
    manager->textPriceUpgrade =
        WidgetKit::Label("Price", manager->btnUpgrade->transform(), "", 34, {0, -26}, {340, 50}, Color::White());
    screen->btnStats = WidgetKit::Button("BtnStats", owned->transform(), "STATS", "ui/ButtonOrange", {210, 70}, {300, 120}, 46);
    // The screen handles this press itself, because it leaves for the upgrade screen and changes
    // nothing about the hero on display.
    screen->btnStats->Register([self] {
        if (auto* s = self.get()) s->OpenStats();
    });
    WidgetKit::Label("Selected", owned->transform(), "SELECTED", 40, {0, -70}, {760, 60}, kGold);

    auto* fix = panel->gameObject()->AddComponent<ScreenFix>();
    // Only the two side panels are handed over. The title and the top buttons are anchored to the
    // panel's top edge and are not part of either.
    fix->rectChar = pc;
    fix->rectBottom = pi;

    // On the host as well, so the effects stay reachable through Instance while the panel is
    // closed.
    host->gameObject()->AddComponent<UIEffectManager>();
    // Closed until asked for (or until it brings a tried hero forward, when it starts).
    panel->gameObject()->SetActive(false);
    return screen;
}

}  // namespace game
