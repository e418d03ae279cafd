// The VIP tiers: the tier rule and its progress texts, the one-time unlock per tier, the tables other screens
// read (ticket allowance, gem discount, survival bonus) and the tier cards told from them.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/RewardTemplates.h"
#include "game/economy/VipContainer.h"
#include "game/economy/VipMemberData.h"
#include "game/economy/VipWidgets.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/scenes/TimeManager.h"
#include "support/GameHarness.h"

using namespace game;

namespace {
/// A container on a fresh profile with the counted gems given, the survival ticket store watched.
struct Vip {
    // Declared first, so the world exists before the constructor body asks for the Manager and
    // outlives the ticket list.
    testkit::GameHarness h;
    // One entry per call of the hook: the tier's extra tickets, then the free ones.
    std::vector<std::pair<int, int>> tickets;
    Vip() {
        Manager::Instance();
        TimeManager::SetSurvivalPlays = [this](int vip, int free) { tickets.push_back({vip, free}); };
    }
    // The hook is static and captures this object, so it must be cleared before the object goes.
    ~Vip() { TimeManager::SetSurvivalPlays = nullptr; }
    // The total is stored before the component is added, because the container ranks itself at
    // once: tests read vipRank without stepping a frame.
    VipContainer* Make(int totalGems) {
        GameData::SetTotalGem(totalGems);
        return engine::GameObject::Create("Vip")->AddComponent<VipContainer>();
    }
};
}  // namespace

TEST(VipTier, TierTableAndProgressTexts) {
    struct Case {
        int total, tier;
        float next, ratio;
        const char *process, *need, *next_;
    } cases[] = {
        {0, 0, 500, 0, "( 0/500 )", "BUY 500", "VIP1"},
        {120, 0, 500, 0.24f, "( 120/500 )", "BUY 380", "VIP1"},
        {499, 0, 500, 0.998f, "( 499/500 )", "BUY 1", "VIP1"},
        {500, 1, 2000, 0.25f, "( 500/2000 )", "BUY 1500", "VIP2"},
        {6999, 2, 7000, 6999.f / 7000.f, "( 6999/7000 )", "BUY 1", "VIP3"},
        {30000, 5, 30000, 1, "( 30000/30000 )", "BUY 0", "VIP6"},
        {45000, 5, 30000, 1, "( 45000/30000 )", "BUY -15000", "VIP6"},
    };
    for (auto& c : cases) {
        // A fresh profile for each row, so no tier or unlock is left from the row before.
        Vip v;
        auto* k = v.Make(c.total);
        EXPECT_EQ(k->vipRank, c.tier) << c.total;
        EXPECT_EQ(GameData::UserVip(), c.tier) << c.total;
        EXPECT_FLOAT_EQ(k->nextValue, c.next) << c.total;
        EXPECT_FLOAT_EQ(k->ratio, c.ratio) << c.total;
        EXPECT_EQ(k->GetProcess(), c.process);
        EXPECT_EQ(k->Need(), c.need);
        EXPECT_EQ(k->VipNext(), c.next_);
    }
}

TEST(VipTier, UnlockOncePerTierWithTheTiersTickets) {
    Vip v;
    RewardTemplates::Register();
    // Steps one frame before counting, so each call also moves the clock a little.
    auto popups = [&] {
        v.h.Step();
        return engine::FindObjectsOfType<UIVipUnlock>(true).size();
    };
    // One gem short of tier 1.
    auto* k = v.Make(499);
    EXPECT_EQ(popups(), 0u) << "tier 0 has no unlock popup";
    EXPECT_TRUE(v.tickets.empty());

    GameData::SetTotalGem(500);
    // The container listens for this event, so it follows each change of the stored total.
    PostEvent(EventID::UpdateVip);
    EXPECT_EQ(k->vipRank, 1);
    ASSERT_EQ(popups(), 1u);
    auto* shown = engine::FindObjectsOfType<UIVipUnlock>(true).front();
    EXPECT_EQ(shown->transform()->Parent(), Manager::Instance()->transform()) << "made under the object tagged Manager";
    EXPECT_EQ(shown->textVip->text, "You are now VIP 1!");
    // Tier 1 allows 4 survival plays and tier 0 allows 3, so 4 - 3 = 1 extra ticket beside the 3
    // free ones.
    EXPECT_EQ(v.tickets, (std::vector<std::pair<int, int>>{{1, 3}}));
    // The mark is stored per tier, which is what lets each tier's popup show once.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VipUnlock1"), 1);

    v.h.AdvanceSeconds(0.4);
    shown->btnOK->Click();
    v.h.AdvanceSeconds(0.5);
    EXPECT_EQ(popups(), 0u) << "closed, it destroys itself";
    // Neither the event nor a direct Check() may bring the popup back or hand out the tickets
    // again.
    PostEvent(EventID::UpdateVip);
    k->Check();
    EXPECT_EQ(popups(), 0u) << "a tier's popup shows once";
    EXPECT_EQ(v.tickets.size(), 1u);

    // A jump over tiers shows the reached tier's popup only.
    GameData::SetTotalGem(16000);
    PostEvent(EventID::UpdateVip);
    EXPECT_EQ(k->vipRank, 4);
    EXPECT_EQ(popups(), 1u);
    // Tier 4 allows 10 plays, and 10 - 3 = 7 extra. The tickets come from the reached tier alone,
    // not added up over the tiers passed.
    EXPECT_EQ(v.tickets.back(), (std::pair<int, int>{7, 3}));
    // Tiers 2 and 3 were jumped over, so their marks stay unset.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VipUnlock2"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VipUnlock3"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VipUnlock4"), 1);
}

TEST(VipTier, UpdateVipRefreshesThenARemovedContainerHearsNothing) {
    Vip v;
    auto* k = v.Make(0);
    std::vector<std::string> calls;
    k->RegisterIAP([&] { calls.push_back("iap"); });
    k->RegisterMenu([&] { calls.push_back("menu"); });
    k->RegisterMenu([&] { calls.push_back("menu2"); });  // a later registration replaces the earlier
    GameData::SetTotalGem(2000);
    PostEvent(EventID::UpdateVip, "ignored");
    // The order counts: the IAP callback runs before the menu one.
    EXPECT_EQ(calls, (std::vector<std::string>{"iap", "menu2"}));
    EXPECT_EQ(GameData::UserVip(), 2);

    EXPECT_EQ(VipContainer::Instance(), k);
    // Make(0) also sets the shared total back to 0, for both containers.
    auto* second = v.Make(0);
    EXPECT_EQ(VipContainer::Instance(), k) << "the first live container stays published";
    engine::Destroy(k->gameObject());
    v.h.Step();
    // The second container is live but does not move up into the empty place; only one created
    // afterwards, the third below, is published.
    EXPECT_EQ(VipContainer::Instance(), nullptr) << "a destroyed container reads as none";
    calls.clear();
    GameData::SetTotalGem(7000);
    PostEvent(EventID::UpdateVip);
    // The callbacks were registered on the destroyed container, so silence here shows that it no
    // longer hears the event, while the new rank below shows that the event did go out.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(second->vipRank, 3) << "the live one still listens";
    auto* third = v.Make(7000);
    EXPECT_EQ(VipContainer::Instance(), third);
}

TEST(VipTier, TablesReadByOtherScreens) {
    // Indexed by tier, 0 to 5.
    EXPECT_EQ(VipMemberData::MaxCountPlaySurvaival, (std::array<int, 6>{3, 4, 5, 7, 10, 12}));
    struct Case {
        int price, tier, discounted;
    } prices[] = {{100, 0, 100}, {100, 2, 95}, {100, 5, 80}, {19, 2, 19}, {1, 5, 1}, {3, 5, 3}, {10, 5, 8}, {0, 3, 1}};
    for (auto& c : prices) EXPECT_EQ(VipMemberData::GemPriceUpgrade(c.price, c.tier), c.discounted) << c.price << "@" << c.tier;
    EXPECT_EQ(VipMemberData::SpritePath(3), "Image/Uservip/VIP3");
    // Tiers above 5 use the picture of tier 5.
    EXPECT_EQ(VipMemberData::SpritePath(9), "Image/Uservip/VIP5");
    EXPECT_EQ(VipMemberData::TierFor(-10), 0);
}

TEST(VipTier, CardsTellTheTablesFigures) {
    const std::string b = VipMemberData::kBullet;
    // Entries are parted by a blank line with none after the last, and a perk the tier lacks is
    // left out: tier 1 has no gold, gem, recovery or discount entry.
    EXPECT_EQ(VipMemberData::CardText(1),
              b + "Maximum stamina up to 150\n\n" + b + "Increase the value of daily login rewards by 1.5 times\n\n" + b +
                  "Add 1 more turn in Survival mode\n\n" + b + "Add 1 more turn in Arena mode\n\n" + b + "Remove ads");
    // The survival figure is the tier's plays less those of tier 0: 7 - 3 = 4 here, 12 - 3 = 9 for
    // tier 5.
    EXPECT_EQ(VipMemberData::CardText(3), b + "Maximum stamina up to 200\n\n" + b +
                                              "Increase the value of daily login rewards by 2.5 times\n\n" + b +
                                              "Add 4 more turn in Survival mode\n\n" + b + "Add 5 more turn in Arena mode\n\n" +
                                              b + "Increase gold received at the end of each battle by 1.8 times\n\n" + b +
                                              "Get 20 gems every day\n\n" + b + "Reduce stamina recovery time by 60s\n\n" + b +
                                              "Reduce gem price by 10% when upgrading\n\n" + b + "Remove ads");
    const std::string five = VipMemberData::CardText(5);
    EXPECT_NE(five.find("daily login rewards by 4 times"), std::string::npos) << five;
    EXPECT_NE(five.find("Add 9 more turn in Survival mode"), std::string::npos);
    EXPECT_NE(five.find("Add 15 more turn in Arena mode"), std::string::npos);
    EXPECT_NE(five.find("Reduce stamina recovery time by 120s"), std::string::npos);
    EXPECT_NE(VipMemberData::CardText(2).find("Reduce stamina recovery time by 30s"), std::string::npos);
    // Only tiers 1 to 5 have a card; others give an empty text.
    EXPECT_EQ(VipMemberData::CardText(0), "");
    EXPECT_EQ(VipMemberData::CardText(6), "");
}
