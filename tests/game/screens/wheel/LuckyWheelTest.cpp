// The lucky wheel: the ticket bag and its slots, the saved bag (damaged text rebuilt), the rotation of the slot
// lists, the hero adjustment, the coin widgets, the 3-second turn for any frame times (and at time scale 0), the
// spins for coins and videos, and the buttons after a video that was not watched.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/economy/CoinManager.h"
#include "game/economy/GiftManager.h"
#include "game/economy/RewardPopups.h"
#include "game/economy/RewardTemplates.h"
#include "game/economy/RollData.h"
#include "game/screens/wheel/SpinRules.h"
#include "game/screens/wheel/UISpin.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "support/UIKitTestSupport.h"

using namespace game;

namespace {
// The tests run the lucky wheel inside a real screen, with the video callbacks answered by the
// fixture and the clock stepped by hand. Building a Wheel registers the templates, creates the
// rewards object and opens the wheel through GiftManager::CreateSpin; a test then presses buttons
// on manager, advances time and reads back saved data, popups and coins. The pure rules in
// SpinRules are checked without a screen. The video callbacks, BadLogic::bSpinFree and the time
// scale are process-wide, so the destructor puts them back before the next Wheel is built.
struct Wheel {
    uikit::Screen s;
    GiftManager* gifts = nullptr;
    // Read through the captured this at call time, so a test can change watch between two clicks.
    bool ready = true, watch = true;
    std::vector<std::string> placements;
    explicit Wheel(bool free = false, bool open = true, int width = 480, int height = 270) : s(width, height) {
        RewardTemplates::Register();
        UISpin::Register();
        Manager::Instance();
        auto* go = engine::GameObject::Create("Rewards");
        engine::GameObject::Create("Popups")->transform()->SetParent(go->transform(), false);
        gifts = go->AddComponent<GiftManager>();
        RewardedVideo::CheckVideoReward = [this] { return ready; };
        // The callback runs before ShowVideoReward returns, so the outcome of a video is already
        // handled when Click() comes back.
        RewardedVideo::ShowVideoReward = [this](std::function<void(bool)> cb, const std::string& placement) {
            placements.push_back(placement);
            cb(watch);
        };
        // With open false a test can write saved data first; manager stays null until Open has
        // run.
        if (open) Open(free);
    }
    // The callbacks capture this and must not outlive the fixture.
    ~Wheel() {
        RewardedVideo::CheckVideoReward = nullptr;
        RewardedVideo::ShowVideoReward = nullptr;
        BadLogic::bSpinFree = false;
        engine::Time::timeScale = 1;
    }
    void Open(bool free) {
        gifts->CreateSpin(free);
        s.h.AdvanceSeconds(0.6);  // the opening animation
        manager = engine::FindObjectOfType<SpinGiftManager>();
        ASSERT_TRUE(manager);
    }
    static bool Blocked(const engine::Ref<UIButton>& b) { return !b->btn->interactable; }
    int Coins() { return CoinManager::Instance()->coin(); }
    // The initializer runs before the constructor's body, so it does not wipe the pointer that
    // Open stores there.
    SpinGiftManager* manager = nullptr;
};
}  // namespace

TEST(LuckyWheel, TicketsFallIntoTheirSlots) {
    // Both edges of each slot: the slots end at tickets 30, 70, 85, 95 and 100, which gives them
    // 30, 40, 15, 10 and 5 tickets of the hundred.
    const std::pair<int, int> cases[] = {{1, 0}, {30, 0}, {31, 1}, {70, 1}, {71, 2}, {85, 2}, {86, 3},
                                         {95, 3}, {96, 4}, {100, 4}};
    for (auto [ticket, slot] : cases) EXPECT_EQ(SpinRules::SlotOfTicket(ticket), slot) << "ticket " << ticket;
    int counts[5] = {};
    for (int t : SpinRules::FullBag()) ++counts[SpinRules::SlotOfTicket(t)];
    EXPECT_EQ(std::vector<int>(counts, counts + 5), (std::vector<int>{30, 40, 15, 10, 5}));
}

TEST(LuckyWheel, SavedBagIsReadOrRebuilt) {
    EXPECT_EQ(SpinRules::ParseBag("57"), std::vector<int>{57});
    EXPECT_EQ(SpinRules::ParseBag("3_1_100"), (std::vector<int>{3, 1, 100}));
    // Among these are a word, numbers outside 1 to 100, a repeated ticket, an empty field, a
    // trailing separator and a number too big for 64 bits. One bad field discards the whole text:
    // nothing is kept from "1_x_3".
    for (const char* damaged : {"", "1_x_3", "0", "101", "5_5", "1__2", "-4", "7_", "99999999999999999999"})
        EXPECT_EQ(SpinRules::ParseBag(damaged), SpinRules::FullBag()) << "\"" << damaged << "\"";
    EXPECT_EQ(SpinRules::BagText({57}), "57");
}

TEST(LuckyWheel, FirstOpeningLeavesNinetyNineTicketsAndTheLastDrawRefills) {
    {
        Wheel w;
        auto bag = SpinRules::ParseBag(GameData::ChestData());
        ASSERT_EQ(bag.size(), 99u);
        // The bag stays in ascending order, so one walk finds the gap. If 57 was drawn, t = 57
        // meets 58 at index 56 and is noted, i stays, and 58 matches next. If 100 was drawn, i is
        // already 99 and the bound stops a read past the end.
        int missing = 0;
        for (int t = 1, i = 0; t <= 100; ++t)
            if (i < 99 && bag[size_t(i)] == t)
                ++i;
            else
                missing = t;
        EXPECT_EQ(w.manager->currentID, SpinRules::SlotOfTicket(missing)) << "the drawn ticket decides the next slot";
    }
    {
        // A damaged bag is rebuilt when the wheel opens; a bag of one ticket is refilled by its draw.
        Wheel w(false, false);
        // Written before Open, because opening the wheel already reads the bag and draws from it.
        GameData::SetChestData("12_oops");
        w.Open(false);
        EXPECT_EQ(SpinRules::ParseBag(GameData::ChestData()).size(), 99u);
        GameData::SetChestData("96");
        // SyncData comes between writing the saved text and the draw, so that GetGif draws from
        // the one-ticket bag. Ticket 96 is the first of slot 4.
        w.manager->SyncData();
        w.manager->GetGif();
        EXPECT_EQ(w.manager->currentID, 4);
        // The refilled bag has all 100 tickets, the one just drawn included.
        EXPECT_EQ(GameData::ChestData(), SpinRules::BagText(SpinRules::FullBag())) << "refilled and saved at once";
    }
}

TEST(LuckyWheel, SlotListsRotateAndOwnedHeroesDropOut) {
    Wheel w;
    auto n3 = engine::Resources::Load<RollData>("Spin/N3");
    ASSERT_TRUE(n3);
    ASSERT_EQ(n3->rollsConfig.size(), 3u);
    // The key is the slot followed by the entry's index, such as GetidBackUp_20. Clearing the
    // three marks gives the rotation a known start whatever was offered before.
    for (int i = 0; i < 3; ++i) TaskUtil::SetInt("GetidBackUp_2" + std::to_string(i), 0);
    std::vector<std::string> offered;
    // Calls one to three use up the list. The fourth finds every entry used, clears the marks and
    // gives entry 0, and the fifth gives entry 0 once more before the rotation moves on.
    for (int i = 0; i < 7; ++i) offered.push_back(w.manager->gift(2)._data);
    const auto& l = n3->rollsConfig;
    EXPECT_EQ(offered, (std::vector<std::string>{l[0]._data, l[1]._data, l[2]._data, l[0]._data, l[0]._data, l[1]._data,
                                                 l[2]._data}));
    // Slot 4's list holds a hero: once it is owned it is skipped for good after the next clearing.
    auto n5 = engine::Resources::Load<RollData>("Spin/N5");
    ASSERT_TRUE(n5);
    // The hero is searched for by type, so entries may be reordered in the data; the assertion
    // after the loop keeps a list without a hero from being indexed past its end.
    size_t hero = 0;
    while (hero < n5->rollsConfig.size() && n5->rollsConfig[hero].typeReward != TypeReward::Hero) ++hero;
    ASSERT_LT(hero, n5->rollsConfig.size()) << "Spin/N5 offers a hero";
    CharacterData::SetCharacterUnlock("C" + n5->rollsConfig[hero]._data);
    // Marking every entry used makes the next gift(4) start a new round. That call's own result is
    // left unchecked; the two list lengths of calls after it must all come without a hero.
    for (size_t i = 0; i < n5->rollsConfig.size(); ++i) TaskUtil::SetInt("GetidBackUp_4" + std::to_string(i), 1);
    w.manager->gift(4);  // clears the round
    for (size_t i = 0; i < 2 * n5->rollsConfig.size(); ++i)
        EXPECT_NE(w.manager->gift(4).typeReward, TypeReward::Hero) << "an owned hero is not offered again";
}

TEST(LuckyWheel, HeroSlotsOfferTheNextHeroNotOwnedAndLeaveTheCachedListAlone) {
    Wheel w;
    auto n6 = engine::Resources::Load<RollData>("Spin/N6");
    ASSERT_TRUE(n6 && n6->rollsConfig.size() >= 2);
    ASSERT_EQ(n6->rollsConfig[1].typeReward, TypeReward::Hero);
    const std::string designer = n6->rollsConfig[1]._data;
    // With C2 owned the lowest hero still missing is 3, whatever number the list itself names.
    CharacterData::SetCharacterUnlock("C2");
    EXPECT_EQ(w.manager->roll6()._data, "3");
    EXPECT_EQ(n6->rollsConfig[1]._data, designer) << "the shared list is not changed behind other screens";

    const RollConfig hero{TypeReward::Hero, "7"};
    // Slot 0's reward is what rollSmart falls back on, so it gets a known value that differs from
    // the 300 passed in.
    w.manager->rollConfig[0] = {TypeReward::Gold, "200"};
    EXPECT_EQ(w.manager->rollSmart({TypeReward::Gold, "300"})._data, "300") << "other rewards stay";
    EXPECT_EQ(w.manager->rollSmart(hero)._data, "200") << "hero 3 not yet open at the player's level: slot 0's reward";
    // This opens C3 without unlocking it, so the same call now offers hero 3 in place of the 200
    // gold. The 7 in the request is not used as the hero's number.
    CharacterData::SetCharacterCheck("C3", true);
    EXPECT_EQ(w.manager->rollSmart(hero)._data, "3");
    // Leaves C11 as the only hero missing, with no SetCharacterCheck made for it.
    for (int n = 2; n <= 10; ++n) CharacterData::SetCharacterUnlock("C" + std::to_string(n));
    EXPECT_EQ(w.manager->rollSmart(hero)._data, "11") << "only C11 missing: hero 11 even without its level gate";
    CharacterData::SetCharacterUnlock("C11");
    auto all = w.manager->rollSmart(hero);
    EXPECT_EQ(all.typeReward, TypeReward::Gold);
    EXPECT_EQ(all._data, "200") << "every hero owned: slot 0's reward";
}

TEST(LuckyWheel, CoinWidgetsBySize) {
    // Pairs on both sides of each limit: 500, 1000, 5000 and 9999. The widget numbers do not
    // follow the amounts: Gold 4 comes before Gold 3.
    const std::pair<int, const char*> cases[] = {{500, "Spin/Gold"},     {501, "Spin/Gold 1"}, {1000, "Spin/Gold 1"},
                                                 {1001, "Spin/Gold 2"},  {5000, "Spin/Gold 2"}, {5001, "Spin/Gold 4"},
                                                 {9999, "Spin/Gold 4"},  {10000, "Spin/Gold 3"}};
    for (auto [amount, path] : cases) EXPECT_EQ(SpinRules::GoldTemplate(amount), path) << amount;
    // The fixture's constructor registers the templates looked up below.
    Wheel w;
    for (const char* path : {"Spin/Gold", "Spin/Gold 1", "Spin/Gold 2", "Spin/Gold 3", "Spin/Gold 4", "Spin/Hero", "Spin/Health",
                             "Spin/Shield", "Spin/Attack"})
        EXPECT_TRUE(engine::Resources::HasTemplate(path)) << path;
    // A slot shows the widget of its reward; a type the slots do not show keeps the last widget.
    auto* slot = w.manager->spinGifts[0].get();
    slot->CreateReward("1500", TypeReward::Gold);
    auto* shown = slot->currentGif.get();
    ASSERT_TRUE(shown);
    slot->CreateReward("5", TypeReward::Gem);
    EXPECT_EQ(slot->currentGif.get(), shown);
    EXPECT_EQ(slot->lateReward, TypeReward::Gold);
}

TEST(LuckyWheel, TurnEndsAfterThreeSecondsForAnyFrameTimes) {
    // A fixed seed makes the 200 angles the same on every run.
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        float a = SpinControl::getAngle(3);
        // Slot 3's middle lies at 30 + 60 * 3 = 210 degrees, and the random stop may be up to 28
        // away from it, so the result lies from -238 to -182.
        EXPECT_GE(a, -238.f);
        EXPECT_LE(a, -182.f);
    }
    // Each pattern repeats until the turn ends. They cover steady rates, uneven frames with a
    // zero-length one among them, and a single frame longer than the whole turn.
    const std::vector<std::vector<float>> frames = {{1.f / 60}, {1.f / 30}, {0.1f}, {0.7f}, {0.013f, 0.05f, 0.2f, 0.0f}, {5.f}};
    for (const auto& pattern : frames) {
        Wheel w;
        auto* wheel = w.manager->spinControl.get();
        wheel->enabled = false;  // driven by hand here
        // A start other than 0 shows that the final angle does not depend on where the wheel
        // stood.
        wheel->_startAngle = -330;
        int done = 0;
        wheel->spinDone = [&] { ++done; };
        wheel->TurnWheel(2);
        const float final = wheel->_finalAngle;
        // Slot 2's middle is at 150 degrees, so the stop is five full turns less 122 to 178
        // degrees: from -1678 to -1622.
        EXPECT_LE(final, -(1800 - 178.f));
        EXPECT_GE(final, -(1800 - 122.f));
        float t = 0;
        float last = wheel->Angle();
        // The cap ends the loop if spinDone is never called; the check after it then fails.
        for (size_t i = 0; done == 0 && i < 10000; ++i) {
            float dt = pattern[i % pattern.size()];
            // Worked out before Advance, with a strict comparison: at 0.7 s a frame the fourth
            // reaches 2.8 and the fifth, at 3.5, ends the turn.
            const bool over = t + dt > 3.f;
            wheel->Advance(dt);
            t += dt;
            EXPECT_EQ(done, over ? 1 : 0) << "ends on the frame that passes 3 s";
            EXPECT_LE(wheel->Angle(), last + 1e-3f) << "turns one way only";
            last = wheel->Angle();
        }
        EXPECT_EQ(done, 1);
        EXPECT_FLOAT_EQ(wheel->Circle->LocalRotation(), final);
        // The next turn starts from the remainder, which keeps its sign: -1650 is stored as -210.
        EXPECT_FLOAT_EQ(wheel->_startAngle, std::fmod(final, 360.f));
        // The won slot's middle (laid out at -30 - 60k) stops within 28 degrees of the pointer.
        float middle = std::fmod(-30.f - 60.f * 2 + final, 360.f);
        // fmod leaves a value between -360 and 360, so it is folded to the short way round. A
        // final angle of -1650 gives 0, and -1622 gives -332, which becomes 28.
        if (middle > 180) middle -= 360;
        if (middle < -180) middle += 360;
        EXPECT_LE(std::abs(middle), 28.f);
        wheel->Advance(1);
        EXPECT_EQ(done, 1) << "the end is heard once";
    }
}

TEST(LuckyWheel, CoinSpinTurnsOnRealTimeAndGrantsTheWonReward) {
    for (float scale : {0.f, 0.5f}) {
        Wheel w;
        engine::Time::timeScale = scale;
        // One coin short of the price of 1000.
        CoinManager::Instance()->PurchaseCoin(999);
        w.manager->btnBuy->Click();
        EXPECT_EQ(w.Coins(), 999) << "999 coins buy no spin";
        EXPECT_FALSE(w.manager->Spinning());
        CoinManager::Instance()->PurchaseCoin(1);
        w.manager->btnBuy->Click();
        EXPECT_EQ(w.Coins(), 0) << "spending to exactly 0";
        EXPECT_TRUE(w.manager->Spinning());
        EXPECT_TRUE(Wheel::Blocked(w.manager->btnExit));
        // A copy taken before the turn: currentID already names the slot the wheel will stop at.
        const RollConfig won = w.manager->rollConfig[size_t(w.manager->currentID)];
        // 2.9 s and then 0.2 s put the two checks on either side of the 3-second end, in real
        // time.
        w.s.h.AdvanceSeconds(2.9);
        EXPECT_TRUE(w.manager->spinControl->_isStarted) << "time scale " << scale;
        w.s.h.AdvanceSeconds(0.2);
        EXPECT_FALSE(w.manager->spinControl->_isStarted);
        w.s.h.AdvanceSeconds(0.6);
        EXPECT_FALSE(Wheel::Blocked(w.manager->btnExit));
        auto exchanges = engine::FindObjectsOfType<UIFreeExchange>(true);
        auto giftsShown = engine::FindObjectsOfType<UIGift>(true);
        ASSERT_EQ(exchanges.size() + giftsShown.size(), 1u) << "one reward popup";
        w.s.h.AdvanceSeconds(0.5);
        // The draw is random, so the coins are checked just when gold was won. Declining the
        // exchange pays the plain amount onto a balance of 0.
        if (won.typeReward == TypeReward::Gold) {
            ASSERT_EQ(exchanges.size(), 1u);
            exchanges[0]->btnNo->Click();
            EXPECT_EQ(w.Coins(), std::stoi(won._data));
        }
    }
}

TEST(LuckyWheel, VideoSpinsCountThreeADayAndAnUnwatchedVideoLetsThePlayerGo) {
    Wheel w;
    w.s.h.Step(2);
    ASSERT_FALSE(Wheel::Blocked(w.manager->btnVideo)) << "released once a video is ready";
    w.watch = false;
    w.manager->btnVideo->Click();
    w.s.h.Step(2);
    EXPECT_FALSE(w.manager->Spinning());
    EXPECT_EQ(GameData::CountVideoSpine(), 0) << "an unwatched video counts nothing";
    EXPECT_FALSE(Wheel::Blocked(w.manager->btnExit)) << "the player can leave";
    EXPECT_FALSE(Wheel::Blocked(w.manager->btnBuy));
    EXPECT_FALSE(Wheel::Blocked(w.manager->btnVideo)) << "the video comes back when one is ready";
    w.watch = true;
    for (int i = 0; i < 3; ++i) {
        w.manager->btnVideo->Click();
        EXPECT_TRUE(w.manager->Spinning());
        // Three seconds of turning plus the pause before the buttons are released.
        w.s.h.AdvanceSeconds(3.7);
        // Which popup appears depends on the reward, so both kinds are looked for and closed
        // before the next spin.
        for (auto* e : engine::FindObjectsOfType<UIFreeExchange>(true)) e->btnNo->Click();
        for (auto* g : engine::FindObjectsOfType<UIGift>(true)) g->btnOK->Click();
        w.s.h.Step(2);
    }
    EXPECT_EQ(GameData::CountVideoSpine(), 3);
    EXPECT_EQ(w.manager->textCountVideo->text, "0");
    EXPECT_TRUE(Wheel::Blocked(w.manager->btnVideo)) << "three a day";
    // Four videos were shown, the unwatched one included, though three were counted.
    EXPECT_EQ(w.placements, (std::vector<std::string>{"spin", "spin", "spin", "spin"}));
}

TEST(LuckyWheel, FreeModeOffersOneFreeSpinAndOneFreeVideoSpin) {
    Wheel w(true);
    w.s.h.Step(2);
    // ts[0] holds the paid mode and ts[1] the free one; one of them shows at a time.
    EXPECT_FALSE(w.manager->ts[0]->activeSelf());
    EXPECT_TRUE(w.manager->ts[1]->activeSelf());
    w.watch = false;
    w.manager->btnVideoFree->Click();
    w.s.h.Step(2);
    EXPECT_FALSE(Wheel::Blocked(w.manager->btnExit)) << "an unwatched video releases the exit";
    EXPECT_FALSE(Wheel::Blocked(w.manager->btnBuyFree));
    w.manager->btnBuyFree->Click();
    EXPECT_TRUE(w.manager->Spinning());
    w.s.h.AdvanceSeconds(3.7);
    EXPECT_TRUE(Wheel::Blocked(w.manager->btnBuyFree)) << "one free spin per opening";
    EXPECT_FALSE(Wheel::Blocked(w.manager->btnVideoFree));
    w.watch = true;
    w.manager->btnVideoFree->Click();
    EXPECT_TRUE(w.manager->Spinning());
    w.s.h.AdvanceSeconds(3.7);
    EXPECT_TRUE(Wheel::Blocked(w.manager->btnVideoFree));
    // Both entries come from the video button, unwatched and then watched; the free spin between
    // them shows no video.
    EXPECT_EQ(w.placements, (std::vector<std::string>{"gifstar_spin", "gifstar_spin"}));
    w.manager->btnExit->Click();
    w.s.h.AdvanceSeconds(1);
    EXPECT_FALSE(engine::FindObjectOfType<SpinGiftManager>()) << "closed and gone";
}

TEST(LuckyWheel, ReadsWellAtCommonWindowSizes) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        Wheel w(false, true, width, height);
        w.s.h.Step(2);
        w.s.Snapshot("wheel_" + std::to_string(width));
        BadLogic::bSpinFree = true;
    }
    // The mode is chosen when the wheel is opened, so the free layout needs a Wheel of its own.
    Wheel free(true, true, 1280, 720);
    free.s.h.Step(2);
    free.s.Snapshot("wheel_free_1280");
}
