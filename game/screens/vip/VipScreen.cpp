// The VIP screen: its scene and controller.
#include "game/screens/vip/VipScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/VipContainer.h"
#include "game/economy/VipMemberData.h"
#include "game/economy/VipWidgets.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/ScrollBarCustomByMrk.h"
#include "game/shell/uikit/ScrollCustomByMrk.h"
#include "game/shell/uikit/ScrollViewLimit.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// Build assigns btnClose only after adding this component, so the click handler is registered
// here. Without a button the rest of the opening still runs.
void VipScreen::Start() {
    engine::Ref<VipScreen> self(this);
    if (auto* b = btnClose.get())
        b->Register([self] {
            if (auto* p = self.get()) p->Close();
        });
    Manager::HideWaiting();
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Popup_Open");
}

// Does nothing for a human player: it is the bot's visit, which drags the cards once and then
// closes the screen.
void VipScreen::Update() {
    if (!AutoPlay::bEnabled || closed_) return;
    // Unscaled time keeps the bot's clock running even when game time is slowed or stopped.
    botLook_ += engine::Time::unscaledDeltaTime;
    // BotDrag must stay on the left of &&. It advances the drag by one step per call, and with the
    // operands swapped the drag would not begin before kBotLook had passed.
    if (BotDrag() && botLook_ >= kBotLook) Close();
}

// Plays one step of a drag per frame and returns true once it is over. If kBotDragMoves were 10,
// step 0 would press, steps 1 to 10 would move by tenths, step 10 would also release, and the next
// call would return true at step 11.
bool VipScreen::BotDrag() {
    if (botDragStep_ > kBotDragMoves) return true;
    if (botLook_ < kBotDragAt) return false;
    auto* list = cards.get();
    if (!list || !list->gameObject()->activeInHierarchy()) {
        // With no visible list the drag is marked as finished, so that the bot can still close the
        // screen.
        botDragStep_ = kBotDragMoves + 1;
        return true;
    }
    // From the row's centre leftwards by half its window: past the far end, where the row holds.
    auto* rect = engine::RectTransform::Of(list);
    const auto corners = rect->ScreenCorners();
    // Both ends are worked out anew on each call from the list's current place on screen. A list
    // 1880 wide and centred at 960 gives a drag from 960 to 20.
    const engine::Vec2 from = rect->ScreenCenter(), to = from - engine::Vec2{(corners[1].x - corners[0].x) / 2, 0};
    if (botDragStep_ == 0) {
        spdlog::info("bot: drags the VIP cards");
        // The pointer moves first so that the press lands on the row's centre, not where the
        // pointer was last.
        engine::Input::InjectPointerMove(from);
        engine::Input::InjectPointerDown(from);
    } else {
        // The casts matter: integer division would give 0 until the last step. There the fraction
        // is 1, so the pointer has reached `to` before it is released.
        engine::Input::InjectPointerMove(from + (to - from) * (float(botDragStep_) / float(kBotDragMoves)));
        if (botDragStep_ == kBotDragMoves) engine::Input::InjectPointerUp(to);
    }
    // Counts the releasing step too, which takes the counter past kBotDragMoves, the finished
    // state. That call still returns false, so the screen closes on a later frame than the
    // release.
    ++botDragStep_;
    return false;
}

// Both the button and the bot end here. Unloading is asynchronous, so more calls may arrive before
// the scene is gone; closed_ makes them do nothing, sound included.
void VipScreen::Close() {
    if (closed_) return;
    closed_ = true;
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Back");
    engine::SceneManager::UnloadSceneAsync(Name(SceneName::Vip));
}

// Opens the VIP screen once per component, after kDelay seconds with the bot switched on.
void VipBotVisit::Update() {
    if (done_ || !AutoPlay::bEnabled) return;
    // Time is added only after the check above, so seconds spent with the bot off do not count
    // towards the delay.
    if ((waited_ += engine::Time::unscaledDeltaTime) < kDelay) return;
    done_ = true;
    spdlog::info("bot: visits the VIP screen");
    VipContainer::ShowScene();
}

namespace {
using engine::Color;
using engine::UIBuilder;
using engine::Vec2;

const Color kInk{0.22f, 0.17f, 0.12f, 1};
const Color kLight{1, 0.95f, 0.8f, 1};

// Makes a tier's badge at 96 by 96 and returns it, so a caller can resize it as Card does.
engine::Image* Badge(const std::string& name, engine::Transform* parent, int tier, Vec2 pos) {
    auto* img = UIBuilder::CreateImage(name, parent, Color::White(), VipMemberData::SpritePath(tier));
    img->rectTransform()->SetSize({96, 96}).SetPosition(pos);
    img->raycastTarget = false;
    return img;
}

/// The progress row: this tier's badge, the bar, the next tier's badge, and the figures beneath.
void Progress(engine::Transform* root) {
    auto* row = UIBuilder::CreateRect("Progress", root);
    row->Place({0.5f, 1}, {0, -200}, {1200, 150});
    auto* member = row->gameObject()->AddComponent<MemberInApp>();
    // Tiers 0 and 1 are starting pictures; MemberInApp keeps both images so they can be changed to
    // the player's tiers.
    member->imgStart = Badge("Start", row->transform(), 0, {-520, 20});
    member->imgEnd = Badge("End", row->transform(), 1, {520, 20});
    auto* info = UIBuilder::CreateRect("Info", row->transform());
    info->Stretch();
    // Info groups the bar and the figures but not the badges, so hiding it leaves the two badges
    // in view.
    member->rectInfo = info->gameObject();
    auto* track = UIBuilder::CreateImage("Track", info->transform(), {0.1f, 0.1f, 0.14f, 0.9f});
    track->rectTransform()->SetSize({860, 44}).SetPosition({0, 20});
    track->raycastTarget = false;
    auto* fill = UIBuilder::CreateImage("Fill", track->transform(), {1, 0.75f, 0.2f, 1});
    fill->rectTransform()->Stretch({4, 4}, {-4, -4});
    // The bar grows through its fill amount, not its width, so the inset of 4 on each side holds
    // at any progress.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    member->imgFill = fill;
    // The three figures stand edge to edge: -430 to -10, -10 to 250 and 250 to 410.
    member->textProcess = WidgetKit::Label("Process", info->transform(), "", 36, {-220, -40}, {420, 50}, kLight);
    member->textBuy = WidgetKit::Label("Buy", info->transform(), "", 36, {120, -40}, {260, 50}, {1, 0.8f, 0.3f, 1});
    member->textVip = WidgetKit::Label("Next", info->transform(), "", 36, {330, -40}, {160, 50}, kLight);
}

void Hint(engine::Transform* root) {
    auto* rect = UIBuilder::CreateRect("DailyVip", root);
    rect->Place({0.5f, 1}, {0, -330}, {1200, 80});
    auto* hint = rect->gameObject()->AddComponent<DailyVip>();
    // rectVip is the object DailyVip itself sits on, so switching it off switches off the
    // component as well.
    hint->rectVip = rect->gameObject();
    auto* img = UIBuilder::CreateImage("Next", rect->transform(), Color::White(), VipMemberData::SpritePath(1));
    img->rectTransform()->SetSize({70, 70}).SetPosition({-440, 0});
    img->raycastTarget = false;
    hint->imgVip = img;
    hint->textSub =
        WidgetKit::Label("Text", rect->transform(), "", 38, {60, 0}, {900, 70}, kLight, engine::TextAnchor::MiddleLeft);
}

// The row of tier cards: wider than its window, so a drag slides it sideways, clamped at both ends; the thin bar
// under it shows where the row is while the finger is down on it.
constexpr float kCardW = 420, kCardH = 600, kCardGap = 24, kRowPad = 12;
constexpr float kRowViewW = 1880, kRowTop = -420;
constexpr float kTrackW = 720, kTrackH = 10, kHandleW = 240;

// Builds the card of tier `id`, with x as its centre in the row. VipMember receives the id and the
// two empty texts for the perks and the price.
void Card(engine::Transform* parent, int id, float x) {
    auto* frame = UIBuilder::CreateImage("VIP" + std::to_string(id), parent, Color::White(), "ui/PopupFrame");
    frame->rectTransform()->SetSize({kCardW, kCardH}).SetPosition({x, 0});
    // Neither the frame nor the Buy image takes the pointer, so a drag can start anywhere on a
    // card and reach the list behind it.
    frame->raycastTarget = false;
    auto* card = frame->gameObject()->AddComponent<VipMember>();
    card->id = id;
    Badge("Badge", frame->transform(), id, {-140, 245})->rectTransform()->SetSize({90, 90});
    WidgetKit::Label("Title", frame->transform(), "VIP " + std::to_string(id), 46, {40, 245}, {240, 70}, kInk);
    card->textSub =
        WidgetKit::Label("Perks", frame->transform(), "", 19, {0, -15}, {384, 430}, kInk, engine::TextAnchor::UpperLeft);
    // Small type and tight lines make room for the perks: their box runs from 200 down to -230,
    // between the title ending at 210 and Buy starting at -233.
    card->textSub->lineSpacing = 0.8f;
    auto* buy = UIBuilder::CreateImage("Buy", frame->transform(), Color::White(), "ui/ButtonGreen");
    buy->rectTransform()->SetSize({240, 60}).SetPosition({0, -263});
    buy->raycastTarget = false;
    card->textBuy = WidgetKit::Label("Text", buy->transform(), "", 34, {0, 0}, {230, 56}, Color::White());
}

/// The cards in a horizontal list with its clamped container and custom bar; returns the list's link to the bar.
ScrollCustomByMrk* Cards(engine::Transform* root) {
    const int count = VipMemberData::kTopTier;
    // Padding at both ends, the cards, and one gap fewer than cards. Five cards, for example, give
    // 24 + 2100 + 96 = 2220.
    const float rowW = 2 * kRowPad + float(count) * kCardW + float(count - 1) * kCardGap;
    auto* list = UIBuilder::CreateScrollView("Cards", root, true, false);
    // Made invisible but kept, since the list needs an image to catch the pointer.
    list->GetComponent<engine::Image>()->color = Color::Clear();
    engine::RectTransform::Of(list)->Place({0.5f, 1}, {0, kRowTop}, {kRowViewW, kCardH});
    auto* row = list->content.get();
    row->SetSize({rowW, 0});
    // Tiers start at 1, as tier 0 has no card. In a row of five the first centre is at -1110 + 12
    // + 210 = -888 and each next one is 444 further right.
    for (int id = 1; id <= count; ++id)
        Card(row->transform(), id, -rowW / 2 + kRowPad + kCardW / 2 + float(id - 1) * (kCardW + kCardGap));
    // Held between showing the first card at the left edge and the last one at the right edge.
    auto* limit = list->gameObject()->AddComponent<ScrollViewLimit>();
    limit->rectContainer = row;
    limit->bY = false;
    // A row of 2220 may slide 340 to the left. If the cards fit the window, min becomes 0 like max
    // and the row cannot move.
    limit->min = std::min(0.f, kRowViewW - rowW);
    limit->max = 0;

    auto* track = UIBuilder::CreateImage("CardsBar", root, {0, 0, 0, 0.45f});
    track->rectTransform()->Place({0.5f, 1}, {0, kRowTop - kCardH - 14}, {kTrackW, kTrackH});
    track->raycastTarget = false;
    auto* handle = UIBuilder::CreateImage("Handle", track->transform(), {1, 0.82f, 0.3f, 1});
    // Anchor and pivot are both at the left end, so the handle's x is its distance from the start
    // of the track: 0 to 480, as set in the bar's min and max.
    handle->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f}).SetPivot({0, 0.5f}).SetSize({kHandleW, kTrackH}).SetPosition({0, 0});
    handle->raycastTarget = false;
    auto* bar = track->gameObject()->AddComponent<ScrollBarCustomByMrk>();
    bar->content = handle->rectTransform();
    bar->min = 0;
    bar->max = kTrackW - kHandleW;
    // Sits on the list's own object, which lets BotDrag get the list's rectangle from the link
    // returned here.
    auto* link = list->gameObject()->AddComponent<ScrollCustomByMrk>();
    link->scrollBar = bar;
    return link;
}

void Build() {
    // Opened without the menu's keeper: one of its own, made first, since the progress reads it when it wakes.
    if (!VipContainer::Instance()) engine::GameObject::Create("VipContainer")->AddComponent<VipContainer>();
    auto* canvas = UIBuilder::CreateCanvas("VipCanvas", 200);
    auto* root = canvas->transform();
    UIBuilder::CreateBlocker("Backdrop", root, {0.05f, 0.06f, 0.1f, 0.96f});
    auto* screen = canvas->gameObject()->AddComponent<VipScreen>();
    canvas->gameObject()->AddComponent<UIVipMember>();
    auto* title = WidgetKit::Label("Title", root, "VIP MEMBERSHIP", 64, {0, 0}, {900, 90}, {1, 0.82f, 0.3f, 1});
    title->rectTransform()->Place({0.5f, 1}, {0, -70}, {900, 90});
    screen->btnClose = WidgetKit::Button("BtnClose", root, "X", "ui/ButtonClose", {0, 0}, {96, 96}, 46);
    engine::RectTransform::Of(screen->btnClose.get())->Place({1, 1}, {-40, -40}, {96, 96});
    Progress(root);
    Hint(root);
    screen->cards = Cards(root);
}
}  // namespace

// Close unloads the scene by this same name, so the two must stay in step.
void VipScreen::Register() { engine::SceneManager::Register(Name(SceneName::Vip), int(SceneName::Vip), Build); }

}  // namespace game
