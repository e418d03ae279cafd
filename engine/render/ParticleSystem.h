// Particle effects: burst and rate emission in a cone, lifetime, speed range, gravity, colour over life,
// world or local simulation space; simulated on the game clock (or real time) and drawn with a sprite.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ParticleSpace {
    Local,  // particles move with the object
    World   // particles stay where they were emitted
};

/// `count` particles at once, `time` game seconds into each cycle of the system.
struct ParticleBurst {
    float time = 0;
    int count = 10;
};

struct Particle {
    Vec2 position;  // world units, in the simulation space
    Vec2 velocity;  // world units per second, in the simulation space
    float age = 0;  // seconds
    float lifetime = 1;
    float size = 1;  // world units
};

class ParticleSystem : public Renderer {
public:
    /// Length of one cycle, seconds (game seconds, or real ones with useUnscaledTime; so are all times here).
    float duration = 5;
    bool loop = true;
    /// Starts playing when the component wakes.
    bool playOnAwake = true;
    /// Seconds a particle lives.
    float startLifetime = 5;
    /// Speed of a new particle, world units per second, picked in [startSpeedMin, startSpeedMax].
    float startSpeedMin = 5;
    float startSpeedMax = 5;
    /// Width and height of a particle, world units.
    float startSize = 1;
    /// Multiplies world gravity (9.81 units/s^2 down); 0: none.
    float gravityModifier = 0;
    /// Colour (alpha included) at birth and at the end of life; linear in between.
    Color startColor = Color::White();
    Color endColor = Color::White();
    ParticleSpace simulationSpace = ParticleSpace::Local;
    /// Simulate on real time (runs while the game is paused) instead of game time.
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    /// Particles per second while playing.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    /// Half-angle of the emission cone around the object's up direction, degrees (180: all around).
    float coneAngle = 25;
    /// Image of one particle; a soft white circle by default.
    std::shared_ptr<Sprite> sprite;

    /// Starts (or restarts) the cycle from time 0.
    void Play();
    /// Stops emitting; the particles alive finish their lives unless `clear`.
    void Stop(bool clear = false);
    /// Removes every particle.
    void Clear() { lanes_.Resize(0); }
    /// True from Play until Stop, or until a non-looping cycle has ended and its last particle has died.
    bool isPlaying() const { return playing_; }
    int particleCount() const { return int(lanes_.Size()); }
    /// The living particles, oldest first (a copy of the simulation's state, made when asked).
    const std::vector<Particle>& Particles() const;
    /// Seconds into the current cycle.
    float time() const { return time_; }

    /// Advances the simulation by `seconds` (each Update does this with the chosen clock).
    void Simulate(float seconds);

    void Awake() override;
    void Update() override;
    void Draw(const CameraView& view) override;

private:
    void Emit(int count);
    void EmitBursts(float from, float to, bool includeFrom);
    /// The particles one field per array, so that a step moves several in each instruction.
    struct Lanes {
        std::vector<float> px, py, vx, vy, age, life, size;
        size_t Size() const { return age.size(); }
        void Resize(size_t n);
        void Push(const Particle& p);
    };
    Lanes lanes_;
    mutable std::vector<Particle> view_;  // Particles()'s copy
    std::vector<Vertex2D> verts_;  // the draw's mesh, reused
    std::vector<int> indices_;
    float time_ = 0;
    float rateCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool startOfCycle_ = true;
};

}  // namespace engine
