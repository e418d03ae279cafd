// The fight scene's router of fighter reports: deaths, health, stat requests, kills and damage go to the campaign
// bookkeeping (EnemyManager) in Main and to the survival bookkeeping (SurvivalManager) in the survival scene.
// It also measures the arena once and keeps the fight's two damage counters.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/fight/ModeGame.h"
#include "game/fighters/seams/FightRouter.h"

namespace game {

/// What the campaign and survival bookkeeping answer the router. Each registers itself with the router when it is
/// created; operations a side does not have keep these defaults.
class EnemyBookkeeping {
public:
    virtual ~EnemyBookkeeping() = default;
    virtual void SendHealthEnemy(const std::string& health, float ratio) = 0;
    /// True when more enemies follow (the dead body goes).
    virtual bool RemoveEnemy() = 0;
    virtual bool CheckCinematic() { return false; }
    /// The stats of an enemy by hero name; nullopt when the fight has none for it.
    virtual std::optional<CharacterStat> GetStat(const std::string& id) = 0;
    /// The next drawing layer for a new enemy.
    virtual std::string GetLayerGraphics() { return "p1"; }
    virtual void OnKillEnemy(engine::Transform*) {}
    virtual bool CheckRevival() { return false; }
    virtual void RegisterRevival(std::function<void(bool)>) {}
};

class LogicEnemy : public engine::Behaviour, public FightRouter {
public:
    explicit LogicEnemy(ModeGame mode = ModeGame::None) : ModeGame_(mode) {}

    /// The scene's router (the first one created stays), or null.
    static LogicEnemy* Instance() { return instance_.get(); }

    /// The scene's kind (scene value).
    ModeGame ModeGame_;
    /// Arena limit points, world units: 0 left, 1 right, 2 up, 3 down.
    std::array<engine::Vec2, 4> rangeLimits{};
    /// The layer mask of "Ground".
    int maskGround = 0;
    /// Origin of the measuring rays (world units).
    engine::Vec2 temp{};
    int _DamageOfPlayer = 0;
    int _DamageOfEnemy = 0;

    /// The campaign's (Single) or the survival's bookkeeping; `owner` is the component whose life it shares.
    void RegisterBookkeeping(ModeGame mode, engine::Component* owner, EnemyBookkeeping* book);

    // FightRouter: the routing table.
    std::string GetLayerGraphics(ClassChar classChar) override;
    std::optional<CharacterStat> GetStat(const std::string& id) override;
    void SendHealthEnemy(const std::string& health, float ratio) override;
    bool RemoveEnemy() override;
    bool CheckCinematic() override;
    void OnKillEnemy(engine::Transform* root) override;
    void DamageOfPlayer(int v) override { _DamageOfPlayer = engine::mathf::SaturatingAdd(_DamageOfPlayer, v); }
    void DamageOfEnemy(int v) override { _DamageOfEnemy = engine::mathf::SaturatingAdd(_DamageOfEnemy, v); }
    engine::Vec2 GetLimit(int id) override;
    bool CheckRevival() override;
    void RegisterRevival(std::function<void(bool)> callback) override;

    void Awake() override;
    void OnDestroy() override;

private:
    bool Campaign() const { return ModeGame_ == ModeGame::Single; }
    /// The bookkeeping of the scene's kind, or null (logged once) while the scene has none.
    EnemyBookkeeping* Book(const char* operation);

    struct Bound {
        engine::Ref<engine::Component> owner;
        EnemyBookkeeping* book = nullptr;
        EnemyBookkeeping* get() const { return owner ? book : nullptr; }
    };
    Bound campaign_, survival_;
    static inline engine::Ref<LogicEnemy> instance_;
};

}  // namespace game
