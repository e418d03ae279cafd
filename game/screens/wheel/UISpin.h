// The lucky wheel "Spin/UISpin": six reward slots on a wheel; a spin costs 1,000 coins or one of three rewarded
// videos a day, and the star track opens it with one free spin and one free video spin. Each spin's slot is drawn
// beforehand from the saved bag of 100 tickets; slots 1..4 rotate through their designer lists, slot 5 offers the
// next hero not owned. The wheel turns for 3 real seconds, then the won reward goes through the reward popups.
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/economy/SpinPopup.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/VideoReadyButton.h"
#include "game/shell/uikit/X2Anim.h"

namespace game {

/// The rotating wheel: a turn toward a slot over 3 real seconds, eased, four to five turns clockwise.
class SpinControl : public engine::Behaviour {
public:
    bool _isStarted = false;
    std::array<float, 6> _sectorsAngles{-60, -120, -180, -240, -300, -360};
    float _finalAngle = 0, _startAngle = 0;
    /// Real seconds into the turn.
    float _currentLerpRotationTime = 0;
    /// The rotating object (this one when unset).
    engine::Ref<engine::Transform> Circle;
    /// Runs once when a turn ends.
    std::function<void()> spinDone;

    /// A random stop angle inside slot `k`'s sector, 2 degrees clear of each edge (degrees).
    static float getAngle(int k);
    /// Starts a turn toward slot `k`.
    void TurnWheel(int k);
    void Register(std::function<void()> callback) { spinDone = std::move(callback); }
    /// Moves the turn on by `realSeconds` and sets the wheel's rotation.
    void Advance(float realSeconds);
    /// The wheel's rotation now (degrees).
    float Angle() const;
    void Update() override;
};

/// One slot: shows its reward's widget and pulses when won.
class SpinGift : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> currentGif;
    TypeReward lateReward = TypeReward::None;
    engine::Ref<engine::Transform> pos;
    engine::Ref<X2Anim> x2Anim;

    /// Shows `text` of a reward of `type` (other types keep what the slot shows).
    void CreateReward(const std::string& text, TypeReward type);
    void PlayAnim(bool b);
    void Awake() override;
    /// Keeps the reward upright while the wheel turns, so its text reads at any angle.
    void LateUpdate() override;
};

/// Lays the six slots out around the wheel: child k at -30 - 60k degrees, the middle of its sector.
class CircleGift : public engine::Behaviour {
public:
    float zStart = -30, zRange = -60;
    void Sync();
};

/// The wheel's manager: the ticket bag, the slot rewards, the four spin buttons and the end of a spin.
class SpinGiftManager : public engine::Behaviour {
public:
    std::array<int, 5> randomRatio{30, 70, 85, 95, 100};
    engine::Ref<engine::Text> textPrice, textCountVideo;
    std::array<engine::Ref<SpinGift>, 6> spinGifts;
    engine::Ref<UIButton> btnExit, btnBuy, btnVideo, btnBuyFree, btnVideoFree;
    engine::Ref<SpinControl> spinControl;
    /// The two button groups: [0] coins and video, [1] free spin and free video.
    std::array<engine::Ref<engine::GameObject>, 2> ts;
    int currentID = 0;
    int countVideo = 0;
    bool bVideo = true;
    std::vector<int> listData;
    std::array<RollConfig, 6> rollConfig;
    bool bFreeed = false, bVideoed = false;
    /// Real seconds from a wheel's stop to its reward popup.
    static constexpr float kRewardDelay = 0.5f;

    /// Draws the next spin's slot from the bag and saves the bag.
    void GetGif();
    /// The bag as text; refills an empty bag first.
    std::string NewData();
    /// Loads the bag from "GameDataChestData".
    void SyncData();
    /// The reward of slot k (0..4); slots 1..4 move on through their lists.
    RollConfig gift(int k);
    /// Slot 5's reward: the next hero not owned.
    RollConfig roll6();
    /// The hero adjustment of the drawn slot's reward.
    RollConfig rollSmart(RollConfig r);
    void SyncGift();
    void LoadData();
    void ClickBuy();
    void ClickVideo();
    void ClickBuyFree();
    void ClickVideoFree();
    void CallbackVideo(bool watched);
    void CallbackVideoFree(bool watched);
    void SpinWheel();
    void BlockButton();
    void OnSpinDone();
    void RewardGift(const RollConfig& roll);
    void RewardDone(bool b);
    /// A spin is under way (from its request to its reward popup).
    bool Spinning() const { return spinning_; }

    void Awake() override;
    void Start() override;

private:
    /// The buttons as they stand between spins.
    void RestoreButtons();
    /// The designer list of slot k ("Spin/N" + (k + 1)), copied: the wheel changes its own entries only.
    static std::vector<RollConfig> List(int k);
    bool spinning_ = false;
};

/// The popup shell of the wheel.
class UISpin : public engine::Behaviour, public SpinPopup {
public:
    static constexpr const char* kTemplate = "Spin/UISpin";
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<UIButton> btnExit;

    void Show() override;
    void ClickExit();
    /// Registers the wheel and its slot widgets.
    static void Register();
    void Awake() override;

private:
    bool closing_ = false;
};

/// The --autoplay bot on the wheel: takes the free spin (and the free video spin) of a star-track opening,
/// takes each reward and leaves.
class SpinBot : public engine::Behaviour {
public:
    void Start() override;
    /// Presses the take button of every open reward popup that can be pressed; false when none is open.
    static bool TakeRewardPopups();

private:
    engine::Routine Play();
};

}  // namespace game
