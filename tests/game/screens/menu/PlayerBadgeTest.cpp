// The menu's player badge: the bar toward the next level from the saved progress and as experience comes in, the
// level text, the avatar chosen in the profile, no calls into a badge that is gone, and its layout at two sizes.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/store/PlayerPrefs.h"
#include "game/heroes/PlayerLevelManager.h"
#include "game/screens/menu/PlayerBadge.h"
#include "game/screens/profile/AvatarSelect.h"
#include "game/screens/profile/StartCantro.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/SettingData.h"
#include "support/LayoutCheck.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::ShellGame;

namespace {
PlayerBadge* Badge() { return engine::FindObjectOfType<PlayerBadge>(); }
}  // namespace

TEST(PlayerBadge, TheBarShowsTheSavedProgressThenFollowsTheExperienceGained) {
    ShellGame g;
    GameData::SetProcessingLevel(0.25f);
    g.LaunchToMenu();
    auto* badge = Badge();
    ASSERT_TRUE(badge && badge->imgProgress && badge->textLevel);
    EXPECT_FLOAT_EQ(badge->imgProgress->fillAmount, 0.25f);
    EXPECT_EQ(badge->textLevel->text, "Lv.1");

    auto* levels = PlayerLevelManager::Instance();
    ASSERT_TRUE(levels);
    const auto& rows = levels->listLevelExp;
    ASSERT_GE(rows.size(), 100u);
    // Exactly the total of level 2: the level text moves on and the bar starts empty.
    levels->UpdateExp(rows[1].Exp - levels->currentExp);
    EXPECT_EQ(badge->textLevel->text, "Lv.2");
    EXPECT_FLOAT_EQ(badge->imgProgress->fillAmount, 0);
    // Half of level 2's span.
    const int span = rows[2].Exp - rows[1].Exp;
    levels->UpdateExp(span / 2);
    EXPECT_NEAR(badge->imgProgress->fillAmount, float(span / 2) / float(span), 1e-4);
    EXPECT_EQ(badge->textLevel->text, "Lv.2");
    // Past the top of the table: the top level, a full bar.
    levels->UpdateExp(rows.back().Exp);
    EXPECT_EQ(badge->textLevel->text, "Lv." + std::to_string(rows.size()));
    EXPECT_FLOAT_EQ(badge->imgProgress->fillAmount, 1);

    // Leaving the menu takes the badge's listeners with it.
    engine::SceneManager::LoadScene("InApp");  // any other scene
    g.s.h.Step(3);
    EXPECT_FALSE(Badge());
    EXPECT_FALSE(levels->OnUpdateExp);
    EXPECT_FALSE(levels->OnUpdateProcessing);
    levels->UpdateExp(10);  // nothing left to call
}

TEST(PlayerBadge, ShowsTheSavedAvatarAndTheOneChosenInTheProfile) {
    ShellGame g;
    CharacterData::SetCharacterUnlock("C1");
    CharacterData::SetCharacterUnlock("C5");
    GameData::SetIndexAvatar(4);
    SettingData::SetPlayerName("Neo");
    g.LaunchToMenu();
    auto* badge = Badge();
    ASSERT_TRUE(badge && badge->imgAvatar);
    EXPECT_EQ(badge->imgAvatar->sprite, engine::Sprite::Load("icon/icon-4"));

    // Through the profile: the badge, AVATAR, the owned C5, and the avatar popup closed.
    g.Click(ShellGame::Find("PlayerBadge"));
    ASSERT_TRUE(g.RunUntilLoaded("StartGame", 1));
    g.s.h.AdvanceSeconds(StartCantro::kOpenDelay + 0.5);
    g.Click(ShellGame::Find("BtnAvatar"));
    g.s.h.AdvanceSeconds(0.5);
    auto* grid = engine::FindObjectOfType<AvatarContainer>();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->buttons[1]->id, 5);
    g.Click(grid->buttons[1]->gameObject());
    EXPECT_EQ(GameData::IndexAvatar(), 5);
    auto* popup = engine::FindObjectOfType<UIAvatarSelect>();
    ASSERT_TRUE(popup);
    popup->Hide();
    g.s.h.AdvanceSeconds(1);
    ASSERT_TRUE(Badge());
    EXPECT_EQ(Badge()->imgAvatar->sprite, engine::Sprite::Load("icon/icon-5"));

    // A saved number outside the heroes shows the nearest one rather than a missing picture.
    GameData::SetIndexAvatar(99);
    Badge()->UpdateAvatar();
    EXPECT_EQ(Badge()->imgAvatar->sprite, engine::Sprite::Load("icon/icon-15"));
}

TEST(PlayerBadge, ALongNameAndAFullBarFitTheBadgeAtBothSizes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ShellGame g(w, h);
        SettingData::SetPlayerName("WWWWWWWWWWWWWWWW");  // the name field's limit of 16
        GameData::SetProcessingLevel(1);
        g.LaunchToMenu();
        std::string problems;
        for (auto& p : testkit::LayoutProblems({float(w), float(h)}))
            if (p.find("PlayerBadge") != std::string::npos) problems += p + "\n";
        EXPECT_EQ(problems, "");
        // The bar stays inside its frame.
        auto bar = engine::RectTransform::Of(Badge()->imgProgress.get())->ScreenRect();
        auto frame = engine::RectTransform::Of(Badge()->button.get())->ScreenRect();
        EXPECT_GE(bar.x, frame.x);
        EXPECT_LE(bar.x + bar.w, frame.x + frame.w);
        g.s.Snapshot("player_badge_" + std::to_string(w) + "x" + std::to_string(h));
    }
}
