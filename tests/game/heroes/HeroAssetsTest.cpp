// Every hero asset the game can ask for exists and reads: records and level rows, the unlock table, the
// enemy female flags, the display assets with their sprites, and the upgrade prices.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/render/SpriteRecipe.h"
#include "game/heroes/Character.h"
#include "game/heroes/CharacterSex.h"
#include "game/heroes/CharacterUI.h"
#include "game/heroes/GoldGemUpgradeData.h"
#include "game/shell/saved/CharacterData.h"
#include "support/GameHarness.h"

using namespace game;

namespace {
// Accepts a path in two forms: a PNG is enough by itself, otherwise a recipe must exist under
// sprites/ and parse. The ASSERT lines leave only this helper, so the calling test goes on to its
// next path and reports all bad ones in one run.
void ExpectSpriteRecipe(const std::string& path) {
    SCOPED_TRACE(path);
    ASSERT_FALSE(path.empty());
    if (engine::Resources::Exists(path, ".png")) return;
    auto j = engine::Resources::LoadJson("sprites/" + path);
    // Guards the dereference below when there is no recipe to load.
    ASSERT_TRUE(j);
    std::string error;
    EXPECT_TRUE(engine::SpriteRecipe::FromJson(*j, error)) << error;
}
}  // namespace

TEST(HeroAssets, RecordsRowsAndSexTable) {
    testkit::GameHarness h;
    auto sex = CharacterSex::Load();
    ASSERT_TRUE(sex);
    EXPECT_EQ(sex->bCharacterSex.size(), 15u);
    // Hero ids run from 1 to 15 and are cast straight from the counter, so a new hero means
    // raising this bound and the table size above.
    for (int n = 1; n <= 15; ++n) {
        auto id = CharacterID(n);
        SCOPED_TRACE(Name(id));
        auto c = Character::Load(id);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->characterID, id);
        ASSERT_EQ(c->formats.size(), 16u);  // levels 0..15
        EXPECT_TRUE(c->GetUnlock());
        EXPECT_GE(c->star, 1.f);
        EXPECT_LT(c->star, 6.f);
        EXPECT_NE(c->type_Char, TYPE_CHAR::None);
        EXPECT_FALSE(c->subPow.empty());
        // The table stores true for female and the record stores true for male, so the two must be
        // opposites.
        EXPECT_EQ(sex->Sex(id), !c->bMale);  // the enemy table agrees with the record
        // A hero that has to be unlocked needs a price and a text to show while locked; a free one
        // may leave both empty.
        if (c->TypeUnlock != TYPE_UNLOCK::None) {
            EXPECT_GT(c->ValueToUnlock, 0);
            EXPECT_FALSE(c->textLock.empty());
        }
        for (size_t L = 0; L < c->formats.size(); ++L) {
            const auto& r = c->formats[L];
            EXPECT_GT(r.HP, 0);
            EXPECT_GE(r.Speed, 1.f);
            EXPECT_LT(r.Speed, 3.f);
            // A limb hit counts for 0.35 of ATK here. With ATK 100 that is 35, so DEF in the same
            // row must stay below 35.
            EXPECT_GT(0.35f * r.ATK, r.DEF) << "a limb hit on an equal hero must hurt at level " << L;
            if (L > 0) {
                // ATK and DEF may stay level from one row to the next, but HP and Speed must rise,
                // so each level improves something.
                const auto& p = c->formats[L - 1];
                EXPECT_GE(r.ATK, p.ATK);
                EXPECT_GE(r.DEF, p.DEF);
                EXPECT_GT(r.HP, p.HP);
                EXPECT_GT(r.Speed, p.Speed);
            }
        }
        // The last of the 16 rows carries ID 15, matching its index.
        EXPECT_EQ(c->formats.back().ID, 15);
    }
    // The default hero is free.
    auto c1 = Character::Load(CharacterData::CurrentCharacterID());
    ASSERT_TRUE(c1);
    EXPECT_EQ(c1->TypeUnlock, TYPE_UNLOCK::None);
    EXPECT_FALSE(c1->bLockHero);
    std::string table = CharacterData::UnlockConfig();
    // 14 line ends separate 15 rows, one per hero, so the table must not end with a line break.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 14);
}

TEST(HeroAssets, DisplayAssetsAndSprites) {
    testkit::GameHarness h;
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        // Each number has two display assets, one for the player's side and one for the enemy's,
        // held to the same rules.
        for (auto ui : {CharacterUI::Load(n), CharacterUI::LoadEnemy(n)}) {
            ASSERT_TRUE(ui);
            EXPECT_FALSE(ui->Name.empty());
            ExpectSpriteRecipe(ui->Spr);
            ExpectSpriteRecipe(ui->SprAvatar);
        }
    }
}

TEST(HeroAssets, UpgradePricesMatchTheirTextTables) {
    testkit::GameHarness h;
    auto prices = GoldGemUpgradeData::Load();
    ASSERT_TRUE(prices);
    ASSERT_EQ(prices->container.size(), 5u);
    // Reads the same prices from their text tables, so an edit to only one of the two sources
    // shows up as a mismatch below.
    auto imported = GoldGemUpgradeData::Import("UpgradeData");
    for (size_t k = 0; k < 5; ++k) {
        const auto& rows = prices->container[k].listGoldGem;
        ASSERT_EQ(rows.size(), 15u);
        ASSERT_EQ(imported.container[k].listGoldGem.size(), 15u);
        for (size_t L = 0; L < 15; ++L) {
            SCOPED_TRACE(testing::Message() << "class " << k + 1 << " level " << L);
            EXPECT_EQ(rows[L].gold, imported.container[k].listGoldGem[L].gold);
            EXPECT_EQ(rows[L].gem, imported.container[k].listGoldGem[L].gem);
            EXPECT_GT(rows[L].gold, 0);
            EXPECT_GT(rows[L].gem, 0);
            if (L > 0) {
                // Gold must rise strictly with the level. Gems only have to be positive and match
                // the text, so they may repeat.
                EXPECT_GT(rows[L].gold, rows[L - 1].gold);
            }
            if (k > 0) {
                // At the same level, a higher class must cost more gold than the class before it.
                EXPECT_GT(rows[L].gold, prices->container[k - 1].listGoldGem[L].gold);
            }
        }
    }
}

TEST(HeroAssets, CardSprites) {
    testkit::GameHarness h;
    std::vector<std::string> paths{"Image/STAR/STAR1", "Image/STAR/STAR2", "Image/STAR/STAR3", "ui/Check"};
    for (int n = 0; n <= 4; ++n) paths.push_back("Image/TypeChar/" + std::to_string(n));
    for (int n = 1; n <= 15; ++n) {
        paths.push_back("Image/Pow/pow" + std::to_string(n));
        auto c = Character::Load(CharacterID(n));
        ASSERT_TRUE(c);
        // A hero without a weapon adds no path. A weapon carried by a hero may be listed again by
        // the loop over all 17 below, which only repeats its check.
        if (c->weaponID != WeaponID::None) paths.push_back(std::string("WeaponIMG/") + Name(c->weaponID));
    }
    for (int w = 1; w <= 17; ++w) paths.push_back("WeaponIMG/W" + std::to_string(w));
    for (const auto& path : paths) ExpectSpriteRecipe(path);
}
