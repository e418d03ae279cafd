// The menu scene's objects.
#include "game/screens/tutorial/TutorialFight.h"
#include "game/screens/menu/MenuScene.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/core/GameTypes.h"
#include "game/screens/menu/MenuUI.h"
#include "game/screens/menu/NewUICantro.h"
#include "game/screens/menu/PlayerBadge.h"
#include "game/screens/menu/UILevelUp.h"
#include "game/screens/menu/MenuManager.h"
#include "game/screens/menu/MenuPromoCanvas.h"
#include "game/screens/profile/StartGame.h"
#include "game/screens/survival-entry/UISurvivalLock.h"
#include "game/shell/scenes/TimeManager.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {
using engine::Color;
using engine::UIBuilder;
using engine::Vec2;

namespace {
// Registers the menu scene and builds its objects in code. Build makes the canvas, then the
// widgets, and stores references to them in MenuUI, MenuManager, PlayerBadge and NewUICantro,
// which hold the behaviour; a press therefore does nothing here beyond what those components bind.
// Creation order matters twice: siblings made later lie above earlier ones, and the locked look
// reads button slots that must already be filled. The promo canvas comes last and follows the menu
// canvas's scale.
const Color kInk{0.93f, 0.95f, 1, 1};

/// The slide-out panel at the left edge, with its open and close buttons.
void BuildPanel(engine::Transform* root) {
    auto* host = UIBuilder::CreateRect("NewUI", root);
    host->Stretch();
    // The controller sits on the host and not on the panel, because it switches the panel's object
    // off while hidden and must itself stay active to show it again.
    auto* cantro = host->gameObject()->AddComponent<NewUICantro>();
    auto* panel = UIBuilder::CreateImage("Panel", host->transform(), {0.07f, 0.09f, 0.15f, 0.94f});
    panel->rectTransform()->Place({0, 0.5f}, {0, 0}, {620, 700});
    panel->rectTransform()->SetPivot({0, 0.5f});
    auto* anim = panel->gameObject()->AddComponent<engine::Animator>();
    anim->LoadController("anim/NewUI/NewUI");
    cantro->anim = anim;
    // This has to be on the same object as the animator: its Awake looks for the animator there to
    // bind the end events.
    auto* contact = panel->gameObject()->AddComponent<NewUIContact>();
    contact->newUICantro = cantro;
    WidgetKit::Label("Heading", panel->transform(), "WHAT'S NEW", 56, {0, 270}, {560, 80}, {1, 0.82f, 0.3f, 1});
    auto* news = WidgetKit::Label("News", panel->transform(),
                                  "Fight in the arena with physics: every limb hits.\nPick up weapons, use your items, "
                                  "and finish the last enemy in slow motion.",
                                  38, {0, 40}, {540, 340}, kInk, engine::TextAnchor::UpperLeft);
    contact->rectTarget = news->rectTransform();
    // NewUIContact::Show applies this size when the panel has come out, so it must match the size
    // given to the news label above; a change to only one makes the text area jump at the end of
    // the slide.
    contact->sizeDelta = {540, 340};
    WidgetKit::Label("Version", panel->transform(), "VS " + engine::Device::AppVersion() + " FREE", 32, {0, -300}, {540, 50},
                     {0.6f, 0.65f, 0.75f, 1});
    auto* show = WidgetKit::Button("BtnShowNews", host->transform(), "NEWS", "ui/ButtonOrange", {0, 0}, {200, 90}, 38);
    engine::RectTransform::Of(show)->Place({0, 0.5f}, {40, -120}, {200, 90});
    // The handler holds a Ref and tests it at each press instead of keeping a raw pointer, so it
    // does nothing once the panel's controller is gone.
    show->Register([cantro = engine::Ref<NewUICantro>(cantro)] {
        if (auto* c = cantro.get()) c->Show();
    });
    auto* hide = WidgetKit::Button("BtnHideNews", panel->transform(), "X", "ui/ButtonClose", {0, 0}, {90, 90}, 40);
    engine::RectTransform::Of(hide)->Place({1, 1}, {-20, -20}, {90, 90});
    hide->Register([cantro = engine::Ref<NewUICantro>(cantro)] {
        if (auto* c = cantro.get()) c->Hide();
    });
    // NewUICantro flips the interactable flags of these two against each other, so only the button
    // that fits the panel's state takes presses.
    cantro->btnShow = show->GetComponent<engine::Button>();
    cantro->btnHide = hide->GetComponent<engine::Button>();
}
}  // namespace

// The scene's name and number both come from SceneName::Menu, which keeps them in step. Build is
// handed over as a function and is not run here.
void MenuScene::Register() {
    UITutorialFight::RegisterTemplate();
    UILevelUp::RegisterTemplate();
    engine::SceneManager::Register(Name(SceneName::Menu), int(SceneName::Menu), Build);
}

void MenuScene::Build() {
    auto* keeper = engine::GameObject::Create("TimeManager");
    keeper->AddComponent<TimeManager>();
    engine::GameObject::Create("StartGame")->AddComponent<StartGame>();

    auto* canvas = UIBuilder::CreateCanvas("Canvas");
    auto* root = canvas->transform();
    auto* bg = UIBuilder::CreateImage("Background", root, {0.11f, 0.14f, 0.22f, 1});
    bg->rectTransform()->Stretch();
    // The background fills the whole canvas. If it caught taps, MenuPromoCanvas::Covered would
    // find it at every point of the card's spot and the promo card would keep stepping aside.
    bg->raycastTarget = false;
    auto* floor = UIBuilder::CreateImage("Floor", root, {0.16f, 0.2f, 0.3f, 1});
    floor->rectTransform()->Place({0.5f, 0}, {0, 0}, {1920, 330});
    floor->raycastTarget = false;
    WidgetKit::Label("Title", root, "RAGDOLL ARENA", 120, {0, 250}, {1400, 160}, {1, 0.82f, 0.3f, 1});

    auto* manager = canvas->gameObject()->AddComponent<MenuManager>();
    // It shares the canvas's object, so the transform that MenuUI::ClickSurvival falls back on as
    // a parent is the canvas root.
    auto* ui = canvas->gameObject()->AddComponent<MenuUI>();
    manager->menuUI = ui;

    // The player badge, top left.
    auto* badgeButton = WidgetKit::Button("PlayerBadge", root, "", "ui/ButtonOrange", {0, 0}, {520, 130});
    // Place pins the badge to the top left corner and replaces the centred position passed to
    // WidgetKit::Button. The settings and news buttons are moved the same way.
    engine::RectTransform::Of(badgeButton)->Place({0, 1}, {40, -40}, {520, 130});
    auto* badge = badgeButton->gameObject()->AddComponent<PlayerBadge>();
    badge->button = badgeButton;
    // The avatar on the left; name, level and the bar toward the next level beside it.
    badge->imgAvatar = UIBuilder::CreateImage("Avatar", badgeButton->transform());
    // Measured from the middle of the 520-unit badge, the avatar spans -250 to -140. The name,
    // level and bar share a column from -120 to 240, which leaves 20 units between them.
    badge->imgAvatar->rectTransform()->SetSize({110, 110}).SetPosition({-195, 0});
    badge->imgAvatar->raycastTarget = false;
    badge->textName = WidgetKit::Label("Name", badgeButton->transform(), "", 42, {60, 32}, {360, 50}, engine::Color::White(),
                                       engine::TextAnchor::MiddleLeft);
    badge->textName->supportRichText = false;  // the name is the player's own typing, shown as typed
    badge->textLevel = WidgetKit::Label("Level", badgeButton->transform(), "", 30, {60, -12}, {360, 36}, {1, 0.95f, 0.8f, 1},
                                        engine::TextAnchor::MiddleLeft);
    auto* expFrame = UIBuilder::CreateImage("ExpBar", badgeButton->transform(), {0.1f, 0.07f, 0.05f, 0.85f});
    expFrame->rectTransform()->SetSize({360, 18}).SetPosition({60, -45});
    expFrame->raycastTarget = false;
    badge->imgProgress = UIBuilder::CreateImage("Fill", expFrame->transform(), {0.45f, 0.9f, 0.35f, 1});
    // The inset of 3 on each side leaves a 354 x 12 bar inside the 360 x 18 frame.
    badge->imgProgress->rectTransform()->Stretch({3, 3}, {-3, -3});
    badge->imgProgress->raycastTarget = false;
    badge->imgProgress->type = engine::Image::Type::Filled;
    badge->imgProgress->fillMethod = engine::Image::FillMethod::Horizontal;
    badge->imgProgress->fillOrigin = engine::Image::Left;
    // Empty until PlayerBadge sets the real progress, which it limits to 0..1; 0.5 would fill the
    // left 177 units.
    badge->imgProgress->fillAmount = 0;

    // Coins and settings, top right.
    auto* coins = UIBuilder::CreateImage("CoinCounter", root, {0.04f, 0.05f, 0.08f, 0.8f});
    // The settings button takes the 300 units next to the right edge (40 of margin and 260 of
    // width), so a right edge at -340 leaves a gap of 40.
    coins->rectTransform()->Place({1, 1}, {-340, -45}, {380, 100});
    auto* coinIcon = UIBuilder::CreateImage("Icon", coins->transform(), Color::White(), "ui/IconCoin");
    coinIcon->rectTransform()->Place({0, 0.5f}, {50, 0}, {80, 80});
    coinIcon->raycastTarget = false;
    // The "0" is a placeholder: MenuUI::Update writes the wallet's amount over it as soon as there
    // is a CoinManager.
    ui->textCoin =
        WidgetKit::Label("Coins", coins->transform(), "0", 46, {10, 0}, {200, 70}, kInk, engine::TextAnchor::MiddleRight);
    ui->ubtnPlusCoin = WidgetKit::Button("BtnPlusCoin", coins->transform(), "+", "ui/ButtonGreen", {150, 0}, {70, 70}, 48);
    // Stamina under the coins: the way to the stamina screen.
    auto* stamina = UIBuilder::CreateImage("StaminaCounter", root, {0.04f, 0.05f, 0.08f, 0.8f});
    // The coin counter reaches down to -145, so starting at -160 leaves 15 units between the two.
    stamina->rectTransform()->Place({1, 1}, {-340, -160}, {380, 90});
    WidgetKit::Label("Label", stamina->transform(), "STAMINA", 34, {-40, 0}, {240, 60}, kInk, engine::TextAnchor::MiddleLeft);
    ui->ubtnPlusStamina =
        WidgetKit::Button("BtnPlusStamina", stamina->transform(), "+", "ui/ButtonGreen", {150, 0}, {70, 70}, 48);
    ui->ubtnSeting = WidgetKit::Button("BtnSetting", root, "SETTINGS", "ui/ButtonOrange", {0, 0}, {260, 100}, 36);
    engine::RectTransform::Of(ui->ubtnSeting.get())->Place({1, 1}, {-40, -45}, {260, 100});

    // The modes, in the middle.
    ui->btnCampaign = WidgetKit::Button("BtnCampaign", root, "CAMPAIGN", "ui/ButtonGreen", {0, 70}, {560, 170}, 68);
    ui->btnSurvial = WidgetKit::Button("BtnSurvival", root, "SURVIVAL", "ui/ButtonOrange", {-470, 70}, {340, 130}, 50);
    ui->btnArena = WidgetKit::Button("BtnArena", root, "ARENA", "ui/ButtonOrange", {470, 70}, {340, 130}, 50);
    // The campaign's levels under its button: the one just played, the next to play, the one after.
    auto* levels = UIBuilder::CreateImage("CampaignLevels", root, {0.04f, 0.05f, 0.08f, 0.7f});
    // The strip spans -125 to -35 and the campaign button ends at -15. The circle in it is 110
    // tall against the strip's 90, so it stands out by 10 above and below and still clears the
    // button.
    levels->rectTransform()->Place({0.5f, 0.5f}, {0, -80}, {460, 90});
    levels->raycastTarget = false;
    auto* current = UIBuilder::CreateImage("Current", levels->transform(), {1, 0.82f, 0.3f, 1}, "ui/Circle");
    current->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {110, 110});
    current->raycastTarget = false;
    ui->textOldLevel = WidgetKit::Label("LevelOld", levels->transform(), "", 40, {-150, 0}, {140, 70}, {0.6f, 0.65f, 0.75f, 1});
    ui->textLevel = WidgetKit::Label("Level", current->transform(), "", 52, {0, 0}, {110, 70}, {0.12f, 0.1f, 0.06f, 1});
    ui->textNextLevel = WidgetKit::Label("LevelNext", levels->transform(), "", 40, {150, 0}, {140, 70}, kInk);

    // The other screens, along the bottom.
    struct Entry {
        const char* name;
        const char* label;
        engine::Ref<UIButton>* slot;
    } bottom[] = {{"BtnShop", "SHOP", &ui->btnShop},
                  {"BtnMission", "MISSIONS", &ui->btnMission},
                  {"BtnAchievement", "AWARDS", &ui->ubtnAchievement},
                  {"BtnReward", "REWARDS", &ui->ubtnReward},
                  {"BtnRank", "RANK", &ui->ubtnRank},
                  {"BtnSpin", "SPIN", &ui->ubtnSpin}};
    // Six buttons 310 apart span 5 * 310 = 1550 units, so the first centre is at -775 and the last
    // at 775, with gaps of 30 between the 280-wide buttons. Another entry needs a new start, half
    // of the new span.
    float x = -775;
    for (auto& e : bottom) {
        *e.slot = WidgetKit::Button(e.name, root, e.label, "ui/ButtonOrange", {x, -400}, {280, 110}, 40);
        x += 310;
    }

    // The modes that lead nowhere yet look locked: greyed, with a LOCKED mark; a press shows the note.
    // Survival looks the same while it is still locked (its press shows the lock notice).
    std::vector<UIButton*> lockedLook{ui->btnArena.get(), ui->btnMission.get()};
    // The look is settled once, while the scene is built, whereas MenuUI::ClickSurvival asks the
    // lock again at each press.
    if (!SurvivalLock::IsOpen()) lockedLook.push_back(ui->btnSurvial.get());
    for (UIButton* locked : lockedLook) {
        // Only the tint changes. The button stays interactable, because its press is what brings
        // up the note or the lock notice.
        if (auto* image = locked->GetComponent<engine::Image>()) image->color = {0.55f, 0.55f, 0.58f, 1};
        auto* mark = UIBuilder::CreateImage("Locked", locked->transform(), {0.2f, 0.2f, 0.24f, 0.9f});
        mark->rectTransform()->Place({0.5f, 0}, {0, -8}, {140, 34});
        mark->raycastTarget = false;
        WidgetKit::Label("Text", mark->transform(), "LOCKED", 22, {0, 0}, {136, 30}, {0.9f, 0.9f, 0.9f, 1});
    }
    ui->textLocked = WidgetKit::Label("LockedNote", root, "", 40, {0, -250}, {900, 60}, {1, 0.9f, 0.6f, 1});
    ui->textLocked->gameObject()->SetActive(false);

    BuildPanel(root);

    // The tutorial's overlay root and the input blocker sit above everything else.
    auto* hud = UIBuilder::CreateRect("HUD", root);
    hud->Stretch();
    // Besides the tutorial, the survival lock notice opens under this root, so it has to stretch
    // over the whole canvas.
    manager->tHUD = hud->transform();
    auto* lock = UIBuilder::CreateBlocker("Lock", root, {0, 0, 0, 0.45f});
    // Starts switched off, since an active blocker this size would take the presses meant for the
    // menu below it.
    lock->gameObject()->SetActive(false);
    ui->tLock = lock->gameObject();
    root->gameObject()->AddComponent<LevelUpOpener>()->parent = engine::Ref<engine::Transform>(root);

    // The promo canvas with the float promo card; the promotion pass started with the menu reveals it.
    MenuPromoCanvas::Build(canvas);
}

}  // namespace game
