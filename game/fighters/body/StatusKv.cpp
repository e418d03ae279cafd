// An enemy's drawing layer comes from the fight's router when its flags are created.
#include "game/fighters/body/StatusKv.h"

#include "game/fighters/seams/FightRouter.h"

namespace game {

void StatusKv::Awake() {
    if (classChar != ClassChar::Enemy) return;
    if (auto* router = FightRouter::Get()) _layerGraphics = router->GetLayerGraphics(ClassChar::Enemy);
}

}  // namespace game
