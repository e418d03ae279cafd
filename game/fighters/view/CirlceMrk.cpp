// The growing circle.
#include "game/fighters/view/CirlceMrk.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {
namespace {
constexpr float kSmallestRadius = 0.001f;  // local units: the collider keeps a shape while it starts from nothing
}

void CirlceMrk::Awake() {
    if (!circle) circle = GetComponent<engine::CircleCollider2D>();
}

void CirlceMrk::Play(std::function<void()> a) {
    cb = std::move(a);
    gameObject()->SetActive(true);
    temp = 0;
    if (auto* c = circle.get()) c->SetRadius(kSmallestRadius);
    run_.Stop();
    run_ = StartCoroutine(_Play());
}

engine::Routine CirlceMrk::_Play() {
    while (temp < maxRadius) {
        co_await engine::NextFrame{};
        temp += speed * engine::Time::deltaTime;
        if (auto* c = circle.get()) c->SetRadius(std::max(temp, kSmallestRadius));
    }
    co_await engine::NextFrame{};
    auto done = cb;  // the callback may start this circle again
    gameObject()->SetActive(false);
    if (done) done();
}

}  // namespace game
