// The reward and VIP popups' templates, laid out in code on the shared popup frame.
#include "game/economy/RewardTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/RewardPopups.h"
#include "game/economy/RewardWidgets.h"
#include "game/economy/VipWidgets.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

namespace {
using engine::Color;
using engine::UIBuilder;
using engine::Vec2;

// Builds the reward and VIP popups and the widgets shown inside the reward ones, and registers a
// builder for each under its resource path. A popup builder creates the shared frame, adds the
// popup's behaviour to the frame's object, lays out the content and stores the parts in the
// behaviour's fields, which is how the behaviour finds its buttons, labels and animator. Amount
// and hero widgets are templates of their own, created under a popup's `pos` when it is filled.
// Register has to run before the first popup is opened.
const Color kInk{0.22f, 0.17f, 0.12f, 1};

/// The icon of an amount reward.
const char* IconOf(TypeReward t) {
    switch (t) {
        case TypeReward::Gold:
            return "ui/IconCoin";
        case TypeReward::Gem:
            return "ui/IconGem";
        case TypeReward::Exp:
            return "ui/Star";
        case TypeReward::Health:
            return "ui/IconHealth";
        case TypeReward::Shield:
            return "ui/IconShield";
        case TypeReward::Attack:
            return "ui/IconAttack";
        default:
            return "ui/Circle";
    }
}

// Keeps the sprite's proportions inside `size` and takes no raycasts, so a picture never catches a
// press meant for a button.
engine::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& sprite, Vec2 pos, Vec2 size) {
    auto* img = UIBuilder::CreateImage(name, parent, Color::White(), sprite);
    img->rectTransform()->SetSize(size).SetPosition(pos);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

/// An amount widget: the icon over "+amount", 260 x 260 at `pos`.
engine::GameObject* AmountWidget(TypeReward t, Vec2 pos, bool doubled) {
    engine::World::Batch batch;
    auto* root = UIBuilder::CreateRect(std::string("Roll") + Name(t), nullptr);
    root->SetSize({260, 260}).SetPosition(pos);
    Picture("Icon", root->transform(), IconOf(t), {0, 40}, {150, 150});
    auto* w = root->gameObject()->AddComponent<RollGold>();
    // "+0" is only the starting text; the popups replace it through SetGold.
    w->textCoin = WidgetKit::Label("Amount", root->transform(), "+0", 54, {0, -85}, {260, 70}, kInk);
    // Adds only the "x2" tag. The amount is not doubled here: UIFreeExchange::Show passes text
    // that is already doubled. The tag's centre at {85, 105} makes it reach 5 units past the right
    // edge and 3 past the top of the 260-unit square.
    if (doubled) {
        auto* tag = UIBuilder::CreateImage("Double", root->transform(), Color::White(), "ui/ButtonOrange");
        tag->rectTransform()->SetSize({100, 56}).SetPosition({85, 105});
        tag->raycastTarget = false;
        WidgetKit::Label("x2", tag->transform(), "x2", 40, {0, 0}, {100, 56}, Color::White());
    }
    return root->gameObject();
}

// Used by the gift popups alone, since the free exchange draws no hero. It starts with a circle
// and an empty name, and LoadReward calls Setup with the hero number.
engine::GameObject* HeroWidget() {
    engine::World::Batch batch;
    auto* root = UIBuilder::CreateRect("RollHero", nullptr);
    root->SetSize({360, 300});
    auto* w = root->gameObject()->AddComponent<RollSkin>();
    w->imgPreview = Picture("Figure", root->transform(), "ui/Circle", {0, 30}, {200, 200});
    w->textSub = WidgetKit::Label("Name", root->transform(), "", 48, {0, -120}, {360, 60}, kInk);
    return root->gameObject();
}

// Both gift kinds share one layout and one behaviour. Besides the object name and title, `trial`
// only sets bTry, which makes ClickOK skip the grant.
engine::GameObject* GiftPopup(bool trial) {
    engine::World::Batch batch;
    PopupParts parts =
        PopupBuilder::Create(trial ? "UIGiftTry" : "UIGift", nullptr, {900, 640}, trial ? "TRY IT" : "REWARD", true);
    auto* root = parts.popup->gameObject();
    auto* gift = root->AddComponent<UIGift>();
    gift->bTry = trial;
    // With the animator set, OK is released when the opening ends, and closing goes through hide()
    // instead of destroying the object directly.
    gift->animPop = parts.popup;
    auto* content = parts.content->transform();
    auto* pos = UIBuilder::CreateRect("Reward", content);
    // The reward area spans y from -100 to 200 and the OK button from -230 to -120, which leaves a
    // gap of 20. A taller area or a lower centre would run into the button.
    pos->SetSize({400, 300}).SetPosition({0, 50});
    gift->pos = pos->transform();
    gift->btnOK = WidgetKit::Button("BtnOK", content, "OK", "ui/ButtonGreen", {0, -175}, {300, 110});
    return root;
}

engine::GameObject* FreeExchangePopup() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UIFreeExchange", nullptr, {1000, 700}, "FREE REWARD", true);
    auto* root = parts.popup->gameObject();
    auto* popup = root->AddComponent<UIFreeExchange>();
    popup->animPop = parts.popup;
    auto* content = parts.content->transform();
    auto* pos = UIBuilder::CreateRect("Rewards", content);
    // Room for two widgets side by side: at x = -200 and 200, each 260 wide, they cover -330 to
    // -70 and 70 to 330. The buttons at -210 and 210 put each choice under its reward.
    pos->SetSize({800, 300}).SetPosition({0, 70});
    popup->pos = pos->transform();
    popup->btnNo = WidgetKit::Button("BtnNo", content, "TAKE", "ui/ButtonGreen", {-210, -190}, {340, 110});
    // The leading spaces push "x2" to the right, clear of the video icon, which covers 35 to 105
    // units from the button's left edge.
    popup->btnYes = WidgetKit::Button("BtnYes", content, "   x2", "ui/ButtonOrange", {210, -190}, {340, 110});
    auto* icon = UIBuilder::CreateImage("VideoIcon", popup->btnYes->transform(), Color::White(), "ui/IconVideo");
    icon->rectTransform()->Place({0, 0.5f}, {70, 0}, {70, 70});
    icon->raycastTarget = false;
    // Sits on the button's own object and needs `button` set. The popup disarms it when the video
    // starts and arms it again if the video was not watched.
    popup->videoReady = popup->btnYes->gameObject()->AddComponent<VideoReadyButton>();
    popup->videoReady->button = popup->btnYes;
    return root;
}

engine::GameObject* VipUnlockPopup() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UIVipUnlock", nullptr, {900, 640}, "VIP UNLOCKED", true);
    auto* root = parts.popup->gameObject();
    auto* popup = root->AddComponent<UIVipUnlock>();
    popup->animPop = parts.popup;
    auto* content = parts.content->transform();
    // The VIP 1 badge and the empty label are starting values; both are stored in the behaviour,
    // as the tier is not known while the template is built.
    popup->imgVip = Picture("Badge", content, "Image/Uservip/VIP1", {0, 80}, {180, 180});
    popup->textVip = WidgetKit::Label("Tier", content, "", 50, {0, -55}, {800, 70}, kInk);
    popup->btnOK = WidgetKit::Button("BtnOK", content, "OK", "ui/ButtonGreen", {0, -175}, {300, 110});
    return root;
}

engine::GameObject* VipRewardPopup() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UIVipReward", nullptr, {900, 640}, "VIP GIFT", true);
    auto* root = parts.popup->gameObject();
    auto* popup = root->AddComponent<UIVipReward>();
    popup->animPop = parts.popup;
    auto* content = parts.content->transform();
    popup->textVip = WidgetKit::Label("Tier", content, "VIP 0", 50, {0, 150}, {800, 70}, kInk);
    // The gem picture is fixed, so no field keeps it, unlike the tier and value labels.
    Picture("Gem", content, "ui/IconGem", {0, 30}, {150, 150});
    popup->textValue = WidgetKit::Label("Value", content, "+0", 56, {0, -75}, {800, 70}, kInk);
    popup->btnOK = WidgetKit::Button("BtnOK", content, "OK", "ui/ButtonGreen", {0, -175}, {300, 110});
    return root;
}
}  // namespace

void RewardTemplates::Register() {
    using engine::Resources;
    // These paths must match GiftManager's template constants. Builders take no arguments, so the
    // lambdas bind the gift kind.
    Resources::RegisterTemplate("Gift/UIGift", [] { return GiftPopup(false); });
    Resources::RegisterTemplate("Gift/UIGiftTry", [] { return GiftPopup(true); });
    Resources::RegisterTemplate("Gift/Hero", HeroWidget);
    // The types here mirror those the popups have a widget name for, apart from Hero, registered
    // above. A new amount type has to be added in both places, or its popup finds no widget.
    for (TypeReward t :
         {TypeReward::Gold, TypeReward::Gem, TypeReward::Exp, TypeReward::Health, TypeReward::Shield, TypeReward::Attack}) {
        const std::string name = Name(t);
        // For Gold the three paths are "Gift/Gold", "UIFreeExchange/cGold" and
        // "UIFreeExchange/nGold". `t` is captured by value because the loop variable is gone by
        // the time a popup is opened.
        Resources::RegisterTemplate(UIGift::pathPrefix + name, [t] { return AmountWidget(t, {0, 0}, false); });
        // The brackets join "c" to the std::string first; the prefix is a plain char pointer and
        // cannot be added to a literal. The offsets -200 and 200 keep the two widgets apart under
        // their shared parent.
        Resources::RegisterTemplate(UIFreeExchange::pathPrefix + ("c" + name), [t] { return AmountWidget(t, {-200, 0}, false); });
        Resources::RegisterTemplate(UIFreeExchange::pathPrefix + ("n" + name), [t] { return AmountWidget(t, {200, 0}, true); });
    }
    Resources::RegisterTemplate("UIFreeExchange/UIFreeExchange", FreeExchangePopup);
    Resources::RegisterTemplate("UI/UIVipUnlock", VipUnlockPopup);
    Resources::RegisterTemplate("UI/UIVipReward", VipRewardPopup);
}

}  // namespace game
