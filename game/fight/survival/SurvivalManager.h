// The survival scene's bookkeeping: the alive count and the router's operations (LogicEnemy routes here in the
// survival scene), the HUD texts, the coins, experience and gems of each kill, the run's one revival, the end and its
// records. Also the survival HUD, the end listener, the music and the floating reward texts.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/fight/LogicEnemy.h"
#include "game/shell/core/EventDispatcher.h"

namespace engine {
class Text;
class Image;
class Transform;
class AudioSource;
class Canvas;
class GameObject;
}  // namespace engine

namespace game {

class SurvivalSpawn;
class ObjectPool;

/// The survival HUD: alive count, turn, the turn's entered count, the enemy health bar, and the revival's parent.
class UISurvival : public engine::Behaviour {
public:
    static constexpr const char* kRevival = "UI/UIRevival";
    engine::Ref<engine::Text> textCount, textTurn, textCountEnemy;
    engine::Ref<engine::Image> imgHp;
    engine::Ref<engine::Transform> _UI;

    void SetTextCount(const std::string& text);
    void SetTurn(const std::string& text);
    void SetCountEnemy(const std::string& text);
    void SendHealthEnemy(const std::string& text, float ratio);
    /// Pauses the game and opens the revival offer under `_UI`; false when it could not be made.
    bool CreateRevival();
};

/// Plays the survival music when the arena doors open (music setting on).
class SurvivalMusics : public engine::Behaviour {
public:
    static constexpr const char* kClip = "Music/Survival";
    engine::Ref<engine::AudioSource> ads;
    EventSubscriptions _Play;

    void Awake() override;
    void OnDestroy() override { _Play.Clear(); }
    void Play();
    void Stop();
};

/// The rising "+coins" and "+1" gem texts at a fallen enemy.
class SurvivalCoin : public engine::Behaviour {
public:
    engine::Ref<ObjectPool> textCoin, textGem;
    void TextCoin(engine::Vec2 pos, const std::string& value);
    void TextGem(engine::Vec2 pos, const std::string& value);
};

class SurvivalManager : public engine::Behaviour, public EnemyBookkeeping {
public:
    static constexpr int kRevivalGems = 50;
    static constexpr int kExpPerKill = 50;

    static SurvivalManager* Instance() { return instance_.get(); }

    engine::Ref<SurvivalSpawn> survivalSpawn;
    engine::Ref<UISurvival> uiSurvival;
    engine::Ref<SurvivalMusics> bg;
    engine::Ref<SurvivalCoin> survivalCoin;
    int countEnemy = 0, countLayer = 0;
    int CoinReward = 0, GemReward = 0, ExpReward = 0;
    int countRewardGem = 10;
    bool bRevival = false;
    std::function<void(bool)> cbRevival;
    bool PassTurn = false;

    // The router's operations.
    bool RemoveEnemy() override;
    std::optional<CharacterStat> GetStat(const std::string& id) override;
    void SendHealthEnemy(const std::string& health, float ratio) override;
    std::string GetLayerGraphics() override;
    void OnKillEnemy(engine::Transform* root) override { RewardOnKill(root); }
    bool CheckRevival() override;
    void RegisterRevival(std::function<void(bool)> callback) override { cbRevival = std::move(callback); }

    void UpdateCount();
    void SetTurn(int turn);
    void SetCountEnemy(int count);
    void RewardOnKill(engine::Transform* pos);
    /// The revival offer's outcome: the game resumes and the player's health hears it.
    void Revival();
    void NonRevival();
    /// The records at the end of the run.
    void EndSurvival();

    int GetCoinReward() const { return CoinReward; }
    int GetGemReward() const { return GemReward; }
    int GetExp() const { return ExpReward; }
    /// This run's time and the best time.
    std::array<std::string, 2> GetTimeSurvival() const;
    /// Turn reached (1-based), damage dealt to enemies, kills, this run's time.
    std::array<std::string, 4> GetStatistics() const;
    void StopMusic();
    static std::string ConvertTime(float seconds);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<SurvivalManager> instance_;
};

/// Ends the run once on OnEndGame: the fight HUD goes, records, then the result screen 2.8 s of real time later.
class SurvivalListener : public engine::Behaviour {
public:
    static constexpr float kResultDelay = 2.8f;
    EventSubscriptions _OnEndGame;
    engine::Ref<engine::Transform> rectHUD;
    /// The fight HUD, hidden when the run ends (as a campaign fight's end hides it): its controls and texts, and
    /// the canvas they and the item and weapon buttons are drawn on.
    engine::Ref<engine::GameObject> maskUIGame;
    engine::Ref<engine::Canvas> canvasHUD;
    bool bEnd = false;
    std::string path = "UI/UISurvivalWin";

    void Awake() override;
    void OnDestroy() override { _OnEndGame.Clear(); }
    void OnEnd(const std::string& text);
    void ShowResult();
};

}  // namespace game
