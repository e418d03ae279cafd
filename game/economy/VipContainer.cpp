// The VIP tier keeper.
#include "game/economy/VipContainer.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/economy/VipMemberData.h"
#include "game/economy/VipWidgets.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/scenes/TimeManager.h"

namespace game {

void VipContainer::Awake() {
    // The first keeper to wake takes the shared reference. A later one leaves it alone but still
    // checks the tier and subscribes to the event.
    if (!instance_) instance_ = this;
    Check();
    engine::Ref<VipContainer> self(this);
    events_.Add(EventID::UpdateVip, [self](const EventParam&) {
        if (auto* p = self.get()) p->UpdateVip();
    });
}

void VipContainer::OnDestroy() { events_.Clear(); }

void VipContainer::Check() {
    currentValue = float(GameData::TotalGem());
    vipRank = VipMemberData::TierFor(currentValue);
    // The new tier is saved before the unlock flag is touched, because VipUnlock and SetVipUnlock
    // build their key from the saved tier. In the other order they would read and set the previous
    // tier's flag.
    GameData::SetUserVip(vipRank);
    if (vipRank == VipMemberData::kTopTier) {
        nextValue = float(VipMemberData::VipRange[VipMemberData::kTopTier]);
        ratio = 1;
    } else {
        nextValue = float(VipMemberData::VipRange[size_t(vipRank + 1)]);
        // Progress is measured from zero gems, not from the current tier's threshold: 1,000 gems
        // are tier 1 and give 1000 / 2000 = 0.5.
        ratio = std::max(0.f, currentValue / nextValue);
    }
    // Only the tier reached is unlocked, not those passed over: a jump from 0 to 7,000 gems
    // unlocks tier 3 alone.
    if (vipRank <= 0 || VipMemberData::VipUnlock()) return;
    VipMemberData::SetVipUnlock(true);
    // The day's survival tickets of the new tier, as the day rollover grants them.
    if (TimeManager::SetSurvivalPlays)
        TimeManager::SetSurvivalPlays(VipMemberData::MaxCountPlaySurvaival[size_t(vipRank)] - 3, 3);
    else
        engine::Log::WarnOnce("vip:survival", "no survival tickets in this build: a new VIP tier grants none");
    auto* manager = engine::GameObject::FindWithTag("Manager");
    auto* go = engine::Instantiate(kUnlockTemplate, manager ? manager->transform() : nullptr);
    if (auto* popup = go ? go->GetComponent<UIVipUnlock>() : nullptr) popup->Show();
}

void VipContainer::UpdateVip() {
    // The check comes first so that both callbacks read the fresh tier, ratio and threshold.
    Check();
    // Copies: a refresh may register a new one.
    if (auto cb = UpdateIAP) cb();
    if (auto cb = UpdateMenu) cb();
}

void VipContainer::ShowScene() { Manager::OpenOnTop(SceneName::Vip, true); }

std::string VipContainer::GetProcess() const {
    return "( " + engine::Format::General(currentValue) + "/" + engine::Format::General(nextValue) + " )";
}

std::string VipContainer::Need() const { return "BUY " + engine::Format::General(nextValue - currentValue); }

std::string VipContainer::VipNext() const { return "VIP" + std::to_string(vipRank + 1); }

}  // namespace game
