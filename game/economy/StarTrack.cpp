// The daily star track, its markers, its bar and its template.
#include "game/economy/StarTrack.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/GiftManager.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/VideoReadyButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// ---------------------------------------------------------------------------------------------------- bar

void TotalStar::UpdateStar(float ratio, const std::string& cur, const std::string& total, bool effect) {
    // Both images take the new ratio at once, so the flash covers exactly the filled part of the
    // bar when it is switched on.
    if (auto* i = imgFill.get()) i->fillAmount = ratio;
    if (auto* i = imgEffect.get()) i->fillAmount = ratio;
    WidgetKit::SetText(textCurrent, cur);
    WidgetKit::SetText(textTotal, "/" + total);
    if (!effect) return;
    // A flash still running is stopped first; its timer would otherwise switch the new flash off
    // early.
    if (flash_) StopCoroutine(flash_);
    if (auto* i = imgEffect.get()) i->enabled = true;
    engine::Ref<TotalStar> self(this);
    flash_ = TaskUtil::Schedule(
        this,
        [self] {
            if (auto* t = self.get())
                if (auto* i = t->imgEffect.get()) i->enabled = false;
        },
        kFlash);
}

// ---------------------------------------------------------------------------------------------------- markers

void GifTarget::Start() {
    engine::Ref<GifTarget> self(this);
    if (auto* b = btn.get())
        b->Register([self] {
            if (auto* t = self.get())
                if (t->_showGif) t->_showGif(t->ID);
        });
    // Draws the marker from its current fields, so Setup may run before or after Start: a marker
    // already set up keeps its state, and one not yet set up shows as closed and not reached.
    Sync();
}

void GifTarget::Setup(std::function<void(int)> cb, bool opened, int index, bool reached, int count) {
    _showGif = std::move(cb);
    rewarded = opened;
    ID = index;
    bUnloked = reached;
    WidgetKit::SetText(textStar, std::to_string(count));
    Sync();
}

void GifTarget::Sync() {
    // An opened marker takes no more clicks. Opened and reached are separate facts, so each has
    // its own pair of looks, and one of each pair is visible.
    if (auto* b = btn.get()) b->Block(rewarded);
    WidgetKit::SetActive(rects[0], !rewarded);
    WidgetKit::SetActive(rects[1], rewarded);
    WidgetKit::SetActive(stars[0], bUnloked);
    WidgetKit::SetActive(stars[1], !bUnloked);
}

// ---------------------------------------------------------------------------------------------------- track

void GifDropDailyManager::SetStar(AddStarS s) {
    // The last target is the length of the whole track, so targetStars has to stay in ascending
    // order.
    numberStar = targetStars.back();
    bAvailableGif = GameData::GetDailyGifRewarded();
    // Once the track is marked complete, further stars are neither counted nor saved. SyncOff
    // draws the full bar instead and can still open a marker that was reached but not opened.
    if (bAvailableGif) {
        SyncOff(s);
        return;
    }
    // Adds to the saved count, not to the currentStar field, so every call builds on what is
    // stored. With 6 stars saved and 1 added the result is 7, which reaches marker 1. A negative
    // star count adds nothing.
    currentStar = float(GameData::GetStarGif() + std::max(0, s.star));
    if (currentStar >= numberStar) {
        bAvailableGif = true;
        // This call still finishes the normal way, with the flash; the next one finds the flag set
        // and goes through SyncOff.
        GameData::SetDailyGifRewarded(true);
    }
    GameData::SetStarGif(int(currentStar));
    if (auto* bar = toltalStar.get())
        bar->UpdateStar(std::min(1.f, currentStar / numberStar), std::to_string(int(currentStar)),
                        std::to_string(int(numberStar)), true);
    // Both arrays must be fresh before ShowCardGift, which reads them to choose a marker.
    // SetTarget comes last because ShowCardGift may just have marked one as opened.
    for (size_t k = 0; k < targetStars.size(); ++k) {
        bGifRewared[k] = GameData::GetGifRewarded("mrk" + std::to_string(k));
        bUnlocked[k] = currentStar >= targetStars[k];
    }
    if (s.bLate) ShowCardGift();
    SetTarget();
}

void GifDropDailyManager::SyncOff(AddStarS s) {
    // Taking the full length as the count makes every marker compare as reached, whatever number
    // is saved.
    currentStar = numberStar;
    if (auto* bar = toltalStar.get()) bar->UpdateStar(1, std::to_string(int(numberStar)), std::to_string(int(numberStar)), false);
    for (size_t k = 0; k < targetStars.size(); ++k) {
        bGifRewared[k] = GameData::GetGifRewarded("mrk" + std::to_string(k));
        bUnlocked[k] = currentStar >= targetStars[k];
    }
    if (s.bLate) ShowCardGift();
    SetTarget();
}

void GifDropDailyManager::ShowCardGift() {
    // Runs from the highest marker down and opens at most one per call. With 13 stars and markers
    // 1 and 2 both unopened, marker 2 opens now and marker 1 waits for the next call that has
    // bLate set.
    for (int k = int(targetStars.size()) - 1; k >= 0; --k) {
        if (!bUnlocked[size_t(k)] || bGifRewared[size_t(k)]) continue;
        bGifRewared[size_t(k)] = true;
        // Saved before the delay starts, so another call within kWheelDelay does not choose the
        // same marker again.
        GameData::SetGifRewarded("mrk" + std::to_string(k), true);
        spdlog::info("star track: marker {} ({} stars) opens the free wheel", k, int(targetStars[size_t(k)]));
        Manager::ShowWaiting();
        // Stands for the waiting cover this track has put up: Busy reports it, and OnDestroy uses
        // it to take the cover down if the screen goes first.
        wheelDue_ = true;
        engine::Ref<GifDropDailyManager> self(this);
        TaskUtil::Schedule(
            this,
            [self] {
                if (auto* t = self.get()) t->wheelDue_ = false;
                if (auto* gifts = GiftManager::Instance())
                    gifts->CreateSpin(true);
                else
                    spdlog::warn("star track: no reward manager here; the free wheel does not open");
                // Reached with or without a reward manager, so the cover is lifted even when no
                // wheel can open.
                Manager::HideWaiting();
            },
            kWheelDelay);
        return;
    }
}

void GifDropDailyManager::SetTarget() {
    engine::Ref<GifDropDailyManager> self(this);
    auto click = [self](int id) {
        if (auto* t = self.get()) t->ClickGift(id);
    };
    for (size_t k = 0; k < gifsTarget.size(); ++k) {
        auto* marker = gifsTarget[k].get();
        if (!marker) continue;
        marker->Setup(click, bGifRewared[k], int(k), bUnlocked[k], int(targetStars[k]));
        // The x position is the marker's share of the track: 7 / 25 * 396.8 is about 111, and the
        // last marker lands on 396.8, the bar's right end.
        engine::RectTransform::Of(marker->gameObject())->SetPosition({targetStars[k] / numberStar * rangeX, 0});
    }
}

void GifDropDailyManager::Start() {
    started_ = true;
    engine::Ref<GifDropDailyManager> self(this);
    if (auto* b = btnAddStar.get()) {
        b->Register([self] {
            if (auto* t = self.get()) t->AddTarget();
        });
        // The button starts blocked and is released by Update once a video is ready.
        b->Block(true);
    }
    // A complete track does not poll, so its video button stays blocked.
    polling_ = !GameData::GetDailyGifRewarded();
}

void GifDropDailyManager::Update() {
    // Polling ends at the first ready video, which makes later frames return here at once.
    if (!polling_ || !RewardedVideo::Ready()) return;
    polling_ = false;
    if (auto* b = btnAddStar.get()) b->Block(false);
}

void GifDropDailyManager::AddTarget() {
    // Blocking the button and ending the polling before the video starts keeps Update from
    // releasing the button while it plays, so a second tap cannot start another.
    if (auto* b = btnAddStar.get()) b->Block(true);
    polling_ = false;
    engine::Ref<GifDropDailyManager> self(this);
    RewardedVideo::Show(
        [self](bool watched) {
            if (auto* t = self.get()) t->CallbackVideo(watched);
        },
        "addstar");
}

void GifDropDailyManager::CallbackVideo(bool watched) {
    if (!watched) {
        spdlog::info("star track: the video was not watched; no star");
        // Polling resumes, so the button comes back when the next video is ready, unless the track
        // has been completed meanwhile.
        polling_ = !GameData::GetDailyGifRewarded();
        return;
    }
    SetStar({1, true});  // the button stays blocked: one video star per showing
}

void GifDropDailyManager::AddWonStars(int stars) {
    engine::Ref<GifDropDailyManager> self(this);
    for (int i = 0; i < stars; ++i) {
        const bool last = i == stars - 1;
        // Three stars are added after 0.25, 0.5 and 0.75 seconds; zero or fewer schedule nothing.
        // bLate is set on the last one alone: going from 6 to 9 stars lights the marker at 7 with
        // the first star, but its wheel opens after the third.
        TaskUtil::Schedule(
            this,
            [self, last] {
                if (auto* t = self.get()) t->SetStar({1, last});
            },
            kStarStep * float(i + 1));
    }
}

bool GifDropDailyManager::Busy() {
    for (auto* track : engine::FindObjectsOfType<GifDropDailyManager>(true))
        if (track->wheelDue_) return true;
    auto* gifts = GiftManager::Instance();
    // Children count as open popups only when the popups have a root of their own. When that root
    // is the manager's own transform, its children are not taken as a sign of a popup.
    return gifts && gifts->PopupRoot() != gifts->transform() && gifts->PopupRoot()->ChildCount() > 0;
}

void GifDropDailyManager::OnDestroy() {
    // A wheel that was due goes with the screen; its cover must not stay.
    if (wheelDue_) Manager::HideWaiting();
}

void GifDropDailyManager::Show() { gameObject()->SetActive(true); }

namespace {
/// The free wheel needs a reward manager on the screen: one is made beside the track where there is none.
void BringRewards(engine::Transform* popupRoot) {
    // A manager already present is reused, so the screen does not get a second one.
    if (GiftManager::Instance()) return;
    auto* rewards = engine::GameObject::Create("Rewards");
    engine::GameObject::Create("Popups")->transform()->SetParent(rewards->transform(), false);
    rewards->transform()->SetParent(popupRoot, false);
    rewards->AddComponent<GiftManager>();
}
}  // namespace

GifDropDailyManager* GifDropDailyManager::AttachTo(engine::Transform* popupRoot) {
    auto* frameT = popupRoot ? popupRoot->Find("Frame") : nullptr;
    auto* panelT = frameT ? frameT->Find("Panel") : nullptr;
    if (!frameT || !panelT) {
        spdlog::warn("star track: the result screen has no popup frame; no track");
        return nullptr;
    }
    // A screen that keeps a row for the track ("StarTrack" in its panel) gets the track in that row.
    if (auto* row = panelT->Find("StarTrack")) {
        auto* go = engine::Instantiate(kTemplate, row);
        auto* track = go ? go->GetComponent<GifDropDailyManager>() : nullptr;
        if (!track) return nullptr;
        engine::RectTransform::Of(go)->Stretch();
        BringRewards(popupRoot);
        // Adding 0 stars draws the saved count, and bLate false keeps a wheel from opening while
        // the screen is still being put together.
        track->SetStar({0, false});
        go->SetActive(false);
        return track;
    }
    // The frame grows so that the band fits below the lowest thing the panel shows (which may reach past the
    // panel's own edge); it stays centred, and the panel keeps its size and its place under the title.
    auto* frame = engine::RectTransform::Of(frameT->gameObject());
    auto* panel = engine::RectTransform::Of(panelT->gameObject());
    const float height = frame->sizeDelta.y;
    // Takes the panel as stretched over the frame, with offsetMin measured from the frame's bottom
    // and offsetMax from its top. With height 660 and offsets 40 and -120 the panel spans 40 to
    // 540, so its middle is 290.
    const float panelMiddle = (panel->offsetMin().y + height + panel->offsetMax().y) / 2;  // from the frame's bottom
    float lowest = panel->offsetMin().y;
    for (int i = 0; i < panelT->ChildCount(); ++i) {
        auto* child = panelT->GetChild(i);
        auto* rt = engine::RectTransform::Of(child->gameObject());
        // Only active children anchored at the panel's mid-height count, because the next step
        // measures their position from that middle.
        if (!rt || !child->gameObject()->activeSelf() || rt->anchorMin.y != 0.5f || rt->anchorMax.y != 0.5f) continue;
        // The child's bottom edge, measured from the frame's bottom: with the middle at 290, a
        // child at y -200, 100 high with pivot 0.5, reaches down to 40.
        lowest = std::min(lowest, panelMiddle + rt->anchoredPosition.y - rt->sizeDelta.y * rt->pivot.y);
    }
    // Something as low as 40 makes the frame grow by 80; when the lowest edge is already at 120 or
    // more, nothing grows.
    const float grow = std::max(0.f, kBand - lowest);
    frame->SetSize(frame->sizeDelta + engine::Vec2{0, grow});
    // Only the bottom offset moves up, by as much as the frame grew, so the panel's height is
    // unchanged. With a growth of 80 the panel from the example spans 120 to 620 in a frame of
    // 740, still 500 high.
    panel->SetOffsets(panel->offsetMin() + engine::Vec2{0, grow}, panel->offsetMax());
    auto* go = engine::Instantiate(kTemplate, frameT);
    auto* track = go ? go->GetComponent<GifDropDailyManager>() : nullptr;
    if (!track) return nullptr;
    engine::RectTransform::Of(go)->Place({0.5f, 0}, {0, 30}, {860, 60});  // its bottom edge 30 units up
    BringRewards(popupRoot);
    track->SetStar({0, false});
    go->SetActive(false);
    return track;
}

// ---------------------------------------------------------------------------------------------------- template

namespace {
using engine::Color;
using engine::UIBuilder;

const Color kInk{0.22f, 0.17f, 0.12f, 1};

engine::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& sprite, engine::Vec2 pos,
                       engine::Vec2 size, Color color = Color::White()) {
    auto* img = UIBuilder::CreateImage(name, parent, color, sprite);
    img->rectTransform()->SetSize(size).SetPosition(pos);
    // Decorations take no pointer hits, so the pictures on a button do not catch its taps.
    img->raycastTarget = false;
    return img;
}

engine::GameObject* BuildTrack() {
    engine::World::Batch batch;
    auto* root = UIBuilder::CreateRect("UIStar", nullptr);
    root->SetSize({860, 60});
    auto* track = root->gameObject()->AddComponent<GifDropDailyManager>();
    auto* t = root->transform();
    auto* back = UIBuilder::CreateImage("Back", t, {0.93f, 0.87f, 0.74f, 1});
    back->rectTransform()->Stretch();
    back->raycastTarget = false;

    // The count: a star with "7" and "/25".
    Picture("StarIcon", t, "ui/Star", {-400, 0}, {46, 46});
    auto* bar = root->gameObject()->AddComponent<TotalStar>();
    bar->textCurrent = WidgetKit::Label("Current", t, "0", 32, {-348, 0}, {50, 44}, kInk, engine::TextAnchor::MiddleRight);
    bar->textTotal = WidgetKit::Label("Total", t, "/25", 24, {-298, -2}, {52, 36}, kInk, engine::TextAnchor::MiddleLeft);

    // The bar and its markers: 396.8 units long, drawn 1.2 times larger.
    auto* holder = UIBuilder::CreateRect("Bar", t);
    // The width has to equal rangeX, from which SetTarget computes the marker positions. Fill and
    // markers are children of this holder, so the 1.2 scale applies to both and they stay aligned.
    holder->SetSize({396.8f, 20}).SetPosition({20, -8});
    holder->transform()->SetLocalScale({1.2f, 1.2f});
    Picture("Track", holder->transform(), "", {0, 0}, {396.8f, 14}, {0.55f, 0.45f, 0.35f, 1});
    auto* fill = Picture("Fill", holder->transform(), "", {0, 0}, {396.8f, 14}, {0.98f, 0.75f, 0.15f, 1});
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    auto* flash = Picture("Flash", holder->transform(), "", {0, 0}, {396.8f, 14}, {1, 1, 0.8f, 0.8f});
    flash->type = engine::Image::Type::Filled;
    flash->fillMethod = engine::Image::FillMethod::Horizontal;
    // Off until UpdateStar asks for an effect.
    flash->enabled = false;
    bar->imgFill = fill;
    bar->imgEffect = flash;
    track->toltalStar = bar;
    auto* marks = UIBuilder::CreateRect("Markers", holder->transform());
    // A point of no size at the middle of the bar's left edge, so a marker's x counts from the
    // start of the bar.
    marks->SetAnchors({0, 0.5f}, {0, 0.5f}).SetSize({0, 0}).SetPosition({0, 0});
    track->markers = marks->transform();
    // The count must match the five entries of gifsTarget and targetStars. The zero positions and
    // empty counts are placeholders until SetTarget runs.
    for (int k = 0; k < 5; ++k) {
        auto* b = WidgetKit::Button("Marker" + std::to_string(k), marks->transform(), "", "ui/Circle", {0, 0}, {26, 26});
        auto* m = b->gameObject()->AddComponent<GifTarget>();
        m->btn = b;
        auto* mt = b->transform();
        // The two looks of each pair lie on the same spot; Sync decides which one shows.
        m->stars[0] = Picture("Reached", mt, "ui/Star", {0, 0}, {22, 22})->gameObject();
        m->stars[1] = Picture("NotReached", mt, "ui/Star", {0, 0}, {22, 22}, {0.45f, 0.45f, 0.45f, 1})->gameObject();
        m->rects[0] = Picture("Closed", mt, "ui/Dot", {11, 9}, {9, 9}, {0.9f, 0.3f, 0.2f, 1})->gameObject();
        m->rects[1] = Picture("Opened", mt, "ui/Dot", {11, 9}, {9, 9}, {0.5f, 0.5f, 0.5f, 1})->gameObject();
        m->textStar = WidgetKit::Label("Count", mt, "", 14, {0, 21}, {30, 16}, kInk);
        track->gifsTarget[size_t(k)] = m;
    }

    // One star for a video.
    track->btnAddStar = WidgetKit::Button("BtnAddStar", t, "", "ui/ButtonOrange", {360, 0}, {130, 52}, 30);
    WidgetKit::Label("Plus", track->btnAddStar->transform(), "+1", 30, {20, 0}, {70, 44}, Color::White());
    Picture("VideoIcon", track->btnAddStar->transform(), "ui/IconVideo", {-30, 0}, {34, 34});
    return root->gameObject();
}
}  // namespace

// Registers the building function under the name AttachTo instantiates, so this has to run before
// the first AttachTo.
void GifDropDailyManager::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplate, BuildTrack); }

}  // namespace game
