// The VIP tier keeper: finds the tier from the counted gems, saves it under "UserVip", shows each tier's unlock
// popup once, and tells the progress widget and the menu's VIP badge when the tier is checked again (on the hub
// event UpdateVip).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

class VipContainer : public engine::Behaviour {
public:
    /// Template of the one-time unlock popup, made under the object tagged "Manager".
    static constexpr const char* kUnlockTemplate = "UI/UIVipUnlock";

    /// The first container created that still exists; a destroyed one reads as none.
    static VipContainer* Instance() { return instance_.get(); }

    /// "TotalGemCount" at the last check.
    float currentValue = 0;
    /// Threshold of the next tier (the top tier's own at the top).
    float nextValue = 0;
    /// The tier found by the last check.
    int vipRank = 0;
    /// Progress toward the next tier, 0..1 (1 at the top tier).
    float ratio = 0;
    /// Called after each check on UpdateVip: the progress widget's and the menu badge's refresh (one each).
    std::function<void()> UpdateIAP, UpdateMenu;

    /// Recomputes and saves the tier; the first time a tier above 0 is reached, its unlock popup and the day's
    /// survival tickets of that tier.
    void Check();
    /// Check, then the progress widget's and the menu's refresh.
    void UpdateVip();
    void RegisterIAP(std::function<void()> callback) { UpdateIAP = std::move(callback); }
    void RegisterMenu(std::function<void()> callback) { UpdateMenu = std::move(callback); }
    /// Opens the VIP screen on top of the open scenes, behind the waiting overlay.
    static void ShowScene();
    /// "( current/next )" ("( 120/500 )").
    std::string GetProcess() const;
    /// "BUY " + gems still missing ("BUY 380").
    std::string Need() const;
    /// "VIP" + the next tier ("VIP3").
    std::string VipNext() const;

    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscriptions events_;
    static inline engine::Ref<VipContainer> instance_;
};

}  // namespace game
