// The arena health bar.
#include "game/fight/hud/HPBarScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void HPBarScript::Change(float ratio) {
    if (auto* fill = tFill.get()) fill->SetLocalScale({ratio, fill->LocalScale().y});
}

void HPBarScript::Disable() { gameObject()->SetActive(false); }

void HPBarScript::LateUpdate() {
    // No world rotation as drawn: under a mirrored holder a local turn shows the other way round, so the turn that
    // undoes the holder's is taken from the holder's drawn axes rather than from the sum of the rotations.
    auto* parent = transform()->Parent();
    if (!parent) {
        levelled_ = false;
        transform()->SetRotation(0);
        return;
    }
    engine::Affine m = parent->LocalToWorld();
    // The turn hangs on the holder's drawn axes alone: while they and the bar's turn stay, there is nothing to do
    // (a holder that only moves, as a fighter's root mostly does).
    if (levelled_ && m.a == axes_[0] && m.b == axes_[1] && m.c == axes_[2] && m.d == axes_[3] &&
        transform()->LocalRotation() == turn_)
        return;
    engine::Vec2 across = m.ApplyVector({1, 0});
    float drawn = std::atan2(across.y, across.x) * 57.29578f;
    bool mirrored = m.a * m.d - m.b * m.c < 0;
    // A mirrored holder also shows its x axis reversed: the bar then lies along the axis turned by 180 degrees.
    transform()->SetLocalRotation(mirrored ? drawn - 180 : -drawn);
    levelled_ = true;
    axes_ = {m.a, m.b, m.c, m.d};
    turn_ = transform()->LocalRotation();
}

HPBarScript* HPBarScript::Build(engine::Transform* holder, engine::Vec2 offset, float width, float height) {
    auto* root = engine::GameObject::Create("HPBar", holder);
    root->transform()->SetPosition((holder ? holder->Position() : engine::Vec2{}) + offset);
    auto rect = [](const char* name, engine::Transform* parent, engine::Vec2 at, engine::Vec2 size, engine::Color c, int order) {
        auto* go = engine::GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(at);
        go->transform()->SetLocalScale(size);
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite("Shapes/Square");
        sr->color = c;
        sr->sortingLayerName = "p10";
        sr->sortingOrder = order;
        return go;
    };
    const float edge = 0.04f;
    rect("Back", root->transform(), {}, {width + 2 * edge, height + 2 * edge}, {0.05f, 0.05f, 0.08f, 0.85f}, 40);
    // The fill hangs from a pivot at the bar's left end, so scaling the pivot across shortens it toward the left.
    auto* pivot = engine::GameObject::Create("Fill", root->transform());
    pivot->transform()->SetLocalPosition({-width / 2, 0});
    rect("Sprite", pivot->transform(), {width / 2, 0}, {width, height}, {0.86f, 0.16f, 0.16f, 1}, 41);
    auto* bar = root->AddComponent<HPBarScript>();
    bar->tFill = pivot->transform();
    return bar;
}

}  // namespace game
