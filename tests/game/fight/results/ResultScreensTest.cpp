// The result screens of a real campaign fight as the player sees them: every piece inside its panel and clear
// of the others at the usual window sizes (and after a resize), the panels clear of the item bar, the fight HUD
// hidden behind them, and their video buttons after a video that was not watched. Each size leaves a PNG to
// look at in the test output folder.
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdMediation.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/render/RenderDevice.h"
#include "engine/store/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/items/ItemControl.h"
#include "game/economy/CoinManager.h"
#include "game/fight/flow/INFOGAME.h"
#include "game/fight/results/UIContinue.h"
#include "game/fight/results/UILose.h"
#include "game/fight/results/UIWin.h"
#include "game/fighters/view/EffectManager.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/UIToast.h"
#include "game/shell/uikit/VideoReadyButton.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {1024, 768}, {1920, 1080}};

bool Blocked(UIButton* b) { return b && b->block && b->block->activeSelf(); }
bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

engine::RectTransform* RectOf(engine::Component* c) { return c ? engine::RectTransform::Of(c->gameObject()) : nullptr; }

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float eps = 0.5f;  // pixels: edges that touch do not cover each other
    return a.x + eps < b.x + b.w && b.x + eps < a.x + a.w && a.y + eps < b.y + b.h && b.y + eps < a.y + a.h;
}
bool Inside(const engine::Rect& in, const engine::Rect& out) {
    const float eps = 0.5f;
    return in.x >= out.x - eps && in.y >= out.y - eps && in.x + in.w <= out.x + out.w + eps && in.y + in.h <= out.y + out.h + eps;
}
std::string Show(const engine::Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
           std::to_string(int(r.h)) + ")";
}

/// Every piece lies inside the panel, no two pieces cover each other, and the panel's frame is on the screen.
void ExpectLaidOut(const std::string& what, engine::RectTransform* panel, engine::Vec2 screen,
                   const std::vector<std::pair<std::string, engine::RectTransform*>>& pieces) {
    ASSERT_TRUE(panel) << what;
    engine::Rect box = panel->ScreenRect();
    engine::Rect frame = engine::RectTransform::Of(panel->transform()->Parent()->gameObject())->ScreenRect();
    EXPECT_TRUE(Inside(frame, {0, 0, screen.x, screen.y})) << what << ": the frame " << Show(frame) << " leaves the screen";
    for (size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(pieces[i].second) << what << ": " << pieces[i].first;
        engine::Rect a = pieces[i].second->ScreenRect();
        EXPECT_TRUE(Inside(a, box)) << what << ": " << pieces[i].first << " " << Show(a) << " leaves the panel " << Show(box);
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            engine::Rect b = pieces[j].second->ScreenRect();
            EXPECT_FALSE(Overlap(a, b)) << what << ": " << pieces[i].first << " " << Show(a) << " covers "
                                        << pieces[j].first << " " << Show(b);
        }
    }
}

class ResultScreensTest : public FightTest {
protected:
    engine::RenderDevice& Device() { return h.world().GetSystem<engine::RenderDevice>(); }
    /// Ads that fill (or never fill); `outcome` is what a shown video answers.
    void Ads(bool fill, const std::string& outcome = "watched") {
        std::ofstream(h.dataDir() + "/settings.json")
            << nlohmann::json{{"ads", {{"outcome", outcome}, {"countdown", 0.5}, {"loadDelay", 0.1}, {"fillRate", fill ? 1 : 0}}}}
                   .dump();
        engine::Settings::Reload();
    }
    void OpenLevel(int level, Size size, bool videos, const std::string& outcome = "watched") {
        Device().OpenOffscreen(size.w, size.h);
        Ads(videos, outcome);
        SetupGame(h.world());
        TutorialData::SetbStartTutorial(false);
        TutorialData::SetbCompleteStar(true);
        LevelData::SetLevelPlay(level);
        LevelData::CurrentLevel = std::make_shared<LEVEL>(LEVEL{"map1", 1, MODE::Normal, level});
        engine::SceneManager::LoadScene("Main");
        h.Step();
        h.AdvanceSeconds(3.5);  // countdown and doors
    }
    /// What the next rewarded video answers.
    void NextVideo(engine::AdOutcome outcome) {
        auto* ads = engine::FindObjectOfType<engine::AdMediation>();
        ASSERT_TRUE(ads);
        ads->options.outcome = outcome;
    }
    /// Frames until `done` holds (at most `seconds` of real time); whether it did.
    template <class F>
    bool Until(F done, double seconds = 5) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) h.Step();
        return done();
    }
    template <class T>
    T* Screen() {
        auto all = engine::FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }
    engine::RectTransform* Panel(engine::Component* screen) {
        auto* frame = screen->transform()->Find("Frame");
        auto* panel = frame ? frame->Find("Panel") : nullptr;
        return panel ? engine::RectTransform::Of(panel->gameObject()) : nullptr;
    }
    engine::RectTransform* ItemBar() {
        auto* c = engine::FindObjectOfType<ItemControl>();
        return c ? engine::RectTransform::Of(c->gameObject()) : nullptr;
    }
    engine::RectTransform* Child(engine::Component* under, const std::string& path) {
        auto* t = under->transform()->Find(path);
        return t ? engine::RectTransform::Of(t->gameObject()) : nullptr;
    }
    void Shot(const std::string& name, Size size) {
        Device().DrawNextFrame();
        h.Step();
        EXPECT_TRUE(Device().SavePNG(OutputPath(name + "-" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png")));
    }
    void ExpectWinLaidOut(UIWin* win, Size size) {
        const std::string what = "win " + std::to_string(size.w) + "x" + std::to_string(size.h);
        std::vector<std::pair<std::string, engine::RectTransform*>> pieces;
        for (int i = 0; i < 3; ++i) pieces.push_back({"star " + std::to_string(i), RectOf(win->imgStars[i].get())});
        for (int i = 0; i < 3; ++i) pieces.push_back({"row " + std::to_string(i), RectOf(win->startSubs[i].get())});
        pieces.push_back({"star track", win->rectStarTrack.get()});
        pieces.push_back({"coins", RectOf(win->textCoin->transform()->Parent()->gameObject()->transform())});
        pieces.push_back({"experience", RectOf(win->textExp->transform()->Parent()->gameObject()->transform())});
        pieces.push_back({"x2", RectOf(win->btnDoubleCoin.get())});
        pieces.push_back({"replay", RectOf(win->btnReplay.get())});
        pieces.push_back({"next", RectOf(win->btnNext.get())});
        ExpectLaidOut(what, Panel(win), {float(size.w), float(size.h)}, pieces);
        // Inside the offer: "x2" and the doubled coins side by side.
        ExpectLaidOut(what + " x2", RectOf(win->btnDoubleCoin.get()), {float(size.w), float(size.h)},
                      {{"x2 text", Child(win->btnDoubleCoin.get(), "Text")},
                       {"coin", Child(win->btnDoubleCoin.get(), "Icon")},
                       {"amount", RectOf(win->textDoubleCoin.get())}});
        auto* frame = RectOf(Panel(win)->transform()->Parent()->gameObject()->transform());
        ASSERT_TRUE(ItemBar());
        EXPECT_FALSE(Overlap(frame->ScreenRect(), ItemBar()->ScreenRect())) << what << ": the panel covers the item bar";
    }
};

}  // namespace

class ResultScreensAtSize : public ResultScreensTest, public ::testing::WithParamInterface<Size> {};

TEST_P(ResultScreensAtSize, TheWinScreenKeepsItsPiecesInItsPanelAndAResizeLaysItOutAgain) {
    const Size size = GetParam();
    OpenLevel(4, size, true);
    PostEvent(EventID::OnEndGame, "W");
    h.AdvanceSeconds(5);
    auto* win = Screen<UIWin>();
    ASSERT_TRUE(win);
    EXPECT_EQ(win->textCoin->text.rfind('+', 0), 0u);
    EXPECT_EQ(win->textDoubleCoin->text, "+" + CoinManager::Convert(2 * win->_CoinReward));
    ExpectWinLaidOut(win, size);
    Shot("win", size);
    // A window made 800x600 and back lays the screen out as before.
    Device().OnResized(800, 600);
    h.Step(2);
    ExpectWinLaidOut(win, {800, 600});
    Device().OnResized(size.w, size.h);
    h.Step(2);
    ExpectWinLaidOut(win, size);
}

TEST_P(ResultScreensAtSize, TheLoseAndContinueScreensKeepTheirPiecesInTheirPanels) {
    const Size size = GetParam();
    const engine::Vec2 screen{float(size.w), float(size.h)};
    const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
    OpenLevel(2, size, true);
    PostEvent(EventID::OnEndGame, "L");
    ASSERT_TRUE(Until([&] { return Screen<UIContinue>() != nullptr; }, 3));
    auto* offer = Screen<UIContinue>();
    h.AdvanceSeconds(1);  // open, with No shown
    ExpectLaidOut("continue " + at, Panel(offer), screen,
                  {{"seconds", RectOf(offer->textTime.get())},
                   {"gauge", RectOf(offer->imgFill.get())},
                   {"yes", RectOf(offer->btnYes.get())},
                   {"no", RectOf(offer->btnNo.get())}});
    Shot("continue", size);
    offer->ClickNo();
    h.Step(2);
    auto* lose = Screen<UILose>();
    ASSERT_TRUE(lose);
    h.AdvanceSeconds(1);
    ExpectLaidOut("lose " + at, Panel(lose), screen,
                  {{"skip", RectOf(lose->btnSkip.get())},
                   {"replay", RectOf(lose->btnReplay.get())},
                   {"upgrade", RectOf(lose->btnUpgrade.get())},
                   {"heroes", RectOf(lose->btnBuyHero.get())},
                   {"menu", RectOf(lose->btnToMenu.get())},
                   {"star track", lose->rectStarTrack.get()}});
    auto* frame = RectOf(Panel(lose)->transform()->Parent()->gameObject()->transform());
    ASSERT_TRUE(ItemBar());
    EXPECT_FALSE(Overlap(frame->ScreenRect(), ItemBar()->ScreenRect())) << "the lose panel covers the item bar";
    Shot("lose", size);
}

TEST_P(ResultScreensAtSize, TheFightHudKeepsItsPiecesOnScreenAndApart) {
    const Size size = GetParam();
    OpenLevel(2, size, false);
    h.AdvanceSeconds(1.5);
    const char* names[] = {"HealthBar", "EnemyHealthBar", "EnemiesStatus", "LevelLate", "LevelCur", "LevelNext",
                           "BtnPause", "JoystickLeft", "ButtonWeapon", "ButtonSkill"};
    std::vector<std::pair<std::string, engine::Rect>> pieces;
    for (const char* name : names) {
        auto* go = engine::GameObject::Find(name);
        ASSERT_TRUE(go) << name;
        pieces.push_back({name, engine::RectTransform::Of(go)->ScreenRect()});
    }
    ASSERT_TRUE(ItemBar());
    pieces.push_back({"item bar", ItemBar()->ScreenRect()});
    const engine::Rect screen{0, 0, float(size.w), float(size.h)};
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(Inside(pieces[i].second, screen)) << pieces[i].first << " " << Show(pieces[i].second) << " leaves the screen";
        for (size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(Overlap(pieces[i].second, pieces[j].second))
                << pieces[i].first << " " << Show(pieces[i].second) << " covers " << pieces[j].first << " "
                << Show(pieces[j].second);
    }
    Shot("fight", size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResultScreensAtSize, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

TEST_F(ResultScreensTest, TheWinPaysWithoutACoinToastOverItsTitle) {
    OpenLevel(4, {1280, 720}, false);
    ASSERT_TRUE(UIToast::Instance());
    const size_t before = UIToast::Instance()->toasts.size();
    const int coins = CoinManager::Instance()->coin();
    PostEvent(EventID::OnEndGame, "W");
    h.AdvanceSeconds(5);
    auto* win = Screen<UIWin>();
    ASSERT_TRUE(win);
    EXPECT_GT(CoinManager::Instance()->coin(), coins);  // paid at once
    for (size_t i = before; i < UIToast::Instance()->toasts.size(); ++i)
        EXPECT_NE(UIToast::Instance()->toasts[i].type, TypeReward::Gold) << "a coin toast flies over VICTORY";
}

// The double-coin offer after a video that was not watched: blocked while nothing is ready, released again once
// a video is, and a watched retry pays the difference once (a second answer pays nothing).
TEST_F(ResultScreensTest, TheDoubleCoinOfferComesBackAfterAnUnwatchedVideoAndPaysTheDifferenceOnce) {
    OpenLevel(4, {1280, 720}, true);
    PostEvent(EventID::OnEndGame, "W");
    h.AdvanceSeconds(5);
    auto* win = Screen<UIWin>();
    ASSERT_TRUE(win);
    const int reward = win->_CoinReward;
    const int paid = CoinManager::Instance()->coin();
    ASSERT_TRUE(Until([&] { return !Blocked(win->btnDoubleCoin.get()); }));
    NextVideo(engine::AdOutcome::Skipped);
    win->btnDoubleCoin->Click();
    EXPECT_TRUE(Blocked(win->btnDoubleCoin.get()));
    ASSERT_TRUE(Until([&] { return win->videoDouble && win->videoDouble->Waiting(); }));  // answered: not watched
    EXPECT_EQ(CoinManager::Instance()->coin(), paid);
    ASSERT_TRUE(Until([&] { return !Blocked(win->btnDoubleCoin.get()); }));  // the next video is ready
    EXPECT_TRUE(Shown(win->btnDoubleCoin.get()));
    NextVideo(engine::AdOutcome::Watched);
    win->btnDoubleCoin->Click();
    ASSERT_TRUE(Until([&] { return CoinManager::Instance()->coin() != paid; }));
    EXPECT_EQ(CoinManager::Instance()->coin(), paid + reward);
    EXPECT_FALSE(Shown(win->btnDoubleCoin.get()));
    win->CallbackDoubleCoin(true);  // a late second answer
    win->ClickNext();
    EXPECT_EQ(CoinManager::Instance()->coin(), paid + reward);
}

// Yes on the continue offer and a video not watched: No comes back, and its press answers false once and opens
// the lose screen; the countdown never shows more than its whole seconds.
TEST_F(ResultScreensTest, AContinueWhoseVideoWasNotWatchedReleasesNoWhichLeadsToTheLoseScreenOnce) {
    OpenLevel(2, {1280, 720}, true);
    PostEvent(EventID::OnEndGame, "L");
    ASSERT_TRUE(Until([&] { return Screen<UIContinue>() != nullptr; }, 3));
    auto* offer = Screen<UIContinue>();
    EXPECT_EQ(offer->textTime->text, "5");  // its first frame on screen
    std::vector<bool> answers;
    auto inner = offer->cb;
    offer->cb = [&answers, inner](bool b) {
        answers.push_back(b);
        if (inner) inner(b);
    };
    ASSERT_TRUE(Until([&] { return !Blocked(offer->btnYes.get()); }, 1));
    for (int i = 0; i < 20; ++i) {
        EXPECT_NE(offer->textTime->text, "6");
        h.Step();
    }
    NextVideo(engine::AdOutcome::Skipped);
    offer->btnYes->Click();
    EXPECT_TRUE(Blocked(offer->btnNo.get()));
    ASSERT_TRUE(Until([&] { return !Blocked(offer->btnNo.get()); }));
    EXPECT_TRUE(Shown(offer->btnNo.get()));
    h.AdvanceSeconds(6);  // the countdown is over for good: the offer waits
    ASSERT_EQ(Screen<UIContinue>(), offer);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(Screen<UILose>());
    offer->btnNo->Click();
    h.Step(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(Screen<UIContinue>());
    EXPECT_TRUE(Screen<UILose>());
}

// The fight's end hides the whole fight HUD (item bar and weapon buttons with it) behind the result screens; a
// continue brings it back.
TEST_F(ResultScreensTest, TheResultScreensHideTheWholeFightHudAndAContinueBringsItBack) {
    OpenLevel(2, {1280, 720}, true);
    auto* hud = ItemBar() ? ItemBar()->GetComponentInParent<engine::Canvas>() : nullptr;
    ASSERT_TRUE(hud);
    auto* weapon = engine::GameObject::Find("ButtonWeapon");
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->GetComponentInParent<engine::Canvas>(), hud);
    EXPECT_TRUE(hud->isActiveAndEnabled());
    PostEvent(EventID::OnEndGame, "L");
    ASSERT_TRUE(Until([&] { return Screen<UIContinue>() != nullptr; }, 3));
    EXPECT_FALSE(hud->isActiveAndEnabled());
    EXPECT_TRUE(ItemBar()->gameObject()->activeInHierarchy());  // hidden, not stopped
    NextVideo(engine::AdOutcome::Watched);
    Screen<UIContinue>()->btnYes->Click();
    ASSERT_TRUE(Until([&] { return Screen<UIContinue>() == nullptr; }));
    EXPECT_TRUE(hud->isActiveAndEnabled());
    PostEvent(EventID::OnEndGame, "L");
    ASSERT_TRUE(Until([&] { return Screen<UILose>() != nullptr; }));
    EXPECT_FALSE(hud->isActiveAndEnabled());
}

// The win effect bursts inside the camera's view wherever the camera has gone.
TEST_F(ResultScreensTest, TheWinEffectBurstsWhereTheCameraLooks) {
    OpenLevel(2, {1280, 720}, false);
    auto* camera = engine::Camera::main();
    auto* fx = EffectManager::Instance.get();
    ASSERT_TRUE(camera && fx);
    for (float x : {-9.f, 0.f, 9.f}) {
        camera->transform()->SetPosition({x, camera->transform()->Position().y + 0.5f});
        fx->CreateEffectWin();
        auto* anchor = fx->posGreen.get();
        ASSERT_TRUE(anchor && anchor->ChildCount() > 0);
        engine::Vec2 at = anchor->GetChild(anchor->ChildCount() - 1)->Position();  // the newest burst
        engine::Vec2 view = camera->transform()->Position();
        const float halfH = camera->orthographicSize, halfW = halfH * 1280.f / 720.f;
        EXPECT_LT(std::fabs(at.x - view.x), halfW * 0.5f) << "camera at " << x;
        EXPECT_LT(std::fabs(at.y - view.y), halfH * 0.5f) << "camera at " << x;
        h.Step();
    }
}

// The weapon button shows disabled with its label until a weapon is near; the swing button keeps its label
// through its cool-down and lights up again after it.
TEST_F(ResultScreensTest, TheWeaponAndSwingButtonsKeepTheirLabelsWhileUnusable) {
    OpenLevel(2, {1280, 720}, false);
    auto* weapon = engine::GameObject::Find("ButtonWeapon");
    auto* swing = engine::GameObject::Find("ButtonSkill");
    ASSERT_TRUE(weapon && swing);
    auto shown = [](engine::GameObject* button, const char* child) {
        auto* t = button->transform()->Find(child);
        return t && t->gameObject()->activeInHierarchy();
    };
    auto label = [](engine::GameObject* button) {
        auto* t = button->transform()->Find("Text");
        auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text && text->gameObject()->activeInHierarchy() && text->color.a > 0.5f ? text->text : std::string();
    };
    EXPECT_EQ(label(weapon), "WEAPON");
    EXPECT_FALSE(shown(weapon, "Active"));  // no weapon near: the dim face
    EXPECT_EQ(label(swing), "SWING");
    EXPECT_TRUE(shown(swing, "Active"));
    swing->GetComponent<engine::Button>()->onClick.Invoke();
    h.Step();
    EXPECT_FALSE(shown(swing, "Active"));  // cooling down
    EXPECT_EQ(label(swing), "SWING");
    h.AdvanceSeconds(3.5);
    EXPECT_FALSE(shown(swing, "Active")) << engine::Time::timeScale;
    EXPECT_TRUE(Until([&] { return shown(swing, "Active"); }, 3)) << engine::Time::timeScale;  // 4 s of game time
}

// Two requests in a row on the game's one ads service: the second, asked while the first video runs, answers
// "not watched" at once (no screen waits for an answer that never comes); the first answers when it ends.
TEST_F(ResultScreensTest, AVideoAskedWhileAnotherRunsAnswersNotWatchedAtOnce) {
    OpenLevel(2, {1280, 720}, true);
    ASSERT_TRUE(Until([] { return RewardedVideo::Ready(); }));
    std::vector<std::string> heard;
    RewardedVideo::Show([&heard](bool b) { heard.push_back(std::string("first ") + (b ? "watched" : "not watched")); }, "a");
    RewardedVideo::Show([&heard](bool b) { heard.push_back(std::string("second ") + (b ? "watched" : "not watched")); }, "b");
    EXPECT_EQ(heard, std::vector<std::string>{"second not watched"});
    ASSERT_TRUE(Until([&heard] { return heard.size() == 2; }));
    EXPECT_EQ(heard.back(), "first watched");
    h.AdvanceSeconds(1);
    EXPECT_EQ(heard.size(), 2u);  // each heard once
}
