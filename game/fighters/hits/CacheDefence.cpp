// Hit counting of a defending limb, its critical sound, and the set-up of its hidden critical overlay.
#include "game/fighters/hits/CacheDefence.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/fighters/body/PartBody.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/core/TaskUtil.h"

namespace game {
namespace {
// The first sprite renderer below `t` (its own excluded), depth first in sibling order.
engine::SpriteRenderer* FirstSpriteBelow(engine::Transform* t) {
    for (auto* ch : t->Children())
        if (auto* sr = ch->gameObject()->GetComponentInChildren<engine::SpriteRenderer>()) return sr;
    return nullptr;
}

// The first component implementing StatusDefenceHolder in `t`'s subtree.
StatusDefenceHolder* FindHolder(engine::Transform* t) {
    for (auto* c : t->gameObject()->GetComponentsInChildren<engine::Component>(true))
        if (auto* h = dynamic_cast<StatusDefenceHolder*>(c)) return h;
    return nullptr;
}
}  // namespace

void CacheDefence::Awake() {
    status = gameObject()->AddComponent<StatusDefence>();
    auto* part = GetComponent<PartBody>();
    if (!part || (part->bodyId != BodyID::ArmR && part->bodyId != BodyID::ArmL)) return;
    // An upper arm hands its hit count to the weapon pick trigger of the hand hinged to it (a sibling limb),
    // else to the one kept under its parent's second child.
    auto* parent = transform()->Parent();
    StatusDefenceHolder* holder = nullptr;
    for (auto* sibling : parent ? parent->Children() : std::vector<engine::Transform*>{}) {
        auto* limb = sibling->gameObject()->GetComponent<PartBody>();
        if (limb && limb != part && limb->hj2d && part->rg2d && limb->hj2d->ConnectedBody() == part->rg2d.get())
            if ((holder = FindHolder(sibling))) break;
    }
    auto* slot = parent ? parent->GetChild(1) : nullptr;
    if (!holder && slot) holder = FindHolder(slot);
    if (!holder) {
        spdlog::warn("{}: no weapon pick trigger on its hand; weapon wear ignores its hits", gameObject()->name);
        return;
    }
    holder->SetStatusDefence(status.get());
}

void CacheDefence::Start() {
    bReplaced = {false, false};
    bMax = false;
    if (auto* main = FirstSpriteBelow(transform())) {
        auto* go = engine::GameObject::Create("SprCritical" + gameObject()->name, main->transform());
        auto* t = go->transform();
        t->SetLocalScale({1, 1});
        t->SetLocalPosition({0, 0});
        t->SetLocalRotation(0);
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sortingLayerName = main->sortingLayerName;
        sr->sortingOrder = main->sortingOrder + 1;
        sr->flipX = main->flipX;
        sr->flipY = main->flipY;
        sr->enabled = false;  // the overlay stays hidden
        sprs = sr;
    } else {
        spdlog::warn("{}: no sprite under the limb; it has no critical overlay", gameObject()->name);
    }
    fader = gameObject()->AddComponent<Fader>();
    // A container added later hands itself over when it wakes (SpriteContainer::Awake): no need to keep looking.
    if (!sprContainer) sprContainer = GetComponent<SpriteContainer>();
}

float CacheDefence::CRITICAL(CriticalType type) {
    Strength = std::min(Strength + 1, 3);
    if (status) status->iStrength = Strength;
    return CriticalManager::Critical(type, Strength - 1);
}

void CacheDefence::ShowCRITICAL() {
    if (Strength < 2) return;
    auto* audio = AudioManager::Instance();
    if (!audio) return;  // shutting down
    if (TaskUtil::Mrk())
        audio->PlayHurt(bSex);
    else
        audio->Play(Strength == 2 ? "hit1" : "hit2");
}

engine::Routine CacheDefence::delayFade() {
    co_await engine::WaitForSeconds{2};
    Fade(255);
    engine::Ref<CacheDefence> self(this);
    if (auto* f = fader.get())
        f->Fade(
            [self](uint8_t a) {
                if (self) self->Fade(a);
            },
            255, 0, 0.5f);
}

void CacheDefence::Fade(uint8_t alpha) {
    colorSp.a = alpha / 255.f;
    if (auto* sr = sprs.get()) sr->color = colorSp;
}

}  // namespace game
