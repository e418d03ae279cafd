// The menu's wallet counters, VIP badge and reward managers.
#include "game/economy/MenuWallet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/GiftManager.h"
#include "game/economy/UpdateCoin.h"
#include "game/economy/VipContainer.h"
#include "game/economy/VipWidgets.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// Puts the economy's objects into the menu scene in one pass: a "Rewards" object with the tier
// keeper and the GiftManager, a counter on the given coin text, then a gem counter and a VIP
// button on the canvas. The counters share one component, told apart by its Type. Pressing the VIP
// button goes through UserVipManager, which is given the badge and the HUD root.
void MenuWallet::Attach(engine::Transform* root, engine::Text* coinText, engine::Transform* hud) {
    using engine::Color;
    using engine::UIBuilder;
    engine::World::Batch batch;
    // The keepers first: the badge and the progress expect a live tier keeper when they start.
    auto* keepers = engine::GameObject::Create("Rewards");
    keepers->AddComponent<VipContainer>();
    // GiftManager::PopupRoot picks the first child of "Rewards", so this object has to stay the
    // first one; without it popups would be made under the manager itself.
    auto* popups = engine::GameObject::Create("Popups");
    popups->transform()->SetParent(keepers->transform(), false);
    keepers->AddComponent<GiftManager>();

    if (coinText && coinText->transform()->Parent()) {
        auto* counter = coinText->transform()->Parent()->gameObject()->AddComponent<UpdateCoin>();
        counter->Type = TypePurchase::Coin;
        counter->textCoin = coinText;
    }
    // A null canvas ends the work here, with the keepers and the coin counter already in place.
    if (!root) return;
    const Color ink{1, 0.95f, 0.8f, 1};
    auto* gems = UIBuilder::CreateImage("GemCounter", root, {0.04f, 0.05f, 0.08f, 0.8f});
    gems->rectTransform()->Place({1, 1}, {-750, -45}, {330, 100});
    auto* gemIcon = UIBuilder::CreateImage("Icon", gems->transform(), Color::White(), "ui/IconGem");
    gemIcon->rectTransform()->Place({0, 0.5f}, {50, 0}, {80, 80});
    gemIcon->raycastTarget = false;
    auto* gemCounter = gems->gameObject()->AddComponent<UpdateCoin>();
    gemCounter->Type = TypePurchase::Gem;
    gemCounter->textCoin =
        WidgetKit::Label("Gems", gems->transform(), "0", 46, {10, 0}, {200, 70}, ink, engine::TextAnchor::MiddleRight);

    // The VIP badge under the player badge: the tier, and the VIP screen when pressed.
    auto* vipButton = WidgetKit::Button("BtnVip", root, "", "ui/ButtonOrange", {0, 0}, {260, 100});
    engine::RectTransform::Of(vipButton)->Place({0, 1}, {40, -190}, {260, 100});
    auto* badge = vipButton->gameObject()->AddComponent<UIUserVip>();
    auto* img = UIBuilder::CreateImage("Badge", vipButton->transform(), Color::White(), "Image/Uservip/VIP0");
    img->rectTransform()->Place({0, 0.5f}, {15, 0}, {80, 80});
    // The picture lies on top of the button; taking no raycasts, it lets a press on it reach the
    // button.
    img->raycastTarget = false;
    badge->imgPreview = img;
    badge->textTier = WidgetKit::Label("Tier", vipButton->transform(), "VIP 0", 42, {45, 0}, {160, 70}, Color::White());
    auto* manager = vipButton->gameObject()->AddComponent<UserVipManager>();
    manager->uIUserVip = badge;
    manager->rectHUD = hud;
    // The handler keeps a Ref, not the raw pointer, so a press after the manager is destroyed does
    // nothing.
    engine::Ref<UserVipManager> self(manager);
    vipButton->Register([self] {
        if (auto* m = self.get()) m->ShowMemberShip();
    });
}

}  // namespace game
