// The fight HUD's hero badge: the avatar of the hero fighting (the trial hero in a trial, else the selected one),
// the player's name and level as a bare number. Filled once, when created.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class AvatarLoader : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgAvatar;
    engine::Ref<engine::Text> textName, textLevel;

    void Start() override;
    /// Builds the badge under the health bar of the fight HUD's top-left corner.
    static AvatarLoader* Build(engine::Transform* hud);
};

}  // namespace game
