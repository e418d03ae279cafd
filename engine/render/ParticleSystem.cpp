// Particle emission, integration and drawing (one batched mesh per system).
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;  // world units per second squared, down
}

void ParticleSystem::Awake() {
    if (!sprite) sprite = Sprite::Load("Particles/SoftCircle");
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    startOfCycle_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Update() {
    // Most systems of a scene are idle most frames: they answer here, as Simulate would, without the call.
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
        return;
    }
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0 || int(particles_.size()) >= std::max(0, maxParticles)) return;  // most frames emit none
    Transform* t = transform();
    bool world = simulationSpace == ParticleSpace::World;
    Vec2 origin = world ? t->Position() : Vec2{};
    float baseAngle = world ? t->Rotation() : 0.f;
    for (int i = 0; i < count && int(particles_.size()) < std::max(0, maxParticles); ++i) {
        Particle p;
        p.position = origin;
        float angle = baseAngle + Random::Range(-coneAngle, coneAngle);
        float speed = Random::Range(std::min(startSpeedMin, startSpeedMax), std::max(startSpeedMin, startSpeedMax));
        p.velocity = Vec2{0, 1}.Rotated(angle) * speed;
        p.lifetime = std::max(startLifetime, 1e-4f);
        p.size = startSize;
        particles_.push_back(p);
    }
}

void ParticleSystem::EmitBursts(float from, float to, bool includeFrom) {
    for (auto& b : bursts)
        if ((b.time > from || (includeFrom && b.time == from)) && b.time <= to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (!emitting_ && particles_.empty()) {  // idle: nothing to move, nothing to emit
        playing_ = false;
        return;
    }
    if (dt < 0) dt = 0;
    // Existing particles age and move; those at the end of their life go (one pass, the others keep their order).
    Vec2 g{0, -kGravity * gravityModifier};
    size_t kept = 0;
    for (size_t i = 0, n = particles_.size(); i < n; ++i) {
        Particle p = particles_[i];
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        if (p.age + 1e-5f >= p.lifetime) continue;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (emitting_ && dt > 0) {
        float cycle = std::max(duration, 1e-3f);
        float left = dt;
        // A long frame may span the end of a cycle (and, looping, the start of the next ones).
        for (int guard = 0; guard < 64; ++guard) {
            float step = std::max(0.f, std::min(left, cycle - time_));
            EmitBursts(time_, time_ + step, startOfCycle_);
            startOfCycle_ = false;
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
            if (left <= 1e-7f) break;
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Draw(const CameraView& view) {
    if (particles_.empty()) return;
    bool local = simulationSpace == ParticleSpace::Local;
    Affine toScreen = local ? view.worldToScreen * transform()->LocalToWorld() : view.worldToScreen;
    float scale = local ? std::fabs(transform()->LossyScale().y) : 1.f;
    // The buffers are kept from frame to frame (only their contents are this frame's).
    std::vector<Vertex2D>& verts = verts_;
    std::vector<int>& idx = indices_;
    verts.clear();
    idx.clear();
    verts.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    for (auto& p : particles_) {
        Color c = Color::Lerp(startColor, endColor, std::clamp(p.age / p.lifetime, 0.f, 1.f));
        if (c.a <= 0) continue;
        Vec2 centre = toScreen.Apply(p.position);
        float half = 0.5f * p.size * scale * view.pixelsPerUnit;
        int base = int(verts.size());
        verts.push_back({centre + Vec2{-half, -half}, c, {0, 0}});
        verts.push_back({centre + Vec2{half, -half}, c, {1, 0}});
        verts.push_back({centre + Vec2{half, half}, c, {1, 1}});
        verts.push_back({centre + Vec2{-half, half}, c, {0, 1}});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Draw2D::Mesh(sprite.get(), verts, idx);
}

}  // namespace engine
