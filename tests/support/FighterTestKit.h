// Shared helpers of the fighter tests: a headless fight world stepped one physics step per frame, a floor,
// a recorder of hub events, stand-ins for the motion component and the bookkeeping, and small fighters.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fight/LogicEnemy.h"
#include "game/fighters/body/FightLayers.h"
#include "game/fighters/body/FighterParts.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/body/PartBody.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/shell/core/FightFlags.h"
#include "game/shell/core/EventDispatcher.h"
#include "support/GameHarness.h"
#include "support/BuildPaths.h"

namespace fighttest {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;

/// Every hub event posted while it lives, as "EventName:text".
struct HubLog {
    game::EventSubscriptions subs;
    std::vector<std::string> events;
    explicit HubLog(std::initializer_list<game::EventID> ids) {
        for (auto id : ids)
            subs.Add(id,
                     [this, id](const game::EventParam& p) { events.push_back(std::string(game::Name(id)) + ":" + p.Text()); });
    }
    int Count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

/// Stands in for the motion component: records the stun switches (with the game time) and the limb resets.
struct FakeMotion : engine::Behaviour, game::IFighterMotion {
    std::vector<std::pair<bool, double>> stuns;
    std::vector<std::function<void(int)>> resets;
    void SetStun(bool s) override { stuns.emplace_back(s, engine::Time::time); }
    void RegisterReste(std::function<void(int)> r) override { resets.push_back(std::move(r)); }
};

/// Stands in for the campaign or survival bookkeeping with answers set by the test; records what it was told.
struct FakeBook : engine::Behaviour, game::EnemyBookkeeping {
    std::vector<std::string> calls;
    bool removeAnswer = true, cinematicAnswer = false;
    int revivals = 1;  // how many revival offers it still makes
    int layerCount = 0;
    std::function<void(bool)> revival;
    std::optional<game::CharacterStat> stat;
    void SendHealthEnemy(const std::string& health, float ratio) override {
        calls.push_back("SendHealthEnemy:" + health + ":" + engine::Format::General(ratio));
    }
    bool RemoveEnemy() override {
        calls.push_back("RemoveEnemy");
        return removeAnswer;
    }
    bool CheckCinematic() override {
        calls.push_back("CheckCinematic");
        return cinematicAnswer;
    }
    std::optional<game::CharacterStat> GetStat(const std::string& id) override {
        calls.push_back("GetStat:" + id);
        return stat;
    }
    std::string GetLayerGraphics() override {
        if (++layerCount > 10) layerCount = 1;  // the survival cycle p1..p10
        return "p" + std::to_string(layerCount);
    }
    void OnKillEnemy(engine::Transform* t) override { calls.push_back("OnKillEnemy:" + (t ? t->gameObject()->name : "null")); }
    bool CheckRevival() override {
        calls.push_back("CheckRevival");
        return revivals-- > 0;
    }
    void RegisterRevival(std::function<void(bool)> cb) override { revival = std::move(cb); }
};

class FightTest : public ::testing::Test {
protected:
    testkit::GameHarness h;
    /// The fight's hooks and values, standing in for the fight context's (a fight scene loaded in a test brings
    /// its own, which take over).
    game::FightSeams seams;
    /// The fight's flags (BadLogic.bReady ...), as the fight context's would be.
    game::FightFlags flags;

    FightTest() {
        game::FighterTemplate::ClearExtensions();
        game::FighterTemplate::RegisterTemplates();
        game::FightLayers::Setup();
    }
    ~FightTest() override {
        game::FighterTemplate::ClearExtensions();
    }

    /// Frames of exactly one physics step (0.02 s of real time) each.
    void StepPhysics(int n = 1) {
        for (int i = 0; i < n; ++i) h.world().Frame(double(engine::Time::kFixedStep));
    }
    /// Frames of 0.02 s until `seconds` of real time have passed.
    void RunSeconds(double seconds) { StepPhysics(int(seconds / engine::Time::kFixedStep + 0.5)); }

    /// A static floor of the layer "Ground" whose top is at `top`.
    GameObject* Floor(float top, float width = 60) {
        auto* go = GameObject::Create("Floor");
        go->tag = "Ground";
        go->SetLayer(engine::Layers::NameToLayer("Ground"));
        go->transform()->SetPosition({0, top - 0.5f});
        go->AddComponent<engine::BoxCollider2D>()->SetSize({width, 1});
        return go;
    }
    /// A fight router of the given kind bound to a fake bookkeeping.
    FakeBook* Router(game::ModeGame mode) {
        auto* go = GameObject::Create("LogicEnemy");
        auto* router = go->AddComponent<game::LogicEnemy>(mode);
        auto* book = go->AddComponent<FakeBook>();
        router->RegisterBookkeeping(mode, book, book);
        return book;
    }
};

/// Every limb of a fighter built from the templates.
inline std::vector<game::PartBody*> Limbs(GameObject* root) { return root->GetComponentsInChildren<game::PartBody>(true); }

/// Folder for the PNGs the tests leave behind to be looked at.
inline std::string OutputPath(const std::string& file) {
    std::filesystem::create_directories(testkit::TestOutputDir());
    std::string path = testkit::TestOutputDir();
    path += "/";
    path += file;
    return path;
}

}  // namespace fighttest
