// Shared helpers of the physics tests: a headless engine stepped one physics step per frame.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyPose.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/Harness.h"

namespace physicstest {

using namespace engine;

/// Records the contact callbacks its object receives, as "Enter:<other object>" and so on.
struct ContactLog : Behaviour {
    std::vector<std::string> events;
    std::vector<Collision2D> enters;  // copies of what OnCollisionEnter2D saw
    std::vector<Collision2D> stays;
    std::function<void(const Collision2D&)> onEnter;
    std::function<void(Collider2D*)> onTriggerEnter;

    static std::string Of(const Collision2D& c) { return c.collider ? c.collider->gameObject()->name : "?"; }
    static std::string Of(Collider2D* c) { return c ? c->gameObject()->name : "?"; }
    void OnCollisionEnter2D(const Collision2D& c) override {
        events.push_back("Enter:" + Of(c));
        enters.push_back(c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay2D(const Collision2D& c) override {
        events.push_back("Stay:" + Of(c));
        stays.push_back(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override { events.push_back("Exit:" + Of(c)); }
    void OnTriggerEnter2D(Collider2D* o) override {
        events.push_back("TriggerEnter:" + Of(o));
        if (onTriggerEnter) onTriggerEnter(o);
    }
    void OnTriggerStay2D(Collider2D* o) override { events.push_back("TriggerStay:" + Of(o)); }
    void OnTriggerExit2D(Collider2D* o) override { events.push_back("TriggerExit:" + Of(o)); }

    int Count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
    /// Events without the Stay entries.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.rfind("Stay:", 0) != 0 && e.rfind("TriggerStay:", 0) != 0) out.push_back(e);
        return out;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    testkit::Harness h;

    PhysicsSystem& Sys() { return *PhysicsSystem::Get(); }
    /// Runs `n` frames of exactly one physics step each.
    void StepPhysics(int n = 1) {
        for (int i = 0; i < n; ++i) h.world().Frame(double(Time::kFixedStep));
    }
    /// A static box whose top face is at `top`.
    GameObject* Ground(float top = 0, float width = 40, const std::string& name = "Ground") {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition({0, top - 0.5f});
        go->AddComponent<BoxCollider2D>()->SetSize({width, 1});
        return go;
    }
    /// A dynamic body with a circle of radius r.
    GameObject* Ball(Vec2 at, float r = 0.5f, const std::string& name = "Ball") {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetRadius(r);
        return go;
    }
    /// A body of the given type with a box of the given size.
    GameObject* Box(Vec2 at, Vec2 size, RigidbodyType2D type = RigidbodyType2D::Dynamic, const std::string& name = "Box",
                    Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody2D>()->SetBodyType(type);
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    static Rigidbody2D* Rb(GameObject* go) { return go->GetComponent<Rigidbody2D>(); }
};

}  // namespace physicstest
