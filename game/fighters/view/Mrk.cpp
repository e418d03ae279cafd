// Side marker effect.
#include "game/fighters/view/Mrk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

// Places and starts one of two circles, and turns further requests away through the shared
// `played` flag until the running circle's callback calls Done.
void Mrk::Awake() {
    if (!Instance) Instance = this;
}

void Mrk::Player(engine::Vec2 pos) { PlayCircle(0, pos); }

void Mrk::Enemy(engine::Vec2 pos) { PlayCircle(1, pos); }

void Mrk::Done() { played = false; }

void Mrk::PlayCircle(int index, engine::Vec2 pos) {
    if (played) return;
    auto* c = circles[size_t(index)].get();
    if (!c) {
        engine::Log::WarnOnce("Mrk.NoCircle", "[Mrk] circle " + std::to_string(index) + " is missing");
        return;
    }
    // Set only once the circle is known to exist: without its callback the flag would stay set.
    played = true;
    c->transform()->SetPosition(pos);
    // Captures a Ref and tests it, as the marker may be gone by then.
    c->Play([self = engine::Ref<Mrk>(this)] {
        if (auto* m = self.get()) m->Done();
    });
}

}  // namespace game
