// The fight scene's skill host: loads the current hero's skill template, keeps the launch operation of the one
// skill that registered with it, and launches that skill against a target (the fight's trigger, or the debug
// key I with --debug-keys).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class SkillContainer : public engine::Behaviour {
public:
    /// The published host of the running fight scene, or null.
    static SkillContainer* Instance() { return instance_.get(); }

    /// The fighter the skill strikes (its root transform); written by Attack.
    engine::Ref<engine::Transform> target;
    /// Resource folder of the skill templates.
    std::string pathPrefix = "SkillPlayer/";
    /// Id of the hero whose skill is loaded ("C1".."C15"); empty until SetData.
    std::string nameChar;
    /// The launch operation of the last skill that registered.
    std::function<void()> aCallSkill;

    /// The fighter the debug key launches against (the campaign's current enemy root); set by the fight scene.
    std::function<engine::Transform*()> currentEnemy;

    /// Loads the hero's sound bank and skill template; ignored in survival fights.
    void SetData(const std::string& id);
    /// Creates the template at pathPrefix + nameChar + "_Pow" under the host (nothing when it is missing).
    void CreateSkill();
    /// Replaces the launch operation.
    void RegisterSkill(std::function<void()> action);
    /// Stores the target and launches the registered skill (nothing when none registered).
    void Attack(engine::Transform* t);

    void Awake() override;
    void Update() override;

private:
    static inline engine::Ref<SkillContainer> instance_;
};

}  // namespace game
