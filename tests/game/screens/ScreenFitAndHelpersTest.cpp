// The menu's screens with their helpers: the hero screen fitted to wide windows, the new-hero popup's light and
// its delayed way on (real time, also while the game is paused), and the upgrade screen's stat info popup.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/VipMemberData.h"
#include "game/screens/heroes/CardPopups.h"
#include "game/screens/heroes/CardSelectCharacterManager.h"
#include "game/screens/heroes/HeroScreen.h"
#include "game/screens/heroes/SelectCharacterManager.h"
#include "game/screens/upgrade/UpgradeHeroManager.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/uikit/AnimED.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/ScreenFix.h"
#include "support/LayoutCheck.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::ShellGame;

namespace {
// Accepts null, so a failed lookup counts as not shown. An object under an inactive parent counts
// as hidden too, even when it is active itself.
bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }

/// The layout problems on screen, only those of objects under `within` when one is named.
std::string Problems(int w, int h, const std::string& within = "") {
    std::string out;
    // The slash after the name limits the match to objects below it: HeroScreen does not pick up a
    // neighbour called HeroScreenExtra. The problems come back as one text, so a failed comparison
    // with the empty string prints them.
    for (auto& p : testkit::LayoutProblems({float(w), float(h)}))
        if (within.empty() || p.find(within + "/") != std::string::npos) out += p + "\n";
    return out;
}

/// Restores the game clock's speed whatever the test did with it.
struct TimeScaleGuard {
    // A destructor also runs when a failed ASSERT leaves the test early; otherwise a stopped clock
    // would carry over into the tests that follow.
    ~TimeScaleGuard() { engine::Time::timeScale = 1; }
};
}  // namespace

TEST(HeroScreenFit, WideWindowsShrinkTheHeroAndDetailPanelsAndTheScreenStillReadsWell) {
    // The first two sizes are 16:9 and keep full scale. From 2:1 on the panels shrink as the
    // window gets wider, and 2560x1080 is the one case where width and height shrink by different
    // amounts.
    const struct {
        int w, h;
        engine::Vec2 scale;
    } cases[] = {
        {1280, 720, {1, 1}},      {1920, 1080, {1, 1}},        {2160, 1080, {0.95f, 0.95f}},
        {2340, 1080, {0.93f, 0.93f}}, {2560, 1080, {0.9f, 0.85f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ShellGame g(c.w, c.h);
        g.LaunchToQuietMenu();
        g.Click(ShellGame::Find("BtnHeroes"));
        g.s.h.Step(60);
        auto* fix = engine::FindObjectOfType<ScreenFix>();
        ASSERT_TRUE(fix);
        ASSERT_TRUE(fix->rectChar && fix->rectBottom);
        EXPECT_EQ(fix->rectChar->gameObject()->name, "CharPanel");
        for (auto* panel : {fix->rectChar.get(), fix->rectBottom.get()}) {
            EXPECT_NEAR(panel->LocalScale().x, c.scale.x, 1e-4f) << panel->gameObject()->name;
            EXPECT_NEAR(panel->LocalScale().y, c.scale.y, 1e-4f) << panel->gameObject()->name;
        }
        // The shrunk panels stay in the window and clear of the buttons and the title along the top.
        auto* screen = engine::FindObjectOfType<HeroScreen>();
        ASSERT_TRUE(screen && screen->panel);
        // Finds an object by its path below the hero screen's panel. ASSERT cannot be used in a
        // lambda that returns a value, so a missing object is reported with EXPECT and yields an
        // empty rectangle, which then fails the width check below.
        auto rect = [screen](const char* path) {
            auto* t = screen->panel->transform()->Find(path);
            EXPECT_TRUE(t) << path;
            return t ? engine::RectTransform::Of(t->gameObject())->ScreenRect() : engine::Rect{};
        };
        // Two rectangles are apart when a gap separates them along at least one axis. One pixel of
        // overlap is allowed for rounding: an edge ending at 150 is still clear of one starting at
        // 149, but not of one starting at 148.
        auto apart = [](const engine::Rect& a, const engine::Rect& b) {
            return a.x + a.w <= b.x + 1 || b.x + b.w <= a.x + 1 || a.y + a.h <= b.y + 1 || b.y + b.h <= a.y + 1;
        };
        for (const char* inPanel : {"CharPanel/PreviewFrame", "CharPanel/Markers", "InfoPanel/Name", "InfoPanel/Owned"}) {
            const engine::Rect r = rect(inPanel);
            EXPECT_TRUE(r.w > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= c.w && r.y + r.h <= c.h) << inPanel << " leaves the window";
            for (const char* top : {"BtnList", "BtnCards", "BtnClose", "Title"})
                EXPECT_TRUE(apart(r, rect(top))) << inPanel << " covers " << top;
        }
        // The paging still works from inside the shrunk panel.
        auto* prev = ShellGame::Find("BtnPrev");
        ASSERT_TRUE(Shown(prev));
        const int before = SelectCharacterManager::Instance()->currentID;
        g.Click(prev);
        g.s.h.Step(30);
        // Asks only for a change of hero, which leaves open where paging back from the first one
        // leads.
        EXPECT_NE(SelectCharacterManager::Instance()->currentID, before);
        // The menu under it is laid out for 16:9 and wider windows are shorter: the hero screen must fit them.
        EXPECT_EQ(Problems(c.w, c.h, "HeroScreen"), "");
        g.s.Snapshot("heroes_fit_" + std::to_string(c.w) + "x" + std::to_string(c.h));
    }
}

TEST(NewHeroPopup, TheWayOnShowsAfterItsDelayInRealTimeAndTheLightBlinks) {
    // The same frame counts must hold at normal speed, while paused and at quarter speed, which
    // proves that the delay ignores the game clock.
    for (float scale : {1.f, 0.f, 0.25f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        // Declared before the game and so destroyed after it: the speed is reset once the game of
        // this round is gone.
        TimeScaleGuard restore;
        ShellGame g;
        g.LaunchToQuietMenu();
        g.Click(ShellGame::Find("BtnHeroes"));
        g.Click(ShellGame::Find("BtnCards"));
        auto* cards = CardSelectCharacterManager::Instance();
        ASSERT_TRUE(cards);
        // The cards get ready at normal speed, for at most 600 frames. The time scale changes only
        // afterwards, so it affects the popup and not the way to it.
        for (int f = 0; f < 600 && cards->bWaitting; ++f) g.s.h.Step();
        g.s.h.Step(30);
        ASSERT_FALSE(CharacterData::GetCharacterUnlock("C5"));
        engine::Time::timeScale = scale;
        cards->UnlockCharacterDaily(5);
        auto* show = engine::FindObjectOfType<UICharacterShow>();
        ASSERT_TRUE(show && show->btnOk);
        auto* ok = show->btnOk->gameObject();
        auto* glow = show->rectShow ? show->rectShow->transform()->Find("Glow") : nullptr;
        ASSERT_TRUE(glow);
        auto* light = glow->gameObject()->GetComponent<engine::Image>();
        bool lit = false, dark = false;
        for (int f = 0; f < 48; ++f) {  // 0.8 s
            g.s.h.Step();
            EXPECT_FALSE(Shown(ok)) << "frame " << f;
            // Blinking switches the image on and off while its object stays active, so frames with
            // a hidden object are left out. The conditional picks which of the two flags to set;
            // both must be set by the end.
            if (Shown(glow->gameObject())) (light->enabled ? lit : dark) = true;
        }
        // With the 48 frames before, this makes 54, or 0.9 s at 60 frames a second. The button
        // must therefore appear after 0.8 s and no later than 0.9 s.
        g.s.h.Step(6);  // 0.9 s
        EXPECT_TRUE(Shown(ok));
        EXPECT_TRUE(lit && dark) << "the light did not blink";
        EXPECT_EQ(Problems(1280, 720, "UICharacterShow"), "");  // the carousel parks cards off screen
        g.Click(ok);
        // Closing has to run in real time as well, since at time scale 0 the popup would otherwise
        // stay open.
        g.s.h.AdvanceSeconds(1.5);
        EXPECT_FALSE(Shown(show->gameObject()));
        EXPECT_TRUE(CharacterData::GetCharacterUnlock("C5"));
    }
}

TEST(UpgradeInfo, TheInfoButtonOpensTheStatsPopupAndItsOkClosesItAtBothSizes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ShellGame g(w, h);
        g.LaunchToQuietMenu();
        g.Click(ShellGame::Find("BtnHeroes"));
        g.Click(ShellGame::Find("BtnStats"));
        ASSERT_TRUE(g.RunUntilLoaded("Upgrade"));
        g.s.h.Step(60);
        // The argument makes the search include inactive objects. The popup is still hidden here,
        // so a plain search would miss it.
        auto* info = engine::FindObjectOfType<InfoUI>(true);
        ASSERT_TRUE(info);
        EXPECT_FALSE(Shown(info->gameObject()));
        // Cross-multiplying compares the shape with 16:9 in whole numbers. 1280x720 gives 11520 on
        // both sides and is not wide; 2560x1080 gives 23040 against 17280 and is.
        const bool wide = w * 9 > h * 16;  // the screen under the popup is laid out for 16:9
        if (!wide) {
            EXPECT_EQ(Problems(w, h), "");
        }
        g.Click(ShellGame::Find("BtnStatInfo"));
        g.s.h.AdvanceSeconds(1);
        EXPECT_TRUE(Shown(info->gameObject()));
        EXPECT_TRUE(Shown(ShellGame::Find("BtnInfoOk")));
        // In a wide window only the popup itself is checked; otherwise the whole screen with the
        // popup open is.
        EXPECT_EQ(Problems(w, h, wide ? "UIStatInfo" : ""), "");
        g.s.Snapshot("upgrade_info_" + std::to_string(w) + "x" + std::to_string(h));
        g.Click(ShellGame::Find("BtnInfoOk"));
        g.s.h.AdvanceSeconds(1);
        // The pointer found at the start is used to the end, so closing must hide the popup and
        // not destroy it.
        EXPECT_FALSE(Shown(info->gameObject()));
        // It opens again.
        g.Click(ShellGame::Find("BtnStatInfo"));
        g.s.h.AdvanceSeconds(1);
        EXPECT_TRUE(Shown(info->gameObject()));
    }
}
