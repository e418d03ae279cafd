// The widgets that show the VIP tier: the menu's badge with the daily gem gift, the badge image, the gift and
// unlock popups, the progress toward the next tier, the tier cards and the next tier's hint.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

/// The badge image of the saved tier.
class UIUserVip : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgPreview;
    /// "VIP n" over the badge; may be absent.
    engine::Ref<engine::Text> textTier;
    /// Shows the saved tier's sprite at its own size.
    void UpdatePreview();
};

/// The badge sprite of the saved tier, set once when it starts.
class VipAvatar : public engine::Behaviour {
public:
    engine::Ref<engine::Image> img;
    void Start() override;
};

/// The menu's VIP badge and the daily gem gift of the higher tiers.
class UserVipManager : public engine::Behaviour {
public:
    static constexpr const char* kRewardTemplate = "UI/UIVipReward";
    /// Real seconds between the check and the gift popup.
    static constexpr float kGiftDelay = 0.25f;

    engine::Ref<UIUserVip> uIUserVip;
    /// Where the gift popup is made.
    engine::Ref<engine::Transform> rectHUD;
    /// Today's gift flag as last read.
    bool VipRewarded = false;

    /// Reads today's flag (and schedules the gift when it is not set), and refreshes the badge.
    void UpdateNow();
    /// The day's gift: the gems are credited and the day marked in one step, then the popup shows them.
    void CreateReward();
    /// Opens the VIP screen.
    void ShowMemberShip();
    void Start() override;
    /// A gift still to come when the menu goes takes the waiting overlay with it.
    void OnDestroy() override;

private:
    engine::RoutineHandle pending_;
    /// The waiting overlay is shown for a gift still to come.
    bool waiting_ = false;
};

/// The daily gift popup.
class UIVipReward : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textVip, textValue;
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<UIButton> btnOK;
    int _value = 0;
    /// Shows "VIP n" and "+value" (the gems are already credited).
    void SetUp(int value);
    void Hide();
    void OnDisable() override;

private:
    bool shown_ = false;
};

/// The one-time popup of a tier reached.
class UIVipUnlock : public engine::Behaviour {
public:
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<engine::Image> imgVip;
    engine::Ref<engine::Text> textVip;
    engine::Ref<UIButton> btnOK;
    /// Shows the saved tier.
    void Show();
    void Hide();
    void OnDisable() override;

private:
    bool shown_ = false;
};

/// Progress toward the next tier.
class MemberInApp : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgStart, imgEnd, imgFill;
    engine::Ref<engine::Text> textProcess, textBuy, textVip;
    engine::Ref<engine::GameObject> rectInfo;
    engine::Ref<UIButton> btnMember;
    int vipRank = 0;
    void Check();
    void UpdateNow() { Check(); }
    void ShowMember();
    void Awake() override;
    void Start() override;
};

/// One tier card (tier `id` 1..5).
class VipMember : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textSub, textBuy;
    int id = 0;
    void Start() override;
};

/// The next tier's daily-login factor.
class DailyVip : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rectVip;
    engine::Ref<engine::Image> imgVip;
    engine::Ref<engine::Text> textSub;
    void Start() override;
};

/// Marker of the VIP member screen.
class UIVipMember : public engine::Behaviour {};

}  // namespace game
