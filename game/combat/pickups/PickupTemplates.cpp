// Builders of the pickups and of the hero's pickup sensor.
#include "game/combat/pickups/PickupTemplates.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRecipe.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/pickups/ItemManager.h"
#include "game/combat/pickups/TemScript.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/body/PartBody.h"
#include "game/fighters/view/EffectManager.h"
#include "game/fighters/view/EffectTemplates.h"

namespace game {
namespace {

// Builds the pickup objects and the hero's sensor from JSON settings, using a default for each
// value that is absent or of the wrong type. Register gives the resource system one builder per
// kind, which ItemManager reaches by path, and gives the fighter template one extension that adds
// the sensor. The two halves meet on the layer "Player": the sensor sits on it, and a pickup
// compares it with the layer of what it touches. extensionId holds the current extension, with 0
// for none, so that it can be replaced or removed.
int extensionId = 0;

/// Logs once that a designer value was bad and its default is used.
void Bad(const std::string& where, const char* key, const char* what) {
    // The warning's key joins place and name, as in "root.mass", so a bad value shared by all four
    // pickups is logged once, while another bad value still gets its own warning.
    engine::Log::WarnOnce(fmt::format("{}.{}", where, key), fmt::format("{}: {} \"{}\" is not {}; the default is used",
                                                                        PickupTemplates::kSettings, where, key, what));
}

// Callers get an object even when loading fails, so they can search it without a null check and
// each lookup falls back by itself.
nlohmann::json Settings() {
    auto j = engine::Resources::LoadJson(PickupTemplates::kSettings);
    if (j && j->is_object()) return *j;
    engine::Log::WarnOnce("pickup-settings",
                          fmt::format("{}: missing or not an object; pickup defaults used", PickupTemplates::kSettings));
    return nlohmann::json::object();
}

// An absent key falls back silently; only a present value of the wrong type is logged, and JSON
// null counts as one. A mass written as the text "20" therefore gives the default 12 and a
// warning.
float Number(const nlohmann::json& j, const char* key, float fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_number()) return it->get<float>();
    Bad(where, key, "a number");
    return fallback;
}

std::string Text(const nlohmann::json& j, const char* key, const std::string& fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    Bad(where, key, "a text");
    return fallback;
}

engine::Color Colour(const nlohmann::json& j, const char* key, engine::Color fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (auto c = engine::ColorFromJson(*it)) return *c;
    Bad(where, key, "a colour");
    return fallback;
}

// The name is at once the end of the template path, the key under "pickups" in the settings and
// the object's name, so it must match an entry of ItemManager::listPath.
struct Kind {
    const char* name;
    TypeItem type;
    const char* icon;
};
// The order is free here because lookups go by name; the index order that matters is that of
// listPath.
constexpr Kind kKinds[4] = {{"ItemHealth", TypeItem::HEALTH, "ui/IconHealth"},
                            {"ItemShield", TypeItem::SHIELD, "ui/IconShield"},
                            {"ItemStrength", TypeItem::STRENGTH, "ui/IconAttack"},
                            {"ItemSpeed", TypeItem::SPEED, "ui/IconSpeed"}};

// The root holds the body and the script, while the collider and the look are children. Pick can
// then hide those two and leave the root active to play the hit effect and run out its life.
engine::GameObject* BuildPickup(const Kind& kind) {
    nlohmann::json s = Settings();
    nlohmann::json entry = nlohmann::json::object();
    // Both levels must be objects before they are used; otherwise the entry stays empty and the
    // colours and the icon take their defaults.
    if (auto p = s.find("pickups"); p != s.end() && p->is_object()) {
        if (auto e = p->find(kind.name); e != p->end() && e->is_object()) entry = *e;
    }
    if (entry.empty())
        engine::Log::WarnOnce(fmt::format("pickup-{}", kind.name),
                              fmt::format("{}: no entry for {}", PickupTemplates::kSettings, kind.name));
    const std::string where = fmt::format("pickups.{}", kind.name);
    float radius = Number(s, "radius", 0.45f, "root");
    std::string layerName = Text(s, "sortingLayer", "p10", "root");
    // Read as a number and cut to a whole one, so 90.7 becomes 90. The icon takes the next order
    // up so that it draws over the disc.
    int order = int(Number(s, "sortingOrder", 90, "root"));

    auto* root = engine::GameObject::Create(kind.name);
    int itemLayer = engine::Layers::NameToLayer("Item");
    // Without a layer "Item" the object keeps the layer it was created with, and the build goes
    // on.
    if (itemLayer >= 0) root->SetLayer(itemLayer);
    auto* rb = root->AddComponent<engine::Rigidbody2D>();
    // The floor keeps the mass positive: a setting of 0 or -5 becomes 0.1.
    rb->SetMass(std::max(0.1f, Number(s, "mass", 12, "root")));
    rb->SetLinearDrag(Number(s, "linearDrag", 0.1f, "root"));
    rb->SetAngularDrag(Number(s, "angularDrag", 0.5f, "root"));
    rb->SetGravityScale(Number(s, "gravityScale", 1, "root"));

    auto* colliderGo = engine::GameObject::Create("Collider", root->transform());
    if (itemLayer >= 0) colliderGo->SetLayer(itemLayer);
    auto* circle = colliderGo->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(radius);
    engine::PhysicsMaterial2D material;
    material.bounciness = Number(s, "bounciness", 0.55f, "root");
    material.friction = Number(s, "friction", 0.3f, "root");
    circle->SetSharedMaterial(material);

    // The look: a dark disc with the kind's icon.
    auto* look = engine::GameObject::Create("Renderer", root->transform());
    auto* disc = look->AddComponent<engine::SpriteRenderer>();
    disc->SetSprite("ui/Circle");
    disc->color = Colour(entry, "disc", engine::Color{0.15f, 0.15f, 0.2f, 1}, where);
    disc->sortingLayerName = layerName;
    disc->sortingOrder = order;
    // The drawn disc keeps the collider's size: a radius of 0.45 gives 0.9 / 1.28, a scale of
    // about 0.70.
    look->transform()->SetLocalScale({2 * radius / 1.28f, 2 * radius / 1.28f});  // the 128-pixel disc at 100 per unit
    auto* iconGo = engine::GameObject::Create("Icon", look->transform());
    auto* icon = iconGo->AddComponent<engine::SpriteRenderer>();
    icon->SetSprite(Text(entry, "icon", kind.icon, where));
    icon->sortingLayerName = layerName;
    icon->sortingOrder = order + 1;
    // The icon is a child of the disc, so the scales multiply: 0.65 of 0.70 is about 0.46.
    iconGo->transform()->SetLocalScale({0.65f, 0.65f});

    auto* effectGo = engine::GameObject::Create("HitEffect", root->transform());
    auto* effect = effectGo->AddComponent<engine::ParticleSystem>();
    // Pick starts the effect, so it must neither play when the object is switched on nor repeat.
    effect->playOnAwake = false;
    effect->loop = false;
    if (auto e = s.find("hitEffect"); e != s.end() && e->is_object()) ApplyParticleSettings(*effect, *e, "pickup hitEffect");
    // Set after the shared effect settings, so the kind's own colour wins over one given there.
    EffectManager::SetStartColor(effect, Colour(entry, "effect", engine::Color::White(), where));

    auto* pickup = root->AddComponent<TemScript>();
    // iLayer is not set here and stays -1, which nothing can match, until ItemManager::Awake fills
    // it in.
    pickup->typeItem = kind.type;
    pickup->rg2d = engine::Ref<engine::Rigidbody2D>(rb);
    pickup->hitEffect = engine::Ref<engine::ParticleSystem>(effect);
    pickup->_collider = engine::Ref<engine::GameObject>(colliderGo);
    pickup->_renderer = engine::Ref<engine::GameObject>(look);
    pickup->liveDuration = Number(s, "liveDuration", 5, "root");
    return root;
}

/// The hero picks pickups with a trigger around its torso on the layer "Player".
void AddSensor(const FighterBuild& b) {
    // The extension is added for fighters in general, so other sides are turned away here.
    if (b.side != ClassChar::Player) return;
    auto it = b.limbs.find(BodyID::BodyT);
    if (it == b.limbs.end() || !it->second) return;
    int layer = engine::Layers::NameToLayer("Player");
    if (layer < 0) {
        engine::Log::WarnOnce("pickup-sensor-layer", "PickupTemplates: no layer \"Player\"; the hero cannot pick pickups");
        return;
    }
    // As a child of the torso, the sensor moves with it.
    auto* sensor = engine::GameObject::Create("PickupSensor", it->second->transform());
    sensor->SetLayer(layer);
    auto* circle = sensor->AddComponent<engine::CircleCollider2D>();
    // A trigger reports the overlap without pushing the pickup away, which leads to its
    // OnTriggerEnter2D and the layer test.
    circle->SetIsTrigger(true);
    circle->SetDensity(0);  // adds no mass to the torso
    circle->SetRadius(Number(Settings(), "playerSensorRadius", 1.1f, "root"));
}

}  // namespace

void PickupTemplates::Register() {
    // The lambda may keep a reference to its entry because kKinds lives as long as the program.
    for (const auto& kind : kKinds)
        engine::Resources::RegisterTemplate(std::string(ItemManager::kPrefix) + kind.name, [&kind] { return BuildPickup(kind); });
    // Removing the earlier extension first keeps a repeated Register from giving each hero two
    // sensors.
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);
    extensionId = FighterTemplate::AddExtension(AddSensor);
}

// Only the sensor extension goes; the four templates stay registered. Clearing the id makes a
// second call do nothing.
void PickupTemplates::Unregister() {
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);
    extensionId = 0;
}

}  // namespace game
