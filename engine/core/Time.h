// Frame and physics time, written by the frame loop and read by everyone.
#pragma once
#include <cstdint>

namespace engine {

struct Time {
    /// Real seconds between physics steps; each step simulates kFixedStep * timeScale game seconds.
    static constexpr float kFixedStep = 0.02f;

    /// Game seconds of this frame (inside FixedUpdate: of this physics step).
    static inline float deltaTime = 0;
    /// Real seconds of this frame.
    static inline float unscaledDeltaTime = 0;
    /// Game seconds simulated by one physics step now: kFixedStep * timeScale.
    static inline float fixedDeltaTime = kFixedStep;
    /// Game-time speed: 1 normal, 0 paused. Setting it takes effect at the next physics step and frame.
    static inline float timeScale = 1;
    /// Game seconds since start (frozen while timeScale is 0).
    static inline double time = 0;
    /// Real seconds since start, advanced once per frame.
    static inline double unscaledTime = 0;
    /// Real seconds since start (same clock as unscaledTime).
    static inline double realtimeSinceStartup = 0;
    /// Game seconds simulated by physics steps so far.
    static inline double fixedTime = 0;
    /// Frames completed so far.
    static inline int64_t frameCount = 0;
    /// True while the engine runs FixedUpdate and the physics step.
    static inline bool inFixedStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        fixedDeltaTime = kFixedStep;
        timeScale = 1;
        time = unscaledTime = realtimeSinceStartup = fixedTime = 0;
        frameCount = 0;
        inFixedStep = false;
    }
};

}  // namespace engine
