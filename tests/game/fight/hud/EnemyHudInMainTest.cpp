// The enemy HUD in the Main fight at three window shapes: every piece of the fight screen's top row and the
// pointer strips lie inside the window and clear of each other; a PNG of each.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"
#include "game/fight/MainScene.h"
#include "game/fight/hud/EnemiesStatus.h"
#include "game/fight/hud/EnemyTarget.h"
#include "game/fight/hud/UIEnemyStatus.h"
#include "game/fight/lineup/EnemyManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/TutorialData.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

namespace {
// A name that matches no object fails the test but still returns a default Rect, so the remaining
// checks run and report too. EXPECT is used because gtest's ASSERT needs a function returning
// void.
engine::Rect ScreenRectOf(const char* name) {
    auto* go = GameObject::Find(name);
    EXPECT_TRUE(go) << name;
    return go ? engine::RectTransform::Of(go)->ScreenRect() : engine::Rect{};
}
// Edges count as inside: a rect ending exactly at the window's width or height passes.
bool Inside(const engine::Rect& r, float w, float h) { return r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h; }
// A gap along one axis is enough, and touching edges count as apart: a rect ending at x 100 is
// clear of one starting at 100.
bool Apart(const engine::Rect& a, const engine::Rect& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}
}  // namespace

TEST_F(FightTest, EnemyHudKeepsItsPlaceAtAnyWindowShape) {
    // Widths to heights of 16:9, 4:3 and about 21:9, so both a narrow and a very wide window are
    // tried.
    struct Size {
        int w, h;
    } sizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}};
    SetupGame(h.world());
    TutorialData::SetbStartTutorial(false);
    for (auto [w, hgt] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        // The window takes its size before the scene loads, so the HUD under test is built for
        // this shape.
        h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(w, hgt);
        engine::SceneManager::LoadScene("Main");
        h.Step(280);  // the countdown is over and the doors are open
        auto* manager = EnemyManager::Instance();
        // These checks are fatal because the manager and its first row are dereferenced below. A
        // failure also skips the shapes still to come.
        ASSERT_TRUE(manager && manager->rectStatus && manager->enemyTarget);
        ASSERT_FALSE(manager->listUI.empty());

        // The rects are read once, with the names beside them for the failure messages.
        std::vector<std::pair<const char*, engine::Rect>> top = {
            {"HealthBar", ScreenRectOf("HealthBar")},
            {"HeroBadge", ScreenRectOf("HeroBadge")},
            {"EnemyHealthBar", ScreenRectOf("EnemyHealthBar")},
            {"BtnPause", ScreenRectOf("BtnPause")},
            {"LevelCur", ScreenRectOf("LevelCur")},
            {"ItemBar", ScreenRectOf("ItemBar")},
            {"LevelNext", ScreenRectOf("LevelNext")},
            {"EnemiesStatus", ScreenRectOf("EnemiesStatus")},
            {"EnemyTargetLeft", ScreenRectOf("EnemyTargetLeft")},
            {"EnemyTargetRight", ScreenRectOf("EnemyTargetRight")},
            {"ButtonWeapon", ScreenRectOf("ButtonWeapon")},
            {"ButtonSkill", ScreenRectOf("ButtonSkill")},
        };
        // Starting j after i tests each pair once, 66 pairs for the twelve rects, and a failure
        // does not stop the rest from being reported.
        for (size_t i = 0; i < top.size(); ++i) {
            EXPECT_TRUE(Inside(top[i].second, float(w), float(hgt))) << top[i].first;
            for (size_t j = i + 1; j < top.size(); ++j)
                EXPECT_TRUE(Apart(top[i].second, top[j].second))
                    << top[i].first << " and " << top[j].first << " " << top[i].second.x << "," << top[i].second.y << ","
                    << top[i].second.w << "," << top[i].second.h << " / " << top[j].second.x << "," << top[j].second.y << ","
                    << top[j].second.w << "," << top[j].second.h;
        }
        // The fighting enemy's row sits in slot 0, at the queue's right end.
        auto row = engine::RectTransform::Of(manager->listUI[0]->gameObject())->ScreenRect();
        // The row's left edge must lie past the queue's middle: a queue at x 400 that is 300 wide
        // needs a row starting beyond 550.
        EXPECT_GT(row.x, ScreenRectOf("EnemiesStatus").x + ScreenRectOf("EnemiesStatus").w / 2);
        EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG(
            OutputPath("main-enemy-hud-" + std::to_string(w) + "x" + std::to_string(hgt) + ".png")));
    }
}
