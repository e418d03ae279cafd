// Trap sets from the designer table, and the campaign's trap counter.
#include "game/combat/traps/TrapSets.h"

#include <spdlog/spdlog.h>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRecipe.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/traps/ThornScript.h"
#include "game/combat/traps/TrapMotion.h"
#include "game/combat/traps/TrapStart.h"
#include "game/fighters/ai/TriggerObjectCache.h"
#include "game/fighters/hits/ObjectHit.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

namespace {

using nlohmann::json;

// Turns one set of the designer table into a tree of trap objects. Load fetches the table and
// Parse converts a set into TrapDefs, replacing unusable values with defaults. Build makes a root
// with one switched-off child per TrapDef, which TrapStart switches on later. RegisterTemplates
// ties Build to template names, and CreateTrapp instantiates by those names, so registration has
// to come first.
float Num(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

engine::Vec2 Vec(const json& j, const char* key, engine::Vec2 fallback) {
    auto it = j.find(key);
    // The pair is taken whole or not at all: [2] or [2, "x"] gives the fallback for both
    // coordinates.
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

void Sprite(engine::GameObject* parent, const char* sprite, engine::Vec2 scale, engine::Color colour, int order) {
    auto* art = engine::GameObject::Create("Sprite", parent->transform());
    art->transform()->SetLocalScale(scale);
    auto* sr = art->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(sprite);
    sr->color = colour;
    sr->sortingLayerName = "Default";
    sr->sortingOrder = order;
}

}  // namespace

std::vector<TrapDef> TrapSets::Load(int index) {
    auto table = engine::Resources::LoadJson(kTablePath);
    // An unreadable table yields an empty list, so Build still returns a root, only without traps.
    return table ? Parse(*table, index) : std::vector<TrapDef>{};
}

std::vector<TrapDef> TrapSets::Parse(const nlohmann::json& tableJson, int index) {
    std::vector<TrapDef> out;
    const json* table = &tableJson;
    auto sets = table->is_object() ? table->find("sets") : table->end();
    if (!table->is_object() || sets == table->end() || !sets->is_array()) {
        spdlog::error("{}: no \"sets\" list", kTablePath);
        return out;
    }
    // Sets are numbered from 1, so set 15 is element 14; the lower bound also keeps the cast to
    // size_t from wrapping.
    if (index < 1 || size_t(index) > sets->size()) {
        spdlog::error("{}: no set {}", kTablePath, index);
        return out;
    }
    const json& set = (*sets)[size_t(index - 1)];
    auto traps = set.is_object() ? set.find("traps") : set.end();
    if (!set.is_object() || traps == set.end() || !traps->is_array()) {
        spdlog::error("{}: set {} has no \"traps\" list", kTablePath, index);
        return out;
    }
    for (size_t i = 0; i < traps->size(); ++i) {
        const json& t = (*traps)[i];
        auto kindIt = t.is_object() ? t.find("kind") : t.end();
        // Only JSON integers reach TrapKindOf: 3 passes, while 3.0 is refused as a fraction type.
        auto kind =
            t.is_object() && kindIt != t.end() && kindIt->is_number_integer() ? TrapKindOf(kindIt->get<int>()) : std::nullopt;
        if (!kind) {
            spdlog::error("{}: set {} trap {}: \"kind\" must be a whole number from 1 to {}; the trap is left out", kTablePath,
                          index, i + 1, kTrapKinds);
            continue;
        }
        TrapDef d;
        d.kind = *kind;
        // Exactly 1 selects Time; a missing value or another number falls back to None.
        d.hitType = Num(t, "hitType", 0) == 1 ? ObjectHitType::Time : ObjectHitType::None;
        auto shape = t.find("shape");
        d.circle = shape != t.end() && shape->is_string() && shape->get<std::string>() == "circle";
        // The floor keeps a zero or negative size in the table from producing a collider without
        // extent; the box sides below get the same treatment.
        d.radius = std::max(0.05f, Num(t, "radius", d.radius));
        d.size = Vec(t, "size", d.size);
        d.size = {std::max(0.05f, d.size.x), std::max(0.05f, d.size.y)};
        d.at = Vec(t, "at", d.at);
        d.angle = Num(t, "angle", 0);
        d.spin = Num(t, "spin", 0);
        d.swing = Vec(t, "swing", {});
        d.period = Num(t, "period", 0);
        d.phase = Num(t, "phase", 0);
        d.zone = std::max(0.f, Num(t, "zone", 0));
        // A colour that cannot be read leaves the default grey of TrapDef.
        if (auto c = t.find("colour"); c != t.end())
            if (auto colour = engine::ColorFromJson(*c)) d.colour = *colour;
        out.push_back(d);
    }
    return out;
}

engine::GameObject* TrapSets::Build(int index) {
    auto* root = engine::GameObject::Create(std::string("Trapps") + std::to_string(index));
    root->AddComponent<ObjectContainer>();
    root->AddComponent<TrapStart>();
    // A negative result from the name lookup is raised to layer 0.
    const int layer = std::max(0, engine::Layers::NameToLayer("Default"));
    int n = 0;
    for (const TrapDef& d : Load(index)) {
        // Numbers count the traps that were accepted, so after a refused entry they no longer
        // match the positions printed in Parse's log.
        auto* go = engine::GameObject::Create("Trap" + std::to_string(++n), root->transform());
        go->tag = ObjectHit::kTrapTag;
        go->SetLayer(layer);
        go->transform()->SetLocalPosition(d.at);
        go->transform()->SetLocalRotation(d.angle);
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        if (d.circle) {
            go->AddComponent<engine::CircleCollider2D>()->SetRadius(d.radius);
            // The sprite is scaled to the diameter to match the collider: radius 0.5 gives a scale
            // of 1 by 1.
            Sprite(go, "Shapes/Circle", {2 * d.radius, 2 * d.radius}, d.colour, 8);
        } else {
            go->AddComponent<engine::BoxCollider2D>()->SetSize(d.size);
            Sprite(go, "Shapes/Square", d.size, d.colour, 8);
        }
        auto* cache = go->AddComponent<CacheObject>();
        auto* thorn = go->AddComponent<ThornScript>();
        // ThornScript::Start reads these three fields to pass the damage rate and hit type on to
        // the CacheObject, so they must be filled in while building.
        thorn->objectID = d.kind;
        thorn->hittype = d.hitType;
        thorn->cacheObject = cache;
        go->AddComponent<ObjectAttack>();
        auto* motion = go->AddComponent<TrapMotion>();
        motion->spin = d.spin;
        motion->swing = d.swing;
        motion->period = d.period;
        motion->phase = d.phase;
        if (d.zone > 0) {
            // As a child of the trap, the zone follows its motion and is switched on and off
            // together with it.
            auto* zone = engine::GameObject::Create("Zone", go->transform());
            zone->tag = "TriggerObject";
            zone->SetLayer(layer);
            auto* trigger = zone->AddComponent<engine::CircleCollider2D>();
            trigger->SetRadius(d.zone);
            trigger->SetIsTrigger(true);
            zone->AddComponent<TriggerObjectCache>()->rangeAvoid = TriggerObjectCache::kZoneRange;
        }
        // TrapStart::Open activates the root's direct children, so each trap has to sit directly
        // under the root to be woken.
        go->SetActive(false);  // until the doors open
    }
    return root;
}

void TrapSets::RegisterTemplates() {
    for (int i = 1; i <= kSets; ++i)
        engine::Resources::RegisterTemplate(kTemplatePrefix + std::to_string(i), [i] { return Build(i); });
}

engine::GameObject* TrapSets::CreateTrapp() {
    int count = TaskUtil::GetInt(kCountKey, 0);
    // The stored count goes 0, 1, 2: the first two fights save 1 and 2 and place nothing, and the
    // third finds 2 and goes on to place a set.
    if (count + 1 < 3) {
        TaskUtil::SetInt(kCountKey, count + 1);
        return nullptr;
    }
    // The upper bound is exclusive, so kSets + 1 lets set 15 be drawn.
    int index = engine::Random::Range(1, kSets + 1);
    TaskUtil::SetInt(kCountKey, 0);
    spdlog::info("traps: set {} in this fight", index);
    return engine::Instantiate(kTemplatePrefix + std::to_string(index), nullptr, engine::Vec2{});
}

}  // namespace game
