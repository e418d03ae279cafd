// The finishing cinematic on the player's hero: when the last enemy of a campaign level falls to a limb or weapon
// hit, its body bursts, the camera follows it, the win is posted and the hero strikes a victory pose. Its single
// `Instance()` is how the rest of the fight (skills, spawners, the fight controller) finds the player's hero.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

class UILastHit;

enum class TYPE_LAST_HIT { None = 0, Rotate = 1, SkillA = 2 };

class CinematicLastHit : public engine::Behaviour {
public:
    /// The player's hero of the running fight, or null (never cleared; replaced by the next fight's hero).
    static CinematicLastHit* Instance() { return instance_.get(); }

    /// Real seconds from the burst to the win, the victory pose and the win effect.
    static constexpr float kWinDelay = 0.5f;
    static constexpr float kPoseDelay = 1.5f;
    static constexpr float kEffectDelay = 3.5f;
    /// Length of the last-hit countdown, seconds (of game time for the last enemy's finish).
    static constexpr float kCountdown = 3;
    /// Game seconds the bot looks at the last-hit button before it presses it.
    static constexpr float kBotLook = 0.6f;
    /// Real seconds from a continue's placing to the revival of body, controls and health.
    static constexpr float kRevivalDelay = 0.01f;

    TYPE_LAST_HIT Type = TYPE_LAST_HIT::Rotate;
    std::string path = "UI/UILastHit";
    std::string pathFinishHim = "UI/UIFinishHim";
    engine::Ref<engine::Transform> HUD;
    engine::Ref<UILastHit> uiLastHit;
    bool bCooldowned = true;
    /// Time left of the last-hit countdown, real seconds.
    float durationCd = kCountdown;
    /// The finish is running (stays set until the fight scene ends).
    bool bPowing = false;
    /// The enemy being finished: its root transform; null until the last enemy falls.
    engine::Ref<engine::Transform> target;
    std::function<void(bool)> callBackFinishHim;
    bool bTutorial = false;
    /// Written by the victory pose: true when the finished enemy was not to the right of the hero.
    bool isLeft = false;
    /// The hero's health ratio (0..1) for the star rating.
    float rateHealth = 1;
    std::function<void()> _OnRevival;
    /// The hero's position (world units) and rotation (degrees) when created.
    engine::Vec2 posOriginal{};
    float quaNormal = 0;

    /// Starts the finish on the stored `target`.
    void ActionLastHit();
    /// Stores `t` and starts the finish (the hero id is not used).
    void LastHit(engine::Transform* t, const std::string& id);
    /// Bursts the stored target's body and posts the win 0.5 s of real time later; nothing without a target.
    void BreakBody();
    /// Puts the hero back on its feet after a continue.
    void Revival();
    /// The rotate-type last hit is over: the hero steers again.
    void EndLastHit();
    /// The last-hit countdown starts (the game unpaused).
    void StartTutorialPow();
    /// The finish banner for the enemy hero `id`, with its fight call.
    void CreateFinishHim(const std::string& id);
    /// The countdown ran out: the last enemy's finish goes on without the skill (once); in the tutorial's
    /// branch the target dies the ordinary way.
    void EndWaitLastHit();
    /// The last-hit button's press: launches the hero's skill at the last enemy; its strike bursts it.
    void PressLastHit();
    /// The last enemy's finish waits for the last-hit button (true), or cannot (no skill, HUD or panel).
    bool StartWaitLastHit();
    /// The last enemy's finish waited for the button / the burst and its win have run (once a fight).
    bool WaitingStarted() const { return waitStarted_; }
    bool Finished() const { return finished_; }
    /// The win is judged: `rateHealth` becomes the hero's health ratio now (heals and revivals counted).
    void JudgeHealth();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    static inline engine::Ref<CinematicLastHit> instance_;

private:
    bool waitStarted_ = false;
    bool pressed_ = false;
    bool finished_ = false;

    /// The fight whose hooks this hero's cinematic filled (FightSeams serial; 0: none).
    unsigned seams_ = 0;
    /// The joystick's side ("JoyLeft"), read as the fight loads and again whenever the settings change, so the
    /// knockout's frame places the last-hit button without reading saved data.
    bool joyLeft_ = true;
    EventSubscriptions onSettings_;
    /// The last-hit panel and the finish banner, made while the fight loads outside every canvas and kept
    /// switched off (nothing of them awakes, draws or is walked by the pointer) until the knockout puts them
    /// under the HUD. Each is used once; a second finish in the same fight makes its own.
    engine::Ref<engine::GameObject> spareLastHit_, spareFinishHim_;
    engine::GameObject* TakeSpare(engine::Ref<engine::GameObject>& spare, const std::string& templ);
    void WinKdotO();
    void EndSlow();
    void Focus();
    void OnEnd();
};

}  // namespace game
