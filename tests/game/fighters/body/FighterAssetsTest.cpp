// Every asset the fighters' body, stats, health and the Main scene can ask for exists and reads as authored.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "game/fighters/health/PlayerShield.h"
#include "game/heroes/Character.h"
#include "game/heroes/CharacterSex.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

TEST_F(FightTest, EveryFighterAssetPathLoads) {
    // The 26 limb settings: both sides, all thirteen limbs, read from their files (not the defaults).
    for (ClassChar side : {ClassChar::Player, ClassChar::Enemy})
        for (int i = 1; i <= 13; ++i) {
            std::string path = BodyConfig::PathOf(side, BodyID(i));
            auto j = engine::Resources::LoadJson(path);
            ASSERT_TRUE(j) << path;
            auto c = engine::Resources::Load<BodyConfig>(path);
            ASSERT_TRUE(c) << path;
            EXPECT_GT(c->mass, 0) << path;
            EXPECT_GE(c->lowerAngle + c->upperAngle, 20) << path;  // every limb moves
            EXPECT_EQ(c->bAddFixedJoint, c->frequency > 0) << path;
            EXPECT_TRUE(j->contains("mass") && j->contains("lowerAngle") && j->contains("phyMa2D")) << path;
        }
    // Skeleton, looks and layers.
    for (const char* path : {"Fighter/Skeleton", "Fighter/Looks", "Fighter/Layers"})
        EXPECT_TRUE(engine::Resources::LoadJson(path)) << path;
    auto looks = engine::Resources::LoadJson("Fighter/Looks");
    for (int i = 1; i <= 15; ++i) EXPECT_TRUE((*looks)["heroes"].contains(Name(CharacterID(i)))) << i;
    EXPECT_EQ((*engine::Resources::LoadJson("Fighter/Skeleton"))["limbs"].size(), 13u);
    // Hero records with their level rows, and the enemies' female flags.
    for (int i = 1; i <= 15; ++i) {
        auto record = Character::Load(CharacterID(i));
        ASSERT_TRUE(record) << i;
        EXPECT_EQ(record->formats.size(), 16u) << i;
    }
    auto sex = CharacterSex::Load();
    ASSERT_TRUE(sex);
    EXPECT_EQ(sex->bCharacterSex.size(), 15u);
    // Sprites the templates and the arena draw with.
    for (const char* path : {"Shapes/Square", "ui/Ring"}) EXPECT_FALSE(engine::Sprite::Load(path)->IsPlaceholder()) << path;
    // Templates.
    for (int i = 1; i <= 15; ++i)
        for (const std::string& path :
             {FighterTemplate::PlayerPath(CharacterID(i)), FighterTemplate::EnemyPath(CharacterID(i))}) {
            ASSERT_TRUE(engine::Resources::HasTemplate(path)) << path;
            auto* go = engine::Instantiate(path, nullptr, {float(i) * 5, 0});
            ASSERT_TRUE(go) << path;
            engine::Destroy(go);
        }
    auto* shield = engine::Instantiate("Effects/Shield");
    ASSERT_TRUE(shield);
    EXPECT_TRUE(shield->GetComponent<PlayerShield>());
    EXPECT_TRUE(engine::Resources::LoadText("CharacterConfig/CharResources"));
}
