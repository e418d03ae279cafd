// The reward grant: what each reward type gives, the refusals (no amount, no stamina balance, no such hero),
// and the hero listener of an open hero screen.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/economy/CoinManager.h"
#include "game/economy/GiftManager.h"
#include "game/economy/RollData.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/UIToast.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using namespace game;

namespace {
// Runs the reward grant against the saved data and the wallet and reads back what changed. Each
// grant test builds a Grant, passes an amount as text plus a reward type to RewardGift, then
// compares coins, gems, items, experience or hero ownership with the values before. Two hooks
// divert the path: the static AddExp takes experience over once set, and a hero listener stored on
// the manager takes over heroes that are not owned yet. The last test needs only the harness,
// since it parses a reward list from JSON and grants nothing.
struct Grant {
    testkit::GameHarness h;
    GiftManager* gifts = nullptr;
    Grant() {
        Manager::Instance();
        gifts = engine::GameObject::Create("Gifts")->AddComponent<GiftManager>();
    }
    // AddExp is static and would outlive the test with a reference to its local vector. This body
    // runs before the harness member is torn down, so no teardown code can reach the stale
    // callback.
    ~Grant() { GiftManager::AddExp = nullptr; }
};
}  // namespace

// Each row holds the text, the type and the expected gain per balance. Only a whole positive
// number counts as an amount: "abc", "-500" and "1.5" leave every balance as it was, as do the
// Stamina, None and Custom rows.
TEST(GiftGrant, EachTypeGivesWhatItShows) {
    struct Case {
        TypeReward type;
        const char* data;
        int coins, gems, exp, health, shield, attack;
    } cases[] = {
        {TypeReward::Gold, "300", 300, 0, 0, 0, 0, 0}, {TypeReward::Gem, "50", 0, 50, 0, 0, 0, 0},
        {TypeReward::Exp, "40", 0, 0, 40, 0, 0, 0},    {TypeReward::Health, "1", 0, 0, 0, 1, 0, 0},
        {TypeReward::Shield, "2", 0, 0, 0, 0, 2, 0},   {TypeReward::Attack, "3", 0, 0, 0, 0, 0, 3},
        {TypeReward::Stamina, "5", 0, 0, 0, 0, 0, 0},  {TypeReward::None, "5", 0, 0, 0, 0, 0, 0},
        {TypeReward::Custom, "5", 0, 0, 0, 0, 0, 0},   {TypeReward::Gold, "abc", 0, 0, 0, 0, 0, 0},
        {TypeReward::Gold, "-500", 0, 0, 0, 0, 0, 0},  {TypeReward::Gold, "", 0, 0, 0, 0, 0, 0},
        {TypeReward::Gem, "1.5", 0, 0, 0, 0, 0, 0},
    };
    for (auto& c : cases) {
        // A new fixture per row, because gems and experience are compared with absolute values:
        // the 50 gems of one row must not carry over to the next.
        Grant g;
        auto* wallet = CoinManager::Instance();
        int startCoins = 1000;
        // Starting above zero makes a wrong deduction visible: the "-500" row must still read
        // 1000, not 500.
        TaskUtil::SetInt("COIN", startCoins);
        // Read before the grant, so the checks do not depend on the starting stock: shield "2"
        // expects the earlier count plus 2.
        const int health = GameData::GetItemCount(ItemType::Health), shield = GameData::GetItemCount(ItemType::Shield),
                  attack = GameData::GetItemCount(ItemType::Attack);
        g.gifts->RewardGift(c.data, c.type);
        EXPECT_EQ(wallet->coin(), startCoins + c.coins) << Name(c.type) << " " << c.data;
        EXPECT_EQ(wallet->Gem(), c.gems) << Name(c.type) << " " << c.data;
        EXPECT_EQ(GameData::TotalGem(), 0) << "reward gems never count toward the VIP tier";
        EXPECT_EQ(GameData::PlayerExp(), c.exp) << Name(c.type);
        EXPECT_EQ(GameData::GetItemCount(ItemType::Health), health + c.health);
        EXPECT_EQ(GameData::GetItemCount(ItemType::Shield), shield + c.shield);
        EXPECT_EQ(GameData::GetItemCount(ItemType::Attack), attack + c.attack);
        auto& toasts = UIToast::Instance()->toasts;
        // The text below is fixed at "300" because a single row gives coins. Another paying gold
        // row would need it taken from c.data.
        if (c.coins) {
            ASSERT_FALSE(toasts.empty());
            EXPECT_EQ(toasts.back().type, TypeReward::Gold);
            EXPECT_EQ(toasts.back().text, "300");
            EXPECT_TRUE(toasts.back().plus);
        }
        if (c.shield) {
            ASSERT_FALSE(toasts.empty());
            EXPECT_EQ(toasts.back().type, TypeReward::Shield);
        }
    }
}

// Without the hook the grant adds to the saved value itself, 10 + 40 = 50. With it, 25 and 7 go to
// the hook in that order and the save stays at 50.
TEST(GiftGrant, ExperienceGoesThroughThePlayerLevelOnceItExists) {
    Grant g;
    GameData::SetPlayerExp(10);
    g.gifts->RewardGift("40", TypeReward::Exp);
    EXPECT_EQ(GameData::PlayerExp(), 50);
    std::vector<int> levelled;
    GiftManager::AddExp = [&](int exp) { levelled.push_back(exp); };
    g.gifts->RewardGift("25", TypeReward::Exp);
    g.gifts->RewardGift("7", TypeReward::Exp);
    EXPECT_EQ(levelled, (std::vector<int>{25, 7}));
    EXPECT_EQ(GameData::PlayerExp(), 50) << "the player level saves it, not the grant";
}

TEST(GiftGrant, StaminaIsRefusedWithALogLine) {
    Grant g;
    testkit::LogCapture log;
    g.gifts->RewardGift("5", TypeReward::Stamina);
    EXPECT_TRUE(log.Has("stamina")) << log.Text();
}

// The reward text is the bare hero number, and ownership is saved under that number with a C in
// front, so "7" unlocks "C7".
TEST(GiftGrant, HeroesGoToTheOpenScreenOnceAndNeverOutsideTheRoster) {
    Grant g;
    // No listener: the hero becomes owned here, once.
    g.gifts->RewardGift("7", TypeReward::Hero);
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C7"));
    int counted = GameData::CountHeroUnlock();
    g.gifts->RewardGift("7", TypeReward::Hero);
    EXPECT_EQ(GameData::CountHeroUnlock(), counted) << "an owned hero is not counted again";

    std::vector<int> heard, second;
    g.gifts->RegisterHero([&](const EventParam& p) { heard.push_back(p.Int()); });
    g.gifts->RegisterHero([&](const EventParam& p) { second.push_back(p.Int()); });  // ignored: one is stored
    // Of the seven ids only "5" gets through: 7 was unlocked above, and the other five name no
    // hero.
    for (const char* id : {"5", "7", "0", "16", "99", "-1", "x"}) g.gifts->RewardGift(id, TypeReward::Hero);
    EXPECT_EQ(heard, (std::vector<int>{5})) << "owned C7 and numbers that are no hero never reach the screen";
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(CharacterData::GetCharacterUnlock("C5")) << "the screen unlocks it, not the grant";

    // Removing the listener brings back the direct path: the same "5" that only reached the screen
    // before now unlocks C5, and heard keeps its single entry.
    g.gifts->RemoveHero();
    g.gifts->RemoveHero();  // none stored: nothing
    g.gifts->RewardGift("5", TypeReward::Hero);
    EXPECT_TRUE(CharacterData::GetCharacterUnlock("C5"));
    EXPECT_EQ(heard.size(), 1u);
}

TEST(GiftGrant, InstanceIsTheFirstLiveManager) {
    Grant g;
    EXPECT_EQ(GiftManager::Instance(), g.gifts);
    auto* later = engine::GameObject::Create("Later")->AddComponent<GiftManager>();
    EXPECT_EQ(GiftManager::Instance(), g.gifts);
    engine::Destroy(g.gifts->gameObject());
    // The step lets the destruction finish before Instance is read. The manager named Later is
    // still alive but is not promoted; the one created afterwards takes the place.
    g.h.Step();
    EXPECT_EQ(GiftManager::Instance(), nullptr) << "a destroyed manager reads as none";
    auto* next = engine::GameObject::Create("Next")->AddComponent<GiftManager>();
    EXPECT_EQ(GiftManager::Instance(), next);
    (void)later;
}

TEST(GiftGrant, RewardListsLeaveOutWhatCannotBeGranted) {
    testkit::GameHarness h;
    testkit::LogCapture log;
    // Nine entries go in and four survive, in their original order. Types 4, "Stamina" and 42 are
    // dropped for their type, "two" and "-3" for their amount. A type may be a number or a name,
    // the numeric 20 becomes the text "20", " 7 " is trimmed, and Custom keeps free text.
    auto json = nlohmann::json::parse(R"({"rollsConfig": [
        {"typeReward": 1, "_data": "500"},
        {"typeReward": "Gem", "_data": 20},
        {"typeReward": 4, "_data": "10"},
        {"typeReward": "Stamina", "_data": "10"},
        {"typeReward": 42, "_data": "1"},
        {"typeReward": 6, "_data": "two"},
        {"typeReward": 7, "_data": "-3"},
        {"typeReward": 9, "_data": "login bonus"},
        {"typeReward": 5, "_data": " 7 "}
    ]})");
    RollData data;
    ReadJson(engine::JsonReader(json, "Roll/Test.json"), data);
    ASSERT_EQ(data.rollsConfig.size(), 4u);
    EXPECT_EQ(data.rollsConfig[0].typeReward, TypeReward::Gold);
    EXPECT_EQ(data.rollsConfig[1]._data, "20");
    EXPECT_EQ(data.rollsConfig[2].typeReward, TypeReward::Custom);
    EXPECT_EQ(data.rollsConfig[2]._data, "login bonus");
    EXPECT_EQ(data.rollsConfig[3]._data, "7");
    EXPECT_TRUE(log.Has("Roll/Test.json")) << log.Text();
    EXPECT_TRUE(log.Has("Stamina")) << log.Text();
}
