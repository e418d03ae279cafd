// The fight scene's trap table holder: every trap reads its damage rate here, always the Normal entry.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/combat/traps/ObjectConfig.h"

namespace game {

class ObjectManager : public engine::Behaviour {
public:
    /// The scene's table holder (the first one created stays), or null.
    static ObjectManager* Instance() { return instance_.get(); }

    std::string path = ObjectConfig::kPath;
    std::shared_ptr<const ObjectConfig> objectConfig;

    /// The Normal entry of kind `id`, whatever the fight's difficulty; a zero rate (logged) when the table lacks it.
    ObjectInfo GetInfo(ObjectID id) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<ObjectManager> instance_;
};

}  // namespace game
