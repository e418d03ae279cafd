// The VIP tiers' tables (six entries each, tier 0..5), the tier cards' texts and the two saved VIP flags.
#pragma once
#include <array>
#include <string>

namespace game {

struct VipMemberData {
    static constexpr int kTiers = 6;
    static constexpr int kTopTier = kTiers - 1;

    /// Counted gems ("TotalGemCount") from which each tier holds.
    static constexpr std::array<int, kTiers> VipRange{0, 500, 2000, 7000, 15000, 30000};
    /// Factor of a won survival run's coins.
    static constexpr std::array<float, kTiers> rateGoldGem{1, 1, 1.5f, 1.8f, 2, 3};
    /// Gems of the daily VIP gift.
    static constexpr std::array<int, kTiers> GemBounusDay{0, 0, 10, 20, 30, 50};
    /// Percent off the gem price of a stat upgrade.
    static constexpr std::array<float, kTiers> RateGemUpgrade{0, 0, 5, 10, 15, 20};
    /// Daily-login factor (shown on the next-tier hint only).
    static constexpr std::array<float, kTiers> rateDailyLogin{1, 1.5f, 2, 2.5f, 3, 4};
    /// Survival plays a day: tier value - 3 VIP tickets, and 3 ordinary ones.
    static constexpr std::array<int, kTiers> MaxCountPlaySurvaival{3, 4, 5, 7, 10, 12};
    static constexpr std::array<int, kTiers> MaxCountPlayArena{5, 6, 7, 10, 15, 20};
    static constexpr std::array<int, kTiers> MaxStamina{100, 150, 170, 200, 250, 300};
    /// Minutes per stamina point.
    static constexpr std::array<float, kTiers> TimeResetStamina{5, 5, 4.5f, 4, 3.5f, 3};

    /// The bullet that starts every line of a tier card.
    static constexpr const char* kBullet = "<color=#ffa500ff>* </color>";
    /// The card text of tier 1..5 (`VIP1`..`VIP5`): its lines joined by blank lines; empty for other tiers.
    static const std::string& CardText(int tier);

    /// The saved tier ("UserVip"), held to 0..5.
    static int Tier();
    /// The highest tier whose threshold the counted gems reach.
    static int TierFor(float totalGems);
    /// A tier held to 0..5.
    static int Clamp(int tier);
    /// Sprite path of a tier's badge: "Image/Uservip/VIP" + tier.
    static std::string SpritePath(int tier);
    /// The gem price of a stat upgrade at a tier: price - int(percent / 100 * price), at least 1.
    static int GemPriceUpgrade(int price, int tier);

    /// Today's VIP gift was given ("VipRewardedDay" + day number); the setter saves at once.
    static bool VipRewarded();
    static void SetVipRewarded(bool b);
    /// The unlock popup of the saved tier was shown ("VipUnlock" + tier); the setter saves at once.
    static bool VipUnlock();
    static void SetVipUnlock(bool b);
};

}  // namespace game
