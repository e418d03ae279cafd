// The VIP tables' derived figures, the tier cards and the VIP flags.
#include "game/economy/VipMemberData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/shell/saved/GameData.h"

namespace game {

namespace {
/// A tier's card, told from the tables so that its figures are the ones the game applies.
std::string BuildCard(int t) {
    using engine::Format::General;
    // Four lines below depend on the tier and five are always present. Tier 1 has gold factor 1,
    // no daily gems, no time saved and no gem discount, so its card has just the five.
    std::vector<std::string> items;
    items.push_back("Maximum stamina up to " + std::to_string(VipMemberData::MaxStamina[t]));
    items.push_back("Increase the value of daily login rewards by " + General(VipMemberData::rateDailyLogin[t]) + " times");
    // Survival and arena turns are told as the gain over tier 0: tier 3 adds 7 - 3 = 4 survival
    // turns and 10 - 5 = 5 arena turns.
    items.push_back("Add " + std::to_string(VipMemberData::MaxCountPlaySurvaival[t] - VipMemberData::MaxCountPlaySurvaival[0]) +
                    " more turn in Survival mode");
    items.push_back("Add " + std::to_string(VipMemberData::MaxCountPlayArena[t] - VipMemberData::MaxCountPlayArena[0]) +
                    " more turn in Arena mode");
    if (VipMemberData::rateGoldGem[t] > 1)
        items.push_back("Increase gold received at the end of each battle by " + General(VipMemberData::rateGoldGem[t]) +
                        " times");
    if (VipMemberData::GemBounusDay[t] > 0)
        items.push_back("Get " + std::to_string(VipMemberData::GemBounusDay[t]) + " gems every day");
    // The table holds minutes and the card shows seconds: tier 2 saves 5 - 4.5 = 0.5 minutes,
    // shown as 30s.
    float saved = VipMemberData::TimeResetStamina[0] - VipMemberData::TimeResetStamina[t];
    if (saved > 0) items.push_back("Reduce stamina recovery time by " + std::to_string(int(std::lround(saved * 60))) + "s");
    if (VipMemberData::RateGemUpgrade[t] > 0)
        items.push_back("Reduce gem price by " + General(VipMemberData::RateGemUpgrade[t]) + "% when upgrading");
    items.push_back("Remove ads");
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) text += "\n\n";
        text += VipMemberData::kBullet + items[i];
    }
    return text;
}
}  // namespace

const std::string& VipMemberData::CardText(int tier) {
    // The cards are built once, on the first call, and kept, so the returned reference stays valid
    // for later use. Entry 0 stays empty because the loop starts at tier 1.
    static const std::array<std::string, kTiers> cards = [] {
        std::array<std::string, kTiers> c;
        for (int t = 1; t < kTiers; ++t) c[size_t(t)] = BuildCard(t);
        return c;
    }();
    static const std::string none;
    return tier >= 1 && tier < kTiers ? cards[size_t(tier)] : none;
}

int VipMemberData::Clamp(int tier) { return std::clamp(tier, 0, kTopTier); }

// The clamp lets callers use the result directly as an index into the six-entry tables, whatever
// number was saved.
int VipMemberData::Tier() { return Clamp(GameData::UserVip()); }

int VipMemberData::TierFor(float totalGems) {
    int rank = 0;
    // The last threshold reached wins, which relies on VipRange rising: 6,999 gems give tier 2 and
    // 7,000 give tier 3. A negative total reaches none and stays at tier 0.
    for (int i = 0; i < kTiers; ++i)
        if (totalGems >= float(VipRange[size_t(i)])) rank = i;
    return rank;
}

std::string VipMemberData::SpritePath(int tier) { return "Image/Uservip/VIP" + std::to_string(Clamp(tier)); }

int VipMemberData::GemPriceUpgrade(int price, int tier) {
    // The discount is cut to whole gems: at tier 2 a price of 50 loses int(2.5) = 2 and becomes
    // 48. At tier 5 a price of 1 loses int(0.2) = 0 and stays 1.
    int off = int(RateGemUpgrade[size_t(Clamp(tier))] / 100.f * float(price));
    return std::max(1, price - off);
}

bool VipMemberData::VipRewarded() {
    // The day number is part of the key, so a new day reads as not given without anything being
    // reset.
    return engine::PlayerPrefs::GetInt("VipRewardedDay" + std::to_string(GameData::DayCount()), 0) == 1;
}

void VipMemberData::SetVipRewarded(bool b) {
    engine::PlayerPrefs::SetInt("VipRewardedDay" + std::to_string(GameData::DayCount()), b ? 1 : 0);
    engine::PlayerPrefs::Save();
}

bool VipMemberData::VipUnlock() { return engine::PlayerPrefs::GetInt("VipUnlock" + std::to_string(Tier()), 0) == 1; }

void VipMemberData::SetVipUnlock(bool b) {
    // Each tier has its own flag, so reaching a tier again after its popup was recorded does not
    // show it again.
    engine::PlayerPrefs::SetInt("VipUnlock" + std::to_string(Tier()), b ? 1 : 0);
    engine::PlayerPrefs::Save();
}

}  // namespace game
