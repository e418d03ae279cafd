// The item bar: counts from saved data, spending, refusals, the rewarded-video paths of an empty item, the
// cool-down, and the weapon gift with its saved deck, spot and countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "game/combat/WeaponGift.h"
#include "game/combat/items/ItemControl.h"
#include "game/combat/items/PropertisContact.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/uikit/VideoReadyButton.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using namespace game;
using engine::Vec2;

namespace {

// Positions in the bar's btnItems. Btn casts them straight to an index, so the order here has to
// match the order in which the bar holds its buttons.
enum Button { kHealth = 0, kShield = 1, kAttack = 2, kWeapon = 3 };

// An empty component that gives the attack registration an owner on the hero. The numbers
// themselves land in the callback passed beside it.
struct Limb : engine::Behaviour {};

// Builds one fight with a hub, a hero and a bar, and logs what reaches the outside: grants,
// dropped weapons, video requests. A press runs through the bar into the hub or the video hooks
// and comes back to these vectors. The callbacks capture this, so a Bar has to stay where it was
// constructed.
struct Bar {
    testkit::GameHarness h;
    FightSeams seams;  // the fight the bar, the hub and the hero meet in
    PropertisContact* hub = nullptr;
    ItemControl* bar = nullptr;
    engine::GameObject* hero = nullptr;
    std::vector<float> healed, shields, attacks;
    std::vector<std::pair<WeaponID, Vec2>> dropped;
    // The ads stand-in: ready or not, and the request it was given.
    bool videoReady = true;
    bool refuse = false;  // the request is not taken (another video runs): it answers "not watched" at once
    std::vector<std::string> placements;
    // Holds the callback of the last request that was taken. It stays empty when no video was
    // asked for or the request was refused, so check it before calling.
    std::function<void(bool)> answer;

    // beforeStart runs after the hub, the hero and the seams are wired but before the bar is
    // built. Saved data it changes is therefore what the bar reads at its start, and a seam it
    // clears is already gone by then.
    explicit Bar(std::function<void()> beforeStart = {}) {
        TutorialData::SetbStartTutorial(false);
        RewardedVideo::CheckVideoReward = [this] { return videoReady; };
        // An accepted request only stores its callback, which lets a test decide when the video
        // ends and how. A refused one is answered inside this very call, before the bar's press
        // handler has returned.
        RewardedVideo::ShowVideoReward = [this](std::function<void(bool)> cb, const std::string& placement) {
            placements.push_back(placement);
            if (refuse) {
                cb(false);
                return;
            }
            answer = std::move(cb);
        };
        seams.SpawnWeapon = [this](WeaponID id, Vec2 at) {
            dropped.emplace_back(id, at);
            return true;
        };
        hub = engine::GameObject::Create("PropertisContact")->AddComponent<PropertisContact>();
        hub->RegisterRestoreHealth([this](float p) { healed.push_back(p); });
        hub->RegisterActiveShield([this](float s) { shields.push_back(s); });
        hero = engine::GameObject::Create("Hero");
        hero->tag = "Player";
        hero->transform()->SetPosition({-4, 0});
        // Goes through the hook, so the hub has to exist already.
        HitHooks::CallRegisterUpATK(hero->AddComponent<Limb>(), [this](float p) { attacks.push_back(p); });
        if (beforeStart) beforeStart();
        auto* canvas = engine::UIBuilder::CreateCanvas("HUD");
        bar = ItemControl::Build(canvas->transform(), {12, 7.5f}, {0, -1.6f});
        h.Step();
    }
    // The video hooks are static and their lambdas point into this object, so they are cleared
    // before it goes. The time scale is global too and would carry over into the next test.
    ~Bar() {
        engine::Time::timeScale = 1;
        RewardedVideo::CheckVideoReward = nullptr;
        RewardedVideo::ShowVideoReward = nullptr;
    }
    ButtonItem* Btn(int i) { return bar->btnItems[size_t(i)].get(); }
    void Press(int i) {
        Btn(i)->DownClick();
        h.Step();
    }
    std::string CountText(int i) { return Btn(i)->textCount->text; }
    bool VideoBadge(int i) { return Btn(i)->rectVideo->activeSelf(); }
};

TEST(ItemBar, FreshSaveShowsOneOfEachAndDealsTheDeck) {
    Bar f;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.CountText(i), "1");
        EXPECT_TRUE(f.Btn(i)->rectCount->activeSelf());
        EXPECT_FALSE(f.VideoBadge(i));
    }
    EXPECT_EQ(f.Btn(kHealth)->textVideo, "Health_GP");
    EXPECT_EQ(f.Btn(kWeapon)->textVideo, "Weapon_GP");
    // The full deck was saved, then the first gift drawn from it.
    auto saved = ItemControl::ParseDeck(GameData::WeaponRandom());
    // Stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 9u);
    EXPECT_EQ(std::count(saved->begin(), saved->end(), f.bar->indexNextWp), 0);
    // Gift numbers start at 1 and go into the sprite name unchanged: gift 3 shows ui/GiftW3.
    EXPECT_EQ(f.bar->imgsWp[0]->sprite, engine::Sprite::Load("ui/GiftW" + std::to_string(f.bar->indexNextWp)));
}

TEST(ItemBar, EachWeaponComesOnceBeforeAnyComesAgain) {
    Bar f;
    std::set<int> seen{f.bar->indexNextWp};  // the first draw came with the bar's start
    // Nine more draws on top of the first make ten, so a set of ten different numbers leaves no
    // room for a repeat.
    for (int i = 0; i < 9; ++i) {
        f.bar->NextGift();
        seen.insert(f.bar->indexNextWp);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(GameData::WeaponRandom(), "1_2_3_4_5_6_7_8_9_10");  // refilled once empty
    f.bar->NextGift();                                            // the eleventh comes from the new deck
    EXPECT_EQ(ItemControl::ParseDeck(GameData::WeaponRandom())->size(), 9u);
}

// A valid deck is a list of different numbers from 1 to 10 joined by single underscores, in any
// order and of any length up to ten. Signs, spaces, leading zeros, stray separators and numbers
// too large for an int reject the whole text rather than just the bad entry.
TEST(ItemBar, SavedDeckTextIsCheckedElseDealtAgain) {
    struct Case {
        const char* text;
        std::optional<std::vector<int>> deck;
    };
    const Case cases[] = {
        {"1_2_3_4_5_6_7_8_9_10", std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"7_3", std::vector<int>{7, 3}},
        {"10", std::vector<int>{10}},
        {"", std::nullopt},
        {"0_1", std::nullopt},
        {"11", std::nullopt},
        {"3_3", std::nullopt},
        {"1__2", std::nullopt},
        {"1_2_", std::nullopt},
        {"_1", std::nullopt},
        {"a_b", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"007", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ItemControl::ParseDeck(c.text), c.deck);
    }
    // A broken saved deck is logged and dealt again.
    testkit::LogCapture log;
    // The log capture is created first because the bar parses the saved deck while it is being
    // constructed. The nine cards left are a new deck of ten less the first gift.
    Bar f([] { GameData::SetWeaponRandom("4_4_x"); });
    EXPECT_TRUE(log.Has("WeaponRandomData"));
    EXPECT_EQ(ItemControl::ParseDeck(GameData::WeaponRandom())->size(), 9u);
}

TEST(ItemBar, UsingTheLastItemSpendsItAndShowsTheVideoBadge) {
    Bar f;
    f.Press(kHealth);
    EXPECT_EQ(f.healed, std::vector<float>{80});
    EXPECT_EQ(f.CountText(kHealth), "0");
    EXPECT_EQ(GameData::GetItemCount(ItemType::Health), 0);
    EXPECT_TRUE(f.VideoBadge(kHealth));
    EXPECT_TRUE(f.Btn(kHealth)->bTiming);
    f.Press(kAttack);
    EXPECT_EQ(f.attacks, std::vector<float>{1});  // +1 % for 20 s
    // Long enough for two things: the hub ends the 20 s boost by sending the opposite number, and
    // the health button finishes its cool-down, without which the next press would be ignored.
    f.h.AdvanceSeconds(20.1);
    EXPECT_EQ(f.attacks, (std::vector<float>{1, -1}));
    // The next press of the used-up item, once cooled down, asks for a video.
    f.Press(kHealth);
    EXPECT_EQ(f.placements, std::vector<std::string>{"Health_GP"});
}

// The hub takes one shield at a time. Its refusal has to leave the count, the saved data and the
// cool-down untouched.
TEST(ItemBar, RefusedItemIsNotSpent) {
    Bar f;
    ASSERT_TRUE(f.hub->ActiveShield(0));  // a pickup's shield runs
    f.Press(kShield);
    EXPECT_EQ(f.shields, std::vector<float>{5});
    EXPECT_EQ(f.CountText(kShield), "1");
    EXPECT_EQ(GameData::GetItemCount(ItemType::Shield), 1);
    EXPECT_FALSE(f.Btn(kShield)->bTiming);
    // Clears the hub's mark of a running shield, so the same button now succeeds. The log then
    // reads 5 from the pickup and 10 from the item.
    f.hub->ResetShield();
    f.Press(kShield);
    EXPECT_EQ(f.shields, (std::vector<float>{5, 10}));
    EXPECT_EQ(GameData::GetItemCount(ItemType::Shield), 0);
}

TEST(ItemBar, EmptyItemVideoPaths) {
    enum class Answer { NotReady, Watched, NotWatched, LateWatched, Refused };
    struct Case {
        const char* name;
        Answer answer;
        bool granted;
    };
    const Case cases[] = {
        {"no video ready", Answer::NotReady, false}, {"watched", Answer::Watched, true},
        {"not watched", Answer::NotWatched, false},  {"watched, answered after 95 s", Answer::LateWatched, true},
        {"refused", Answer::Refused, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bar f([] { GameData::SetItemCount(ItemType::Health, 0); });
        f.videoReady = c.answer != Answer::NotReady;
        f.refuse = c.answer == Answer::Refused;
        f.Press(kHealth);
        // The refusal arrived during the press itself, so there is no waiting state to look at;
        // the common checks below show that the pause and the lock are gone.
        if (c.answer == Answer::Refused) {
            EXPECT_EQ(f.placements.size(), 1u);  // released at once
        } else if (c.answer == Answer::NotReady) {
            EXPECT_TRUE(f.placements.empty());
            EXPECT_FALSE(BadLogic::bPause);
        } else {
            EXPECT_EQ(f.placements, std::vector<std::string>{"Health_GP"});
            EXPECT_TRUE(BadLogic::bPause);  // paused before the video shows
            EXPECT_TRUE(f.Btn(kHealth)->lockButton);
            f.Press(kHealth);  // a second press while it runs asks nothing more
            EXPECT_EQ(f.placements.size(), 1u);
            f.h.AdvanceSeconds(c.answer == Answer::LateWatched ? 95 : 1);
            // A long video: the button still waits, the game still paused.
            EXPECT_TRUE(f.Btn(kHealth)->lockButton);
            EXPECT_TRUE(BadLogic::bPause);
            f.answer(c.answer != Answer::NotWatched);
            f.h.Step();
        }
        EXPECT_FALSE(BadLogic::bPause);
        EXPECT_EQ(engine::Time::timeScale, 1);
        EXPECT_FALSE(f.Btn(kHealth)->lockButton);
        EXPECT_EQ(f.healed.size(), c.granted ? 1u : 0u);
        // Only a granted item starts the cool-down, so after a failed video the button can be
        // pressed again.
        EXPECT_EQ(f.Btn(kHealth)->bTiming, c.granted);
        EXPECT_EQ(GameData::GetItemCount(ItemType::Health), 0);  // a watched video's item is used at once
        EXPECT_TRUE(f.VideoBadge(kHealth));
        // Empty in the cases without a stored request, and calling an empty std::function throws.
        if (f.answer) {
            f.answer(true);  // a second answer for the same request changes nothing
            EXPECT_EQ(f.healed.size(), c.granted ? 1u : 0u);
        }
    }
}

TEST(ItemBar, AWatchedVideoWhoseItemCannotBeUsedNowKeepsIt) {
    Bar f([] { GameData::SetItemCount(ItemType::Shield, 0); });
    ASSERT_TRUE(f.hub->ActiveShield(0));
    f.Press(kShield);
    // The reward raises the count from 0 to 1, then the hub refuses the use because the pickup's
    // shield still runs, so the item stays in the saved data.
    f.answer(true);
    EXPECT_EQ(f.shields.size(), 1u);
    EXPECT_EQ(GameData::GetItemCount(ItemType::Shield), 1);
    EXPECT_EQ(f.CountText(kShield), "1");
    EXPECT_FALSE(BadLogic::bPause);
}

TEST(ItemBar, CoolDownStepsInGameTime) {
    for (float scale : {1.f, 0.5f, 0.f}) {
        SCOPED_TRACE(scale);
        // Five items keep the later presses off the video path that an empty button takes.
        Bar f([] { GameData::SetItemCount(ItemType::Health, 5); });
        auto* b = f.Btn(kHealth);
        // Set before the press, which is what starts the cool-down.
        b->duration = 2;
        f.Press(kHealth);
        ASSERT_TRUE(b->bTiming);
        EXPECT_TRUE(b->rectLock->activeSelf());
        engine::Time::timeScale = scale;
        // Handled apart because the loop below divides by the scale. With game time stopped the
        // fill has to stay full.
        if (scale == 0) {
            f.h.AdvanceSeconds(5);
            EXPECT_TRUE(b->bTiming);
            EXPECT_FLOAT_EQ(b->imgCD->fillAmount, 1);
            continue;
        }
        std::vector<float> fills;
        for (int i = 0; i < 4; ++i) {
            // Half a game second plus a small margin. At scale 0.5 that is 1.05 real seconds, or
            // 0.525 of game time. The fill moves in whole quarters: after 0.55 s of the 2 s it
            // reads 0.75, where a smooth one would read 0.725.
            f.h.AdvanceSeconds(0.5 / scale + 0.05);
            fills.push_back(b->imgCD->fillAmount);
            // After the fourth wait the cool-down is over and a press would use an item, so that
            // one is left for the end of the test.
            if (i < 3) {
                f.Press(kHealth);  // ignored while cooling down
                EXPECT_EQ(f.healed.size(), 1u);
            }
        }
        EXPECT_EQ(fills, (std::vector<float>{0.75f, 0.5f, 0.25f, 0}));
        EXPECT_FALSE(b->bTiming);
        EXPECT_FALSE(b->rectLock->activeSelf());
        f.Press(kHealth);
        EXPECT_EQ(f.healed.size(), 2u);
    }
}

// With an enemy, x is the midpoint and y the area's top: -4 and 6 give 1, while 20 and 40 give 30,
// cut to 12. Without one, the hero at (-4, -4.5) is (16, 12) away from the marker, a distance of
// 20, so 10 units add (8, 6) and give (4, 1.5). From (8, 4.5) the same step reaches (16, 10.5),
// which is clamped to (12, 7.5).
TEST(ItemBar, GiftSpotPlacement) {
    struct Case {
        const char* name;
        std::optional<Vec2> enemy;
        Vec2 hero;
        Vec2 spot;
    };
    const Case cases[] = {
        {"between hero and enemy, at the area's top", Vec2{6, 0}, {-4, 0}, {1, 7.5f}},
        {"clamped into the area", Vec2{40, 0}, {20, 3}, {12, 7.5f}},
        // No enemy: 10 units from the hero toward the first marker (12, 7.5), clamped into the area.
        {"no enemy", std::nullopt, {-4, -4.5f}, {4, 1.5f}},
        {"no enemy, clamped", std::nullopt, {8, 4.5f}, {12, 7.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bar f;
        f.seams.GetEnemyPos = [&c] { return c.enemy; };
        // Moved before the press, because the spot is worked out when the gift is used.
        f.hero->transform()->SetPosition(c.hero);
        f.Press(kWeapon);
        ASSERT_TRUE(f.bar->GiftPending());
        EXPECT_NEAR(f.bar->GiftSpot().x, c.spot.x, 1e-4);
        EXPECT_NEAR(f.bar->GiftSpot().y, c.spot.y, 1e-4);
        EXPECT_EQ(f.bar->textWp->transform()->Position(), f.bar->GiftSpot());
    }
}

TEST(ItemBar, GiftDropsTwoGameSecondsAfterUseAndASecondPressWaits) {
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        Bar f([] { GameData::SetItemCount(ItemType::Weapon, 2); });
        // Shorter than the 2 s countdown, so at the second press the button itself is free and
        // only the pending gift can hold it back.
        f.Btn(kWeapon)->duration = 0.5f;
        // Kept now, since the bar has moved on to another number by the time the drop is checked.
        int gift = f.bar->indexNextWp;
        engine::Time::timeScale = scale;
        f.Press(kWeapon);
        EXPECT_EQ(GameData::GetItemCount(ItemType::Weapon), 1);
        f.h.AdvanceSeconds(1 / scale);                             // 1 s of game time: counting down, the button cooled
        EXPECT_NEAR(std::stof(f.bar->textWp->text), 0.99, 0.015);  // 2 - the game seconds since the use
        EXPECT_FALSE(f.Btn(kWeapon)->bTiming);
        f.Press(kWeapon);  // ignored while one is pending: not spent
        EXPECT_EQ(GameData::GetItemCount(ItemType::Weapon), 1);
        // About 1.9 game seconds since the use, plus the frame each press steps: still short of 2.
        // The next 0.2 crosses it.
        f.h.AdvanceSeconds(0.9 / scale);
        EXPECT_TRUE(f.dropped.empty());
        f.h.AdvanceSeconds(0.2 / scale);
        ASSERT_EQ(f.dropped.size(), 1u);
        // Gift numbers start at 1, so gift 1 is W1 itself and gift 4 lies three places after it.
        EXPECT_EQ(f.dropped[0].first, WeaponID(int(WeaponID::W1) + gift - 1));
        EXPECT_EQ(f.dropped[0].second, f.bar->GiftSpot());
        EXPECT_TRUE(f.bar->textWp->text.empty());
        EXPECT_FALSE(f.bar->GiftPending());
        EXPECT_NE(f.bar->indexNextWp, gift);  // the next gift is drawn
    }
}

TEST(ItemBar, WithoutWeaponsTheGiftIsRefusedAndLogged) {
    testkit::LogCapture log;
    // Cleared through beforeStart because the fixture's constructor has just set it. The refused
    // gift must not cost the item.
    Bar f([] { FightSeams::Current()->SpawnWeapon = nullptr; });
    f.Press(kWeapon);
    EXPECT_FALSE(f.bar->GiftPending());
    EXPECT_EQ(GameData::GetItemCount(ItemType::Weapon), 1);
    EXPECT_TRUE(log.Has("no weapon manager"));
}

TEST(ItemBar, UpdateItemRereadsTheCounts) {
    Bar f;
    GameData::AddItem(ItemType::Shield, 3);
    PostEvent(EventID::UpdateItem);
    // One from the fresh save plus the three added. No frame is stepped in between, so the event
    // has to reach the bar within PostEvent.
    EXPECT_EQ(f.CountText(kShield), "4");
    EXPECT_TRUE(f.bar->tHUD->activeSelf());
}

TEST(ItemBar, TheFirstTutorialFightShowsNoBar) {
    // The fixture switches the tutorial off first; this turns it back on before the bar is built
    // and reads it.
    Bar f([] { TutorialData::SetbStartTutorial(true); });
    EXPECT_FALSE(f.bar->tHUD->activeSelf());
}

}  // namespace
