// The hero card screen's layout.
#include "game/screens/heroes/HeroCards.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/screens/heroes/CardSelectCharacter.h"
#include "game/screens/heroes/CardSelectCharacterManager.h"
#include "game/shell/uikit/LightFade.h"
#include "game/shell/uikit/StatusBar.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {
using engine::Color;
using engine::UIBuilder;
using engine::Vec2;

namespace {
const Color kInk{0.93f, 0.95f, 1, 1};
const Color kGold{1, 0.82f, 0.3f, 1};
const Color kPanel{0.12f, 0.14f, 0.22f, 1};
// The size of a card at scale 1. Child positions are measured from the card's centre, so its edges
// lie at 210 to each side and 340 above and below.
constexpr Vec2 kCard{420, 680};
constexpr float kRowY = -10;

// For decoration only: with raycastTarget off the picture does not take presses meant for a button
// beneath it.
engine::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& sprite, Vec2 pos, Vec2 size,
                       Color color = Color::White()) {
    auto* img = UIBuilder::CreateImage(name, parent, color, sprite);
    img->rectTransform()->SetSize(size).SetPosition(pos);
    img->raycastTarget = false;
    return img;
}

// Unlike Picture, this leaves the image's raycastTarget alone, since the image is the area that
// receives the press.
engine::Button* PlainButton(const std::string& name, engine::Transform* parent, const std::string& sprite, Vec2 pos, Vec2 size) {
    auto* img = UIBuilder::CreateImage(name, parent, Color::White(), sprite);
    img->rectTransform()->SetSize(size).SetPosition(pos);
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    b->targetGraphic = img;
    return b;
}

// Builds one face of the buy button. `amount` receives the label when the card has to fill in the
// number later; the share panels pass null because their text is fixed.
engine::GameObject* PricePanel(const std::string& name, engine::Transform* parent, const std::string& icon,
                               engine::Ref<engine::Text>* amount, const std::string& text) {
    auto* r = UIBuilder::CreateRect(name, parent);
    r->Stretch();
    if (!icon.empty()) Picture("Icon", r->transform(), icon, {-55, 0}, {48, 48});
    auto* label = WidgetKit::Label("Amount", r->transform(), text, 30, {icon.empty() ? 0.f : 22.f, 0}, {130, 60}, Color::White());
    if (amount) *amount = label;
    // The panels fill the same button face, so each starts switched off and the card has to turn
    // on the one that applies.
    r->gameObject()->SetActive(false);
    return r->gameObject();
}

// Builds one card and hands its parts to the CardSelectCharacter on the root. The order of
// creation is the stacking order: glow and selection frame first, then the panel and its contents,
// and last the shade and the press cover, which have to lie over the buttons.
CardSelectCharacter* BuildCard(const std::string& name, engine::Transform* row, Vec2 pos, float scale) {
    auto* root = UIBuilder::CreateRect(name, row);
    root->SetSize(kCard).SetPosition(pos);
    // Scaling the root shrinks the whole card. Awake reads this value back as the scale of the
    // card's slot.
    root->transform()->SetLocalScale({scale, scale});
    auto* t = root->transform();
    auto* card = root->gameObject()->AddComponent<CardSelectCharacter>();

    // Glow and frame are larger than the panel laid over them, so only their rims show: 35 on each
    // side for the glow, 8 for the selection frame.
    card->imgFocus = Picture("Focus", t, "ui/Glow", {0, 0}, {kCard.x + 70, kCard.y + 70}, {1, 0.9f, 0.5f, 0.9f});
    card->imgSelect = Picture("Selected", t, "", {0, 0}, {kCard.x + 16, kCard.y + 16}, kGold);
    Picture("Back", t, "", {0, 0}, kCard, kPanel);
    card->textIndex = WidgetKit::Label("Index", t, "", 24, {-180, 315}, {60, 40}, kInk);
    card->textIndex->gameObject()->SetActive(false);  // kept for the designer, not shown
    card->textName = WidgetKit::Label("Name", t, "", 42, {0, 295}, {400, 60}, kInk);

    auto* badge = UIBuilder::CreateRect("Type", t);
    badge->SetSize({300, 50}).SetPosition({0, 245});
    auto* type = badge->gameObject()->AddComponent<TypeCharacter>();
    type->imgType = Picture("Icon", badge->transform(), "", {-90, 0}, {44, 44});
    type->textTitle = WidgetKit::Label("Title", badge->transform(), "", 30, {30, 0}, {200, 50}, {0.75f, 0.8f, 0.95f, 1});
    card->typeCharacter = type;

    auto* starRow = UIBuilder::CreateRect("Stars", t);
    starRow->SetSize({260, 46}).SetPosition({0, 200});
    // Five stars, 50 apart: k = 0 lies at -100, k = 2 in the middle and k = 4 at 100.
    for (int k = 0; k < 5; ++k) Picture("Star" + std::to_string(k), starRow->transform(), "Image/STAR/STAR1", {-100.f + 50.f * float(k), 0}, {44, 44});
    card->starsCharacter = starRow->gameObject()->AddComponent<StarsCharacter>();

    card->imgCharacter = Picture("Figure", t, "", {0, 30}, {250, 290});
    card->imgWeapon = Picture("Weapon", t, "", {140, -50}, {96, 96});
    // The skill icon opens and closes the skill's caption.
    auto* pow = PlainButton("Pow", t, "", {-150, 110}, {80, 80});
    card->imgPow = pow->gameObject()->GetComponent<engine::Image>();
    auto* sub = UIBuilder::CreateImage("SkillCaption", t, {0.03f, 0.04f, 0.08f, 0.94f});
    sub->rectTransform()->SetSize({390, 200}).SetPosition({0, 30});
    // The caption reaches from -70 to 130 in height and the skill icon from 70 to 150, so an open
    // caption overlaps the icon. Its image must let presses through, or that part of the icon
    // could not close it again.
    sub->raycastTarget = false;
    auto* subPow = sub->gameObject()->AddComponent<SubPowCharacter>();
    subPow->rectSub = sub->gameObject();
    subPow->textSub = WidgetKit::Label("Text", sub->transform(), "", 28, {0, 0}, {360, 180}, kInk);
    sub->gameObject()->SetActive(false);
    card->subPowCharacter = subPow;
    // The listener holds a Ref, not a bare pointer, so a press after the caption is gone does
    // nothing.
    engine::Ref<SubPowCharacter> captionRef(subPow);
    pow->onClick.AddListener([captionRef] {
        if (auto* c = captionRef.get()) c->Show();
    });

    const char* names[4] = {"ATK", "DEF", "HP", "SPD"};
    for (int k = 0; k < 4; ++k) {
        // Two columns and two rows: k = 2, HP, gets column -100 and row -190. Its label is centred
        // at -145 and its value at -60.
        const Vec2 cell{k % 2 == 0 ? -100.f : 100.f, k < 2 ? -140.f : -190.f};
        WidgetKit::Label(std::string(names[k]) + "Label", t, names[k], 28, {cell.x - 45, cell.y}, {90, 44}, {0.6f, 0.66f, 0.8f, 1},
                         engine::TextAnchor::MiddleLeft);
        card->textStats[size_t(k)] =
            WidgetKit::Label(std::string(names[k]) + "Value", t, "", 30, {cell.x + 40, cell.y}, {100, 44}, kInk, engine::TextAnchor::MiddleRight);
    }

    // An owned hero: select and upgrade.
    auto* owned = UIBuilder::CreateRect("Owned", t);
    owned->SetSize({400, 90}).SetPosition({0, -280});
    // rectUnlock holds the buttons of an owned hero and rectLock below those of one not owned.
    // Both rows lie at the same place and both start on, so the card has to show one and hide the
    // other.
    card->rectUnlock = owned->gameObject();
    card->btnSelect = PlainButton("BtnSelect", owned->transform(), "ui/ButtonGreen", {-98, 0}, {186, 80});
    card->textSelected = WidgetKit::Label("Text", card->btnSelect->transform(), "SELECT", 28, {0, 0}, {180, 70}, Color::White());
    card->btnUpgrade = PlainButton("BtnUpgrade", owned->transform(), "ui/ButtonOrange", {98, 0}, {186, 80});
    WidgetKit::Label("Text", card->btnUpgrade->transform(), "UPGRADE", 28, {0, 0}, {180, 70}, Color::White());

    // A hero not owned: the price on the buy button (or the level lock in its place) and the try button.
    auto* locked = UIBuilder::CreateRect("NotOwned", t);
    locked->SetSize({400, 90}).SetPosition({0, -280});
    card->rectLock = locked->gameObject();
    card->btnBuy = PlainButton("BtnBuy", locked->transform(), "", {-98, 0}, {186, 80});
    // The button's own image is made clear and serves as the press area; what the player sees is
    // one of its two children, Normal or Lock, which have the same size and take no presses.
    card->btnBuy->gameObject()->GetComponent<engine::Image>()->color = Color::Clear();
    auto* normal = Picture("Normal", card->btnBuy->transform(), "ui/ButtonGreen", {0, 0}, {186, 80});
    card->btnBuyNormal = normal->gameObject();
    auto* n = normal->transform();
    card->rectGold = PricePanel("Gold", n, "ui/IconCoin", &card->textGold, "");
    card->rectGem = PricePanel("Gem", n, "ui/IconGem", &card->textGem, "");
    card->rectVideoCount = PricePanel("VideoCount", n, "ui/IconVideo", &card->textVideoCount, "");
    card->rectShareFB = PricePanel("ShareFB", n, "ui/IconVideo", nullptr, "SHARE");
    card->rectTwitter = PricePanel("ShareTwitter", n, "ui/IconVideo", nullptr, "TWEET");
    auto* lock = Picture("Lock", card->btnBuy->transform(), "ui/ButtonClose", {0, 0}, {186, 80});
    WidgetKit::Label("Text", lock->transform(), "LOCKED", 28, {0, 0}, {180, 70}, Color::White());
    card->btnBuyLock = lock->gameObject();
    lock->gameObject()->SetActive(false);
    card->btnTry = PlainButton("BtnTry", locked->transform(), "ui/ButtonOrange", {98, 0}, {186, 80});
    WidgetKit::Label("Text", card->btnTry->transform(), "TRY", 30, {0, 0}, {180, 70}, Color::White());

    card->imgCheck = Picture("Check", t, "ui/Check", {170, 300}, {56, 56});
    // The shade over a card that is not focused (alpha 95 of 255), and the cover that keeps its buttons from presses.
    card->imgFade = Picture("Fade", t, "", {0, 0}, kCard, {0, 0, 0, 95.f / 255.f});
    // Comes last so that it lies over the buttons. It is invisible but, unlike a Picture, keeps
    // its raycastTarget, which is how it catches the presses.
    auto* cover = UIBuilder::CreateImage("Cover", t, Color::Clear());
    cover->rectTransform()->SetSize(kCard);
    card->layerSetting = cover->gameObject();
    return card;
}
}  // namespace

// Builds the whole screen under `parent` and returns its manager, on which the caller sets
// onClosed.
CardSelectCharacterManager* HeroCards::Build(engine::Transform* parent) {
    // The batch lives until Build returns, so it spans both the adding of the manager and the
    // setting of its fields. The manager's Awake needs container and finds no cards without it.
    engine::World::Batch batch;
    auto* cover = UIBuilder::CreateBlocker("HeroCards", parent, {0.02f, 0.03f, 0.06f, 1});
    cover->rectTransform()->Stretch();
    auto* c = cover->transform();
    WidgetKit::Label("Title", c, "HERO CARDS", 72, {0, 460}, {900, 100}, kGold);

    auto* strip = UIBuilder::CreateImage("Row", c, {0, 0, 0, 0.001f});
    strip->rectTransform()->SetSize({1900, 780}).SetPosition({0, kRowY});
    strip->raycastTarget = false;
    // Cuts the row off at 950 on each side. A card in the outer shown slot ends at 800 + 126 = 926
    // and stays whole, while one in the waiting slot begins at 1180 - 105 = 1075 and is out of
    // sight.
    strip->gameObject()->AddComponent<engine::Mask>();
    // Holds nothing but cards, because the manager counts the children of this object to learn the
    // number of cards.
    auto* row = UIBuilder::CreateRect("Cards", strip->transform());
    row->Stretch();
    // Centre, two slots on each side, a waiting slot on each side out of sight; the other cards wait on the right.
    constexpr int kCards = 15;
    // These positions and scales are what Awake records as slots, and the names are the ones it
    // searches for, so both must be changed together with it. Cards 3 to 11 keep the starting
    // values; card 3 thereby marks the right waiting slot, and card 12 marks the left one.
    for (int k = 0; k < kCards; ++k) {
        Vec2 pos{1180, 0};
        float scale = 0.5f;
        if (k == 0) pos = {0, 0}, scale = 1;
        if (k == 1) pos = {450, 0}, scale = 0.78f;
        if (k == 2) pos = {800, 0}, scale = 0.6f;
        if (k == kCards - 1) pos = {-450, 0}, scale = 0.78f;
        if (k == kCards - 2) pos = {-800, 0}, scale = 0.6f;
        if (k == kCards - 3) pos = {-1180, 0}, scale = 0.5f;
        BuildCard(k == 0 ? "CardSelect" : "CardSelect (" + std::to_string(k) + ")", row->transform(), pos, scale);
    }

    // The page dots between the cards and the buttons, one per card.
    auto* dots = UIBuilder::CreateRect("PageDots", c);
    dots->SetSize({30.f * kCards, 24}).SetPosition({0, kRowY - 368});
    auto* bar = dots->gameObject()->AddComponent<StatusBar>();
    for (int k = 0; k < kCards; ++k) {
        // With 15 dots the first lies at -210 and the last at 210, 30 apart.
        auto* dot = Picture("Dot" + std::to_string(k), dots->transform(), "ui/Dot", {-15.f * (kCards - 1) + 30.f * float(k), 0},
                            {16, 16}, {0.4f, 0.44f, 0.55f, 1});
        auto* mark = Picture("Active", dot->transform(), "ui/DotActive", {0, 0}, {22, 22}, kGold);
        mark->gameObject()->SetActive(false);
        auto* status = dot->gameObject()->AddComponent<StatusDot>();
        status->rectActive = mark->gameObject();
        // The order matters: ShowFocus passes the hero index to the bar, so dot k has to belong to
        // hero index k.
        bar->statusDots.emplace_back(status);
    }
    // The lights: a soft pulse behind the focused card, a golden one behind the selected card.
    auto* lights = UIBuilder::CreateRect("Lights", c);
    auto* effect = lights->gameObject()->AddComponent<EffectFocus_Select>();
    // Both lights are larger than a card and so show around it: the focus light by 75 on each
    // side, the selection light by 55.
    auto light = [&](const std::string& name, Color color, Vec2 size) {
        auto* img = Picture(name, lights->transform(), "ui/Glow", {0, 0}, size, color);
        return img->gameObject()->AddComponent<LightFade>();
    };
    effect->lightFocus = light("LightFocus", {1, 1, 1, 0.35f}, {kCard.x + 150, kCard.y + 150});
    effect->lightSelect = light("LightSelect", {1, 0.8f, 0.3f, 0.5f}, {kCard.x + 110, kCard.y + 110});

    // Stands in for the cards while a trial is being arranged: Hide turns it on and Show turns it
    // off. Popups are placed under its parent, the cover.
    auto* block = UIBuilder::CreateRect("Block", c);
    block->Stretch();
    WidgetKit::Label("Text", block->transform(), "Good luck in the trial!", 56, {0, 0}, {1200, 100}, kInk);
    block->gameObject()->SetActive(false);

    auto* controls = UIBuilder::CreateRect("Controls", c);
    controls->Stretch();
    // The manager sits on the cover, not on the row, so it is not switched off along with the
    // cards when Hide runs.
    auto* manager = cover->gameObject()->AddComponent<CardSelectCharacterManager>();
    manager->container = row->transform();
    manager->rectBlock = block->gameObject();
    manager->rectCantro = controls->gameObject();
    manager->statusBar = bar;
    manager->effectLights = effect;
    engine::Ref<CardSelectCharacterManager> m(manager);
    auto* prev = WidgetKit::Button("BtnCardsPrev", controls->transform(), "<", "ui/ButtonGreen", {-160, -455}, {130, 100}, 60);
    auto* next = WidgetKit::Button("BtnCardsNext", controls->transform(), ">", "ui/ButtonGreen", {160, -455}, {130, 100}, 60);
    prev->Register([m] {
        if (auto* x = m.get()) x->ClickPreview();
    });
    next->Register([m] {
        if (auto* x = m.get()) x->ClickNext();
    });
    auto* close = WidgetKit::Button("BtnCloseCards", controls->transform(), "X", "ui/ButtonClose", {0, 0}, {100, 100}, 48);
    // Tied to the top right corner, so it keeps its distance from the edges at other screen sizes.
    engine::RectTransform::Of(close)->Place({1, 1}, {-70, -70}, {100, 100});
    close->Register([m] {
        auto* x = m.get();
        if (!x) return;
        engine::Ref<CardSelectCharacterManager> again(x);
        // Runs at once, or only after the row has paged back to the selected hero. The carousel
        // may be gone by then, so the Ref is looked up again, and with no onClosed set nothing
        // happens.
        x->CheckConflict([again] {
            if (auto* y = again.get(); y && y->onClosed) y->onClosed();
        });
    });
    return manager;
}

}  // namespace game
