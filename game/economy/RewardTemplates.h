// The templates of the reward and VIP popups and of the reward widgets they show.
#pragma once

namespace game {

struct RewardTemplates {
    /// Registers "Gift/...", "UIFreeExchange/...", "UI/UIVipUnlock" and "UI/UIVipReward".
    static void Register();
};

}  // namespace game
