// The profile overlay's objects.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/VipMemberData.h"
#include "game/economy/VipWidgets.h"
#include "game/screens/profile/StartCantro.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {
using engine::Color;
using engine::UIBuilder;

namespace {
const Color kInk{0.22f, 0.17f, 0.12f, 1};

// Pins the button to the frame's top right corner, 20 units in on both axes. It comes back without
// an action, so the caller has to register one or pass the button on.
UIButton* CloseButton(engine::RectTransform* frame) {
    auto* close = WidgetKit::Button("BtnClose", frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
    engine::RectTransform::Of(close)->Place({1, 1}, {-20, -20}, {96, 96});
    return close;
}

// Builds the information popup with empty name and level texts and no avatar sprite;
// UIInforPlayer::Show fills them from the saved data on each opening. `cantro` is needed because
// the name and avatar buttons open sibling popups that it holds.
UIInforPlayer* BuildInfor(engine::Transform* root, StartCantro* cantro) {
    PopupParts parts = PopupBuilder::Create("UIInforPlayer", root, {1100, 700}, "PLAYER", false);
    auto* infor = parts.popup->gameObject()->AddComponent<UIInforPlayer>();
    infor->animPop = parts.popup;
    auto* content = parts.content->transform();
    infor->textName = WidgetKit::Label("Name", content, "", 60, {0, 150}, {900, 80}, kInk);
    infor->textName->supportRichText = false;  // the name is the player's own typing, shown as typed
    infor->textLevel = WidgetKit::Label("Level", content, "", 44, {0, 60}, {900, 60}, kInk);
    infor->imgAvatar = UIBuilder::CreateImage("Avatar", content);
    infor->imgAvatar->rectTransform()->SetSize({130, 130}).SetPosition({-400, 150});
    infor->imgAvatar->raycastTarget = false;
    // The player's VIP tier, opposite the avatar: its badge and number.
    auto* vip = UIBuilder::CreateImage("VipBadge", content, Color::White(), VipMemberData::SpritePath(0));
    vip->rectTransform()->SetSize({96, 96}).SetPosition({400, 160});
    vip->raycastTarget = false;
    vip->gameObject()->AddComponent<VipAvatar>()->img = vip;
    // The tier number is read once, while the scene is being built.
    WidgetKit::Label("VipTier", content, "VIP " + std::to_string(VipMemberData::Tier()), 32, {400, 90}, {180, 44}, kInk);
    // Both button callbacks capture this Ref and test it, so a press does nothing once the
    // overlay's controller is gone.
    engine::Ref<StartCantro> self(cantro);
    WidgetKit::Button("BtnChangeName", content, "CHANGE NAME", "ui/ButtonGreen", {-220, -130}, {400, 110}, 40)->Register([self] {
        if (auto* s = self.get()) s->ShowChangeName();
    });
    WidgetKit::Button("BtnAvatar", content, "AVATAR", "ui/ButtonOrange", {220, -130}, {400, 110}, 40)->Register([self] {
        if (auto* s = self.get()) s->ShowAvatar();
    });
    CloseButton(parts.frame)->Register([p = engine::Ref<UIInforPlayer>(infor)] {
        if (auto* x = p.get()) x->Hide();
    });
    return infor;
}

// Builds the avatar popup with its full grid. The buttons get no hero here: AvatarContainer::Awake
// assigns heroes, locks and focus through ButtonSelectAvatar::Setup.
UIAvatarSelect* BuildAvatar(engine::Transform* root) {
    PopupParts parts = PopupBuilder::Create("UIAvatarSelect", root, {1300, 820}, "AVATAR", false);
    auto* popup = parts.popup->gameObject()->AddComponent<UIAvatarSelect>();
    popup->animPop = parts.popup;
    auto* grid = UIBuilder::CreateRect("AvatarContainer", parts.content->transform());
    grid->SetSize({1200, 620}).SetPosition({0, -20});
    auto* container = grid->gameObject()->AddComponent<AvatarContainer>();
    for (int k = 0; k < AvatarContainer::numberCharacter; ++k) {
        // Five columns 220 apart, centred on x = 0, and rows 200 apart going down. For k = 7 the
        // column is 2 and the row is 1, which gives x = -440 + 440 = 0 and y = 200 - 200 = 0. The
        // 15 heroes fill three rows, at y = 200, 0 and -200.
        const float x = -440.f + 220.f * float(k % 5), y = 200.f - 200.f * float(k / 5);
        auto* b = WidgetKit::Button("Avatar" + std::to_string(k), grid->transform(), "", "ui/ButtonOrange", {x, y}, {180, 180});
        auto* a = b->gameObject()->AddComponent<ButtonSelectAvatar>();
        a->btn = b;
        a->imgIcon = UIBuilder::CreateImage("Icon", b->transform());
        a->imgIcon->rectTransform()->SetSize({140, 140});
        // The icon, the lock shade and the ring all lie on the button, so they ignore raycasts and
        // leave the press to it.
        a->imgIcon->raycastTarget = false;
        // A half-transparent black shade over the whole button. The LOCKED label is its child, so
        // switching `tLock` shows or hides both together.
        auto* lock = UIBuilder::CreateImage("Lock", b->transform(), {0, 0, 0, 0.55f});
        lock->rectTransform()->Stretch();
        lock->raycastTarget = false;
        WidgetKit::Label("Text", lock->transform(), "LOCKED", 30, {0, 0}, {170, 50}, Color::White());
        a->tLock = lock->gameObject();
        auto* focus = UIBuilder::CreateImage("Focus", b->transform(), {1, 0.82f, 0.3f, 1}, "ui/Ring");
        // Ten units larger than the 180 button, so the ring reaches 5 units past each edge.
        focus->rectTransform()->SetSize({190, 190});
        focus->raycastTarget = false;
        a->tFocus = focus->gameObject();
        // Added in grid order, so an index in `buttons` is also the cell number, counted from the
        // top left. AvatarContainer relies on this to put owned heroes first.
        container->buttons.emplace_back(a);
    }
    CloseButton(parts.frame)->Register([p = engine::Ref<UIAvatarSelect>(popup)] {
        if (auto* x = p.get()) x->Hide();
    });
    return popup;
}

// Builds one name popup for two uses, the first registration and a later change of name. Each use
// has its own group object with its own button, while the title, the subtitle and the input field
// are shared.
UiRegisterName* BuildName(engine::Transform* root) {
    PopupParts parts = PopupBuilder::Create("UiRegisterName", root, {1100, 700}, "NAME", false);
    auto* name = parts.popup->gameObject()->AddComponent<UiRegisterName>();
    name->animPop = parts.popup;
    name->textTitle = parts.title;
    auto* content = parts.content->transform();
    name->textSub = WidgetKit::Label("Sub", content, "", 40, {0, 170}, {960, 60}, kInk);
    auto* input = UIBuilder::CreateInputField("InputName", content, "Your name");
    engine::RectTransform::Of(input)->SetSize({760, 100}).SetPosition({0, 50});
    // Caps the typed name at 16 characters.
    input->characterLimit = 16;
    name->inputName = input;

    auto* reg = UIBuilder::CreateRect("Register", content);
    // The group fills the content area, so positions inside it are measured as if its children sat
    // directly in the content. The ChangeName group does the same.
    reg->Stretch();
    name->rectRegister = reg->gameObject();
    name->btnConfirm = WidgetKit::Button("BtnConfirm", reg->transform(), "OK", "ui/ButtonGreen", {0, -140}, {360, 110});

    auto* change = UIBuilder::CreateRect("ChangeName", content);
    change->Stretch();
    name->rectChangeName = change->gameObject();
    // Sits at the same spot as BtnConfirm, so the two groups are meant to be shown one at a time;
    // both objects are handed to UiRegisterName for that.
    name->btnChangeName = WidgetKit::Button("BtnPay", change->transform(), "", "ui/ButtonGreen", {0, -140}, {420, 110});
    // The coin is anchored to the button's left edge, and the price label is shifted 40 to the
    // right to leave room for it.
    auto* coin = UIBuilder::CreateImage("Coin", name->btnChangeName->transform(), Color::White(), "ui/IconCoin");
    coin->rectTransform()->Place({0, 0.5f}, {70, 0}, {76, 76});
    coin->raycastTarget = false;
    name->textPrice = WidgetKit::Label("Price", name->btnChangeName->transform(), "", 48, {40, 0}, {260, 80}, Color::White());

    // Unlike in the other two popups, no action is registered here: UiRegisterName receives both
    // the button and its object.
    auto* close = CloseButton(parts.frame);
    name->btnExit = close;
    name->rectExit = close->gameObject();
    return name;
}
}  // namespace

// Name and build position both come from the same enum value, the one ExitScene uses to unload the
// scene and StartGame uses to open it.
void StartCantro::Register() { engine::SceneManager::Register(Name(SceneName::StartGame), int(SceneName::StartGame), Build); }

// The controller is created first because BuildInfor wires its buttons to it. The popups are
// stored in it here, ahead of the delayed ChooseUI call that picks one of them.
void StartCantro::Build() {
    auto* canvas = UIBuilder::CreateCanvas("ProfileCanvas", PopupBuilder::kSortingOrder);
    auto* cantro = canvas->gameObject()->AddComponent<StartCantro>();
    cantro->uIInforPlayer = BuildInfor(canvas->transform(), cantro);
    cantro->uiRegisterName = BuildName(canvas->transform());
    cantro->uiAvatarSelect = BuildAvatar(canvas->transform());
}

}  // namespace game
