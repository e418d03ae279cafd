// A small stage for the skill tests: a hero with its finishing cinematic and skill markers, an enemy, the skill
// host, and a record of the strikes (BreakBody) and slow motions posted, in real seconds.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/combat/finish/CinematicLastHit.h"
#include "game/combat/skills/PowH9Connect.h"
#include "game/combat/skills/PunchConnect.h"
#include "game/combat/skills/SkillContainer.h"
#include "game/combat/skills/SkillStrike.h"
#include "game/combat/skills/SkillsSetup.h"
#include "game/shell/core/EventDispatcher.h"
#include "support/GameHarness.h"

namespace skilltest {

/// The finishing cinematic as the hero carries it, published as the single instance when it wakes.
struct TestCinematic : game::CinematicLastHit {
    void Awake() override { instance_ = this; }
};

/// Counts the strikes instead of handing them to the cinematic, for as long as it lives.
class CountStrikes {
public:
    explicit CountStrikes(std::function<void()> onStrike) {
        game::SkillStrike::breakBody = [onStrike = std::move(onStrike)](game::CinematicLastHit&) { onStrike(); };
    }
    ~CountStrikes() { game::SkillStrike::breakBody = saved_; }
    CountStrikes(const CountStrikes&) = delete;
    CountStrikes& operator=(const CountStrikes&) = delete;

private:
    decltype(game::SkillStrike::breakBody) saved_ = game::SkillStrike::breakBody;
};

struct Stage {
    testkit::GameHarness h;
    engine::GameObject* hero = nullptr;
    engine::GameObject* hand = nullptr;
    engine::GameObject* wavePoint = nullptr;
    engine::GameObject* enemy = nullptr;
    game::SkillContainer* host = nullptr;
    /// Real seconds of each strike and of each slow motion posted (with its text).
    std::vector<double> strikes, slows;
    std::vector<std::string> slowTexts;
    game::EventSubscriptions events;
    CountStrikes count{[this] { strikes.push_back(Now()); }};

    explicit Stage(engine::WorldConfig cfg = {}, bool cinematic = true) : h(std::move(cfg)) {
        game::SkillsSetup::Register();
        hero = engine::GameObject::Create("Hero");
        hero->transform()->SetPosition({-4, 0});
        hand = engine::GameObject::Create("HandR", hero->transform());
        hand->transform()->SetLocalPosition({0.8f, 0.4f});
        hero->AddComponent<game::PunchConnect>()->tHand = hand->transform();
        wavePoint = engine::GameObject::Create("PosConnect", hero->transform());
        wavePoint->transform()->SetLocalPosition({0, 1});
        hero->AddComponent<game::PowH9Connect>()->posConnect = wavePoint->transform();
        if (cinematic) hero->AddComponent<TestCinematic>();
        enemy = engine::GameObject::Create("Enemy");
        enemy->transform()->SetPosition({4, 0});
        host = engine::GameObject::Create("SkillContainer")->AddComponent<game::SkillContainer>();
        events.Add(game::EventID::SlowMotion, [this](const game::EventParam& p) {
            slows.push_back(Now());
            slowTexts.push_back(p.Text());
        });
        h.Step();
    }
    static double Now() { return engine::Time::realtimeSinceStartup; }
    /// Loads hero `id`'s skill and lets it register.
    void Load(const std::string& id) {
        host->SetData(id);
        h.Step();
    }
    /// Launches at the enemy; the real time of the launch.
    double Launch() {
        double t = Now();
        host->Attack(enemy->transform());
        return t;
    }
    template <class Kind>
    Kind* Skill() {
        auto all = engine::FindObjectsOfType<Kind>();
        return all.empty() ? nullptr : all.back();
    }
};

}  // namespace skilltest
