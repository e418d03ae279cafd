// The reward grant and the reward popups' opener.
#include "game/economy/GiftManager.h"

#include "game/shell/scenes/Manager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/economy/CoinManager.h"
#include "game/economy/RewardPopups.h"
#include "game/economy/RewardWidgets.h"
#include "game/economy/SpinPopup.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/scenes/Manager.h"

namespace game {

// Grants rewards and opens the popups that present them. Grant is the central path: it filters the
// reward type, parses the amount text and passes it to the wallet, the experience, the items or
// the hero unlock. The popup methods instantiate a template under PopupRoot and hand it the reward
// with its callback; when that fails they fall back so that the caller still gets its answer. The
// first instance to awake stays the shared one.
void GiftManager::Awake() {
    if (!instance_) instance_ = this;
}

// Popups go under the first child when there is one, otherwise directly under the manager's own
// transform.
engine::Transform* GiftManager::PopupRoot() {
    auto* t = transform();
    return t->ChildCount() > 0 ? t->GetChild(0) : t;
}

// An installed AddExp hook takes over completely and the stored experience is not touched here.
// Without it the sum is made in long long and capped at the int maximum, so a large reward cannot
// wrap to a negative total.
void GiftManager::GrantExp(int exp) {
    if (AddExp) {
        AddExp(exp);
        return;
    }
    long long total = (long long)GameData::PlayerExp() + exp;
    GameData::SetPlayerExp(int(std::min<long long>(total, std::numeric_limits<int>::max())));
}

// Accepts 0 up to the int maximum. Anything else is logged and gives nullopt, which Grant takes as
// nothing to grant, so a malformed text never turns into a zero or partial reward.
std::optional<int> GiftManager::Amount(const std::string& text, TypeReward type) {
    auto v = engine::Parse::Int(text);
    if (!v || *v < 0 || *v > std::numeric_limits<int>::max()) {
        spdlog::warn("reward {} \"{}\" is not an amount: nothing granted", Name(type), text);
        return std::nullopt;
    }
    return int(*v);
}

void GiftManager::RewardGift(const std::string& ob, TypeReward currentType) { Grant(ob, currentType, this); }

// Runs without a manager too: only the hero case uses the pointer, and with null it unlocks the
// hero directly instead of going through a listener.
void GiftManager::Grant(const std::string& ob, TypeReward currentType, GiftManager* manager) {
    // This first switch sorts out types before the text is parsed, so None, Custom and Stamina
    // rewards cause no misleading warning about a bad amount. A new grantable type has to be added
    // to both switches, or it ends in the default here.
    switch (currentType) {
        case TypeReward::Gold:
        case TypeReward::Gem:
        case TypeReward::Exp:
        case TypeReward::Hero:
        case TypeReward::Health:
        case TypeReward::Shield:
        case TypeReward::Attack:
            break;
        case TypeReward::Stamina:
            spdlog::warn("reward Stamina \"{}\": there is no stamina balance, nothing granted", ob);
            return;
        default:
            return;  // None and Custom: the feature that offers them grants them itself.
    }
    auto amount = Amount(ob, currentType);
    if (!amount) return;
    switch (currentType) {
        case TypeReward::Gold:
            if (auto* wallet = CoinManager::Instance()) wallet->PurchaseCoin(*amount);
            break;
        case TypeReward::Gem:
            // Gems of rewards never count toward the VIP tier.
            if (auto* wallet = CoinManager::Instance()) wallet->PurchaseGem(*amount, false);
            break;
        case TypeReward::Exp:
            GrantExp(*amount);
            break;
        case TypeReward::Hero:
            if (manager) {
                manager->UnlockHero(*amount);
            } else if (auto id = CharacterIDFromName("C" + std::to_string(*amount)); id && *id != CharacterID::None) {
                if (!CharacterData::GetCharacterUnlock(*id)) CharacterData::SetCharacterUnlock("C" + std::to_string(*amount));
            } else {
                spdlog::warn("hero reward {} is no hero: nothing granted", *amount);
            }
            break;
        case TypeReward::Health:
            GameData::AddItem(ItemType::Health, *amount);
            break;
        case TypeReward::Shield:
            GameData::AddItem(ItemType::Shield, *amount);
            break;
        case TypeReward::Attack:
            GameData::AddItem(ItemType::Attack, *amount);
            break;
        default:
            break;
    }
}

// Checks run in a fixed order: the hero must exist, must not be owned yet, and only then does a
// registered listener get the number. With a listener the unlock is not written here, so recording
// it is left to that listener.
void GiftManager::UnlockHero(int ID) {
    const std::string hero = "C" + std::to_string(ID);
    auto id = CharacterIDFromName(hero);
    if (!id || *id == CharacterID::None) {
        spdlog::warn("hero reward {} is no hero: nothing granted", ID);
        return;
    }
    // An owned hero is granted nothing, whether or not a hero screen listens.
    if (CharacterData::GetCharacterUnlock(*id)) return;
    if (heroListener_) {
        // The copy keeps the callable alive for the whole call, whatever happens to heroListener_
        // meanwhile.
        auto listener = heroListener_;
        listener(EventParam(ID));
        return;
    }
    CharacterData::SetCharacterUnlock(hero);
}

// The first listener wins; a later registration is dropped silently.
void GiftManager::RegisterHero(std::function<void(const EventParam&)> a) {
    if (heroListener_) return;
    heroListener_ = std::move(a);
}

// Gives null both when the template cannot be instantiated and when its root has no UIGift. In the
// second case the new object is destroyed, so no empty popup stays on screen.
UIGift* GiftManager::MakeGift(const char* path) {
    auto* go = engine::Instantiate(path, PopupRoot());
    if (!go) return nullptr;
    auto* gift = go->GetComponent<UIGift>();
    if (!gift) {
        spdlog::warn("template \"{}\" has no gift popup on its root", path);
        engine::Destroy(go);
    }
    return gift;
}

void GiftManager::ShowGift(const RollConfig& roll, std::function<void(bool)> a) {
    if (auto* gift = MakeGift(kGiftTemplate)) {
        // Here the popup receives the reward and the callback, and nothing is granted by this
        // method itself; granting here as well would risk paying twice.
        gift->LoadReward(roll._data, roll.typeReward, std::move(a));
        return;
    }
    // Without the popup the reward is still the player's.
    RewardGift(roll._data, roll.typeReward);
    if (a) a(true);
}

void GiftManager::ShowGiftTry(const RollConfig& roll, std::function<void(bool)> a) {
    if (auto* gift = MakeGift(kGiftTryTemplate)) {
        // Set before LoadReward so that the flag is already in place when the popup takes in the
        // reward.
        gift->bTry = true;
        gift->LoadReward(roll._data, roll.typeReward, std::move(a));
        return;
    }
    // Unlike ShowGift, this fallback grants nothing and only reports true to the caller.
    if (a) a(true);
}

void GiftManager::FreeExchange(const RollConfig& roll, std::function<void(bool)> a) {
    auto* go = engine::Instantiate(kFreeExchangeTemplate, PopupRoot());
    // A failed instantiation and a root without the component both end as a null popup, so one
    // fallback serves both; go is destroyed only if it was created.
    auto* popup = go ? go->GetComponent<UIFreeExchange>() : nullptr;
    if (!popup) {
        if (go) engine::Destroy(go);
        if (a) a(true);
        RewardGift(roll._data, roll.typeReward);
        return;
    }
    // The callback is stored before Show, so it is in place however soon the popup finishes.
    popup->cbDone = std::move(a);
    popup->Show(roll);
}

void GiftManager::CreateSpin(bool b) {
    // Stored before the wheel is created, so the wheel can read it from its first moment.
    BadLogic::bSpinFree = b;
    // The wheel hides the waiting overlay the menu shows for it; without a wheel it goes here.
    if (!engine::Resources::HasTemplate(kSpinTemplate)) {
        spdlog::info("the lucky wheel is not part of this build yet");
        Manager::HideWaiting();  // the menu showed its cover for the wheel: nothing will hide it otherwise
        return;
    }
    auto* go = engine::Instantiate(kSpinTemplate, PopupRoot());
    if (!go) {
        // Each failing exit hides the waiting cover, since no wheel will appear to do it.
        Manager::HideWaiting();
        return;
    }
    // Makes the wheel the first child, ahead of popups already under the same root.
    go->transform()->SetSiblingIndex(0);
    for (auto& c : go->Components())
        if (auto* spin = dynamic_cast<SpinPopup*>(c.get()); spin && c->IsAlive()) {
            spin->Show();
            return;
        }
    spdlog::warn("template \"{}\" has no wheel popup on its root", kSpinTemplate);
    Manager::HideWaiting();
}

namespace {
// Shared by GiftGold and GiftHero, which differ only in the component expected on the root. A
// template without that component is destroyed again and null is returned, so callers must check
// the result.
template <class T>
T* MakeWidget(const std::string& path, engine::Transform* pos) {
    auto* go = engine::Instantiate(path, pos);
    if (!go) return nullptr;
    auto* w = go->GetComponent<T>();
    if (!w) {
        spdlog::warn("template \"{}\" has no reward widget on its root", path);
        engine::Destroy(go);
    }
    return w;
}
}  // namespace

RollGold* GiftManager::GiftGold(const std::string& path, engine::Transform* pos) { return MakeWidget<RollGold>(path, pos); }

RollSkin* GiftManager::GiftHero(const std::string& path, engine::Transform* pos) { return MakeWidget<RollSkin>(path, pos); }

}  // namespace game
