// One row of the fight HUD's enemy queue (template "UI/EnemyStatus"): the enemy's avatar with the overlays of its
// three looks: waiting, fighting and defeated.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace game {

class UIEnemyStatus : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/EnemyStatus";

    engine::Ref<engine::Image> imgAva;
    /// The fighting frame; the plate behind a waiting or defeated avatar; the two defeated marks.
    engine::Ref<engine::GameObject> rectCurrent, rectActive, rectDisable, rectDisable1;

    /// The avatar sprite.
    std::shared_ptr<engine::Sprite> sprMain() const;
    /// Waiting: the plate only; the row keeps its place among its siblings.
    void Active();
    /// Fighting: the frame only; the row goes first among its siblings.
    void Current();
    /// Defeated: the plate and both marks; the row goes last among its siblings.
    void Disable();

    static void RegisterTemplate();
};

}  // namespace game
