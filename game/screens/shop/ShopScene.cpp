// The shop scene's objects: the exchange options, the item cells and the video buttons.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/screens/shop/Shop.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {
using engine::Color;
using engine::UIBuilder;
using engine::Vec2;

namespace {
// Dark text for the titles and the light cards; labels on coloured buttons use white.
const Color kInk{0.22f, 0.17f, 0.12f, 1};
const Color kCard{0.93f, 0.87f, 0.74f, 1};

// One row of kExchange. The bonus is a whole percent, not a fraction: 30 on 12000 coins stands for
// 3600 extra coins.
struct ExchangeOffer {
    int coins;
    float gems;
    float firstBonusPercent;
};
/// Coins for gems; the first exchange of each option adds its bonus once.
constexpr ExchangeOffer kExchange[] = {{1000, 10, 20}, {5500, 50, 25}, {12000, 100, 30}};

// The unit of amount follows from reward: 500 with TypeReward::Gold means coins, 5 with
// TypeReward::Gem means gems.
struct VideoOffer {
    TypeReward reward;
    VideoType video;
    int amount;
    const char* label;
};
/// Daily video buttons.
constexpr VideoOffer kVideos[] = {{TypeReward::Gold, VideoType::GoldShop, 500, "FREE COINS"},
                                  {TypeReward::Gem, VideoType::None, 5, "FREE GEMS"}};

// Makes the panel that the sections put their widgets on. It is kept out of pointer hit tests, so
// only the buttons placed on it react to presses.
engine::Image* Card(const std::string& name, engine::Transform* parent, Vec2 pos, Vec2 size) {
    auto* card = UIBuilder::CreateImage(name, parent, kCard);
    card->rectTransform()->SetSize(size).SetPosition(pos);
    card->raycastTarget = false;
    return card;
}

// Takes no raycasts, because most icons sit on top of a button and would otherwise catch the press
// meant for it.
engine::Image* Icon(engine::Transform* parent, const char* sprite, Vec2 pos, float size) {
    auto* icon = UIBuilder::CreateImage("Icon", parent, Color::White(), sprite);
    icon->rectTransform()->SetSize({size, size}).SetPosition(pos);
    icon->raycastTarget = false;
    return icon;
}

// Makes the dark shade that marks a blocked button and returns it switched off. The shade lets
// presses through, so refusing a press has to be done by the button's own logic, not by this
// picture.
engine::GameObject* Block(engine::Transform* parent) {
    auto* block = UIBuilder::CreateImage("block", parent, {0.15f, 0.15f, 0.17f, 0.6f});
    block->rectTransform()->Stretch();
    block->raycastTarget = false;
    block->gameObject()->SetActive(false);
    return block->gameObject();
}

// Builds one card per row of kExchange and hands each to the ConvertGem component. Amounts and
// prices are left as empty labels here; the cards only receive references to them, to be filled
// when the option is set up.
void BuildExchange(engine::Transform* content) {
    WidgetKit::Label("ExchangeTitle", content, "COINS FOR GEMS", 40, {0, 385}, {900, 56}, kInk);
    auto* convert = UIBuilder::CreateRect("ConvertGem", content)->gameObject()->AddComponent<ConvertGem>();
    float x = -560;
    // The index and the position advance together: three offers land at x = -560, 0 and 560. Cards
    // are 520 wide, which leaves a gap of 40. A fourth offer would land at 1120, outside the
    // popup's half width of 920.
    for (size_t i = 0; i < std::size(kExchange); ++i, x += 560) {
        auto* card = Card("Exchange" + std::to_string(i), content, {x, 255}, {520, 190});
        auto* option = card->gameObject()->AddComponent<ButtonGetCoinInApp>();
        auto* t = card->transform();
        Icon(t, "ui/IconCoin", {-205, 35}, 70);
        option->textCoinGet = WidgetKit::Label("Coins", t, "", 44, {-60, 35}, {220, 60}, kInk, engine::TextAnchor::MiddleLeft);
        // The bonus texts share one parent so that the whole block can be shown or hidden through
        // rectBonus.
        auto* bonus = UIBuilder::CreateRect("Bonus", t);
        bonus->SetSize({300, 50}).SetPosition({-108, -35});
        option->rectBonus = bonus->gameObject();
        // The amount, its bonus and the rate side by side, each wide enough for "12,000", "+3,600", "30%".
        option->textValue = WidgetKit::Label("Value", bonus->transform(), "", 30, {-95, 0}, {130, 44}, kInk);
        option->textValueBonus =
            WidgetKit::Label("ValueBonus", bonus->transform(), "", 30, {40, 0}, {130, 44}, {0.15f, 0.5f, 0.2f, 1});
        option->textRateBonus =
            WidgetKit::Label("RateBonus", bonus->transform(), "", 30, {142, 0}, {70, 44}, {0.75f, 0.3f, 0.1f, 1});
        // The first-purchase badge straddles the card's top edge, above the amount.
        auto* first = UIBuilder::CreateImage("FirstBadge", t, {0.85f, 0.2f, 0.2f, 1});
        first->rectTransform()->Place({0, 1}, {120, 6}, {200, 40});
        first->raycastTarget = false;
        WidgetKit::Label("Text", first->transform(), "1ST BONUS", 24, {0, 0}, {196, 36}, Color::White());
        option->rect1St = first->gameObject();
        auto* buy = WidgetKit::Button("BtnExchange", t, "", "ui/ButtonGreen", {165, 0}, {170, 100}, 36);
        Icon(buy->transform(), "ui/IconGem", {-45, 0}, 44);
        option->textPrice = WidgetKit::Label("Price", buy->transform(), "", 36, {22, 0}, {100, 56}, Color::White());
        option->btnGetCoin = buy;
        // These vectors are parallel: entry i of each belongs to option i. Push to all of them in
        // the same pass, or an option would get another one's coins, price or rate.
        convert->btns.push_back(option);
        convert->coinsGet.push_back(kExchange[i].coins);
        convert->prices.push_back(kExchange[i].gems);
        convert->rateFristPurchase.push_back(kExchange[i].firstBonusPercent);
    }
}

// Makes a bare item button with its shade. No press handler is attached here; the caller stores
// the result in a BuyBoot cell, which has one button for coins and one for video.
ButtonBuyBoot* BuyButton(const std::string& name, engine::Transform* parent, Vec2 pos, const char* sprite) {
    auto* image = UIBuilder::CreateImage(name, parent, Color::White(), sprite);
    image->rectTransform()->SetSize({150, 80}).SetPosition(pos);
    image->gameObject()->AddComponent<engine::Button>();
    auto* b = image->gameObject()->AddComponent<ButtonBuyBoot>();
    b->tBlock = Block(image->transform());
    return b;
}

// Builds one cell per item type. Each cell carries its own BuyBoot, so cells share no state with
// each other.
void BuildItems(engine::Transform* content) {
    WidgetKit::Label("ItemsTitle", content, "ITEMS", 40, {0, 110}, {900, 56}, kInk);
    UIBuilder::CreateRect("BuyItemShop", content)->gameObject()->AddComponent<BuyItemShop>();
    const struct {
        ItemType type;
        const char* icon;
        const char* label;
    } cells[] = {{ItemType::Health, "ui/IconHealth", "HEALTH"},
                 {ItemType::Shield, "ui/IconShield", "SHIELD"},
                 {ItemType::Attack, "ui/IconAttack", "ATTACK"},
                 {ItemType::Weapon, "ui/IconSpeed", "WEAPON"}};
    // Four cells in steps of 420 land at -630, -210, 210 and 630. With a width of 390 the
    // outermost edge is at 825, inside the popup's half width of 920.
    float x = -630;
    for (auto& c : cells) {
        auto* card = Card(std::string("Item") + c.label, content, {x, -25}, {390, 200});
        // The cell's buttons start live when the cell is enabled: build it switched off.
        card->gameObject()->SetActive(false);
        auto* cell = card->gameObject()->AddComponent<BuyBoot>();
        cell->bootType = c.type;
        auto* t = card->transform();
        Icon(t, c.icon, {-140, 45}, 80);
        WidgetKit::Label("Name", t, c.label, 32, {10, 60}, {200, 44}, kInk, engine::TextAnchor::MiddleLeft);
        cell->textCount = WidgetKit::Label("Count", t, "", 30, {10, 20}, {200, 40}, kInk, engine::TextAnchor::MiddleLeft);
        auto* coin = BuyButton("BtnCoin", t, {-90, -50}, "ui/ButtonGreen");
        cell->textPrice = WidgetKit::Label("Price", coin->transform(), "", 32, {15, 0}, {110, 50}, Color::White());
        Icon(coin->transform(), "ui/IconCoin", {-50, 0}, 40);
        // BuyButton made the shade before the price and the icon were added. Moving it to the end
        // draws it over them, so a blocked button is dimmed as a whole.
        coin->tBlock->transform()->SetAsLastSibling();
        cell->btnCoin = coin;
        auto* video = BuyButton("BtnVideo", t, {90, -50}, "ui/ButtonOrange");
        cell->textCountVideo = WidgetKit::Label("CountVideo", video->transform(), "", 32, {15, 0}, {110, 50}, Color::White());
        Icon(video->transform(), "ui/IconVideo", {-50, 0}, 40);
        video->tBlock->transform()->SetAsLastSibling();
        cell->btnVideo = video;
        // Keep this after the item type, texts and buttons are assigned: switching the card on
        // runs BuyBoot::OnEnable, which needs them in place.
        card->gameObject()->SetActive(true);
        x += 420;
    }
}

// Builds the daily video cards from kVideos, then a plain stamina card that has no button and no
// RewardVideo component.
void BuildVideos(engine::Transform* content) {
    WidgetKit::Label("VideosTitle", content, "FREE EVERY DAY", 40, {0, -170}, {900, 56}, kInk);
    float x = -560;
    for (auto& v : kVideos) {
        auto* card = Card(std::string("Video") + Name(v.reward), content, {x, -310}, {520, 190});
        auto* t = card->transform();
        auto* rv = card->gameObject()->AddComponent<RewardVideo>();
        rv->typeReward = v.reward;
        rv->typeVideo = v.video;
        rv->iValue = v.amount;
        Icon(t, v.reward == TypeReward::Gold ? "ui/IconCoin" : "ui/IconGem", {-205, 30}, 70);
        WidgetKit::Label("Label", t, v.label, 30, {-60, 62}, {240, 44}, kInk, engine::TextAnchor::MiddleLeft);
        rv->textValue = WidgetKit::Label("Value", t, "", 44, {-60, 10}, {240, 60}, kInk, engine::TextAnchor::MiddleLeft);
        auto* b = WidgetKit::Button("BtnVideo", t, "", "ui/ButtonOrange", {165, 0}, {170, 110}, 32);
        // RewardVideo listens to the engine button itself, so the inner component is taken from
        // the widget. The exchange options keep the UIButton instead.
        rv->btn = b->GetComponent<engine::Button>();
        Icon(b->transform(), "ui/IconVideo", {-45, 0}, 50);
        auto* count = UIBuilder::CreateRect("Count", b->transform());
        count->SetSize({100, 60}).SetPosition({25, 0});
        // The count and the lock are separate objects, so RewardVideo can switch each of them on
        // its own.
        rv->rectCount = count->gameObject();
        rv->textCountVideo = WidgetKit::Label("Left", count->transform(), "", 36, {0, 0}, {100, 56}, Color::White());
        // Created after the icon and the count, so it already draws over both and needs no
        // reordering. It is left active here, unlike the shade of an item button.
        auto* lock = UIBuilder::CreateImage("Lock", b->transform(), {0.2f, 0.2f, 0.22f, 0.6f});
        lock->rectTransform()->Stretch();
        lock->raycastTarget = false;
        rv->rectLock = lock->gameObject();
        // After the two offers x stands at 560, the slot the stamina card below uses. A third
        // offer would take that slot and push the stamina card to 1120, outside the popup.
        x += 560;
    }
    // Stamina is shown for what it is: nothing in the game uses it, so its video pays nothing and cannot be asked.
    auto* card = Card("VideoStamina", content, {x, -310}, {520, 190});
    WidgetKit::Label("Label", card->transform(), "STAMINA", 30, {0, 50}, {460, 44}, kInk);
    WidgetKit::Label("NotUsed", card->transform(), "Stamina is not used in this game", 28, {0, -20}, {480, 80},
                     {0.45f, 0.4f, 0.35f, 1});
}
}  // namespace

// Only hands over Build as a callback, together with the scene's name and number; no object is
// created by this call. It has to run before the scene can be opened.
void InAppCantro::Register() { engine::SceneManager::Register(Name(SceneName::InApp), int(SceneName::InApp), Build); }

// Puts the controller on the canvas and the three sections into the popup's content, from top to
// bottom. The controller gets just the popup and the exit button; the sections run through their
// own components.
void InAppCantro::Build() {
    auto* canvas = UIBuilder::CreateCanvas("InAppCanvas", PopupBuilder::kSortingOrder);
    auto* cantro = canvas->gameObject()->AddComponent<InAppCantro>();
    PopupParts parts = PopupBuilder::Create("UIShop", canvas->transform(), {1840, 1000}, "SHOP", false);
    cantro->rectGem = parts.popup;
    auto* content = parts.content->transform();
    BuildExchange(content);
    BuildItems(content);
    BuildVideos(content);
    auto* exit = WidgetKit::Button("BtnExit", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
    // Anchored to the frame's top right corner, so the button stays there if the popup size is
    // changed.
    engine::RectTransform::Of(exit)->Place({1, 1}, {-20, -20}, {96, 96});
    cantro->btnExit = exit;
}

}  // namespace game
