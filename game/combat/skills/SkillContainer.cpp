// The skill host.
#include "game/combat/skills/SkillContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/combat/skills/AudioPowManager.h"
#include "game/shell/core/BadLogic.h"

namespace game {

// Holds one launch operation and one target for the fight's hero skill. SetData loads the sounds
// and creates the template under this host; the skill then registers its launch from its own
// Start, so the host must already be published here by then. An existing host keeps its place.
void SkillContainer::Awake() {
    if (!instance_) instance_ = this;
}

void SkillContainer::SetData(const std::string& id) {
    // Leaves before nameChar is set, so no skill is created here and a later Attack with nothing
    // registered just stores its target.
    if (BadLogic::bSurvival) return;
    nameChar = id;
    if (auto* sounds = AudioPowManager::Instance()) sounds->LoadData(id);
    CreateSkill();
}

void SkillContainer::CreateSkill() {
    std::string path = pathPrefix + nameChar + "_Pow";
    if (!engine::Resources::HasTemplate(path)) {
        engine::Log::WarnOnce("skill:" + path, "SkillContainer: no skill template \"" + path + "\"; the hero has no skill");
        return;
    }
    engine::Instantiate(path, transform());
    spdlog::info("Create go skill");
}

void SkillContainer::RegisterSkill(std::function<void()> action) { aCallSkill = std::move(action); }

void SkillContainer::Attack(engine::Transform* t) {
    // Stored before the call because the skills read it back through SkillStrike::Target().
    target = t;
    if (aCallSkill) aCallSkill();
}

void SkillContainer::Update() {
    auto* world = engine::World::Current();
    if (!world || !world->Config().debugKeys || !engine::Input::GetKeyDown("I")) return;
    // When currentEnemy is set, its null result is final: the stored target is not tried instead.
    engine::Transform* enemy = currentEnemy ? currentEnemy() : target.get();
    if (!enemy) {
        spdlog::info("SkillContainer: no enemy to launch the skill at");
        return;
    }
    Attack(enemy);
}

}  // namespace game
