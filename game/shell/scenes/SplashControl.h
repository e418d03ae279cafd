// The splash of the loading scene: two animated splashes, and the ads facade touched from the first frame.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace game {

/// One splash: its animation plays once and then runs its callback once.
class Splash : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> anim;
    /// Run once when the animation ends.
    std::function<void()> cb;

    /// Binds and enables the animator and plays it from the start.
    void Play();
    void Setup(std::function<void()> callback) { cb = std::move(callback); }
    /// The animation's end: the animator stops and the callback runs once.
    void DisableAnim();
};

class SplashControl : public engine::Behaviour {
public:
    /// Makes the ads facade exist (set by the composition root).
    static inline std::function<void()> InitAds;

    engine::Ref<Splash> p1, p2;
    /// The burst played when the first splash ends; may be absent.
    engine::Ref<engine::ParticleSystem> pars;

    void Play();
    void PlayDone();
    void Awake() override;
    void Start() override { Play(); }
};

/// The tip under the loading bar.
struct LoadingText {
    static constexpr const char* Texts[8] = {
        "Deals additional damage by hitting the enemy's head",
        "Be careful with enemy weapons",
        "Can pick up the weapon of the enemy",
        "Control the joystick to create a combo",
        "Upgrade to become powerful",
        "Earn more gems by completing the achievement",
        "Sign in daily to receive bonuses",
        "Cleverly dodges the enemy's attack and then launches an accurate strike",
    };
};

class LoadingTip : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textTip;
    void Start() override;
};

}  // namespace game
