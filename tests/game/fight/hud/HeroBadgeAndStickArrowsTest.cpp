// The hero badge and the stick's direction arrows on the HUD of both fights (campaign and survival), at two window
// sizes: the badge names the player and keeps clear of the top row; the arrows appear while the keyboard pushes the
// stick, point where it points, stay in the window and clear of the buttons, and go when the keys are let go.
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/fight/hud/AvatarLoader.h"
#include "game/fighters/control/SyncJoystick.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/saved/SettingData.h"
#include "game/shell/saved/TutorialData.h"
#include "support/FighterTestKit.h"
#include "support/LayoutCheck.h"

using namespace fighttest;
using namespace game;

namespace {
engine::Rect ScreenRectOf(engine::Transform* t) { return engine::RectTransform::Of(t->gameObject())->ScreenRect(); }
engine::Rect ScreenRectOf(const char* name) {
    auto* go = GameObject::Find(name);
    EXPECT_TRUE(go) << name;
    return go ? ScreenRectOf(go->transform()) : engine::Rect{};
}
bool Inside(const engine::Rect& r, float w, float h) { return r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h; }
bool Apart(const engine::Rect& a, const engine::Rect& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}
/// The heads of both arrows, in screen pixels.
std::vector<engine::Rect> Heads(SyncJoystick* sync) {
    std::vector<engine::Rect> out;
    for (auto& t : sync->tRects)
        if (auto* head = t ? t->Find("Head") : nullptr) out.push_back(ScreenRectOf(head));
    return out;
}
}  // namespace

TEST_F(FightTest, HeroBadgeAndStickArrowsOnBothFightHuds) {
    struct Size {
        int w, h;
    } sizes[] = {{1280, 720}, {1920, 1080}};
    SetupGame(h.world());
    TutorialData::SetbStartTutorial(false);
    SettingData::SetPlayerName("Marta");
    SettingData::SetJoyLeft(true);
    for (SceneName scene : {SceneName::Main, SceneName::Survival})
        for (auto [w, hgt] : sizes) {
            const std::string tag = std::string(Name(scene)) + "-" + std::to_string(w) + "x" + std::to_string(hgt);
            SCOPED_TRACE(tag);
            h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(w, hgt);
            engine::Input::ClearScriptedAxes();
            engine::SceneManager::LoadScene(Name(scene));
            for (int i = 0; i < 60 * 10 && !BadLogic::bReady; ++i) h.Step();
            h.Step(60);  // the doors are open
            ASSERT_TRUE(BadLogic::bReady);

            // The badge: the player's name, under the health bar, clear of the rest of the top row.
            auto* badge = engine::FindObjectOfType<AvatarLoader>();
            ASSERT_TRUE(badge && badge->textName);
            EXPECT_EQ(badge->textName->text, "Marta");
            std::vector<std::pair<std::string, engine::Rect>> top = {{"HeroBadge", ScreenRectOf("HeroBadge")},
                                                                     {"HealthBar", ScreenRectOf("HealthBar")},
                                                                     {"BtnPause", ScreenRectOf("BtnPause")}};
            if (scene == SceneName::Survival) {
                auto* strip = GameObject::Find("UISurvival");
                ASSERT_TRUE(strip);
                top.push_back({"Plate", ScreenRectOf(strip->transform()->Find("Plate"))});
            } else {
                top.push_back({"LevelCur", ScreenRectOf("LevelCur")});
                top.push_back({"EnemiesStatus", ScreenRectOf("EnemiesStatus")});
            }
            for (size_t i = 0; i < top.size(); ++i) {
                EXPECT_TRUE(Inside(top[i].second, float(w), float(hgt))) << top[i].first;
                for (size_t j = i + 1; j < top.size(); ++j)
                    EXPECT_TRUE(Apart(top[i].second, top[j].second)) << top[i].first << " and " << top[j].first;
            }

            // The arrows: hidden while the stick rests.
            auto* sync = engine::FindObjectOfType<SyncJoystick>();
            ASSERT_TRUE(sync);
            for (auto& t : sync->tRects) {
                ASSERT_TRUE(t);
                EXPECT_FALSE(t->gameObject()->activeSelf());
            }
            // Up and right: both arrows shown, turned a quarter back from straight up, as the stick's handle.
            engine::Input::InjectKeyDown("Right");
            engine::Input::InjectKeyDown("Up");
            h.Step(2);
            auto* stick = engine::FindObjectOfType<engine::Joystick>();
            ASSERT_TRUE(stick);
            const engine::Vec2 dir = stick->Direction();
            ASSERT_GT(dir.x, 0) << "the keys do not reach the stick";
            for (auto& t : sync->tRects) {
                EXPECT_TRUE(t->gameObject()->activeInHierarchy());
                EXPECT_NEAR(t->LocalRotation(), -45, 1e-3);
            }
            EXPECT_TRUE(sync->bActive);
            // Straight down, the most exposed way at the screen's bottom edge; then right, toward the buttons.
            engine::Input::InjectKeyUp("Up");
            engine::Input::InjectKeyUp("Right");
            engine::Input::InjectKeyDown("Down");
            h.Step(2);
            for (auto& t : sync->tRects) EXPECT_NEAR(t->LocalRotation(), -180, 1e-3);
            for (const auto& r : Heads(sync)) EXPECT_TRUE(Inside(r, float(w), float(hgt))) << "down";
            engine::Input::InjectKeyUp("Down");
            engine::Input::InjectKeyDown("Right");
            h.Step(2);
            for (auto& t : sync->tRects) EXPECT_NEAR(t->LocalRotation(), -90, 1e-3);
            // Held the same way, an arrow turned by something else is turned back in the next frame.
            sync->tRects[1]->SetLocalRotation(10);
            h.Step();
            EXPECT_NEAR(sync->tRects[1]->LocalRotation(), -90, 1e-3);
            const auto heads = Heads(sync);
            ASSERT_EQ(heads.size(), 2u);
            for (const auto& r : heads) {
                EXPECT_TRUE(Inside(r, float(w), float(hgt))) << "right";
                for (const char* other : {"ButtonWeapon", "ButtonSkill", "HeroBadge", "BtnPause"})
                    EXPECT_TRUE(Apart(r, ScreenRectOf(other))) << other;
            }
            const auto problems = testkit::LayoutProblems({float(w), float(hgt)});
            EXPECT_TRUE(problems.empty()) << problems.front();
            EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG(OutputPath("hud-bits-" + tag + ".png")));

            // Let go: the arrows go, and stay gone while the stick rests.
            engine::Input::InjectKeyUp("Right");
            h.Step(3);
            for (auto& t : sync->tRects) EXPECT_FALSE(t->gameObject()->activeSelf());
            EXPECT_FALSE(sync->bActive);
        }
}
