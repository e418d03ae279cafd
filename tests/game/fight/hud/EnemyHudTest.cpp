// The campaign's enemy HUD: the avatar queue through a line-up, the health bar's texts and flash, the off-screen
// pointer's strips, heights and 1 s rule, and the level arena bar.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/fight/hud/EnemiesStatus.h"
#include "game/fight/hud/EnemyHUD.h"
#include "game/fight/hud/EnemyTarget.h"
#include "game/fight/hud/HPBarScript.h"
#include "game/fight/hud/UIEnemyStatus.h"
#include "game/fight/lineup/EnemyManager.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

namespace {

class EnemyHudTest : public FightTest {
protected:
    EnemyManager* manager = nullptr;
    engine::Transform* hud = nullptr;

    void SetUp() override {
        h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(1280, 720);
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>()->orthographicSize = 5;
        UIEnemyStatus::RegisterTemplate();
        auto* canvas = engine::UIBuilder::CreateCanvas("HUD");
        auto* root = engine::UIBuilder::CreateRect("UIGame", canvas->transform());
        root->Stretch();
        hud = root->transform();
        manager = GameObject::Create("Fight")->AddComponent<EnemyManager>();
        EnemyHUD::Build(hud, *manager);
    }
    void TearDown() override {
        engine::Time::timeScale = 1;
    }

    static std::string Look(const UIEnemyStatus* row) {
        auto on = [](const engine::Ref<GameObject>& g) { return g->activeSelf(); };
        bool cur = on(row->rectCurrent), act = on(row->rectActive), dis = on(row->rectDisable), dis1 = on(row->rectDisable1);
        if (!cur && act && !dis && !dis1) return "waiting";
        if (cur && !act && !dis && !dis1) return "fighting";
        if (!cur && act && dis && dis1) return "defeated";
        return "mixed";
    }
    /// Row number and look in each slot, e.g. "1 fighting".
    std::vector<std::string> Slots() const {
        std::vector<std::string> out;
        for (auto& slot : manager->rectStatus->tPos) {
            std::string s;
            for (auto* child : slot->Children())
                if (auto* row = child->gameObject()->GetComponent<UIEnemyStatus>()) {
                    for (size_t i = 0; i < manager->listUI.size(); ++i)
                        if (manager->listUI[i].get() == row) s += std::to_string(i) + " " + Look(row);
                }
            out.push_back(s);
        }
        return out;
    }
};

}  // namespace

TEST_F(EnemyHudTest, QueueShowsTheFightingEnemyFirstAndTheDefeatedInTheOrderTheyFell) {
    // Each row shows its enemy's avatar from the display asset "CharacterUI/EUI<number>".
    EXPECT_EQ(EnemyManager::EnemyAvatar("3"), "CharacterUI/EnemyAvatar_C3");
    EXPECT_EQ(EnemyManager::EnemyAvatar("999"), "") << "no display asset: a blank avatar";
    manager->SetCount(4, {"C3", "C12", "C7", "C1"});
    ASSERT_EQ(manager->listUI.size(), 4u);
    for (auto& row : manager->listUI) {
        ASSERT_TRUE(row->sprMain());
        EXPECT_FLOAT_EQ(row->imgAva->rectTransform()->sizeDelta.x, 128);  // the avatar at its natural size
    }
    h.Step();  // the slots are put in reverse order: slot 0 drawn last, in front
    EXPECT_EQ(manager->rectStatus->tPos[0]->GetSiblingIndex(), EnemyHUD::kSlots - 1);

    struct Case {
        int entering;
        std::vector<std::string> slots;
    } cases[] = {
        {0, {"0 fighting", "1 waiting", "2 waiting", "3 waiting", ""}},
        {1, {"1 fighting", "0 defeated", "2 waiting", "3 waiting", ""}},
        {2, {"2 fighting", "0 defeated", "1 defeated", "3 waiting", ""}},
        {3, {"3 fighting", "0 defeated", "1 defeated", "2 defeated", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entering);
        manager->ShowActive(c.entering);
        EXPECT_EQ(Slots(), c.slots);
        EXPECT_TRUE(manager->bSyncPos);
        EXPECT_EQ(manager->enemyTarget->imgAva->sprite, manager->listUI[size_t(c.entering)]->sprMain());
    }
    // The last one falls: no enemy follows and its row is defeated too; tracking stops.
    manager->countEnemy = 1;
    EXPECT_FALSE(manager->RemoveEnemy());
    EXPECT_FALSE(manager->bSyncPos);
    EXPECT_EQ(Look(manager->listUI[3].get()), "defeated");
}

TEST_F(EnemyHudTest, HealthBarShowsTheTextTheWholePercentAndAFlashOfATenthOfAGameSecond) {
    EXPECT_FLOAT_EQ(manager->imgFill->fillAmount, 1);  // full from the start
    struct Case {
        float ratio;
        const char* percent;
    } cases[] = {{0.999f, "99%"}, {0, "0%"}, {0.456f, "45%"}, {1, "100%"}, {0.29f, "29%"}};
    for (const auto& c : cases) {
        manager->SendHealthEnemy("57.5", c.ratio);
        EXPECT_EQ(manager->textRatio->text, c.percent) << c.ratio;
        EXPECT_FLOAT_EQ(manager->imgFill->fillAmount, c.ratio);
        EXPECT_FLOAT_EQ(manager->imgFillEffect->fillAmount, c.ratio);
    }
    EXPECT_EQ(manager->textHp->text, "57.5");

    // The flash counts game time: 0.1 s is 0.2 s of real time at half speed, and never comes while paused.
    engine::Time::timeScale = 0.5f;
    manager->SendHealthEnemy("40", 0.4f);
    EXPECT_TRUE(manager->imgFillEffect->enabled);
    h.AdvanceSeconds(0.15);
    EXPECT_TRUE(manager->imgFillEffect->enabled);
    h.AdvanceSeconds(0.1);
    EXPECT_FALSE(manager->imgFillEffect->enabled);
    engine::Time::timeScale = 0;
    manager->SendHealthEnemy("30", 0.3f);
    h.AdvanceSeconds(2);
    EXPECT_TRUE(manager->imgFillEffect->enabled);
}

namespace {
/// Canvas units from a pointer's centre to its arrow head, across.
float ArrowSide(EnemyTarget* t) {
    auto* head = t->tArrow->Children()[0]->gameObject();
    return engine::RectTransform::Of(head)->ScreenCenter().x - engine::RectTransform::Of(t->gameObject())->ScreenCenter().x;
}
float Height(EnemyTarget* t) { return engine::RectTransform::Of(t->gameObject())->anchoredPosition.y; }
}  // namespace

TEST_F(EnemyHudTest, PointerRestsOnTheLeftUntilItFirstChangesSideThenFollowsTheHeightClamped) {
    EnemyTarget* t = manager->enemyTarget.get();
    const engine::Vec2 hero{0, 0};
    h.Step();
    // Off the left edge from the start: the pointer keeps its rest height, however high the enemy is.
    for (float y : {3.f, -2.f}) {
        t->SyncPos({-20, y}, hero);
        EXPECT_EQ(t->transform()->Parent(), t->tLeft.get());
        EXPECT_FLOAT_EQ(Height(t), t->originalPos.y);
    }
    EXPECT_TRUE(t->view->activeSelf());
    EXPECT_LT(ArrowSide(t), 0);  // pointing left, at the enemy
    // The side is chosen once per stretch: a jump to the right counts only after a frame in view.
    t->SyncPos({20, 1}, hero);
    EXPECT_EQ(t->transform()->Parent(), t->tLeft.get());
    t->Off();
    t->SyncPos({20, 1}, hero);
    ASSERT_EQ(t->transform()->Parent(), t->tRight.get());
    EXPECT_FLOAT_EQ(t->transform()->LocalScale().x, -1);  // mirrored on the right
    // 720 pixels show 10 world units; the canvas is 1080 units tall: 108 canvas units a world unit, counted
    // from the strip's centre.
    const float centre = ((EnemyTarget::kStripBottom + EnemyTarget::kStripTop) / 2 - 0.5f) * 1080;
    EXPECT_NEAR(Height(t), 108 - centre, 1);
    EXPECT_GT(ArrowSide(t), 0);  // pointing right
    t->SyncPos({20, 3}, hero);
    EXPECT_FLOAT_EQ(Height(t), t->rightLimit[1]);  // 324 clamped to the strip's top
    EXPECT_NEAR(t->rightLimit[1], 1080 * (EnemyTarget::kStripTop - EnemyTarget::kStripBottom) / 2, 0.01f);
    // Back on the left it follows there too.
    t->Off();
    t->SyncPos({-20, -1}, hero);
    ASSERT_EQ(t->transform()->Parent(), t->tLeft.get());
    EXPECT_FLOAT_EQ(t->transform()->LocalScale().x, 1);
    EXPECT_NEAR(Height(t), -108 - centre, 1);
    t->SyncPos({-20, -9}, hero);
    EXPECT_FLOAT_EQ(Height(t), t->leftLimit[0]);
}

TEST_F(EnemyHudTest, PointerStaysUpAtLeastOneGameSecondFromWhenItAppeared) {
    EnemyTarget* t = manager->enemyTarget.get();
    auto frames = [&](int n, bool seen) {
        for (int i = 0; i < n; ++i) {
            h.Step();
            if (seen)
                t->Off();
            else
                t->SyncPos({-20, 0}, {});
        }
    };
    // Half speed: 60 frames are 0.5 game seconds. Out of view for 20 frames, then back in view.
    engine::Time::timeScale = 0.5f;
    frames(20, false);
    frames(95, true);  // 115 frames: 0.96 game s
    EXPECT_TRUE(t->view->activeSelf());
    EXPECT_TRUE(t->bSync);
    frames(8, true);
    EXPECT_FALSE(t->view->activeSelf());
    EXPECT_FALSE(t->bSync);
    // Paused: no game time passes, so a pointer that appeared stays.
    engine::Time::timeScale = 0;
    frames(5, false);
    frames(300, true);
    EXPECT_TRUE(t->view->activeSelf());
    // Back at full speed it goes after its second.
    engine::Time::timeScale = 1;
    frames(62, true);
    EXPECT_FALSE(t->view->activeSelf());
}

TEST_F(FightTest, ArenaBarStaysLevelAndScalesItsFillAcross) {
    // Level as drawn, upright, whatever the holder's turn, also under a mirrored holder (an enemy faces left).
    for (engine::Vec2 scale : {engine::Vec2{1, 1}, engine::Vec2{-1, 1}, engine::Vec2{-1.25f, 1.25f}}) {
        auto* holder = GameObject::Create("Fighter");
        holder->transform()->SetPosition({2, 1});
        holder->transform()->SetLocalScale(scale);
        auto* bar = HPBarScript::Build(holder->transform(), {0, 0.75f});
        EXPECT_NEAR(bar->transform()->Position().y, 1.75f, 1e-5f);
        auto expectLevel = [&] {
            engine::Affine m = bar->transform()->LocalToWorld();
            engine::Vec2 across = m.ApplyVector({1, 0}), up = m.ApplyVector({0, 1});
            EXPECT_NEAR(across.y, 0, 1e-4f);
            EXPECT_NEAR(up.x, 0, 1e-4f);
            EXPECT_GT(up.y, 0);
        };
        for (float turn : {50.f, -130.f, 180.f}) {
            SCOPED_TRACE(std::to_string(scale.x) + " turned " + std::to_string(turn));
            holder->transform()->SetRotation(turn);
            h.Step();
            expectLevel();
        }
        // Once level, each change of what it is levelled against is still seen, frame by frame.
        const std::vector<std::pair<const char*, std::function<void()>>> changes = {
            {"the holder only moves", [&] { holder->transform()->SetPosition({-3, 2}); }},
            {"the bar is turned by hand", [&] { bar->transform()->SetLocalRotation(33); }},
            {"the holder turns again", [&] { holder->transform()->SetRotation(-20); }},
            {"the holder faces the other way",
             [&] { holder->transform()->SetLocalScale({-holder->transform()->LocalScale().x, scale.y}); }},
        };
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(std::to_string(scale.x) + ": " + what);
            h.Step();
            change();
            h.Step();
            expectLevel();
        }
        engine::Destroy(holder);
    }
    auto* bar = HPBarScript::Build(nullptr, {0, 0});
    bar->tFill->SetLocalScale({1, 0.5f});
    bar->Change(0.25f);
    EXPECT_FLOAT_EQ(bar->tFill->LocalScale().x, 0.25f);
    EXPECT_FLOAT_EQ(bar->tFill->LocalScale().y, 0.5f);
    EXPECT_FLOAT_EQ(bar->Ratio(), 0);
    bar->Disable();
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}
