// A campaign win as the game plays it: the win screen's star track fills by the stars won, the marker reached
// opens the free wheel, and the wheel's reward is granted and saved; the lose screen shows the track too.
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/store/Settings.h"
#include "game/combat/SlowmotionManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/RewardPopups.h"
#include "game/economy/StarTrack.h"
#include "game/fight/results/UILose.h"
#include "game/fight/results/UIWin.h"
#include "game/screens/wheel/UISpin.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "support/BuildPaths.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

namespace {
// These tests play the end of a campaign round in the whole game rather than on a screen built
// alone. Open prepares the device, the settings and the chosen level, loads the Main scene and
// lets it run; a test then posts OnEndGame with "W" or "L" and advances time until the result
// screen is up. Saved stars are set before Open and read back afterwards, so the star track, the
// wheel and the saving are checked together.
class StarTrackWin : public FightTest {
protected:
    void Open(int level, int width = 1280, int height = 720) {
        h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(width, height);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Reload reads it. The ads are set to be watched, with short delays.
        std::ofstream(h.dataDir() + "/settings.json")
            << nlohmann::json{{"ads", {{"outcome", "watched"}, {"countdown", 0.3}, {"loadDelay", 0.1}, {"fillRate", 1}}}}.dump();
        engine::Settings::Reload();
        SetupGame(h.world());
        TutorialData::SetbStartTutorial(false);
        // The level and the tutorial flag are set before Main is loaded, so the scene starts with
        // them.
        LevelData::SetLevelPlay(level);
        LevelData::CurrentLevel = std::make_shared<LEVEL>(LEVEL{"map1", 1, MODE::Normal, level});
        engine::SceneManager::LoadScene("Main");
        h.Step();
        h.AdvanceSeconds(3.5);
    }
    void Snapshot(const std::string& name) {
        auto dir = std::filesystem::path(testkit::TestOutputDir()) / "shell";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG((dir / (name + ".png")).string()));
    }
    // Gives the first match or null, so callers assert before using it.
    template <class T>
    static T* Find() {
        auto all = engine::FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }
};
}  // namespace

TEST_F(StarTrackWin, WinFillsTheTrackAndItsMarkerOpensTheFreeWheelWhoseRewardIsSaved) {
    // Two saved stars and the three won make 5, which takes the track past its first marker, mrk0.
    GameData::SetStarGif(2);
    Open(20);
    // Set before the event is posted, because the stars are worked out from the timer when the
    // round ends.
    SlowmotionManager::timer = 45;  // three stars
    PostEvent(EventID::OnEndGame, "W");
    h.AdvanceSeconds(4.1);
    auto* win = Find<UIWin>();
    ASSERT_TRUE(win);
    ASSERT_TRUE(win->tStar);
    // The picture is taken before the longer wait, after which the wheel is open.
    h.AdvanceSeconds(0.45);
    Snapshot("win_star_track_1280");
    h.AdvanceSeconds(1.5);
    EXPECT_EQ(GameData::GetStarGif(), 5) << "one star per star won";
    EXPECT_TRUE(GameData::GetGifRewarded("mrk0"));
    auto* wheel = Find<SpinGiftManager>();
    ASSERT_TRUE(wheel) << "the reached marker opens the wheel";
    EXPECT_TRUE(wheel->ts[1]->activeSelf()) << "in its free mode";
    h.AdvanceSeconds(0.5);
    // Counted after the win and just before the spin, so what the round itself paid does not enter
    // the differences below.
    const int coins = CoinManager::Instance()->coin();
    const int health = GameData::GetItemCount(ItemType::Health), shield = GameData::GetItemCount(ItemType::Shield),
              attack = GameData::GetItemCount(ItemType::Attack);
    // A copy, taken while currentID still names the slot about to be won.
    const RollConfig won = wheel->rollConfig[size_t(wheel->currentID)];
    wheel->btnBuyFree->Click();
    // Covers the 3-second turn and the reward popup after it.
    h.AdvanceSeconds(4);
    // Gold comes with an exchange offer, which is declined to get the plain amount; other rewards
    // are accepted with OK.
    for (auto* popup : engine::FindObjectsOfType<UIFreeExchange>()) popup->btnNo->Click();
    for (auto* popup : engine::FindObjectsOfType<UIGift>()) popup->btnOK->Click();
    h.Step(2);
    // The drawn ticket decides the reward, so one run checks one branch. A hero's data is its
    // number: "3" means C3 must be unlocked.
    switch (won.typeReward) {
        case TypeReward::Gold:
            EXPECT_EQ(CoinManager::Instance()->coin(), coins + std::stoi(won._data));
            break;
        case TypeReward::Health:
            EXPECT_EQ(GameData::GetItemCount(ItemType::Health), health + std::stoi(won._data));
            break;
        case TypeReward::Shield:
            EXPECT_EQ(GameData::GetItemCount(ItemType::Shield), shield + std::stoi(won._data));
            break;
        case TypeReward::Attack:
            EXPECT_EQ(GameData::GetItemCount(ItemType::Attack), attack + std::stoi(won._data));
            break;
        case TypeReward::Hero:
            EXPECT_TRUE(CharacterData::GetCharacterUnlock("C" + won._data));
            break;
        default:
            ADD_FAILURE() << "the wheel won a reward it cannot grant: " << Name(won.typeReward);
    }
}

TEST_F(StarTrackWin, LoseScreenShowsTheTrackWithNoStarAdded) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        // Set again for each window size, so both passes start from 8 stars.
        GameData::SetStarGif(8);
        Open(1, width, height);
        PostEvent(EventID::OnEndGame, "L");
        // Waits up to 720 steps, 12 seconds at 60 steps a second, and stops as soon as the lose
        // screen exists. A screen left from the pass before would end this wait at once, which is
        // why the scene is reloaded below.
        for (int i = 0; i < 60 * 12 && !Find<UILose>(); ++i) h.Step();
        ASSERT_TRUE(Find<UILose>());
        h.AdvanceSeconds(1);
        // Looked up again after the wait rather than kept from before it.
        auto* lose = Find<UILose>();
        ASSERT_TRUE(lose->tStar);
        EXPECT_TRUE(lose->tStar->gameObject()->activeInHierarchy());
        // A loss must leave the saved stars alone, and the track's label must show that same
        // number.
        EXPECT_EQ(GameData::GetStarGif(), 8);
        EXPECT_EQ(lose->tStar->toltalStar->textCurrent->text, "8");
        Snapshot("lose_star_track_" + std::to_string(width));
        engine::SceneManager::LoadScene("Main");  // the next round starts clean
        h.Step(2);
    }
}
