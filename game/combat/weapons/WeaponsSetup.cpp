// The weapons' templates and their place in the fighters and the fight scene.
#include "game/combat/weapons/WeaponsSetup.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRecipe.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/combat/WeaponGift.h"
#include "game/combat/weapons/PlayerButtonConnect.h"
#include "game/combat/weapons/PlayerWeaponPick.h"
#include "game/combat/weapons/TriggerWeapon.h"
#include "game/combat/weapons/WeaponControl.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/combat/weapons/WeaponPick.h"
#include "game/combat/weapons/WeaponPlayer.h"
#include "game/combat/weapons/WeaponPlayerCantro.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/body/PartBody.h"
#include "game/fighters/seams/FightSeams.h"

namespace game::WeaponsSetup {

namespace {

/// Where a hand grips, in the hand limb's frame (the fist's end of its capsule), world units.
constexpr engine::Vec2 kGripPoint{0, -0.75f};
constexpr int kWeaponCount = 17;

struct WeaponLook {
    float length = 1.4f, width = 0.16f;
    engine::Color colour{0.8f, 0.82f, 0.85f, 1};
    WeaponType type = WeaponType::N;
};

WeaponLook LookOf(WeaponID id) {
    WeaponLook look;
    auto j = engine::Resources::LoadJson("WeaponPrefabs/Looks");
    auto weapons = j && j->is_object() ? j->find("weapons") : nlohmann::json::const_iterator{};
    if (!j || !j->is_object() || weapons == j->end() || !weapons->is_object() || !weapons->contains(Name(id))) {
        engine::Log::WarnOnce(std::string("weapon-look:") + Name(id),
                              std::string("WeaponPrefabs/Looks: no entry for ") + Name(id) + "; a plain blade is drawn");
        return look;
    }
    const auto& w = weapons->at(Name(id));
    auto num = [&](const char* key, float& out, float lo, float hi) {
        auto it = w.find(key);
        if (it == w.end()) return;
        if (!it->is_number() || it->get<float>() < lo || it->get<float>() > hi) {
            spdlog::warn("WeaponPrefabs/Looks: {}.{} is not a number in {}..{}; {} is used", Name(id), key, lo, hi, out);
            return;
        }
        out = it->get<float>();
    };
    num("length", look.length, 0.3f, 4);
    num("width", look.width, 0.05f, 1);
    if (auto it = w.find("colour"); it != w.end()) {
        if (auto c = engine::ColorFromJson(*it))
            look.colour = *c;
        else
            spdlog::warn("WeaponPrefabs/Looks: {}.colour is not a colour", Name(id));
    }
    if (auto it = w.find("type"); it != w.end() && it->is_string()) {
        const std::string t = it->get<std::string>();
        look.type = t == "V" ? WeaponType::V : t == "D" ? WeaponType::D : WeaponType::N;
    }
    return look;
}

engine::SpriteRenderer* Box(engine::GameObject* parent, const char* name, engine::Vec2 at, engine::Vec2 size,
                            engine::Color colour, int order) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(size);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite("Shapes/Square");
    sr->color = colour;
    sr->sortingLayerName = "p1";
    sr->sortingOrder = order;
    return sr;
}

/// A weapon: the root body with its joint, attack data and pick logic; "Collider" holds the blade's shape.
/// The grip sits at the root's origin and the blade runs down its local y axis, continuing the holding hand.
engine::GameObject* BuildWeapon(WeaponID id, bool player) {
    const WeaponLook look = LookOf(id);
    auto* root = engine::GameObject::Create(std::string(player ? "P_" : "Weapon_") + Name(id));
    auto* rb = root->AddComponent<engine::Rigidbody2D>();
    auto* joint = root->AddComponent<engine::FixedJoint2D>();
    joint->SetFrequency(0);
    joint->enabled = false;
    root->AddComponent<CacheAttack>()->_NAME = "WEAPON";
    auto* config = root->AddComponent<WeaponConfig>();
    config->weaponID = id;
    config->weaponType = look.type;
    auto* control = root->AddComponent<WeaponControl>();
    control->fixedJoint2D = joint;
    control->cacheAT = root->GetComponent<CacheAttack>();
    root->AddComponent<WeaponPick>();
    (void)rb;

    auto* collider = engine::GameObject::Create("Collider", root->transform());
    auto* blade = engine::GameObject::Create("Blade", collider->transform());
    auto* box = blade->AddComponent<engine::BoxCollider2D>();
    box->SetSize({look.width, look.length});
    box->SetOffset({0, -0.15f - look.length / 2});

    const engine::Color handle{0.25f, 0.18f, 0.12f, 1};
    Box(root, "Handle", {0, -0.08f}, {look.width * 1.1f, 0.3f}, handle, 45);
    Box(root, "Guard", {0, -0.24f}, {look.width * 2.4f, 0.07f}, handle, 46);
    Box(root, "BladeArt", {0, -0.15f - look.length / 2}, {look.width, look.length}, look.colour, 44);
    return root;
}

engine::GameObject* BuildWeaponRange() {
    auto* go = engine::GameObject::Create("WeaponPlayer");
    if (int layer = engine::Layers::NameToLayer("WithDefault"); layer >= 0) go->SetLayer(layer);
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(WeaponPlayer::kRange);
    circle->SetIsTrigger(true);
    go->AddComponent<WeaponPlayer>();
    return go;
}

/// Grip triggers on both hands; the swing driver on the hero.
void Extend(const FighterBuild& b) {
    if (!b.root) return;
    if (b.side == ClassChar::Player) b.root->AddComponent<WeaponPlayerCantro>();
    for (BodyID id : {BodyID::HandL, BodyID::HandR}) {
        auto it = b.limbs.find(id);
        if (it == b.limbs.end() || !it->second) continue;
        auto* go = engine::GameObject::Create("posWeapon", it->second->transform());
        go->transform()->SetLocalPosition(kGripPoint);
        go->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        go->AddComponent<TriggerWeapon>()->bLeft = id == BodyID::HandL;
    }
}

int extensionId = 0;

}  // namespace

std::string TemplatePath(WeaponID id, bool player) {
    return std::string(player ? "WeaponPrefabs/P_" : "WeaponPrefabs/Weapon_") + Name(id);
}

void Register() {
    for (int i = 1; i <= kWeaponCount; ++i) {
        auto id = WeaponID(i);
        for (bool player : {true, false})
            engine::Resources::RegisterTemplate(TemplatePath(id, player), [id, player] { return BuildWeapon(id, player); });
    }
    engine::Resources::RegisterTemplate("WeaponPlayer", BuildWeaponRange);
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);
    extensionId = FighterTemplate::AddExtension(Extend);
}

void Unregister() {
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);
    extensionId = 0;
}

void WireFight(FightSeams& seams) {
    seams.fight.SpawnWeapon = [](engine::Transform* root, WeaponID id, bool player) {
        if (auto* manager = WeaponManager::Instance.get())
            manager->SpawnWeapon(root, id, player);
        else
            engine::Log::WarnOnce("weapon-manager", "no weapon manager in this scene; the fighter's weapon is not made");
    };
    seams.fight.RegisterArm = [](bool left, engine::HingeJoint2D* hinge) {
        auto* swing = WeaponPlayerCantro::Instance.get();
        if (!swing) return;
        left ? swing->RegisterLeft(hinge) : swing->RegisterRight(hinge);
    };
    seams.SpawnWeapon = [](WeaponID id, engine::Vec2 at) {
        auto* manager = WeaponManager::Instance.get();
        return manager && manager->SpawnWeapon(at, id, false) != nullptr;
    };
    seams.fight.SetAssistTarget = [](engine::Transform* enemy) {
        if (auto* swing = WeaponPlayerCantro::Instance.get()) swing->target = enemy;
    };
    seams.fight.PingDoubleWeaponStart = [] {
        if (auto* manager = WeaponManager::Instance.get()) manager->Call_PingDoubleWeaponStart();
    };
    seams.RegisterPlayerHand = [](bool left, TriggerWPStatus* status) {
        auto* pick = PlayerWeaponPick::Instance.get();
        if (!pick) return;
        (left ? pick->statusLeft : pick->statusRight) = status;
    };
}

void BuildFight(engine::Transform* hud) {
    if (auto* seams = FightSeams::Current()) WireFight(*seams);
    auto* manager = engine::GameObject::Create("WeaponManager")->AddComponent<WeaponManager>();
    // Published at once: the fighters made in the same build ask it for their weapons before it wakes.
    if (!WeaponManager::Instance) WeaponManager::Instance = manager;

    auto* assist = engine::GameObject::Create("PlayerWeaponPick");
    auto* pick = assist->AddComponent<PlayerWeaponPick>();
    auto* lineGo = engine::GameObject::Create("Line", assist->transform());
    auto* line = lineGo->AddComponent<engine::LineRenderer>();
    line->SetPositions({{}, {}});
    line->startWidth = line->endWidth = 0.06f;
    line->startColor = line->endColor = engine::Color{1, 0.9f, 0.3f, 0.8f};
    line->sortingLayerName = "p1";
    line->sortingOrder = 300;
    pick->line = line;
    auto circle = [&](const char* name) {
        auto* go = engine::GameObject::Create(name, assist->transform());
        go->transform()->SetLocalScale({0.5f, 0.5f});
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite("ui/Ring");
        sr->color = engine::Color{1, 0.9f, 0.3f, 0.9f};
        sr->sortingLayerName = "p1";
        sr->sortingOrder = 301;
        return go->transform();
    };
    pick->circleA = circle("CircleA");
    pick->cirlceB = circle("CircleB");

    if (!hud) return;
    auto* panel = engine::UIBuilder::CreateRect("WeaponButtons", hud);
    panel->Stretch();
    auto* buttons = panel->gameObject()->AddComponent<PlayerButtonConnect>();
    auto button = [&](const char* name, const char* label, engine::Vec2 at) {
        auto* b = engine::UIBuilder::CreateButton(name, panel->transform(), label);
        b->GetComponent<engine::RectTransform>()->Place({1, 0}, at, {220, 220});
        // Unusable, the button is a dim face with its label; usable, a lit face lights up behind the label.
        if (auto* image = b->GetComponent<engine::Image>()) image->color = engine::Color{0.55f, 0.57f, 0.62f, 0.45f};
        auto* lit = engine::UIBuilder::CreateImage("Active", b->transform(), engine::Color{0.25f, 0.7f, 0.3f, 0.85f});
        lit->rectTransform()->Stretch();
        lit->raycastTarget = false;
        lit->transform()->SetAsFirstSibling();
        auto* skill = b->gameObject()->AddComponent<ButtonSkill>();
        skill->active = lit->transform();
        if (auto* label = b->transform()->Find("Text"))
            if (auto* text = label->gameObject()->GetComponent<engine::Text>()) {
                text->color = engine::Color{1, 1, 1, 0.92f};
                text->fontSize = 40;
            }
        return b;
    };
    auto* weaponButton = button("ButtonWeapon", "WEAPON", {-450, 210});
    auto* swingButton = button("ButtonSkill", "SWING", {-200, 210});
    buttons->btnWp = weaponButton->GetComponent<ButtonSkill>();
    buttons->btnSkill = swingButton->GetComponent<ButtonSkill>();
    auto* fill = engine::UIBuilder::CreateImage("Fill", swingButton->transform(), engine::Color{0, 0, 0, 0.45f});
    fill->GetComponent<engine::RectTransform>()->Stretch();
    fill->type = engine::Image::Type::Filled;
    fill->fillAmount = 0;
    buttons->imgFill = fill;
    pick->playerButtonConnect = buttons;
    engine::Ref<PlayerButtonConnect> ref(buttons);
    weaponButton->onClick.AddListener([ref] {
        if (ref) ref->ClickWeapon();
    });
    swingButton->onClick.AddListener([ref] {
        if (ref) ref->ClickAttackWeapon();
    });
}

}  // namespace game::WeaponsSetup
