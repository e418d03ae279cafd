/*
 * Builds plain coloured rectangles for an arena: solid blocks tagged as ground, and backdrops that
 * are only drawn. Both stretch the same square sprite to the wanted size.
 */
#include "game/fight/ArenaBlocks.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game::arena {

engine::GameObject* Block(const char* name, engine::Vec2 centre, engine::Vec2 size, engine::Color colour, int ground) {
    auto* go = engine::GameObject::Create(name);
    go->tag = "Ground";
    // A negative number leaves the new object on the layer it was created with.
    if (ground >= 0) go->SetLayer(ground);
    go->transform()->SetPosition(centre);
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    auto* art = engine::GameObject::Create("Sprite", go->transform());
    // Only the child is scaled. The collider on the parent already has the full size, and scaling
    // the parent as well would apply it twice.
    art->transform()->SetLocalScale(size);
    auto* sr = art->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite("Shapes/Square");
    sr->color = colour;
    sr->sortingLayerName = "Default";
    sr->sortingOrder = 5;
    return go;
}

void Backdrop(engine::Vec2 centre, engine::Vec2 size, engine::Color colour, int order) {
    auto* go = engine::GameObject::Create("Backdrop");
    go->transform()->SetPosition(centre);
    go->transform()->SetLocalScale(size);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite("Shapes/Square");
    sr->color = colour;
    sr->sortingLayerName = "Default";
    sr->sortingOrder = order;
}

}  // namespace game::arena
