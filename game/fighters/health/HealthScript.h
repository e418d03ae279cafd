// A fighter's health on its root: takes damage, tells the fight about every change, and runs the death (the end
// of the fight or the survival revival for the player, the removal of a dead enemy's body), revival and healing.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class HealthScript final : public engine::Behaviour {
public:
    /// Current health; set from the HP stat before the component starts; may fall below 0 on the killing blow.
    float health = 0;
    /// Maximum health, fixed when the component starts.
    float maxHealth = 0;
    ClassChar classChar = ClassChar::None;
    bool death = false;
    /// HealthLower has been posted for this fighter (at most once).
    bool bSendMessage = false;
    /// The component has started; damage before that is ignored.
    bool Check = false;
    /// A survival revival decision is pending.
    bool bCheckRevival = false;
    /// Told the health ratio 0..1 after each damage that leaves the fighter alive.
    std::vector<std::function<void(float)>> listChangeHealth;
    /// Called when the player dies.
    std::vector<std::function<void()>> listEnd;

    void RegisterChangeHealth(std::function<void(float)> callback) { listChangeHealth.push_back(std::move(callback)); }
    void RegisterEnd(std::function<void()> callback) { listEnd.push_back(std::move(callback)); }
    bool bEnd() const { return death; }

    /// Applies `dame` points of damage; true when the fighter is dead or out of play, false otherwise.
    bool ChangeHealth(float dame);
    /// A dead player comes back with half the maximum health added (campaign continue).
    void Revival();
    /// Adds `percent` % of the maximum health (whole points), up to the maximum.
    void RestoreHealth(float percent);
    /// A dead enemy's body burst: reports the death and removes the body 4 s of game time later when more follow.
    void RemoveEnemy();
    /// Outcome of the survival revival offer (true: revived), acted on 0.25 s of real time later.
    void CallbackRevival(bool revived);
    void Survival();
    void NonSurvival();
    void DisalbeEnemy();
    bool perSeCond() const { return true; }
    void ChangeHealthPerSecond() {}

    /// The ratio health / maxHealth clamped to 0..1.
    float Ratio() const;
    /// A health event text: the health, "_", the ratio, as general numbers ("115_1", "-12_0").
    static std::string HealthText(float health, float ratio);

    void Start() override;

private:
    void PostHealth();
    void EndPlayer();
};

}  // namespace game
