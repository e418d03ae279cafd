// The campaign fight's end: the first OnEndGame hides the HUD, stops the hurting and the fight clock, shows the
// K.O. banner, and after real-time delays the win screen with the level advance, the one continue offer, the
// lose screen, or the trial popup. A continue revives the hero and ramps the game speed back over 2 s.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/fight/levels/LevelData.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/GameTypes.h"

namespace engine {
class Transform;
class GameObject;
class Canvas;
}  // namespace engine

namespace game {

/// The star result of one fight.
struct InfoG {
    float timeLimit = 0;
    float hpLimit = 0;
    float timeGame = 0;
    float hpleft = 0;
    bool bs[3] = {false, false, false};
    int Stars() const { return int(bs[0]) + int(bs[1]) + int(bs[2]); }
};

class INFOGAME : public engine::Behaviour {
public:
    static constexpr const char* pathUIwin = "UI/UIWin";
    static constexpr const char* pathUILose = "UI/UILose";
    static constexpr const char* pathKO = "UI/UIK.O";
    static constexpr const char* pathContinue = "UI/UIContinue";
    static constexpr const char* pathTryHero = "UI/UITryHero";
    static INFOGAME* Instance() { return instance_.get(); }

    EventSubscriptions _OnEndGame;
    engine::Ref<engine::Transform> rectHUD, rectUI;
    /// The in-fight HUD, switched off while a result shows.
    engine::Ref<engine::GameObject> maskUIGame;
    /// The whole fight HUD (item bar, weapon and swing buttons, badges too): not drawn and not pressable while
    /// the fight's end and its result screens show. Its objects stay active, so their timers go on.
    engine::Ref<engine::Canvas> canvasHUD;
    bool bEnd = false;
    bool bWin = false;
    bool bRevivaled = false;
    float timer = 0, time = 0;
    /// The level advance of this win has run (it runs once, also when the player leaves early).
    bool bTookLevel = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void OnEndGame(const std::string& s);
    void ShowUIGame(bool b);
    void CreateKdotO();
    void CreateWin();
    void TakeLevel();
    void CreateLose();
    void CreateContinue();
    void Continue(bool b);
    void CreateBuyHero();
    /// The star rule of a mode, from the fight clock and the hero's health ratio judged at the win (1 when the
    /// fight has no hero).
    static InfoG GetStarLevel(MODE mode);
    /// The same with a given health ratio (0..1).
    static InfoG GetStarLevel(MODE mode, float hpleft);
    /// Coins and experience of a level within its map, from "GoldExp/GoldExp" (0, 0 and a log line when absent).
    static std::pair<int, int> Reward(int levelInMap);

private:
    bool ramping_ = false;
    bool rampDone_ = false;
    static inline engine::Ref<INFOGAME> instance_;
};

/// Leaves the fight for `scene` through the loading scene, unpaused at time scale 1, with an interstitial due
/// at `placement` (none when empty).
void LeaveFight(SceneName scene, const std::string& placement);

}  // namespace game
