// The seven-day login reward: the scene "DailyReward", opened over the menu by `DailyRewardChecking` while the day's
// reward is still open. The day is the game's own day count (days the menu was opened), in weeks of seven: days
// 1..7 use the table "DailyReward/W1", 8..14 "W2", 15..21 "W3" and every later week "W4". The reward is taken once
// a day, singly (through the free-exchange popup) or doubled at once for a video; a day may carry a custom bundle
// "DailyReward/Custom" + n. Gem days pay gems.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

/// One day's reward: an amount, or for `Custom` the bundle's number.
struct Daily {
    TypeReward typeReward = TypeReward::None;
    int ValueReward = 0;
};

/// A week's table (seven days) or a custom bundle (any number of entries).
struct DailyConfig {
    std::vector<Daily> listDaily;
};
/// Reads "listDaily": entries of an unknown type or of Stamina (which has no balance) become `None` (logged), and
/// amounts below 0 become 0.
void ReadJson(const engine::JsonReader& j, DailyConfig& config);

/// The week and day of a day count.
struct DailyWeek {
    int week = 0;     ///< whole weeks before the day: 0 for days 1..7
    int dayReal = 1;  ///< 1..7
    std::string table;  ///< "DailyReward/W1" .. "W4"
    static DailyWeek Of(int dayCount);
};

/// One day cell.
class ButtonGetReward : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rectFocus, rectLock;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Button> btnReward;
    engine::Ref<engine::Transform> pos;
    std::function<void()> clickReward;
    /// The custom bundle's text ("+500Gold+2Health") and hero picture.
    engine::Ref<engine::GameObject> currentGif;

    void SetUp(bool rewarded, const std::string& title, bool today, bool past, std::function<void()> cb, const Daily& daily);
    void CreateReward(const std::string& amount, TypeReward type);
    void ClickReward();
    void Start() override;
};

class DailyManager : public engine::Behaviour {
public:
    /// Real seconds before the popup opens, and before it closes after the claim.
    static constexpr float kShowDelay = 0.1f, kExitDelay = 0.05f;
    /// Degrees per second of game time of the rays behind today's reward; how much the claim button grows.
    static constexpr float kRaysSpeed = 40, kClaimBreath = 0.06f;

    engine::Ref<AnimatorPopUpScript> uiReward;
    std::array<engine::Ref<ButtonGetReward>, 7> btnsReward;
    engine::Ref<engine::GameObject> panels;
    int countDay = 1;
    bool bRewarded = false;
    int dayReal = 1;
    DailyConfig dailyConfig;
    engine::Ref<UIButton> btnClaim, btnX2, btnExit;
    bool bx2 = false;

    void SyncData();
    void checkX2Button();
    void ClickClaim();
    void ClickX2();
    void Callback(bool watched);
    void OnReward();
    void AddReward();
    void RewardCustom(int n);
    void Show();
    void OnShow();
    void CallExit();
    void ClickExit();
    void ExitScene();
    /// Today's reward, or `None` past the table's end.
    Daily Today() const;

    void Start() override;
    void Update() override;

    /// Registers the scene "DailyReward" and the reward icons of its cells.
    static void Register();

private:
    static void Build();
    bool pollX2_ = false;
    bool closing_ = false;
};

/// On the menu: opens the login reward once the menu fight tutorial is done and today's reward is still open;
/// with --autoplay it also takes the reward.
class DailyRewardChecking : public engine::Behaviour {
public:
    int countDay = 0;
    bool bRewarded = false;
    /// Shows the waiting overlay and loads "DailyReward" on top, unless it is loaded.
    static void LoadDailyReward();
    void Start() override;

private:
    engine::Routine BotClaim();
};

}  // namespace game
