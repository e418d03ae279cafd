// The enemy HUD's widgets, anchored to the screen's top-right corner and side edges so that they keep their
// place at any window size.
#include "game/fight/hud/EnemyHUD.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/fight/hud/EnemiesStatus.h"
#include "game/fight/hud/EnemyTarget.h"
#include "game/fight/lineup/EnemyManager.h"

namespace game {

void EnemyHUD::Build(engine::Transform* hud, EnemyManager& manager) {
    using engine::UIBuilder;
    // The health bar mirrors the player's at the top left: it drains toward the right edge. It leaves room for
    // the pause button in the corner.
    auto* frame = UIBuilder::CreateImage("EnemyHealthBar", hud, engine::Color{0.05f, 0.05f, 0.08f, 0.85f});
    frame->raycastTarget = false;
    frame->rectTransform()->SetAnchors({1, 1}, {1, 1}).SetPivot({1, 1}).SetPosition({-220, -40}).SetSize({500, 52});
    auto fill = [&](const char* name, engine::Color c) {
        auto* img = UIBuilder::CreateImage(name, frame->transform(), c);
        img->raycastTarget = false;
        img->type = engine::Image::Type::Filled;
        img->fillMethod = engine::Image::FillMethod::Horizontal;
        img->fillOrigin = engine::Image::Right;
        img->rectTransform()->Stretch({4, 4}, {-4, -4});
        return img;
    };
    manager.imgFill = fill("Fill", engine::Color{0.93f, 0.55f, 0.12f, 1});
    auto* flash = fill("Flash", engine::Color{1, 1, 1, 0.45f});
    flash->enabled = false;
    manager.imgFillEffect = flash;
    auto text = [&](const char* name, engine::TextAnchor align, engine::Vec2 min, engine::Vec2 max) {
        auto* t = UIBuilder::CreateText(name, frame->transform(), "", 34, align, engine::Color::White());
        t->raycastTarget = false;
        t->rectTransform()->Stretch(min, max);
        return t;
    };
    manager.textRatio = text("TextRatio", engine::TextAnchor::MiddleLeft, {14, 0}, {0, 0});
    manager.textHp = text("TextHp", engine::TextAnchor::MiddleRight, {0, 0}, {-14, 0});

    // The queue under the bar, below the level strip: slot 0 (the enemy now fighting) at the right, the others leftward.
    auto* queue = UIBuilder::CreateRect("EnemiesStatus", hud);
    queue->SetAnchors({1, 1}, {1, 1}).SetPivot({1, 1}).SetPosition({-220, -140}).SetSize({kSlots * 112.f + 20, 150});
    auto* status = queue->gameObject()->AddComponent<EnemiesStatus>();
    for (int i = 0; i < kSlots; ++i) {
        auto* slot = UIBuilder::CreateRect("Slot" + std::to_string(i), queue->transform());
        slot->Place({1, 0.5f}, {-74 - 112.f * i, 0}, {128, 128});
        status->tPos.emplace_back(slot->transform());
    }
    manager.rectStatus = status;

    manager.enemyTarget = EnemyTarget::Build(hud, "EnemyTarget", {0, 40});
}

}  // namespace game
