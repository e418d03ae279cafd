// The reward grant: turns one reward record into coins, gems, experience, items or a hero, and opens the three
// reward popups the reward features share (the gift, the trial gift and the free exchange) and the lucky wheel.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/shell/core/EventParam.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class RollGold;
class RollSkin;
class UIGift;
class UIFreeExchange;

class GiftManager : public engine::Behaviour {
public:
    static constexpr const char* kGiftTemplate = "Gift/UIGift";
    static constexpr const char* kGiftTryTemplate = "Gift/UIGiftTry";
    static constexpr const char* kFreeExchangeTemplate = "UIFreeExchange/UIFreeExchange";
    static constexpr const char* kSpinTemplate = "Spin/UISpin";
    /// Key of the one hero listener.
    static constexpr int kHeroListenerKey = 88;

    /// The first manager created that still exists; a destroyed one reads as none.
    static GiftManager* Instance() { return instance_.get(); }

    /// Where granted experience goes: the player level's UpdateExp once the player level exists (set by the
    /// composition root); unset, the experience is added to "PlayerExp" as the result screens do.
    static inline std::function<void(int exp)> AddExp;
    /// Grants experience through the player level (see AddExp).
    static void GrantExp(int exp);

    /// The reward amount of a text: a decimal integer of 0 or more; nothing (logged) otherwise.
    static std::optional<int> Amount(const std::string& text, TypeReward type);

    /// Grants one reward: `ob` is the amount (or the hero number) as decimal text.
    void RewardGift(const std::string& ob, TypeReward currentType);
    /// The same without a manager in the scene (a hero then goes straight to the saved hero state).
    static void Grant(const std::string& ob, TypeReward currentType, GiftManager* manager);

    /// Gift popup: shows the reward, grants it on OK, then calls `a(true)`.
    void ShowGift(const RollConfig& roll, std::function<void(bool)> a);
    /// Trial gift popup: shows the reward, grants nothing, calls `a(true)` when closed.
    void ShowGiftTry(const RollConfig& roll, std::function<void(bool)> a);
    /// Free exchange: the reward once, or twice after a watched video; `a(true)` runs before the grant.
    void FreeExchange(const RollConfig& roll, std::function<void(bool)> a);

    /// Hero grant: an owned hero is granted nothing; otherwise the open hero screen's listener hears the hero
    /// number (an int), or, with no listener, the hero becomes owned here. Numbers that are no hero are refused.
    void UnlockHero(int ID);
    /// Stores the hero listener, unless one is stored already.
    void RegisterHero(std::function<void(const EventParam&)> a);
    /// Removes the hero listener if any.
    void RemoveHero() { heroListener_ = nullptr; }
    bool HasHeroListener() const { return bool(heroListener_); }

    /// Opens the lucky wheel; `b` selects its free-spin buttons.
    void CreateSpin(bool b);

    /// Creates the reward widget template at `path` under `pos`; null (logged) when it has no such widget.
    static RollGold* GiftGold(const std::string& path, engine::Transform* pos);
    static RollSkin* GiftHero(const std::string& path, engine::Transform* pos);

    /// Where the popups are made: the first child (the manager itself when it has none).
    engine::Transform* PopupRoot();

    void Awake() override;

private:
    UIGift* MakeGift(const char* path);
    std::function<void(const EventParam&)> heroListener_;
    static inline engine::Ref<GiftManager> instance_;
};

}  // namespace game
