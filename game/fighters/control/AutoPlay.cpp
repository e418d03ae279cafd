// The autoplay bot's steering.
#include "game/fighters/control/AutoPlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/shell/core/BadLogic.h"

namespace game {

engine::Vec2 AutoPlay::StickToward(engine::Vec2 self, engine::Vec2 target, double t, float phase, float rate) {
    float dx = target.x - self.x;
    float h = dx > 0 ? 1.f : -1.f;
    if (std::fabs(dx) > 3) return {h, 0};
    // Close in: lean on the enemy and bob up and down so that hands and feet strike.
    return {h, 0.6f * std::sin(float(t) * rate + phase)};
}

void AutoPlay::Start() {
    phase = engine::Random::Range(0.f, 2 * engine::kPi);
    rate = engine::Random::Range(5.f, 7.f);
}

void AutoPlay::Update() {
    StatusKv* me = status_.get();
    if (!me) status_ = me = GetComponent<StatusKv>();
    if (!me || me->bOver) {
        if (driving_) engine::Input::SetScriptedAxes({});
        return;
    }
    // Like a player's hand under the closed doors, the bot waits for the countdown: the enemy and the fight
    // clock only start then.
    if (!BadLogic::bReady) {
        driving_ = true;
        // The first fight's tutorial asks the hero to walk to its marker before the fight starts. In a fight the
        // marker is the one registered with the fight's seams; outside one it is looked up by name until found,
        // then kept while it exists (a lookup scans every object of the scene).
        engine::GameObject* marker = nullptr;
        if (auto* seams = FightSeams::Current()) {
            marker = seams->tutorialMarker.get();
        } else {
            marker = marker_.get();
            if (!marker) {
                marker = engine::GameObject::Find("MyTarget");
                marker_ = engine::Ref<engine::GameObject>(marker);
            }
        }
        if (marker && marker->activeInHierarchy()) {
            float dx = marker->transform()->Position().x - transform()->Position().x;
            engine::Input::SetScriptedAxes({dx > 0 ? 1.f : -1.f, 0});
        } else {
            engine::Input::SetScriptedAxes({});
        }
        return;
    }
    engine::Vec2 pos = transform()->Position();
    engine::Transform* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (StatusKv* s : StatusKv::Walk()) {
        if (s->classChar != ClassChar::Enemy || s->bOver || !s->gameObject()->IsAlive() || !s->gameObject()->activeInHierarchy())
            continue;
        float d = engine::Vec2::Distance(pos, s->transform()->Position());
        if (d < bestDist) {
            bestDist = d;
            best = s->transform();
        }
    }
    driving_ = true;
    // With nobody left to fight the hero settles back onto the floor.
    engine::Vec2 stick = best ? StickToward(pos, best->Position(), engine::Time::time, phase, rate) : engine::Vec2{0, -1};
    if (best && BadLogic::bTutorial) {
        // The tutorial's practice enemy takes a long beating: as a player would, the bot goes for its head (a
        // unit above its body), where hits count most, and still bobs so that hands and feet strike.
        const float dy = best->Position().y - pos.y;
        stick.y = std::clamp(dy + 1.f, -1.f, 1.f) * 0.8f + stick.y * 0.5f;
    }
    engine::Input::SetScriptedAxes(stick);
}

void AutoPlay::OnDestroy() {
    if (driving_) engine::Input::ClearScriptedAxes();
}

}  // namespace game
