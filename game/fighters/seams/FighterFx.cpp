// Forwards the body's camera and blood requests to the fight scene's battle camera and effects service.
#include "game/fighters/seams/FighterFx.h"

#include "engine/core/Log.h"
#include "game/fighters/view/CameraControl.h"
#include "game/fighters/view/EffectManager.h"

namespace game::FighterFx {

namespace {
// Passes camera and blood requests to the CameraControl and EffectManager instances, which are
// read anew on each call. When the instance is null the request is dropped, not kept for later,
// and a warning is logged once per part name.
void Missing(const char* what) {
    engine::Log::WarnOnce(std::string("fighter-fx:") + what, std::string("fight: no ") + what + " in this scene; skipped");
}
}  // namespace

void AddCameraTarget(engine::Transform* t) {
    if (auto* cam = CameraControl::Instance.get()) return cam->AddTarget(t);
    Missing("battle camera");
}

void ClearCameraTarget(engine::Transform* t) {
    if (auto* cam = CameraControl::Instance.get()) return cam->ClearTarget(t);
    // The same name as in AddCameraTarget, so a scene without the camera logs one line for both.
    Missing("battle camera");
}

void PlayBloodEnd(engine::Vec2 pos, engine::Color color) {
    // The early return keeps the warning for the case where the instance is null.
    if (auto* fx = EffectManager::Instance.get()) return fx->PlayBloodEnd(pos, color);
    Missing("effects");
}

void GetBloodBreak(engine::Transform* limb, engine::Vec2 pos, engine::Color color) {
    if (auto* fx = EffectManager::Instance.get()) return fx->GetBloodBreak(limb, pos, color);
    Missing("effects");
}

}  // namespace game::FighterFx
