// Particle emission, integration and drawing (one batched mesh per system).
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"

namespace engine {
namespace {
// Simulates particles held as parallel arrays in lanes_, where one index is one particle across
// all of them. Play starts a cycle; each Update passes the frame time to Simulate, which moves the
// living, removes the finished and only then emits through EmitBursts and Emit, so newcomers first
// move in the next step. Draw turns the arrays into one mesh of quads. An idle system pauses its
// own Update callback, and Play resumes it.
constexpr float kGravity = 9.81f;  // world units per second squared, down

// Four particles' values of one field: the step's arithmetic is the same per value as one at a time.
typedef float Float4 __attribute__((vector_size(16)));
// Comparing two Float4 values gives one of these: all bits set where true, 0 where false.
typedef int Int4 __attribute__((vector_size(16)));
// memcpy accepts any float address; reading through a Float4 pointer would demand 16-byte
// alignment.
inline Float4 Load4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }
}  // namespace

void ParticleSystem::Lanes::Resize(size_t n) {
    for (auto* v : {&px, &py, &vx, &vy, &age, &life, &size}) v->resize(n);
}

void ParticleSystem::Lanes::Push(const Particle& p) {
    px.push_back(p.position.x);
    py.push_back(p.position.y);
    vx.push_back(p.velocity.x);
    vy.push_back(p.velocity.y);
    age.push_back(p.age);
    life.push_back(p.lifetime);
    size.push_back(p.size);
}

// Rebuilds view_ from the arrays at each call, so the returned reference shows a snapshot that the
// next call overwrites.
const std::vector<Particle>& ParticleSystem::Particles() const {
    const Lanes& l = lanes_;
    view_.resize(l.Size());
    for (size_t i = 0; i < l.Size(); ++i)
        view_[i] = Particle{{l.px[i], l.py[i]}, {l.vx[i], l.vy[i]}, l.age[i], l.life[i], l.size[i]};
    return view_;
}

void ParticleSystem::Awake() {
    if (!sprite) sprite = Sprite::Load("Particles/SoftCircle");
    if (playOnAwake) Play();
}

// Restarts the clock and the emission carry but leaves living particles alone. The callback must
// be resumed here, since an idle Update has paused it.
void ParticleSystem::Play() {
    if (auto* w = World::Current()) w->SetFrameCallbackPaused(this, FrameCallback::Update, false);
    playing_ = emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    startOfCycle_ = true;
}

// Without `clear`, emission ends but living particles keep moving until their lifetimes run out,
// because Update looks at the particle count and not at playing_.
void ParticleSystem::Stop(bool clear) {
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Update() {
    // Most systems of a scene are idle most frames: an idle one leaves the frame's list until it plays again
    // (nothing else gives it particles).
    if (!emitting_ && lanes_.Size() == 0) {
        playing_ = false;
        if (auto* w = World::Current()) w->SetFrameCallbackPaused(this, FrameCallback::Update, true);
        return;
    }
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

// In world space a particle takes the transform's position and rotation at birth and is then
// independent of it. In local space it starts at the origin and Draw applies the transform.
// Whatever exceeds maxParticles is dropped, not postponed.
void ParticleSystem::Emit(int count) {
    if (count <= 0 || int(lanes_.Size()) >= std::max(0, maxParticles)) return;  // most frames emit none
    Transform* t = transform();
    bool world = simulationSpace == ParticleSpace::World;
    Vec2 origin = world ? t->Position() : Vec2{};
    float baseAngle = world ? t->Rotation() : 0.f;
    for (int i = 0; i < count && int(lanes_.Size()) < std::max(0, maxParticles); ++i) {
        Particle p;
        p.position = origin;
        float angle = baseAngle + Random::Range(-coneAngle, coneAngle);
        float speed = Random::Range(std::min(startSpeedMin, startSpeedMax), std::max(startSpeedMin, startSpeedMax));
        p.velocity = Vec2{0, 1}.Rotated(angle) * speed;
        // Kept above zero because Draw divides the age by the lifetime.
        p.lifetime = std::max(startLifetime, 1e-4f);
        p.size = startSize;
        lanes_.Push(p);
    }
}

// The interval excludes `from` and includes `to`, so adjoining steps fire a burst once: with steps
// 0 to 0.5 and 0.5 to 1, a burst at 0.5 belongs to the first. `includeFrom` lets a burst at time 0
// fire when a cycle starts.
void ParticleSystem::EmitBursts(float from, float to, bool includeFrom) {
    for (auto& b : bursts)
        if ((b.time > from || (includeFrom && b.time == from)) && b.time <= to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (!emitting_ && lanes_.Size() == 0) {  // idle: nothing to move, nothing to emit
        playing_ = false;
        return;
    }
    if (dt < 0) dt = 0;
    // Existing particles age and move; those at the end of their life go (the others keep their order).
    const Vec2 gdt = Vec2{0, -kGravity * gravityModifier} * dt;
    Lanes& l = lanes_;
    const size_t n = l.Size();
    float* px = l.px.data();
    float* py = l.py.data();
    float* vx = l.vx.data();
    float* vy = l.vy.data();
    float* age = l.age.data();
    const float* life = l.life.data();
    size_t i = 0;
    Int4 ended4{};
    for (; i + 4 <= n; i += 4) {
        Float4 a = Load4(age + i) + dt;
        // Velocity changes first and the position uses the new value; the loop for the remainder
        // must keep this order. From rest with gravityModifier 1 and dt 0.1, vy becomes -0.981 and
        // y moves by -0.0981.
        Float4 ux = Load4(vx + i) + gdt.x;
        Float4 uy = Load4(vy + i) + gdt.y;
        Store4(age + i, a);
        Store4(vx + i, ux);
        Store4(vy + i, uy);
        Store4(px + i, Load4(px + i) + ux * dt);
        Store4(py + i, Load4(py + i) + uy * dt);
        // The small margin absorbs rounding in the summed age. The removal pass below must use the
        // same test, or flagged particles would stay.
        ended4 |= (a + 1e-5f) >= Load4(life + i);
    }
    bool ended = (ended4[0] | ended4[1] | ended4[2] | ended4[3]) != 0;
    for (; i < n; ++i) {
        age[i] += dt;
        vx[i] += gdt.x;
        vy[i] += gdt.y;
        px[i] += vx[i] * dt;
        py[i] += vy[i] * dt;
        ended |= age[i] + 1e-5f >= life[i];
    }
    if (ended) {
        // Survivors slide down over the gaps: if only particle 1 of 4 ended, 2 and 3 move to slots
        // 1 and 2, and the arrays shrink to 3.
        size_t kept = 0;
        for (size_t k = 0; k < n; ++k) {
            if (age[k] + 1e-5f >= life[k]) continue;
            if (kept != k)
                for (auto* v : {&l.px, &l.py, &l.vx, &l.vy, &l.age, &l.life, &l.size}) (*v)[kept] = (*v)[k];
            ++kept;
        }
        l.Resize(kept);
    }

    // A zero-length step emits nothing and leaves startOfCycle_ set, so a burst at time 0 waits
    // for time to advance.
    if (emitting_ && dt > 0) {
        float cycle = std::max(duration, 1e-3f);
        float left = dt;
        // A long frame may span the end of a cycle (and, looping, the start of the next ones).
        for (int guard = 0; guard < 64; ++guard) {
            // Cut at the cycle's end so that bursts are matched within one cycle; the rest of the
            // frame goes to the next pass.
            float step = std::max(0.f, std::min(left, cycle - time_));
            EmitBursts(time_, time_ + step, startOfCycle_);
            startOfCycle_ = false;
            // Fractions carry over between steps: at rate 10 and steps of 0.25, 2.5 emits 2 and
            // keeps 0.5, then 3.0 emits 3.
            rateCarry_ += std::max(rateOverTime, 0.f) * step;
            int n = int(rateCarry_);
            rateCarry_ -= float(n);
            Emit(n);
            time_ += step;
            left -= step;
            if (time_ + 1e-6f < cycle) break;
            if (!loop) {
                time_ = cycle;
                emitting_ = false;
                break;
            }
            time_ = 0;
            startOfCycle_ = true;
            // With the frame used up, startOfCycle_ stays set and the next call fires the bursts
            // at time 0.
            if (left <= 1e-7f) break;
        }
    }
    // playing_ outlasts emission until the last particle is gone.
    if (playing_ && !emitting_ && lanes_.Size() == 0) playing_ = false;
}

void ParticleSystem::Draw(const CameraView& view) {
    const Lanes& l = lanes_;
    const size_t n = l.Size();
    if (n == 0) return;
    bool local = simulationSpace == ParticleSpace::Local;
    Affine toScreen = local ? view.worldToScreen * transform()->LocalToWorld() : view.worldToScreen;
    // Only the vertical scale sizes the particles, so they stay square under uneven scaling.
    float scale = local ? std::fabs(transform()->LossyScale().y) : 1.f;
    // The buffers are kept from frame to frame (only their contents are this frame's).
    std::vector<Vertex2D>& verts = verts_;
    std::vector<int>& idx = indices_;
    verts.clear();
    idx.clear();
    verts.reserve(n * 4);
    idx.reserve(n * 6);
    for (size_t i = 0; i < n; ++i) {
        Color c = Color::Lerp(startColor, endColor, std::clamp(l.age[i] / l.life[i], 0.f, 1.f));
        if (c.a <= 0) continue;
        Vec2 centre = toScreen.Apply({l.px[i], l.py[i]});
        // Size 0.5 at scale 2 and 40 pixels per unit gives a half side of 20 pixels.
        float half = 0.5f * l.size[i] * scale * view.pixelsPerUnit;
        // Taken from the vertex count, not from i, because fully transparent particles add no
        // vertices.
        int base = int(verts.size());
        // Draw2D::Mesh recognises this corner and index order, with whole-image coordinates, as an
        // upright quad and can then copy a baked image on the software renderer. Another order
        // would fall back to triangles.
        verts.push_back({centre + Vec2{-half, -half}, c, {0, 0}});
        verts.push_back({centre + Vec2{half, -half}, c, {1, 0}});
        verts.push_back({centre + Vec2{half, half}, c, {1, 1}});
        verts.push_back({centre + Vec2{-half, half}, c, {0, 1}});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Draw2D::Mesh(sprite.get(), verts, idx);
}

}  // namespace engine
