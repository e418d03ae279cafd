// Object pool, layer changer and follower.
#include "game/shell/core/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

// Fills the pool with inactive instances and hands out the first inactive one, building another
// when none is free. An instance's own active state is the only record of its use, so a second
// Current call before the first result is activated can return the same object. ChangeLayer and
// FollowAll work apart from the pool.
void ObjectPool::Start() {
    for (int i = 0; i < startCount; ++i)
        if (auto* go = Make()) go->SetActive(false);
}

engine::GameObject* ObjectPool::Make() {
    engine::GameObject* go = engine::Instantiate(path, transform());
    if (!go) return nullptr;
    listGo.emplace_back(go);
    return go;
}

engine::GameObject* ObjectPool::Current() {
    // Instances destroyed elsewhere leave null references, which the loop below would dereference.
    listGo.erase(std::remove_if(listGo.begin(), listGo.end(), [](const engine::Ref<engine::GameObject>& r) { return !r; }),
                 listGo.end());
    for (auto& r : listGo)
        if (!r->activeSelf()) return r.get();
    return Make();
}

void ChangeLayer::ChangeLayerAll(int layer) {
    for (auto* child : transform()->Children()) child->gameObject()->SetLayer(layer);
}

void FollowAll::LateUpdate() {
    if (auto* t = target.get()) transform()->SetPositionAndRotation(t->Position(), t->Rotation());
}

}  // namespace game
