// The profile overlay: a free first registration, the paid change of name (short by one coin, and a double tap
// on the pay button), and types the overlay does not open with.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/CoinManager.h"
#include "game/economy/UINotEnoughCoin.h"
#include "game/economy/VipMemberData.h"
#include "game/economy/VipWidgets.h"
#include "game/shell/core/BadLogic.h"
#include "game/screens/menu/PlayerBadge.h"
#include "game/screens/profile/StartCantro.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/SettingData.h"
#include "game/shell/scenes/Manager.h"
#include "game/screens/profile/StartGame.h"
#include "support/LayoutCheck.h"
#include "support/ShellGame.h"

using namespace game;
using shelltest::ShellGame;

namespace {
// Each TEST_F gets its own game, already at the menu when the body starts. Names, coins, avatar
// and tier set in a body are therefore saved after the menu was built but before the overlay is
// opened.
struct Profile : ::testing::Test {
    ShellGame g;
    Profile() { g.LaunchToMenu(); }
    // Looked up afresh on each call because the overlay scene comes and goes within a test. It
    // gives null when there is no popup, so callers assert on the result.
    UiRegisterName* NamePopup() { return engine::FindObjectOfType<UiRegisterName>(); }
    /// Presses the menu's player badge and waits for the overlay's first popup.
    void OpenFromBadge() {
        g.Click(ShellGame::Find("PlayerBadge"));
        // A failed ASSERT leaves only this helper, not the test that called it, so the tests
        // assert again on the popup they need.
        ASSERT_TRUE(g.RunUntilLoaded("StartGame", 1));
        g.s.h.AdvanceSeconds(StartCantro::kOpenDelay + 0.5);
    }
    // Puts the text straight into the field without key events and confirms nothing; the test
    // still has to press a button.
    void Type(const std::string& name) {
        auto* popup = NamePopup();
        ASSERT_TRUE(popup);
        popup->inputName->SetText(name);
    }
    std::string BadgeName() { return engine::FindObjectOfType<PlayerBadge>()->textName->text; }
};
}  // namespace

TEST_F(Profile, TheFirstRegistrationIsFreeAndTheMenuShowsTheNameAtOnce) {
    // With no saved name the overlay opens on registration. The other tests save "Neo" first and
    // land on the player information popup instead.
    ASSERT_FALSE(engine::PlayerPrefs::HasKey("PlayerName"));
    EXPECT_EQ(BadgeName(), "UserGuest");
    // A balance above zero, so that a charge for registering would show in the check for 700
    // below.
    CoinManager::Instance()->PurchaseCoin(700);
    OpenFromBadge();
    auto* popup = NamePopup();
    ASSERT_TRUE(popup && popup->gameObject()->activeInHierarchy());
    EXPECT_TRUE(popup->bRegister);
    EXPECT_FALSE(popup->rectExit->activeSelf());  // left only by confirming a name
    EXPECT_FALSE(Manager::IsWaiting());
    Type("Neo");
    g.Click(popup->btnConfirm->gameObject());
    EXPECT_EQ(BadgeName(), "Neo");  // before the popup has finished closing
    EXPECT_EQ(SettingData::PlayerName(), "Neo");
    EXPECT_EQ(CoinManager::Instance()->coin(), 700);
    g.s.h.AdvanceSeconds(0.5);
    EXPECT_FALSE(ShellGame::Loaded("StartGame"));
}

TEST_F(Profile, AChangeOfNameCostsFiveThousandCoinsOnceEvenOnADoubleTap) {
    SettingData::SetPlayerName("Neo");
    struct Case {
        int coins;
        // The two cases sit on either side of the 5,000 price: one coin short, and exactly enough.
        bool changed;
    } cases[] = {{4999, false}, {5000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        auto* wallet = CoinManager::Instance();
        // PurchaseCoin adds to the balance, so the difference brings it to the exact amount: the
        // second case starts from the 4999 left by the first and adds 1.
        wallet->PurchaseCoin(c.coins - wallet->coin());
        OpenFromBadge();
        ASSERT_TRUE(engine::FindObjectOfType<UIInforPlayer>());
        g.Click(ShellGame::Find("BtnChangeName"));
        g.s.h.AdvanceSeconds(0.5);
        auto* popup = NamePopup();
        ASSERT_TRUE(popup && popup->gameObject()->activeInHierarchy());
        EXPECT_FALSE(popup->bRegister);
        EXPECT_EQ(popup->textPrice->text, "5,000");
        Type("Trinity");
        auto* pay = popup->btnChangeName->gameObject();
        // Taken once before the first tap, so both taps land on the same point whatever the popup
        // does in between.
        engine::Vec2 at = engine::ScriptedUI::CenterOf(pay);
        for (int tap = 0; tap < 2; ++tap) {  // two taps, one frame apart
            engine::Input::InjectPointerDown(at);
            engine::Input::InjectPointerUp(at);
            g.s.h.Step();
        }
        // Calls the handler directly, past input and the button, so the protection against paying
        // twice has to hold in the handler itself.
        popup->ClickChangeName();  // and a late call while it closes
        g.s.h.Step();
        EXPECT_EQ(wallet->coin(), c.changed ? 0 : 4999);
        EXPECT_EQ(SettingData::PlayerName(), c.changed ? "Trinity" : "Neo");
        // With 4999 coins a notice must be there, with 5000 none. The paid case ends at 0 coins,
        // so a second payment attempt might leave the balance alone, but a notice raised by it
        // would fail here.
        EXPECT_EQ(engine::FindObjectsOfType<UINotEnoughCoin>().empty(), c.changed);
        g.s.h.AdvanceSeconds(0.5);
        EXPECT_EQ(popup->gameObject()->activeSelf(), !c.changed);  // short of coins: the popup stays open
        if (c.changed) {
            EXPECT_EQ(engine::FindObjectOfType<UIInforPlayer>()->textName->text, "Trinity");
        }
        // Both cases share one game, so the overlay and any notice are cleared before the next
        // round; a notice left from the 4999 case would fail the 5000 case's check that none
        // exists.
        engine::SceneManager::UnloadSceneAsync(int(SceneName::StartGame));
        for (auto* p : engine::FindObjectsOfType<UINotEnoughCoin>()) engine::Destroy(p->gameObject());
        g.s.h.Step(2);
        SettingData::SetPlayerName("Neo");
    }
}

TEST_F(Profile, AnOverlayOpenedWithAnotherTypeClosesItself) {
    for (StartTypeSetup type : {StartTypeSetup::None, StartTypeSetup::Avatar, StartTypeSetup::ChangeName}) {
        SCOPED_TRACE(int(type));
        // The type travels through CacheScene, so it is set before the scene is opened.
        CacheScene::TypeStart = int(type);
        Manager::OpenOnTop(SceneName::StartGame, true);
        ASSERT_TRUE(g.RunUntilLoaded("StartGame", 1));
        g.s.h.AdvanceSeconds(StartCantro::kOpenDelay + 0.2);
        EXPECT_FALSE(ShellGame::Loaded("StartGame"));
        EXPECT_FALSE(Manager::IsWaiting());
    }
}

TEST_F(Profile, TheAvatarGridListsOwnedHeroesFirstAndOnlyThoseReact) {
    // C1 and C5 are the owned heroes, so they lead the grid and the rest follow in ascending
    // order.
    CharacterData::SetCharacterUnlock("C1");
    CharacterData::SetCharacterUnlock("C5");
    GameData::SetIndexAvatar(9);  // saved, but not owned: focused and still inert
    SettingData::SetPlayerName("<color=red>Neo</color>");
    OpenFromBadge();
    ASSERT_TRUE(engine::FindObjectOfType<UIInforPlayer>());
    EXPECT_FALSE(engine::FindObjectOfType<UIInforPlayer>()->textName->supportRichText);  // shown as typed
    g.Click(ShellGame::Find("BtnAvatar"));
    g.s.h.AdvanceSeconds(0.5);
    auto* grid = engine::FindObjectOfType<AvatarContainer>();
    ASSERT_TRUE(grid);
    std::vector<int> ids;
    for (auto& b : grid->buttons) ids.push_back(b->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // This is a position in the grid, not a hero number: avatar 9 comes after 1, 5, 2, 3, 4, 6, 7
    // and 8, which puts it at index 8.
    EXPECT_EQ(grid->focused, 8);
    EXPECT_TRUE(grid->buttons[8]->tFocus->activeSelf());
    grid->buttons[3]->OnClick();  // C3, locked
    EXPECT_EQ(GameData::IndexAvatar(), 9);
    grid->buttons[1]->OnClick();  // C5, owned
    EXPECT_EQ(GameData::IndexAvatar(), 5);
    EXPECT_FALSE(grid->buttons[8]->tFocus->activeSelf());
    EXPECT_TRUE(grid->buttons[1]->tFocus->activeSelf());
}

TEST_F(Profile, ABlankNameIsRefusedAndANameIsChangedOnlyOncePaid) {
    SettingData::SetPlayerName("Neo");
    auto* wallet = CoinManager::Instance();
    // Enough for one change of name, so a refusal below cannot come from a lack of coins, and one
    // payment leaves 6000 - 5000 = 1000.
    wallet->PurchaseCoin(6000 - wallet->coin());
    OpenFromBadge();
    g.Click(ShellGame::Find("BtnChangeName"));
    g.s.h.AdvanceSeconds(0.5);
    auto* popup = NamePopup();
    ASSERT_TRUE(popup && popup->gameObject()->activeInHierarchy());
    for (const char* blank : {"", "   ", " \t "}) {
        SCOPED_TRACE(std::string("\"") + blank + "\"");
        Type(blank);
        g.Click(popup->btnChangeName->gameObject());
        // The confirm handler is tried as well as the pay button, since neither may accept a blank
        // name.
        popup->OnClickConfirm();
        g.s.h.Step();
        EXPECT_EQ(SettingData::PlayerName(), "Neo");
        EXPECT_EQ(wallet->coin(), 6000) << "nothing is paid for a blank name";
        EXPECT_TRUE(popup->gameObject()->activeSelf());
    }
    // Blanks around a name are dropped; the real wallet takes the coins, then the name changes.
    Type("  Trinity ");
    g.Click(popup->btnChangeName->gameObject());
    g.s.h.Step();
    EXPECT_EQ(SettingData::PlayerName(), "Trinity");
    EXPECT_EQ(wallet->coin(), 1000);
}

TEST_F(Profile, TheInformationPopupShowsTheSavedVipTier) {
    SettingData::SetPlayerName("Neo");
    struct Case {
        int tier, w, h;
    } cases[] = {{0, 1280, 720}, {3, 1920, 1080}, {5, 1280, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tier);
        // The screen is resized before the overlay opens, so the popup is checked at this case's
        // size.
        g.s.h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(c.w, c.h);
        GameData::SetUserVip(c.tier);
        OpenFromBadge();
        auto* badge = engine::FindObjectOfType<VipAvatar>();
        ASSERT_TRUE(badge && badge->img);
        EXPECT_EQ(badge->img->sprite, engine::Sprite::Load(VipMemberData::SpritePath(c.tier)));
        auto* label = ShellGame::Find("VipTier");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->GetComponent<engine::Text>()->text, "VIP " + std::to_string(c.tier));
        const auto problems = testkit::LayoutProblems({float(c.w), float(c.h)});
        // The streamed part is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_TRUE(g.s.h.world().GetSystem<engine::RenderDevice>().SavePNG(
            testkit::TestOutputDir() + "/profile-vip-" + std::to_string(c.tier) + ".png"));
        // Unloaded before the next tier, so the lookups there cannot find this round's badge or
        // label.
        engine::SceneManager::UnloadSceneAsync(int(SceneName::StartGame));
        g.s.h.Step(2);
    }
}
