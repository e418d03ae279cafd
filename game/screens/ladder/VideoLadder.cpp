// The video reward ladder, its step cells, its controller, its scene and the bot's visit.
#include "game/screens/ladder/VideoLadder.h"

#include <spdlog/spdlog.h>

#include "engine/core/Format.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedUI.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/economy/GiftManager.h"
#include "game/economy/RewardIcons.h"
#include "game/economy/RewardWidgets.h"
#include "game/economy/RollData.h"
#include "game/economy/VideoRewardData.h"
#include "game/screens/bot/ScreensBot.h"
#include "game/screens/heroes/SelectCharacterManager.h"
#include "game/screens/wheel/UISpin.h"
#include "game/services/FBManagerEvent.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/VideoReadyButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

namespace {
/// The trial step.
constexpr size_t kHeroStep = 3;

/// The first of C2..C11 not owned; none when all are owned.
std::optional<int> HeroForTrial() {
    // Ascending order decides the pick: with C2 and C3 unlocked and C4 not, the result is 4,
    // whatever the state of the later heroes.
    for (int n = 2; n <= 11; ++n)
        if (!CharacterData::GetCharacterUnlock("C" + std::to_string(n))) return n;
    // LoadData takes the empty result as a sign to leave the list's own reward in place.
    return std::nullopt;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------- cell

void UIVideoReward::LoadReward(const std::string& ob, int ID, TypeReward t, bool Availaible, bool bd) {
    // Availaible marks the current step and bd a step already paid. With two steps paid, cells 0
    // and 1 show rectDone, cell 2 shows rectLock, and the later cells show neither.
    spdlog::debug("video ladder: step {}_{}_{}", ID, Availaible, bd);
    indexReward = ID;
    engine::Ref<UIVideoReward> self(this);
    if (auto* b = btnVideo.get()) {
        b->Register([self] {
            if (auto* c = self.get()) c->ClickButton();
        });
        // Every cell starts blocked, the current one too. It can open only after ActiveReward has
        // armed its poll, which the manager does once the popup is open.
        b->Block(true);
    }
    WidgetKit::SetActive(rectDone, bd);
    WidgetKit::SetActive(rectLock, Availaible);
    CreateReward(ob, t);
}

void UIVideoReward::CreateReward(const std::string& ob, TypeReward typeReward) {
    // Without a separate anchor the icon hangs directly under the cell.
    auto* where = pos ? pos.get() : transform();
    auto replace = [&](const std::string& path) -> engine::GameObject* {
        // The old icon goes first and the reference is reset, so a failed Instantiate leaves
        // currentGif empty instead of pointing at an object about to be destroyed.
        if (auto* old = currentGif.get()) engine::Destroy(old);
        currentGif.reset();
        auto* go = engine::Instantiate(path, where);
        if (go) currentGif = go;
        return go;
    };
    switch (typeReward) {
        case TypeReward::Gold: {
            auto* go = replace("Video/Gold");
            if (auto* w = go ? go->GetComponent<RollGold>() : nullptr) w->SetGold(ob);
            break;
        }
        case TypeReward::Health:
        case TypeReward::Shield:
        case TypeReward::Attack:
        case TypeReward::Hero: {
            // An icon of the same type is kept and only refilled. A different type, or an icon
            // that no longer exists, leads to a new one. Gold does not take this path and is
            // rebuilt on each call.
            engine::GameObject* go = lateReward == typeReward ? currentGif.get() : nullptr;
            if (!go) go = replace(std::string("Video/") + Name(typeReward));
            FillRewardWidget(go, typeReward, ob);
            break;
        }
        default:
            return;  // no icon (a Gem step pays gems all the same)
    }
    // Remembered for the next call, which compares it with the new type to decide whether the icon
    // can stay.
    lateReward = typeReward;
}

void UIVideoReward::ActiveReward() {
    if (auto* b = btnVideo.get())
        if (auto* poll = b->GetComponent<VideoReadyButton>()) poll->Arm();
}

void UIVideoReward::BlockReward() {
    if (auto* b = btnVideo.get()) {
        // The poll is disarmed before the button is blocked, so it is no longer at work on a step
        // that is finished.
        if (auto* poll = b->GetComponent<VideoReadyButton>()) poll->Disarm();
        b->Block(true);
    }
    WidgetKit::SetActive(rectDone, true);
    WidgetKit::SetActive(rectLock, false);
}

void UIVideoReward::ClickButton() {
    // Blocked until the answer comes, so one step cannot ask for two videos at once. An unwatched
    // video arms the poll again through CallbackVideo.
    if (auto* b = btnVideo.get()) b->Block(true);
    engine::Ref<UIVideoReward> self(this);
    // The placement name carries the 0-based index, so the third cell sends "videoreward_2". The
    // Ref drops the answer if the cell is gone by then.
    RewardedVideo::Show(
        [self](bool watched) {
            if (auto* c = self.get()) c->CallbackVideo(watched);
        },
        "videoreward_" + std::to_string(indexReward));
}

void UIVideoReward::CallbackVideo(bool b) {
    if (!b) {
        spdlog::info("video ladder: the video of step {} was not watched; nothing paid", indexReward);
        ActiveReward();
        return;
    }
    auto* manager = VideoRewardManager::Instance();
    if (!manager) return;
    // This call pays and moves countVideo on, so the marks below have to be set after it. For step
    // 2 the count goes from 2 to 3: 2 < 3 shows rectDone, and 2 == 3 is false, which hides
    // rectLock.
    manager->OnCompleteVideo(indexReward);
    WidgetKit::SetActive(rectDone, indexReward < manager->countVideo);
    WidgetKit::SetActive(rectLock, indexReward == manager->countVideo);
}

// ---------------------------------------------------------------------------------------------------- manager

int VideoRewardManager::ListOfDay(int d) {
    // a is the last multiple of 7 not above d, or 0 below day 8. Day 7 has a = 0 and gives 7, day
    // 8 has a = 7 and gives 1, day 14 has a = 14 and gives 7 through the equality. For d of 0 or
    // more the result stays within 1 to 7.
    const int a = d < 8 ? 0 : (d / 7) * 7;
    return d == a ? 7 : d - a;
}

int VideoRewardManager::CountVideo() { return engine::PlayerPrefs::GetInt(VideoRewardData::kCountVideo, 0); }

void VideoRewardManager::SetCountVideo(int count) {
    // Saved to disk at once, so a paid step is still counted if the game is closed right after it.
    engine::PlayerPrefs::SetInt(VideoRewardData::kCountVideo, count);
    engine::PlayerPrefs::Save();
}

void VideoRewardManager::Awake() {
    if (!instance_) instance_ = this;
    // The number of cells sets the length of the ladder, so rollOptions has to be filled before
    // Awake runs.
    maxReward = int(rollOptions.size());
    // A saved count outside the ladder is pulled into range. The value maxReward itself is valid
    // and means that every step is paid, so code that uses countVideo as an index has to check for
    // it first.
    countVideo = std::clamp(CountVideo(), 0, maxReward);
    countDay = GameData::DayCount();
    LoadData(ListOfDay(countDay));
}

void VideoRewardManager::OnDestroy() {
    // Only the registered manager clears the reference; a second one that is destroyed leaves the
    // first in place.
    if (instance_.get() == this) instance_.reset();
}

// After this call roll has at least maxReward entries, which the indexing here and in
// OnCompleteVideo relies on. A list that fails to load becomes an empty one and is padded; entries
// beyond the last cell are not shown.
void VideoRewardManager::LoadData(int id) {
    lateIDData = id;
    const std::string path = "Video/V" + std::to_string(id);
    auto data = engine::Resources::Load<RollData>(path);
    roll = data ? data->rollsConfig : std::vector<RollConfig>{};  // copied: the cached list stays as loaded
    if (int(roll.size()) < maxReward) {
        spdlog::warn("video ladder: \"{}\" holds {} rewards for {} steps; the missing steps pay nothing", path, roll.size(),
                     maxReward);
        roll.resize(size_t(maxReward));
    }
    // The trial step: the next hero not owned. With every hero owned no trial is given: the step keeps the list's
    // own reward.
    if (roll.size() > kHeroStep)
        if (auto hero = HeroForTrial()) roll[kHeroStep] = {TypeReward::Hero, std::to_string(*hero)};
    // j serves as cell index, list index and step number at once, so the order of rollOptions is
    // the order of the climb.
    for (int j = 0; j < maxReward; ++j)
        if (auto* cell = rollOptions[size_t(j)].get())
            cell->LoadReward(GameData::LoadReward(roll[size_t(j)]), j, roll[size_t(j)].typeReward, j == countVideo,
                             j < countVideo);
}

void VideoRewardManager::ActiveReward() {
    // With all steps paid, countVideo equals maxReward and there is no cell at that index.
    if (countVideo <= maxReward - 1)
        if (auto* cell = rollOptions[size_t(countVideo)].get()) cell->ActiveReward();
}

void VideoRewardManager::OnCompleteVideo(int indexVideo) {
    // A step is paid once: a late answer for a step already paid finds the ladder moved on.
    if (indexVideo != countVideo || countVideo >= maxReward) {
        spdlog::warn("video ladder: step {} answered while step {} is current; nothing paid", indexVideo, countVideo);
        return;
    }
    // Pays from the entry at the old count, so it has to run before countVideo goes up.
    RewardGif(roll[size_t(countVideo)]);
    // With six cells, paying index 4 saves 5 and arms cell 5. Paying index 5 takes the other
    // branch, as there is no cell 6 to arm.
    if (countVideo < maxReward - 1) {
        SetCountVideo(++countVideo);
        if (auto* cell = rollOptions[size_t(countVideo)].get()) cell->ActiveReward();
    } else {
        // The cell is blocked before the increment, because countVideo is no longer a valid index
        // afterwards.
        if (auto* cell = rollOptions[size_t(countVideo)].get()) cell->BlockReward();
        SetCountVideo(++countVideo);
    }
    // The count has already gone up, so the first step posts "VideoReward_1".
    FBManagerEvent::Post("VideoReward_" + std::to_string(countVideo));
}

void VideoRewardManager::RewardGif(const RollConfig& r) {
    spdlog::info("video ladder: step {} pays {} {}", countVideo, Name(r.typeReward), r._data);
    // Text that is not a number becomes 0, which the hero case below refuses as out of range.
    const int amount = int(engine::Parse::Int(r._data).value_or(0));
    auto* gifts = GiftManager::Instance();
    switch (r.typeReward) {
        case TypeReward::Gold:
            CoinManager::Instance()->PurchaseCoin(amount);
            break;
        case TypeReward::Gem:
            CoinManager::Instance()->PurchaseGem(amount, false);
            break;
        case TypeReward::Hero: {
            // A day-long trial through the hero store, of a hero that exists and is not owned.
            const std::string hero = "C" + std::to_string(amount);
            // Ownership is checked again here, because the hero was picked when the list was
            // loaded and may have been unlocked since.
            if (amount < 2 || amount > 11 || CharacterData::GetCharacterUnlock(hero)) {
                spdlog::warn("video ladder: no trial of hero {} (owned or no such hero)", amount);
                break;
            }
            if (gifts) gifts->ShowGiftTry(r, [](bool) {});
            CharacterData::TryCharacter24H(hero);
            // An existing hero screen is told as well, so that it learns of the trial without
            // being opened anew.
            if (auto* select = SelectCharacterManager::Instance()) select->TryHeroReward(amount);
            break;
        }
        case TypeReward::Health:
        case TypeReward::Shield:
        case TypeReward::Attack:
            // Without a GiftManager instance the static Grant gives the reward directly.
            if (gifts)
                gifts->FreeExchange(r, [](bool) {});
            else
                GiftManager::Grant(r._data, r.typeReward, nullptr);
            break;
        // Other types, TypeReward::None among them, pay nothing here, yet OnCompleteVideo still
        // counts the step as climbed.
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------- screen

void VideoCantro::Start() {
    // The waiting cover stays up through the delay and the opening, until OnShow takes it down.
    Manager::ShowWaiting();
    engine::Ref<VideoCantro> self(this);
    if (auto* b = btnExit.get())
        b->Register([self] {
            if (auto* c = self.get()) c->ClickExit();
        });
    TaskUtil::Schedule(
        this,
        [self] {
            if (auto* c = self.get()) c->Show();
        },
        kShowDelay);
}

void VideoCantro::Show() {
    engine::Ref<VideoCantro> self(this);
    auto opened = [self] {
        if (auto* c = self.get()) c->OnShow();
    };
    // OnShow has to run on both paths, since it removes the waiting cover and arms the first
    // button. Without an animator it is called directly.
    if (auto* a = animPop.get())
        a->show(opened);
    else
        opened();
    WidgetKit::PlayUI("UI_Popup_Open");
}

void VideoCantro::OnShow() {
    Manager::HideWaiting();
    // Armed only once the popup is open, so the current step's button stays blocked during the
    // opening animation.
    if (auto* m = VideoRewardManager::Instance()) m->ActiveReward();
}

void VideoCantro::Hide() {
    // A repeated press on the exit button would start the closing and its sound again. The flag is
    // never reset, because the scene is unloaded at the end.
    if (closing_) return;
    closing_ = true;
    WidgetKit::PlayUI("UI_Back");
    engine::Ref<VideoCantro> self(this);
    auto done = [self] {
        if (auto* c = self.get()) c->OnHide();
    };
    if (auto* a = animPop.get())
        a->hide(done);
    else
        done();
}

void VideoCantro::OnHide() {
    // The unload is asked for only while the scene is still loaded, so a scene that has already
    // gone is left alone.
    if (engine::SceneManager::GetSceneByName(Name(SceneName::Video)).IsValid())
        engine::SceneManager::UnloadSceneAsync(int(SceneName::Video));
}

void VideoCantro::Register() {
    engine::SceneManager::Register(Name(SceneName::Video), int(SceneName::Video), Build);
    RewardIcons::RegisterSet("Video/", 150);
}

void VideoCantro::Build() {
    using engine::Color;
    using engine::UIBuilder;
    const Color ink{0.22f, 0.17f, 0.12f, 1};
    engine::World::Batch batch;  // the manager wakes once its cells are in place
    auto* canvas = UIBuilder::CreateCanvas("VideoCanvas", PopupBuilder::kSortingOrder);
    auto* cantro = canvas->gameObject()->AddComponent<VideoCantro>();
    PopupParts parts = PopupBuilder::Create("UIVideoReward", canvas->transform(), {1640, 780}, "VIDEO REWARDS", false);
    cantro->animPop = parts.popup;
    auto* content = parts.content->transform();
    WidgetKit::Label("Hint", content, "Watch a video for each reward, one after another. New rewards every day!", 36,
                     {0, 250}, {1500, 60}, ink);
    auto* cells = UIBuilder::CreateRect("Steps", content);
    cells->SetSize({1500, 440}).SetPosition({0, -50});
    auto* managerGo = engine::GameObject::Create("VideoRewardManager");
    managerGo->transform()->SetParent(canvas->transform(), false);
    std::vector<engine::Ref<UIVideoReward>> steps;
    // The centres run from -625 to 625 in steps of 250. Cards 220 wide leave gaps of 30 and span
    // 1470 of the row's 1500. BotDue repeats the count of six, so both have to change together.
    for (int j = 0; j < 6; ++j) {
        auto* card = UIBuilder::CreateImage("Step" + std::to_string(j), cells->transform(), Color::White(), "ui/ListRow");
        card->rectTransform()->SetSize({220, 400}).SetPosition({-625.f + 250.f * float(j), 0});
        card->raycastTarget = false;
        auto* c = card->gameObject()->AddComponent<UIVideoReward>();
        auto* t = card->transform();
        WidgetKit::Label("Title", t, "STEP " + std::to_string(j + 1), 34, {0, 160}, {210, 50}, ink);
        auto* at = UIBuilder::CreateRect("Pos", t);
        at->SetSize({150, 150}).SetPosition({0, 35});
        c->pos = at->transform();
        auto* b = WidgetKit::Button("BtnVideo", t, "", "ui/ButtonOrange", {0, -130}, {200, 90}, 32);
        WidgetKit::Label("Watch", b->transform(), "WATCH", 30, {24, 0}, {130, 60}, Color::White());
        auto* icon = UIBuilder::CreateImage("VideoIcon", b->transform(), Color::White(), "ui/IconVideo");
        icon->rectTransform()->Place({0, 0.5f}, {34, 0}, {44, 44});
        icon->raycastTarget = false;
        // The poll sits on the button's own object, because ActiveReward and BlockReward look for
        // it there with GetComponent.
        b->gameObject()->AddComponent<VideoReadyButton>()->button = b;
        c->btnVideo = b;
        auto* current = UIBuilder::CreateImage("Current", t, {1, 0.8f, 0.2f, 0.45f});
        current->rectTransform()->Stretch({-8, -8}, {8, 8});
        current->raycastTarget = false;
        // As first sibling the highlight is drawn behind the title, icon and button. In spite of
        // the field's name, rectLock shows this mark of the current step.
        current->transform()->SetAsFirstSibling();
        c->rectLock = current->gameObject();
        // Created last, so it is drawn over the rest of the card. It lets presses through, so a
        // paid step is kept shut by its blocked button and not by this cover.
        auto* done = UIBuilder::CreateImage("Done", t, {0.2f, 0.2f, 0.22f, 0.55f});
        done->rectTransform()->Stretch();
        done->raycastTarget = false;
        WidgetKit::Label("Taken", done->transform(), "DONE", 40, {0, -60}, {200, 60}, Color::White());
        c->rectDone = done->gameObject();
        steps.push_back(c);
    }
    // The manager reads its cells when it is created, after them.
    auto* manager = managerGo->AddComponent<VideoRewardManager>();
    // This has to happen while the batch still holds back Awake, which reads the size of the list.
    for (auto& s : steps) manager->rollOptions.push_back(s);
    manager->rectParent = cells->transform();
    auto* exit = WidgetKit::Button("BtnExit", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
    engine::RectTransform::Of(exit)->Place({1, 1}, {-20, -20}, {96, 96});
    cantro->btnExit = exit;
}

// ---------------------------------------------------------------------------------------------------- bot

bool VideoRewardManager::BotDue() { return CountVideo() < 6; }

engine::Routine VideoRewardManager::BotVisit(ScreensBot&) {
    // If the scene cannot be opened the visit ends here, before anything is pressed.
    if (!Manager::OpenOnTop(SceneName::Video, true)) co_return;
    co_await engine::WaitForSecondsRealtime{1.2f};
    auto* m = Instance();
    if (m && m->countVideo < m->maxReward) {
        // The cell is held by a Ref and the count copied, because the screen may close during the
        // waits below and the manager pointer is not used after them.
        engine::Ref<UIVideoReward> cell = m->rollOptions[size_t(m->countVideo)];
        const int before = m->countVideo;
        // Looks up to 40 times, 0.25 s apart, so the bot gives the video about 10 s to become
        // ready and then leaves without watching.
        for (int look = 0; look < 40 && cell && cell->btnVideo && !cell->btnVideo->btn->interactable; ++look)
            co_await engine::WaitForSecondsRealtime{0.25f};
        if (cell && cell->btnVideo && cell->btnVideo->btn->interactable) {
            spdlog::info("bot: watches the video of ladder step {}", before + 1);
            engine::ScriptedUI::Click(cell->btnVideo->gameObject());
            // A changed saved count shows that the step was paid. The wait ends after 60 looks,
            // about 15 s, if the video was not watched to the end.
            for (int look = 0; look < 60 && CountVideo() == before; ++look) co_await engine::WaitForSecondsRealtime{0.25f};
            // Reward popups may follow one another, so the bot looks every half second and stops
            // at the first look that finds none, or after 20.
            for (int look = 0; look < 20; ++look) {
                co_await engine::WaitForSecondsRealtime{0.5f};
                if (!SpinBot::TakeRewardPopups()) break;
            }
        }
    }
    // Pressed on each path that opened the screen, also when no step was left or no video came, so
    // the bot does not stay on the ladder.
    ScreensBot::Press("BtnExit");
    co_await engine::WaitForSecondsRealtime{1.2f};
}

}  // namespace game
