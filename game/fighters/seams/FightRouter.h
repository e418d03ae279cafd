// The fight scene's router of fighter reports (LogicEnemy, in the fight flow), as the fighters see it:
// deaths, health, stats, kills and damage go through it to the campaign or survival bookkeeping.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/heroes/CharacterStat.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class FightRouter {
public:
    virtual ~FightRouter() = default;

    /// Sorting-layer name for a new fighter's main sprites ("p1".."p10").
    virtual std::string GetLayerGraphics(ClassChar classChar) = 0;
    /// An enemy's four stats by hero name ("C5"); nullopt when the fight has none for it.
    virtual std::optional<CharacterStat> GetStat(const std::string& id) = 0;
    /// An enemy's health (general number text) and its ratio 0..1.
    virtual void SendHealthEnemy(const std::string& health, float ratio) = 0;
    /// One enemy died; true when its body should go (more enemies follow), false for a level's last.
    virtual bool RemoveEnemy() = 0;
    /// Asked on a killing hit on an enemy: true when the finishing cinematic takes over.
    virtual bool CheckCinematic() = 0;
    /// A kill without the cinematic, with the dead enemy's root.
    virtual void OnKillEnemy(engine::Transform* root) = 0;
    /// Adds to the fight's damage taken by the player's side / by the enemies.
    virtual void DamageOfPlayer(int v) = 0;
    virtual void DamageOfEnemy(int v) = 0;
    /// The arena's limit point in direction id (0 left, 1 right, 2 up, 3 down), world units; (0, 0) when unknown.
    virtual engine::Vec2 GetLimit(int id) = 0;
    /// The player died in a survival run: true when the run's one revival is offered now (first call only).
    virtual bool CheckRevival() = 0;
    /// Receives the outcome of the revival offer (true: revived).
    virtual void RegisterRevival(std::function<void(bool)> callback) = 0;

    /// The live router of the fight scene; null when the scene has none (a test fixture, the menu).
    static FightRouter* Get();
    /// Publishes a router owned by `owner` unless a live one is already published (the first one stays).
    static void Publish(engine::Component* owner, FightRouter* router);
    /// Forgets the published router when it is `router`.
    static void Withdraw(FightRouter* router);

private:
    static inline engine::Ref<engine::Component> owner_;
    static inline FightRouter* router_ = nullptr;
};

}  // namespace game
