// The upgrade screen's objects: two hero panels with four stat rows each, the lock overlay, the floating gain
// texts and the report popup.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/screens/upgrade/TutorialUpgradeHero.h"
#include "game/screens/upgrade/UpgradeHeroManager.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {
using engine::Color;
using engine::UIBuilder;
using engine::Vec2;

namespace {
const Color kInk{0.93f, 0.95f, 1, 1};

/// A price button: the currency icon and the price.
UIButton* PriceButton(const std::string& name, engine::Transform* parent, Vec2 pos, const char* sprite, const char* icon,
                      engine::Ref<engine::Text>& price) {
    // The button's own caption stays empty because the price is a separate label, handed back
    // through `price` so that the row can rewrite it later. Around the button's centre the icon
    // covers -85 to -31 and the price box -37 to 93, within the half width of 95.
    auto* b = WidgetKit::Button(name, parent, "", sprite, pos, {190, 84}, 36);
    auto* i = UIBuilder::CreateImage("Icon", b->transform(), Color::White(), icon);
    i->rectTransform()->SetSize({54, 54}).SetPosition({-58, 0});
    // Keeps the icon from taking the pointer, so a press on it still counts as a press on the
    // button.
    i->raycastTarget = false;
    price = WidgetKit::Label("Price", b->transform(), "", 36, {28, 0}, {130, 60}, Color::White());
    return b;
}

// Builds one stat row centred at height y and wires its parts into a StatHero. The value and price
// texts start empty, to be filled by StatHero.
StatHero* Row(engine::Transform* parent, UPGRADE_TYPE ut, float y) {
    auto* row = UIBuilder::CreateRect(std::string("Row") + Name(ut), parent);
    row->SetSize({1200, 100}).SetPosition({0, y});
    auto* stat = row->gameObject()->AddComponent<StatHero>();
    stat->UT = ut;
    // Only the visible label is shortened to SPD; the object's name still uses Name(ut).
    const char* label = ut == UPGRADE_TYPE::SPEED ? "SPD" : Name(ut);
    WidgetKit::Label("Label", row->transform(), label, 40, {-370, 0}, {110, 60}, {1, 0.82f, 0.3f, 1});
    // Pips are added from left to right, so index k in listBoxUpgarde is also the pip's place in
    // the row. There are 16, one more than the manager's default maxLevelFuntion of 15.
    for (int k = 0; k < 16; ++k) {
        auto* pip = UIBuilder::CreateRect("Pip" + std::to_string(k), row->transform());
        // Centres run from -285 (k = 0) to 165 (k = 15). A step of 30 with a width of 24 leaves
        // gaps of 6, and the last pip ends at 177, short of the value box that starts at 195.
        pip->SetSize({24, 52}).SetPosition({-285.f + 30.f * float(k), 0});
        auto* box = pip->gameObject()->AddComponent<BoxUpgrade>();
        box->background = UIBuilder::CreateImage("Empty", pip->transform(), {0.22f, 0.25f, 0.33f, 1});
        box->active = UIBuilder::CreateImage("Active", pip->transform(), {0.3f, 0.8f, 0.4f, 1});
        box->effect = UIBuilder::CreateImage("Effect", pip->transform(), {0.85f, 1, 0.6f, 1});
        for (auto* img : {box->background.get(), box->active.get(), box->effect.get()}) {
            img->rectTransform()->Stretch();
            img->raycastTarget = false;
        }
        // Comes after the three images are assigned, since they are what the pip's states work on.
        box->Clear();
        stat->listBoxUpgarde.emplace_back(box);
    }
    stat->textValue = WidgetKit::Label("Value", row->transform(), "", 40, {260, 0}, {130, 60}, kInk);
    // The two buttons span 335 to 525 and 535 to 725. That passes the row's half width of 600, but
    // with the offset of 60 on Rows it ends at 785, inside the panel's 850.
    stat->btnCoin = PriceButton("BtnCoin", row->transform(), {430, 0}, "ui/ButtonGreen", "ui/IconCoin", stat->textCoin);
    stat->btnGem = PriceButton("BtnGem", row->transform(), {630, 0}, "ui/ButtonOrange", "ui/IconGem", stat->textGem);
    return stat;
}

// Builds one carousel panel with its name, preview, four stat rows and lock holder. No position is
// set here; the places it can take are kept in listPos.
TabUpgrade* Panel(const std::string& name, engine::Transform* parent) {
    auto* rect = UIBuilder::CreateRect(name, parent);
    rect->SetSize({1700, 760});
    auto* tab = rect->gameObject()->AddComponent<TabUpgrade>();
    // At 2100 the near edge of a 1700 wide panel is at 1250, beyond the container's half width of
    // 960, so a panel waiting on either side is fully out of it.
    tab->listPos[0] = {2100, -20};
    tab->listPos[1] = {0, -20};
    tab->listPos[2] = {-2100, -20};
    auto* bg = UIBuilder::CreateImage("Frame", rect->transform(), {0.08f, 0.1f, 0.17f, 0.95f});
    bg->rectTransform()->Stretch();
    bg->raycastTarget = false;
    tab->textName = WidgetKit::Label("Name", rect->transform(), "", 56, {-600, 300}, {460, 80}, kInk);
    tab->imgPreview = UIBuilder::CreateImage("Preview", rect->transform());
    tab->imgPreview->rectTransform()->SetSize({260, 460}).SetPosition({-600, -40});
    tab->imgPreview->raycastTarget = false;
    auto* rows = UIBuilder::CreateRect("Rows", rect->transform());
    rows->SetSize({1200, 600}).SetPosition({60, 0});
    const UPGRADE_TYPE order[] = {UPGRADE_TYPE::ATK, UPGRADE_TYPE::DEF, UPGRADE_TYPE::HP, UPGRADE_TYPE::SPEED};
    // Rows sit at 210, 70, -70 and -210 from top to bottom; being 100 high, they leave gaps of 40.
    for (int k = 0; k < 4; ++k) tab->rows[k] = Row(rows->transform(), order[k], 210.f - 140.f * float(k));
    // A single lock overlay serves both panels, so each panel offers a full-size place for it.
    auto* holder = UIBuilder::CreateRect("LockHolder", rect->transform());
    holder->Stretch();
    tab->lockHolder = holder->transform();
    return tab;
}
}  // namespace

void UpgradeScene::Register() {
    engine::SceneManager::Register(Name(SceneName::Upgrade), int(SceneName::Upgrade), Build);
    UITutorialUpgrade::RegisterTemplate();
}

void UpgradeScene::Build() {
    // Stays alive until Build returns, so its scope covers all the objects made below.
    engine::World::Batch batch;
    auto* canvas = UIBuilder::CreateCanvas("UpgradeCanvas", 200);
    auto* root = canvas->transform();
    auto* back = UIBuilder::CreateBlocker("Backdrop", root, {0.04f, 0.05f, 0.09f, 0.97f});
    back->rectTransform()->Stretch();
    auto* title = WidgetKit::Label("Title", root, "UPGRADE", 80, {0, 450}, {800, 110}, {1, 0.82f, 0.3f, 1});
    engine::RectTransform::Of(title)->Place({0.5f, 1}, {0, -35}, {800, 110});  // wide windows are shorter
    // The manager's links to the lock overlay, gain texts and report are filled in further down,
    // as those objects come into being.
    auto* manager = canvas->gameObject()->AddComponent<UpgradeHeroManager>();
    auto* menu = canvas->gameObject()->AddComponent<UpgradeMenu>();
    auto* btnBack = WidgetKit::Button("BtnBackToMenu", root, "BACK", "ui/ButtonOrange", {0, 0}, {240, 100}, 40);
    // Place replaces the {0, 0} given at creation and ties the button to the top left corner, so
    // it follows the window's edge.
    engine::RectTransform::Of(btnBack)->Place({0, 1}, {150, -70}, {240, 100});
    // The handler holds a Ref and tests it on each click, so a click does nothing once the menu
    // object is gone.
    btnBack->Register([m = engine::Ref<UpgradeMenu>(menu)] {
        if (auto* x = m.get()) x->ClickBackToMenu();
    });

    auto* holder = UIBuilder::CreateRect("Container", root);
    holder->SetSize({1920, 800}).SetPosition({0, -40});
    auto* container = holder->gameObject()->AddComponent<UpgradeContainer>();
    // The order matters: UpgradeContainer starts with currentTab 0 and lateTab 1, so Tab0 is the
    // first current panel.
    container->tabs[0] = Panel("Tab0", holder->transform());
    container->tabs[1] = Panel("Tab1", holder->transform());
    // The arrows are children of the root, not of the container, so they can be anchored to the
    // window's sides. The offset of -40 keeps them level with the container.
    container->btnPrev = WidgetKit::Button("BtnPrev", root, "<", "ui/ButtonGreen", {0, 0}, {80, 140}, 60);
    engine::RectTransform::Of(container->btnPrev.get())->Place({0, 0.5f}, {45, -40}, {80, 140});
    container->btnNext = WidgetKit::Button("BtnNext", root, ">", "ui/ButtonGreen", {0, 0}, {80, 140}, 60);
    engine::RectTransform::Of(container->btnNext.get())->Place({1, 0.5f}, {-45, -40}, {80, 140});

    // The lock overlay over a hero not owned.
    auto* lock = UIBuilder::CreateBlocker("LockHero", holder->transform(), {0, 0, 0, 0.5f});
    // The same size as a panel, so the overlay covers the rows and their price buttons completely.
    lock->rectTransform()->SetSize({1700, 760});
    auto* lp = lock->gameObject()->AddComponent<LockPanel>();
    lp->img = lock;
    auto* note = WidgetKit::Label("Note", lock->transform(), "LOCKED\nGet this hero on the hero screen first", 48, {0, 0},
                                  {1200, 200}, kInk);
    // What LockPanel treats as its unlock button is this plain text note; there is nothing to
    // press on it.
    lp->tBtnUnlock = note->gameObject();
    manager->rectLockHero = lock->gameObject();
    manager->lockPanel = lp;
    // Hidden from the start; CheckLock brings it up for a hero that is not owned.
    lock->gameObject()->SetActive(false);

    // Floating gain texts, above the rows.
    auto* fx = UIBuilder::CreateRect("EffectUpgrade", root);
    // Placed under the root so that the gain texts stay put while the panels slide.
    fx->SetSize({600, 300}).SetPosition({60, 330});
    auto* effect = fx->gameObject()->AddComponent<EffectUpgrade>();
    for (int k = 0; k < 2; ++k) {
        auto* t = WidgetKit::Label("Gain" + std::to_string(k), fx->transform(), "", 52, {0, 0}, {600, 80}, {0.5f, 1, 0.5f, 1});
        auto* tu = t->gameObject()->AddComponent<TextUpgrade>();
        tu->text = t;
        effect->texts.emplace_back(tu);
    }
    manager->effect = effect;

    PopupParts parts = PopupBuilder::Create("UIUpgradeReport", root, {1000, 560}, "NOTIFICATION", false);
    auto* report = parts.popup->gameObject()->AddComponent<UIUpgradeReport>();
    report->animPop = parts.popup;
    // NOTIFICATION is just the initial heading. The popup's own title label becomes textTitle,
    // giving the title passed to Show a place to go.
    report->textTitle = parts.title;
    report->textSub = WidgetKit::Label("Sub", parts.content->transform(), "", 42, {0, 40}, {880, 220}, {0.22f, 0.17f, 0.12f, 1});
    auto* ok = WidgetKit::Button("BtnOk", parts.content->transform(), "OK", "ui/ButtonGreen", {0, -170}, {300, 100}, 44);
    ok->Register([r = engine::Ref<UIUpgradeReport>(report)] {
        if (auto* x = r.get()) x->Hide();
    });
    manager->uiUpgradeReport = report;

    // What the four stats do: the INFO button opens it, its OK closes it.
    PopupParts help = PopupBuilder::Create("UIStatInfo", root, {1200, 680}, "STATS", false);
    auto* info = help.popup->gameObject()->AddComponent<InfoUI>();
    info->animPop = help.popup;
    const Color kPaper{0.22f, 0.17f, 0.12f, 1};
    const struct {
        const char* label;
        const char* text;
    } kStats[] = {{"ATK", "Damage of every hit you land"},
                  {"DEF", "Takes off part of every hit you get"},
                  {"HP", "Health your hero starts the fight with"},
                  {"SPD", "How fast your hero runs and jumps"}};
    // The four stats take 210, 125, 40 and -45, and the loop leaves y at -130 for the note. A
    // fifth stat would push the note to -215, onto the OK button at -220.
    float y = 210;
    for (const auto& st : kStats) {
        WidgetKit::Label(std::string("Label") + st.label, help.content->transform(), st.label, 44, {-420, y}, {160, 70},
                         {0.8f, 0.45f, 0.1f, 1});
        WidgetKit::Label(std::string("Text") + st.label, help.content->transform(), st.text, 38, {90, y}, {820, 70}, kPaper,
                         engine::TextAnchor::MiddleLeft);
        y -= 85;
    }
    WidgetKit::Label("Note", help.content->transform(), "Coins and gems raise a stat one step", 36, {0, y}, {1000, 60},
                     kPaper);
    auto* close = WidgetKit::Button("BtnInfoOk", help.content->transform(), "OK", "ui/ButtonGreen", {0, -220}, {300, 90}, 44);
    close->Register([i = engine::Ref<InfoUI>(info)] {
        if (auto* x = i.get()) x->Hide();
    });
    // Built after the popup because its handler captures `info`, the same InfoUI that the OK
    // button hides.
    auto* btnInfo = WidgetKit::Button("BtnStatInfo", root, "INFO", "ui/ButtonOrange", {0, 0}, {200, 100}, 40);
    engine::RectTransform::Of(btnInfo)->Place({1, 1}, {-130, -70}, {200, 100});
    btnInfo->Register([i = engine::Ref<InfoUI>(info)] {
        if (auto* x = i.get()) x->Show();
    });
}

}  // namespace game
